/*
 * Times planting and defusing, fills the bar as they run and raises the scene event of the one
 * that finishes. `ShowBombPlanting` swaps the HUD for the panel, `BombButtonCall` sets the flag of
 * an action, and `update` passes that action's duration to `advance`, which adds to the counter
 * both actions share.
 */
#include "game/objectives/bomb_handler.h"

#include "game/level/game_play.h"
#include "game/objectives/level_controllers.h"
#include "game/objectives/show_object.h"

namespace gs {

void BombHandler::reflect(Reflect<BombHandler>& r) {
    r.field("onPlantComplete", &BombHandler::onPlantComplete);
    r.field("onDiffuseComplete", &BombHandler::onDiffuseComplete);
    r.field("bombPanel", &BombHandler::bombPanel);
    r.field("bombSlider", &BombHandler::bombSlider);
    r.field("bombPlantingTime", &BombHandler::bombPlantingTime);
    r.field("plantingText", &BombHandler::plantingText);
    r.field("diffusingText", &BombHandler::diffusingText);
    r.field("bombDiffuseTime", &BombHandler::bombDiffuseTime);
    r.field("bumbtimeCounter", &BombHandler::bumbtimeCounter);
    r.field("bombPlantimg", &BombHandler::bombPlantimg);
    r.field("bombDiffusing", &BombHandler::bombDiffusing);
    r.field("bombPlanted", &BombHandler::bombPlanted);
    r.field("bombDiffused", &BombHandler::bombDiffused);
    r.operation("BombButtonCall", &BombHandler::BombButtonCall);
    r.operation("ShowBombPlanting", &BombHandler::ShowBombPlanting);
}

// After 2 of 5 seconds the bar stands at 0.4. A duration of zero or less shows a full bar instead
// of dividing by it. Clearing both flags on completion stops `update` from calling again, so the
// event is raised once per run.
bool BombHandler::advance(float duration) {
    bumbtimeCounter += time().deltaTime;
    if (Image* bar = bombSlider.get()) bar->setFillAmount(duration > 0 ? bumbtimeCounter / duration : 1.0f);
    if (bumbtimeCounter < duration) return false;
    bombPlantimg = false;
    bombDiffusing = false;
    showObject(bombPanel, false);
    return true;
}

void BombHandler::update() {
    // Defusing is tested first, so if both flags are set only defusing advances.
    if (bombDiffusing) {
        if (advance(bombDiffuseTime)) {
            // Set before the event is raised, so its listeners already read the bomb as defused.
            bombDiffused = true;
            onDiffuseComplete.invoke();
        }
    } else if (bombPlantimg) {
        if (advance(bombPlantingTime)) {
            bombPlanted = true;
            onPlantComplete.invoke();
        }
    }
}

void BombHandler::BombButtonCall(bool isPlanting) {
    if (isPlanting)
        bombPlantimg = true;
    else
        bombDiffusing = true;
}

void BombHandler::ShowBombPlanting(bool planting) {
    if (GamePlay* day = dayController(engine())) showObject(day->GamePlayUiMain, false);
    if (NightLevelController* night = nightController(engine())) night->hideHud();
    showObject(planting ? plantingText : diffusingText, true);
    showObject(bombPanel, true);
}

}  // namespace gs
