/*
 * Runs a scene change behind the overlay. LoadScene and Reload both show the overlay and start
 * AsynchronousLoad, which asks the scene manager for a background load, holds back its activation,
 * and checks each frame whether the new scene may enter. A load that cannot start or that fails
 * takes the overlay down again.
 */
#include "game/menus/asyn_loading_screen.h"

#include "platform/scene/scene_manager.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace gs {

void AsynLoadingScreen::reflect(Reflect<AsynLoadingScreen>& r) {
    r.field("LoadingImage", &AsynLoadingScreen::LoadingImage);
    r.field("LoadingPercentageText", &AsynLoadingScreen::LoadingPercentageText);
    r.field("LoadingSceneMainMenu", &AsynLoadingScreen::LoadingSceneMainMenu);
    r.field("GamePlaySceneName", &AsynLoadingScreen::GamePlaySceneName);
    r.field("GamePlayNighSceneName", &AsynLoadingScreen::GamePlayNighSceneName);
    r.field("inventrySceneNAme", &AsynLoadingScreen::inventrySceneNAme);
    r.field("levelSelctionSceneName", &AsynLoadingScreen::levelSelctionSceneName);
    r.operation("LoadScene", &AsynLoadingScreen::LoadScene);
    r.operation("LoadMainMenu", &AsynLoadingScreen::LoadMainMenu);
    r.operation("NextButtonAds", &AsynLoadingScreen::NextButtonAds);
    r.operation("Reload", &AsynLoadingScreen::Reload);
}

bool AsynLoadingScreen::inGameplayScene() const {
    // An unset scene name is left out of the comparison, so it cannot count as a match.
    const std::string& active = engine().activeScene().name();
    return (!GamePlaySceneName.empty() && active == GamePlaySceneName) ||
           (!GamePlayNighSceneName.empty() && active == GamePlayNighSceneName);
}

void AsynLoadingScreen::onEnable() {
    if (inGameplayScene()) log("banner called from loading screen");
}

void AsynLoadingScreen::onDisable() {
    if (inGameplayScene()) log("Call_HideBanner on disable method");
}

void AsynLoadingScreen::LoadScene(std::string LoadingSceneName) {
    gameObject().setActive(true);
    startRoutine("AsynchronousLoad", AsynchronousLoad(std::move(LoadingSceneName), false));
}

void AsynLoadingScreen::Reload() {
    gameObject().setActive(true);
    startRoutine("AsynchronousLoad", AsynchronousLoad({}, true));
}

Routine AsynLoadingScreen::AsynchronousLoad(std::string scene, bool isReload) {
    gameObject().setActive(true);
    auto* manager = engine().service<SceneManager>();
    std::shared_ptr<AsyncLoad> load;
    if (manager)
        load =
            isReload ? manager->loadSceneAsync(manager->activeSceneIndex()) : manager->loadSceneAsync(scene);
    ao = load;
    if (!load) {
        // The manager logged why; take the overlay away so the screen stays usable.
        gameObject().setActive(false);
        co_return;
    }
    load->allowSceneActivation = false;
    while (!load->isDone()) {
        Image* bar = LoadingImage.get();
        // Both conditions must hold: with progress at 0.95 but the bar at 0.60 the scene stays
        // held back. LoadingImage therefore has to be set and its fill has to reach 0.95, because
        // nothing in this loop moves the bar.
        if (load->progress() >= 0.9f && bar && bar->fillAmount() >= 0.95f) load->allowSceneActivation = true;
        co_await nextFrame();
    }
    if (load->failed()) gameObject().setActive(false);
}

// The result depends only on the frame time and never goes below 0: a frame of 0.02 s gives 0.98,
// one of 1.5 s gives 0.
float AsynLoadingScreen::randomDecrease() const {
    float dt = time().deltaTime;
    return dt >= 1.0f ? 0.0f : 1.0f - dt;
}

}  // namespace gs
