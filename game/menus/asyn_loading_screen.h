#pragma once
// The loading overlay every screen changes scene through: it loads the next scene in the
// background while its bar animates, and lets the new scene in once the bar is nearly full.
#include <memory>
#include <string>

#include "platform/core/behaviour.h"

namespace gs {

class Image;
class Text;
class AsyncLoad;

class AsynLoadingScreen : public Behaviour {
public:
    Ref<Image> LoadingImage;  // the progress bar; the scene animates its fill
    Ref<Text> LoadingPercentageText;
    std::string LoadingSceneMainMenu;
    std::string GamePlaySceneName;
    std::string GamePlayNighSceneName = "GamePlay NightMode";
    std::string inventrySceneNAme;
    std::string levelSelctionSceneName;
    std::shared_ptr<AsyncLoad> ao;  // the load in progress

    static void reflect(Reflect<AsynLoadingScreen>& r);

    void onEnable() override;
    void onDisable() override;

    void LoadScene(std::string LoadingSceneName);
    void LoadMainMenu() { LoadScene(LoadingSceneMainMenu); }
    void NextButtonAds() { LoadScene(inventrySceneNAme); }
    void Reload();
    Routine AsynchronousLoad(std::string scene, bool isReload);
    float randomDecrease() const;

private:
    bool inGameplayScene() const;
};

}  // namespace gs
