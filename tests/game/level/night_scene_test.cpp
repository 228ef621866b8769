/*
 * Plays the real night scene from start to finish, with actual zombies, triggers and buttons
 * instead of a hand-built rig. `NightScene` installs the game, stores the chosen level, loads the
 * scene and picks up the controller that registered itself. The tests then wait out the briefing,
 * kill zombies through their damage receivers, move the player onto trigger spots and watch for
 * the next stage to appear. The first level, each middle level and the bomb mission are followed
 * this way.
 */
#include <gtest/gtest.h>

#include "platform/ui/button.h"

#include <functional>

#include "game/level/game_play.h"
#include "game/level/game_play_night_mode.h"
#include "game/objectives/bomb_handler.h"
#include "game/register_game.h"
#include "game/state/game_manager.h"
#include "game/state/stored_keys.h"
#include "platform/anim/anim.h"
#include "platform/audio/audio.h"
#include "platform/input/input.h"
#include "platform/kit/enemy_damage.h"
#include "platform/kit/kit.h"
#include "platform/kit/kit_world.h"
#include "platform/nav/nav.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"
#include "platform/scene/scene.h"
#include "platform/services/services.h"
#include "platform/store/settings_store.h"
#include "platform/ui/ui.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/game_fixture.h"

using namespace gs;
using namespace gs::test;

namespace {

// The shipped night scene on a headless engine with every module and a fresh memory store.
struct NightScene {
    explicit NightScene(int selectedLevel) {
        Engine& e = fx.e();
        installWholeGame(e);
        store = e.service<SettingsStore>();
        // Has to be written before the load, because the controller reads its level as the scene
        // wakes.
        store->setInt(keys::SelectedLevelNM, selectedLevel);
        GameManager::Instance().nightMode = true;
        loaded = e.service<SceneManager>()->loadSceneNow("GamePlay NightMode");
        // Stays null when no night controller woke, so tests check `loaded` before they use it.
        gp = GamePlayNightMode::instance.get();
    }
    void playUntilStarted() {
        // Limited to 1,800 frames, and a missing controller ends the loop at once instead of
        // crashing it.
        for (int i = 0; i < 60 * 30 && gp && !gp->gamestarted; ++i) fx.stepFrames(1);
    }
    void stepUntil(const std::function<bool()>& done, int frames = 60 * 20) {
        for (int i = 0; i < frames && !done(); ++i) fx.stepFrames(1);
    }
    // Puts the player on a spot; its trigger contacts arrive after the next physics steps.
    void walkTo(const GameObject& spot) {
        // Moves the player in one jump, so a spot is entered without walking a path or meeting
        // anything on the way.
        gp->Player->transform().setPosition(spot.transform().position());
        fx.stepFrames(5);
    }
    void killAll() {
        for (EnemyDamage* z : gp->GPLevels[static_cast<std::size_t>(gp->SelectedLevels)]
                                  .enemy->getAllInChildren<EnemyDamage>()) {
            // Far more damage than needed, sent through the normal receiver so that death events,
            // kill counts and rewards fire as in play. The frames after each hit let one death be
            // handled before the next.
            z->ApplyDamage(1000);
            fx.stepFrames(2);
        }
    }

    EngineFixture fx;
    SettingsStore* store = nullptr;
    bool loaded = false;
    GamePlayNightMode* gp = nullptr;
};

}  // namespace

TEST(NightScene, FirstLevelPlaysInRainAndItsKillsCompleteIt) {
    NightScene s(0);
    // On failure this prints the last logged line; the empty check avoids calling `back()` on an
    // empty log.
    ASSERT_TRUE(s.loaded) << (s.fx.log().empty() ? "" : s.fx.log().back());
    ASSERT_NE(s.gp, nullptr);
    EXPECT_EQ(GamePlay::instance.get(), nullptr);
    s.fx.stepFrames(1);
    ASSERT_NE(s.gp->rainEffects.get(), nullptr);
    EXPECT_TRUE(s.gp->rainEffects->activeInHierarchy());
    // Relies on the rain source being the first child of the ambience object in the scene.
    AudioSource* rain = s.gp->SoundsOfEnvironment->child(0)->get<AudioSource>();
    ASSERT_NE(rain, nullptr);
    EXPECT_TRUE(rain->clip && rain->clip->name == "rain_loop");
    EXPECT_TRUE(rain->isPlaying());

    s.playUntilStarted();
    ASSERT_TRUE(s.gp->gamestarted) << "the night briefing starts play";
    EXPECT_EQ(GameManager::Instance().totalEnemies, 6);
    // A range is used because the countdown starts at 480 and may already have lost a little when
    // play is noticed.
    EXPECT_GT(s.gp->totaltime, 470);
    EXPECT_LE(s.gp->totaltime, 480);
    auto receivers = s.gp->GPLevels[0].enemy->getAllInChildren<EnemyDamage>();
    ASSERT_EQ(receivers.size(), 6u);
    s.killAll();
    EXPECT_EQ(GameManager::Instance().enemiesDied, 6);
    s.stepUntil([&] { return s.gp->LevelCompleteDG->activeSelf(); });
    ASSERT_TRUE(s.gp->LevelCompleteDG->activeSelf());
    EXPECT_TRUE(s.gp->rainEffects->activeInHierarchy()) << "it still rains over the dialog";
    EXPECT_EQ(s.store->getInt(keys::UnlockedLevelNM), 1);
    EXPECT_EQ(s.store->getInt(keys::UnlockedLevel), 0);
    EXPECT_EQ(s.store->getInt(keys::Medals), 0);
    // The level reward plus the kill rewards wired to the zombies' death events.
    EXPECT_EQ(s.store->getInt(keys::Cash), 1200 + 2 * (50 + 100 + 150));
}

