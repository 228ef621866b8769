#pragma once
// A shipped gameplay scene loaded by name through the build list, played through the player's own
// controls: the touch buttons and sticks by their control names, keys through the desktop
// bindings, buttons by their object paths. The store owns every gun and grenades.
#include <string>

#include "game/level/level_controller.h"
#include "game/state/game_manager.h"
#include "game/state/stored_keys.h"
#include "game/weapons/weapon_behavior.h"
#include "platform/input/device_events.h"
#include "platform/input/virtual_controls.h"
#include "platform/kit/first_person_player.h"
#include "platform/kit/player_arsenal.h"
#include "platform/render/camera.h"
#include "platform/scene/scene_manager.h"
#include "platform/store/settings_store.h"
#include "platform/ui/ui_script.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/game_fixture.h"

namespace gs::test {

struct Campaign {
    const char* name;   // for traces
    const char* scene;  // the build list's name
    const char* levelKey;
    bool introEndStartsPlay;  // the intro camera's last point hands over to play
    bool grenades;            // the campaign hands out grenades (the night one has none)
};

inline constexpr Campaign kCampaigns[] = {
    {"day", "GamePlay", keys::SelectedLevel, false, true},
    {"night", "GamePlay NightMode", keys::SelectedLevelNM, true, false},
};

// Guns 0 to 7 of the gun-selection list, carried in weapon slots 2 to 9.
inline constexpr int kGuns = 8;

struct ShippedLevel {
    ShippedLevel(const Campaign& campaign, int gun, int level = 0) {
        installWholeGame(fx.e());
        store = fx.e().service<SettingsStore>();
        controls = fx.e().service<VirtualControls>();
        store->setInt(campaign.levelKey, level);
        for (int n = 0; n < kGuns; ++n) store->setInt(keys::gun(n), 1);
        store->setString(keys::Grenade, keys::unlockedText);
        GameManager::Instance().GunNum = gun;
        loaded = fx.e().service<SceneManager>()->loadSceneNow(campaign.scene);
        controller = fx.e().findObjectOfType<LevelController>();
        player = fx.e().findWithTag("Player");
        if (player) {
            fpp = player->get<FirstPersonPlayer>();
            arsenal = player->getInChildren<PlayerArsenal>(true);
        }
        if (GameObject* cam = fx.e().find("Player/PlayerCamera")) mainCamera = cam->get<Camera>();
        if (GameObject* cam = fx.e().find("Player/PlayerCamera/WeaponCamera"))
            weaponCamera = cam->get<Camera>();
        // The checks take their time; the zombies must not end the level meanwhile.
        if (fpp) fpp->invulnerable = true;
    }

    bool started() const { return controller && controller->gamestarted; }
    void stepUntil(bool (ShippedLevel::*done)() const, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / fx.frameTime()) && !(this->*done)(); ++i)
            fx.stepFrames(1);
    }
    // What a player does with the briefing: lets it open, then taps SKIP.
    bool skip() {
        fx.stepSeconds(0.5);
        bool clicked = click(fx.e(), "Canvas/ObjectivePanel/SkipButton");
        fx.stepFrames(2);
        return clicked;
    }

    WeaponBehavior* weapon() const {
        return arsenal ? dynamic_cast<WeaponBehavior*>(arsenal->current()) : nullptr;
    }
    // The chosen gun is out, its model shows, and the camera that draws guns is on.
    bool gunDrawn(int gun) const {
        WeaponBehavior* w = weapon();
        GameObject* model = w ? w->weaponMesh.get() : nullptr;
        return w && arsenal->currentWeapon == gun + PlayerArsenal::kFirstGunSlot &&
               w->gameObject().activeInHierarchy() && model && model->activeInHierarchy() && weaponCamera &&
               weaponCamera->enabled() && weaponCamera->gameObject().activeInHierarchy();
    }

    void press(const char* button, int frames = 1) {
        controls->setButton(button, true);
        fx.stepFrames(frames);
        controls->setButton(button, false);
        fx.stepFrames(1);
    }
    void pressKey(Key key) {
        BoundDeviceEvents keyboard(*controls);
        keyboard.keyDown(key);
        fx.stepFrames(1);
        keyboard.keyUp(key);
        fx.stepFrames(1);
    }

    EngineFixture fx;
    SettingsStore* store = nullptr;
    VirtualControls* controls = nullptr;
    bool loaded = false;
    LevelController* controller = nullptr;
    GameObject* player = nullptr;
    FirstPersonPlayer* fpp = nullptr;
    PlayerArsenal* arsenal = nullptr;
    Camera* mainCamera = nullptr;
    Camera* weaponCamera = nullptr;
};

}  // namespace gs::test
