/*
 * One endless routine, begun in start(), drives both the pumpkin schedule and the cut scene. A
 * second routine ends the cut scene on its own clock, so that wait does not hold up the pumpkins.
 */
#include "game/objectives/pumpkins.h"

#include "game/objectives/show_object.h"

namespace gs {

void Pumpkins::reflect(Reflect<Pumpkins>& r) {
    r.field("pumpkins", &Pumpkins::pumpkins);
    r.field("Positions", &Pumpkins::Positions);
    r.field("i", &Pumpkins::i);
    r.field("time", &Pumpkins::time);
    r.field("CutScene", &Pumpkins::CutScene);
    r.field("Done", &Pumpkins::Done);
    r.field("playerController", &Pumpkins::playerController);
    r.field("UIPanel", &Pumpkins::UIPanel);
    r.field("Enemies", &Pumpkins::Enemies);
}

void Pumpkins::start() {
    startRoutine("SpawnPumpkins", SpawnPumpkins());
}

Routine Pumpkins::SpawnPumpkins() {
    // Runs for the whole level; once the fifth pumpkin is out the steps place nothing.
    for (;;) {
        co_await seconds(time);
        if (Done) {
            showObject(Enemies, false);
            showObject(UIPanel, false);
            if (FirstPersonPlayer* player = playerController.get()) player->invulnerable = true;
            showObject(CutScene, true);
            // Cleared here so that later steps do not show the cut scene again.
            Done = false;
            startRoutine("OffCutScene", OffCutScene());
        }
        if (i <= kLastPumpkin && i >= 0) {
            auto n = static_cast<std::size_t>(i);
            GameObject* pumpkin = n < pumpkins.size() ? pumpkins[n].get() : nullptr;
            GameObject* spot = n < Positions.size() ? Positions[n].get() : nullptr;
            if (pumpkin && spot) instantiate(*pumpkin, spot->transform().position(), transform().rotation());
        }
        // The count moves on even when a template or spot is missing, so that slot is skipped, not
        // retried.
        i += 1;
        // With 60 at the start the waits are 60, 45, 30, 15 and then 15 each time.
        if (time > 15) time -= 15;
    }
}

Routine Pumpkins::OffCutScene() {
    co_await seconds(kCutSceneLength);
    showObject(Enemies, true);
    showObject(UIPanel, true);
    if (FirstPersonPlayer* player = playerController.get()) player->invulnerable = false;
    showObject(CutScene, false);
}

}  // namespace gs
