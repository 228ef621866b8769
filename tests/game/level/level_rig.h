/*
 * Builds a playable level in memory for either controller class, without a scene file. The
 * constructor readies the engine, the class registry, the settings store and audio; `build()` then
 * spawns each object, wires it into the controller's fields and finally activates the controller.
 * Tests write settings through `store` between those two steps, because the controller takes its
 * stored level when it wakes. After that they step frames, call the controller directly and read
 * results through the small helpers at the end. Objects stay owned by the engine fixture, and the
 * rig keeps raw pointers to them.
 */
#pragma once
// A level controller (day or night) with its HUD, dialogs, briefing and ten levels, built in code
// on a fresh headless engine with a memory store.
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "game/ads/ads_manager.h"
#include "game/level/game_play.h"
#include "game/level/game_play_night_mode.h"
#include "game/level/type_writer_effects.h"
#include "game/register_game.h"
#include "game/state/game_manager.h"
#include "game/weapons/weapon_behavior.h"
#include "platform/audio/audio.h"
#include "platform/kit/first_person_player.h"
#include "platform/kit/kit.h"
#include "platform/kit/kit_world.h"
#include "platform/store/settings_store.h"
#include "platform/ui/ui.h"
#include "tests/support/engine_fixture.h"

namespace gs::test {

template <class Controller>
struct BasicLevelRig {
    // Known at compile time, so `if constexpr` in `build()` drops the other mode's branch and a
    // controller needs no field that belongs only to its counterpart.
    static constexpr bool kNight = std::is_same_v<Controller, GamePlayNightMode>;

    // Tests with long waits pass a coarser frame time to cut the number of steps.
    explicit BasicLevelRig(float frameTime = 1.0f / 60.0f) : fx(frameTime) {
        // The game manager is reached through a static instance, so state such as kill counts
        // would otherwise carry over from the previous test.
        GameManager::resetForTests();
        registerKitClasses();
        registerKitWorldClasses();
        registerUiClasses();
        registerAudioClasses();
        registerGameClasses(Registry::global());
        installStore(fx.e(), openMemoryStore());
        installAudio(fx.e(), true);
        // Fetched only after `installStore`, since the service does not exist before that.
        store = fx.e().service<SettingsStore>();
    }

