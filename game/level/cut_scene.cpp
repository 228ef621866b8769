/*
 * Lets a cut scene's animation events and buttons hand control back to the level: skipping starts
 * play, a story scene reports the level complete, and a two-part voice-over runs as a routine. The
 * day controller is looked up in awake and checked at each use, so without one only the scene
 * objects are switched.
 */
#include "game/level/cut_scene.h"

#include "game/level/game_play.h"
#include "game/objectives/level_controllers.h"
#include "game/objectives/show_object.h"

namespace gs {

void cutScene::reflect(Reflect<cutScene>& r) {
    r.field("GP", &cutScene::GP);
    r.field("cutscene", &cutScene::cutscene);
    r.field("CamUi", &cutScene::CamUi);
    r.field("MainCanvas", &cutScene::MainCanvas);
    r.field("Soldier", &cutScene::Soldier);
    r.field("audioSource", &cutScene::audioSource);
    r.field("first", &cutScene::first);
    r.field("second", &cutScene::second);
    r.field("animator", &cutScene::animator);
    r.field("animator1", &cutScene::animator1);
    r.field("ab", &cutScene::ab);
    r.operation("Skip", &cutScene::Skip);
    r.operation("SkipSecond", &cutScene::SkipSecond);
    r.operation("LevelComplete", &cutScene::LevelComplete);
    r.operation("SetIdle", &cutScene::SetIdle);
}

void cutScene::awake() {
    engine().clock().timeScale = 1;
    GP = dayController(engine());
}

void cutScene::Skip() {
    if (GamePlay* day = GP.get()) day->StartGame();
    showObject(CamUi, true);
    showObject(cutscene, false);
}

void cutScene::SkipSecond() {
    if (Canvas* canvas = MainCanvas.get()) canvas->setRenderMode(RenderMode::ScreenSpaceOverlay);
    showObject(cutscene, false);
}

void cutScene::LevelComplete() {
    // Passing 0 means no blast, so the player's victory step is still run.
    if (GamePlay* day = GP.get()) day->LevelCompleteWait(0);
    gameObject().setActive(false);
}

void cutScene::SetIdle() {
    // Repeated calls are ignored, because a second routine would play both clips over the first.
    if (ab) return;
    ab = true;
    startRoutine("Starting", Starting());
}

Routine cutScene::Starting() {
    AudioSource* source = audioSource.get();
    if (source && first) source->playOneShot(first);
    co_await seconds(first ? first->length() : 0.0f);
    // The source is fetched again because it may have been destroyed during the wait.
    if (AudioSource* later = audioSource.get(); later && second) later->playOneShot(second);
}

}  // namespace gs
