/*
 * Drops waves of crates around its object while enabled, and applies the pickups that its trigger
 * touches. onEnable() finds the day or night level controller, which the timer pickup later uses,
 * and starts the repeating Spawn(). Each Spawn() starts a routine that releases the crates one by
 * one.
 */
#include "game/objectives/air_drop_controller.h"

#include "game/level/game_play.h"
#include "game/objectives/level_controllers.h"
#include "game/state/game_manager.h"
#include "platform/kit/first_person_player.h"
#include "platform/physics/collider.h"
#include "platform/ui/text.h"

namespace gs {

void AirDropController::reflect(Reflect<AirDropController>& r) {
    r.field("pickUpItems", &AirDropController::pickUpItems);
    r.field("position", &AirDropController::position);
    r.field("audioSource", &AirDropController::audioSource);
    r.field("nightMode", &AirDropController::nightMode);
    r.field("gamePlay", &AirDropController::gamePlay);
    r.field("pickedText", &AirDropController::pickedText);
    r.operation("Spawn", &AirDropController::Spawn);
}

void AirDropController::onEnable() {
    bool completing = false;
    if (GameManager::Instance().nightMode) {
        NightLevelController* night = nightController(engine());
        // The night controller is kept as a Component reference and cast back when a timer is
        // picked up; a null result passes through both casts harmlessly.
        nightMode = dynamic_cast<Component*>(night);
        completing = night && night->completionStarted();
    } else {
        gamePlay = dayController(engine());
        completing = gamePlay && gamePlay->LevelCompleteCounter;
    }
    // A level already being completed gets no schedule, but the controller reference above is
    // still set.
    if (completing) return;
    invokeRepeating("Spawn", kFirstWave, kWaveEvery);
}

// The schedule belongs to this enabling; a later one starts it afresh.
void AirDropController::onDisable() {
    cancelInvoke("Spawn");
}

void AirDropController::Spawn() {
    if (AudioSource* source = audioSource.get()) {
        source->setEnabled(false);
        source->setEnabled(true);
    }
    startRoutine("SpawnObject", SpawnObject());
}

Routine AirDropController::SpawnObject() {
    // One crate a second: three items fall at 0, 1 and 2 seconds. The position is read anew each
    // time, so the drops follow a moving object.
    for (std::size_t n = 0; n < pickUpItems.size(); ++n) {
        Vec3 here = transform().position();
        Random& rng = engine().random();
        // Each crate gets its own random offset: from x = 10 it lands between 10 - kSpread and 10
        // + kSpread.
        position = {rng.range(here.x - kSpread, here.x + kSpread), here.y + kDropHeight,
                    rng.range(here.z - kSpread, here.z + kSpread)};
        if (GameObject* crate = pickUpItems[n].get()) instantiate(*crate, position, identityQuat());
        co_await seconds(1);
    }
    stopAllRoutines();
}

void AirDropController::showPicked(const char* message) {
    GameObject* holder = pickedText.get();
    if (!holder) return;
    holder->setActive(true);
    if (Text* text = holder->getInChildren<Text>(true)) text->setText(message);
}

void AirDropController::onTriggerEnter(Collider& other) {
    GameObject& pickup = other.gameObject();
    if (pickup.compareTag("Health")) {
        if (auto* player = gameObject().getInParent<FirstPersonPlayer>()) player->heal(30);
        pickup.setActive(false);
        showPicked("30% Health Added");
    } else if (pickup.compareTag("Timer")) {
        if (GameManager::Instance().nightMode) {
            if (auto* night = dynamic_cast<NightLevelController*>(nightMode.get()))
                night->addCountdownTime(60);
        } else if (GamePlay* day = gamePlay.get()) {
            day->totaltime += 60;
            // The day timer is handed the new total at once; 45 seconds left becomes 105.
            day->UpdateTimer(day->totaltime);
        }
        showPicked("60 Seconds Added");
        pickup.setActive(false);
    }
}

}  // namespace gs