    // Builds the scene; `configure` may change the controller's authored fields before it wakes.
    Controller& build(const std::function<void(Controller&)>& configure = {}) {
        GameObject& root = fx.spawn("Controller");
        // Kept inactive while components and references are added; otherwise the controller would
        // wake with its fields still empty.
        root.setActive(false);
        gp = &root.add<Controller>();
        root.add<AudioSource>().playOnAwake = false;

        GameObject& player = fx.spawn("Player");
        fps = &player.add<FirstPersonPlayer>();
        fps->crosshair = &fx.spawn("Crosshair", &player);
        gp->Player = &player;
        gp->fps = fps;

        hud = &fx.spawn("HUD");
        gp->GamePlayUiMain = hud;
        gp->timer = text("Timer", hud);
        gp->TotalZombies = text("Kills", hud);
        gp->HealthSlider = &fx.spawn("Health", hud).add<Image>();

        panel = &fx.spawn("ObjectivePanel");
        panel->setActive(false);
        brief = &panel->add<TypeWriterEffects>();
        brief->isNightMode = kNight;
        brief->delayCompletCalling = 2;
        for (int i = 0; i < 10; ++i) {
            Text* t = text("Story" + std::to_string(i), panel);
            t->setText("Level " + std::to_string(i) + " mission: clear the streets!!!!!!");  // 40 letters
            // Each pass adds one entry to every briefing list, so index i means level i in all of
            // them.
            brief->LevelWiseText.push_back(t);
            brief->EndLevelWiseText.push_back(text("EndStory" + std::to_string(i), panel));
            brief->letterPause.push_back(0.05f);
            brief->LevelsDescription.push_back("Describe level " + std::to_string(i));
            TWEObjectiveText bomb;
            // The order matters: entry 0 is the pick-up caption and entry 1 the planting caption,
            // matching the objective number 1 that the planting briefing uses.
            bomb.EndSceneObjectiveText = {text("PickBomb" + std::to_string(i), panel),
                                          text("PlantBomb" + std::to_string(i), panel)};
            for (auto& t : bomb.EndSceneObjectiveText) t->setText("Bomb!");
            brief->levelEndObjective.push_back(bomb);
        }
        brief->Level7ObjectiveText = text("Level7Objective", panel);
        brief->Level7ObjectiveText->setText("Part two");
        gp->ObjectivePanel = panel;

        // The ten records and ten start positions share the level index. A start's x equals that
        // index, so level 3 starts at (3, 0, 5) and no two starts coincide.
        for (int i = 0; i < 10; ++i) {
            GameObject& lvl = fx.spawn("Level" + std::to_string(i));
            LevelsDetaile d;
            d.level = &lvl;
            d.enemy = &fx.spawn("Zombies", &lvl);
            d.CutScenes = &fx.spawn("Intro", &lvl);
            gp->GPLevels.push_back(d);
            gp->PlayerPos.push_back(&fx.spawn("Start", &lvl));
            gp->PlayerPos.back()->transform().setPosition({static_cast<float>(i), 0, 5});
        }

        gp->PauseStory = text("PauseStory");
        gp->missionCompletedText = text("Completed");
        gp->missionFailedText = text("Failed");
        gp->mineDeathText = text("MineDeath");
        gp->timeOverText = text("TimeOver");
        gp->bombPickedText = text("BombPicked");
        gp->levelReward = text("Reward");
        gp->HeadShotsText = text("HeadShots");
        gp->TotalText = text("Total");
        gp->doubleRewardAlerTxt = text("DoubleReward");
        // These captions begin hidden, so a test that later finds one shown knows that the
        // controller raised it.
        for (auto* t : {&gp->missionCompletedText, &gp->missionFailedText, &gp->mineDeathText,
                        &gp->timeOverText, &gp->bombPickedText, &gp->doubleRewardAlerTxt})
            (*t)->gameObject().setActive(false);

        gp->LevelCompleteDG = dialog("LevelComplete");
        gp->GameCompleteDG = dialog("GameComplete");
        gp->PauseDG = dialog("Pause");
        gp->TimeOverDG = dialog("TimeOverDialog");
        gp->RATE_US_DAILOG = dialog("RateUs");
        GameObject* failed = dialog("LevelFailed");
        // Result has to be spawned before ReviveOffer: `causePanel()` and the revive tests address
        // them as children 0 and 1 of the failed dialog.
        GameObject& result = fx.spawn("Result", failed);
        // The position in this list is the panel index: 0 for death, 1 for time-out, 2 for a mine.
        for (const char* cause : {"Death", "TimeOut", "Mine"}) fx.spawn(cause, &result).setActive(false);
        result.setActive(false);
        GameObject& offer = fx.spawn("ReviveOffer", failed);
        fx.spawn("ReviveButton", &offer);
        gp->CircleOfRevive = &fx.spawn("Circle", &offer).add<Image>();
        gp->ReviveText = text("ReviveText", &offer);
        gp->LevelFailedDG = failed;
        gp->SoundsOfEnvironment = &fx.spawn("Ambience");
        GameObject* ambience = gp->SoundsOfEnvironment.get();
        rainLoop = &fx.spawn("RainLoop", ambience).add<AudioSource>();
        // Silent on waking, so a loop found playing was started by the controller.
        rainLoop->playOnAwake = false;
        gp->envSounds = &fx.spawn("EnvSounds");

        for (int slot = 0; slot < 11; ++slot) {
            GameObject& w = fx.spawn("Weapon" + std::to_string(slot), &player);
            gp->weapon.push_back(&w.add<WeaponBehavior>());
        }
        if constexpr (!kNight) {
            for (int i = 0; i < 6; ++i) {
                GameObject& button = fx.spawn("WeaponButton" + std::to_string(i));
                gp->WeaponBtn.push_back(&button);
                if (i == 5) button.setActive(false);
            }
        } else {
            gp->rainEffects = dialog("RainEffects");
        }
        for (int n = 0; n < 5; ++n) {
            GameObject& button = fx.spawn("GunButton" + std::to_string(n));
            gp->LocksOfWeapons.push_back(&fx.spawn("Lock", &button));
        }

        // Runs after the wiring so that it can replace any reference made above, and before
        // activation so that the controller wakes with the changes.
        if (configure) configure(*gp);
        // Activation wakes the controller, so stored settings it reads at that point must be
        // written before `build()` is called.
        root.setActive(true);
        return *gp;
    }

    Text* text(std::string name, GameObject* parent = nullptr) {
        return &fx.spawn(std::move(name), parent).add<Text>();
    }
    // Created hidden, as the controller is expected to open it.
    GameObject* dialog(std::string name) {
        GameObject& d = fx.spawn(std::move(name));
        d.setActive(false);
        return &d;
    }

    // The current level's record.
    LevelsDetaile& level() { return gp->GPLevels[static_cast<std::size_t>(gp->SelectedLevels)]; }
    // Valid for indexes 0 to 2 and only after `build()`, which fixes the child order.
    GameObject& causePanel(std::size_t i) { return *gp->LevelFailedDG->child(0)->child(i); }
    // Looks at the object's own flag and not its parents', so a child of a hidden panel can count
    // as shown. An empty reference counts as hidden.
    bool shown(const Ref<GameObject>& o) const { return o && o->activeSelf(); }
    bool shown(const Ref<Text>& t) const { return t && t->gameObject().activeSelf(); }
    std::string textOf(const Ref<Text>& t) const { return t ? t->text() : "<none>"; }
    // Runs the briefing through: the panel opens at 0.3 s and play starts once it is typed.
    void playUntilStarted(double limit = 30) {
        // Gives up quietly after `limit` simulated seconds, about 1,800 frames at the default
        // rate, so a test that depends on play having begun should check `gamestarted`.
        for (double t = 0; t < limit && !gp->gamestarted; t += fx.frameTime()) fx.stepFrames(1);
    }
    int stored(const char* key) const { return store->getInt(key); }

    // Declared first so that it is built before the constructor body uses it and destroyed after
    // the pointers below, which refer to objects inside it.
    EngineFixture fx;
    SettingsStore* store = nullptr;
    Controller* gp = nullptr;
    AudioSource* rainLoop = nullptr;
    FirstPersonPlayer* fps = nullptr;
    TypeWriterEffects* brief = nullptr;
    GameObject* hud = nullptr;
    GameObject* panel = nullptr;
};

using LevelRig = BasicLevelRig<GamePlay>;
using NightRig = BasicLevelRig<GamePlayNightMode>;

}  // namespace gs::test