TEST(NightScene, EveryNightLevelBriefsWithItsOwnZombies) {
    // Level 0 is covered by the test above. Each pass loads the scene anew, since the level is
    // fixed at load.
    for (int level = 1; level <= 8; ++level) {
        NightScene s(level);
        ASSERT_TRUE(s.loaded);
        const LevelsDetaile& l = s.gp->GPLevels[static_cast<std::size_t>(level)];
        EXPECT_EQ(GameManager::Instance().totalEnemies, GamePlayNightMode::storyEnemies(level));
        // Compares the zombies placed in the scene with the kill target; with fewer than the
        // target, the level could not be won.
        EXPECT_EQ(l.enemy->getAllInChildren<EnemyDamage>(true).size(),
                  static_cast<std::size_t>(GamePlayNightMode::storyEnemies(level)));
        s.playUntilStarted();
        EXPECT_TRUE(s.gp->gamestarted) << "level " << level;
        EXPECT_TRUE(l.enemy->activeSelf());
    }
}

TEST(NightScene, BombMissionRunsFromPickUpToTheBlast) {
    NightScene s(2);
    ASSERT_TRUE(s.loaded) << (s.fx.log().empty() ? "" : s.fx.log().back());
    const LevelsDetaile& l = s.gp->GPLevels[2];
    ASSERT_TRUE(l.pickBombScene && l.bombPlantScene && l.LevelEndBlastScene);
    s.playUntilStarted();
    s.killAll();
    s.stepUntil([&] { return l.pickBombScene->activeSelf(); });
    ASSERT_TRUE(l.pickBombScene->activeSelf()) << "the pick-up briefing leads to the bomb";
    EXPECT_FALSE(s.gp->LevelCompleteDG->activeSelf());

    // The first child of the pick-up scene is the bomb itself, which hides once the player touches
    // it.
    s.walkTo(*l.pickBombScene->child(0));
    EXPECT_FALSE(l.pickBombScene->child(0)->activeSelf()) << "the bomb is picked up";
    EXPECT_TRUE(s.gp->bombPickedText->gameObject().activeSelf());
    s.stepUntil([&] { return l.bombPlantScene->activeSelf(); });
    ASSERT_TRUE(l.bombPlantScene->activeSelf()) << "the planting briefing leads to the spot";

    // Fetched by full path, so renaming or moving the object in the scene breaks this lookup.
    GameObject* spot = s.fx.e().find("Levels/Level2/BombPlantScene/PlantSpot");
    ASSERT_NE(spot, nullptr);
    s.walkTo(*spot);
    EXPECT_FALSE(s.gp->timecheck) << "the countdown stops at the spot";
    GameObject* panel = s.fx.e().find("Canvas/BombPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_TRUE(s.fx.e().find("Levels/Level2/BombPlantScene/PlantedBomb")->activeSelf());
    GameObject* plant = s.fx.e().find("Canvas/BombPanel/PlantButton");
    ASSERT_NE(plant, nullptr);
    // Fires the button's own handler without pointer input, so the scene's wiring from button to
    // blast is what gets tested.
    plant->get<Button>()->onClick.invoke();
    s.stepUntil([&] { return l.LevelEndBlastScene->activeSelf(); });
    EXPECT_TRUE(l.LevelEndBlastScene->activeSelf());
    EXPECT_FALSE(l.bombPlantScene->activeSelf());
    s.stepUntil([&] { return s.gp->LevelCompleteDG->activeSelf(); });
    EXPECT_TRUE(s.gp->LevelCompleteDG->activeSelf());
    EXPECT_EQ(s.store->getInt(keys::Medals), 0);
}
