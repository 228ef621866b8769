/*
 * Announces a reached objective and then ends the level. `ObjectiveCompleted` sets the text for
 * the stored level and goes on to `playSound`, which shows the panel, plays the clip and schedules
 * `completeLevel`. Calling `playSound` directly does all of that but leaves the text as it is.
 */
#include "game/objectives/level_check_points.h"

#include "game/level/game_play.h"
#include "game/objectives/level_controllers.h"
#include "game/objectives/show_object.h"
#include "game/state/stored_keys.h"
#include "platform/store/settings_store.h"

namespace gs {

void LevelCheckPoints::reflect(Reflect<LevelCheckPoints>& r) {
    r.field("checkpointSound", &LevelCheckPoints::checkpointSound);
    r.field("ObjectiveCompleteSound", &LevelCheckPoints::ObjectiveCompleteSound);
    r.field("selectedLevel", &LevelCheckPoints::selectedLevel);
    r.field("Objective", &LevelCheckPoints::Objective);
    r.field("ObjectiveComplete", &LevelCheckPoints::ObjectiveComplete);
    r.operation("ObjectiveCompleted", &LevelCheckPoints::ObjectiveCompleted);
    r.operation("playSound", &LevelCheckPoints::playSound);
    r.operation("completeLevel", &LevelCheckPoints::completeLevel);
}

// Takes the stored level index, which counts from 0. Some levels share a message, such as 2 and 6,
// and one without an entry, such as 7, gives null, so the caller leaves the text alone.
const char* LevelCheckPoints::objectiveText(int level) {
    switch (level) {
        case 0:
            return "Bar Found";
        case 1:
            return "Bar Attendant Found";
        case 2:
        case 6:
            return "Key Found";
        case 3:
        case 4:
            return "All Zombies Killed";
        case 5:
            return "Map Found";
        case 11:
            return "Top Entrance Key Found";
        default:
            return nullptr;
    }
}

void LevelCheckPoints::start() {
    // Replaces any source set in the scene with the one on this object.
    checkpointSound = gameObject().get<AudioSource>();
    auto* store = engine().service<SettingsStore>();
    selectedLevel = store ? store->getInt(keys::SelectedLevel) : 0;
}

void LevelCheckPoints::ObjectiveCompleted() {
    if (const char* text = objectiveText(selectedLevel))
        if (Text* objective = Objective.get()) objective->setText(text);
    playSound();
}

void LevelCheckPoints::playSound() {
    showObject(ObjectiveComplete, true);
    // A missing source or clip skips only the sound; the panel is already up and completion is
    // still scheduled.
    if (AudioSource* source = checkpointSound.get(); source && ObjectiveCompleteSound)
        source->playOneShot(ObjectiveCompleteSound);
    // The string matches the operation name registered in `reflect`, so a rename has to change
    // both.
    invoke("completeLevel", kCompleteAfter);
}

void LevelCheckPoints::completeLevel() {
    // The day controller is tried first, and the night one only when this object has no
    // `GamePlay`. With neither, nothing happens.
    if (auto* day = gameObject().get<GamePlay>())
        day->LevelCompleteWait(0);
    else if (NightLevelController* night = nightControllerOn(gameObject()))
        night->LevelCompleteWait(0);
}

}  // namespace gs
