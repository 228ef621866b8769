/*
 * Plays the shipped day scene from loading to the dialogs that leave it, on an engine without a
 * display. A test stores the selected level, loads "GamePlay", steps frames until the briefing
 * hands over to play, and then kills zombies or presses buttons. Results are read from the
 * settings store, the GameManager counters, the active objects and the log. The level has to be
 * stored before the scene loads, because set-up reads it.
 */
#include <gtest/gtest.h>

#include "game/level/cut_scene.h"
#include "game/level/game_play.h"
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
#include "platform/scene/scene_manager.h"
#include "platform/services/services.h"
#include "platform/store/settings_store.h"
#include "platform/ui/button.h"
#include "platform/ui/ui.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/game_fixture.h"

using namespace gs;
using namespace gs::test;

namespace {

// The shipped day scene on a headless engine with every module and a fresh memory store.
struct DayScene {
    explicit DayScene(int selectedLevel) {
        Engine& e = fx.e();
        installWholeGame(e);
        store = e.service<SettingsStore>();
        store->setInt(keys::SelectedLevel, selectedLevel);
        loaded = e.service<SceneManager>()->loadSceneNow("GamePlay");
        // The controller is picked up through its static instance once the load has run; tests
        // check loaded and gp before using it.
        gp = GamePlay::instance.get();
    }
    void playUntilStarted() {
        // Gives up after 1800 frames, or at once without a controller, so a briefing that never
        // ends fails the caller's gamestarted check instead of hanging the run.
        for (int i = 0; i < 60 * 30 && gp && !gp->gamestarted; ++i) fx.stepFrames(1);
    }
    std::size_t logIndex(const std::string& line) const {
        auto& log = fx.log();
        // A line that was never logged yields the log's size, so callers compare with that size
        // before trusting the order of two lines.
        return static_cast<std::size_t>(std::find(log.begin(), log.end(), line) - log.begin());
    }

    // The engine is declared first and so destroyed last; store and gp are plain pointers to
    // objects that belong to it.
    EngineFixture fx;
    SettingsStore* store = nullptr;
    bool loaded = false;
    GamePlay* gp = nullptr;
};

}  // namespace

TEST(DayScene, FirstLevelPlaysThroughToTheCompletionDialog) {
    DayScene s(0);
    ASSERT_TRUE(s.loaded) << (s.fx.log().empty() ? "" : s.fx.log().back());
    ASSERT_NE(s.gp, nullptr);
    s.playUntilStarted();
    ASSERT_TRUE(s.gp->gamestarted) << "the briefing starts play";
    EXPECT_EQ(GameManager::Instance().totalEnemies, 3);

    GameObject* zombies = s.gp->GPLevels[0].enemy.get();
    ASSERT_NE(zombies, nullptr);
    auto receivers = zombies->getAllInChildren<EnemyDamage>();
    ASSERT_EQ(receivers.size(), 3u);
    for (EnemyDamage* z : receivers) {
        z->ApplyDamage(1000);
        // A few frames between kills let each death be handled before the next blow.
        s.fx.stepFrames(5);
    }
    EXPECT_EQ(GameManager::Instance().enemiesDied, 3);
    // Waits for the dialog itself, for at most 600 frames, rather than for a fixed delay.
    for (int i = 0; i < 60 * 10 && !s.gp->LevelCompleteDG->activeSelf(); ++i) s.fx.stepFrames(1);
    ASSERT_TRUE(s.gp->LevelCompleteDG->activeSelf());

    // The level reward plus the kill rewards wired to the zombies' death events (50, 100, 150).
    EXPECT_EQ(s.store->getInt(keys::Cash), 1000 + 300);
    EXPECT_EQ(s.store->getInt(keys::UnlockedLevel), 1);
    EXPECT_EQ(s.store->getInt(keys::Medals), 1);
    std::size_t current = s.logIndex("Current Level Is _____ : 0");
    std::size_t completing = s.logIndex("Is Level Completing ___________ !");
    EXPECT_LT(current, s.fx.log().size());
    EXPECT_LT(completing, s.fx.log().size());
    EXPECT_LT(current, completing);
}

// Level 0 is covered by the play-through above; these are the other nine. Each is checked twice,
// during the briefing with its zombies still hidden and again once play has started.
TEST(DayScene, EveryAuthoredLevelSetsUpAndBriefs) {
    struct Case {
        int level, enemies;
    } cases[] = {{1, 4}, {2, 6}, {3, 7}, {4, 8}, {5, 9}, {6, 10}, {7, 10}, {8, 10}, {9, 12}};
    for (const Case& c : cases) {
        DayScene s(c.level);
        ASSERT_TRUE(s.loaded);
        ASSERT_NE(s.gp, nullptr);
        // Long enough for the briefing panel, which opens 0.3 s after set-up, but too short for
        // play to begin.
        s.fx.stepSeconds(0.5);
        const LevelsDetaile& l = s.gp->GPLevels[static_cast<std::size_t>(c.level)];
        EXPECT_TRUE(l.level->activeSelf()) << "level " << c.level;
        EXPECT_FALSE(l.enemy->activeSelf());
        EXPECT_TRUE(s.gp->ObjectivePanel->activeSelf());
        EXPECT_EQ(GameManager::Instance().totalEnemies, c.enemies);
        // The zombie group is still inactive here, so the search is told to include inactive
        // objects. The number placed in the scene has to agree with totalEnemies, the count set up
        // for the level.
        EXPECT_EQ(l.enemy->getAllInChildren<EnemyDamage>(true).size(), static_cast<std::size_t>(c.enemies));
        s.playUntilStarted();
        EXPECT_TRUE(s.gp->gamestarted) << "level " << c.level;
        EXPECT_TRUE(l.enemy->activeSelf());
        // By now the start point has been detached from its level and stands at the scene root.
        EXPECT_EQ(s.gp->PlayerPos[static_cast<std::size_t>(c.level)]->parent(), nullptr);
        Vec3 start = s.gp->PlayerPos[static_cast<std::size_t>(c.level)]->transform().position();
        Vec3 at = s.gp->Player->transform().position();
        // Only x and z are compared; the player's height is left unchecked.
        EXPECT_NEAR(at.x, start.x, 0.01f) << "the player starts on level " << c.level << "'s start point";
        EXPECT_NEAR(at.z, start.z, 0.01f) << "level " << c.level;
    }
}

// Next moves the selection from level 0 to 1 before opening the gun shop; the other three buttons
// leave it at 0. In each case the loading overlay shows at once and the scene changes only after
// its bar has filled.
TEST(DayScene, DialogButtonsLeaveThroughTheLoadingOverlay) {
    struct Case {
        const char* dialog;
        const char* button;
        const char* scene;
        int selectedAfter;
    } cases[] = {
        {"Canvas/LevelCompleteDialog", "Canvas/LevelCompleteDialog/NextButton", "GunSelection", 1},
        {"Canvas/LevelCompleteDialog", "Canvas/LevelCompleteDialog/MenuButton", "MainMenu", 0},
        {"Canvas/LevelFailedDialog/Result", "Canvas/LevelFailedDialog/Result/ShopButton", "GunSelection", 0},
        {"Canvas/PauseDialog", "Canvas/PauseDialog/RestartButton", "GamePlay", 0},
    };
    for (const Case& c : cases) {
        DayScene s(0);
        ASSERT_TRUE(s.loaded);
        s.fx.stepFrames(2);
        // Opens the dialog together with its parents, since a button under an inactive parent
        // could not be clicked; Result, for one, sits inside LevelFailedDialog.
        for (GameObject* o = s.fx.e().find(c.dialog); o; o = o->parent()) o->setActive(true);
        ASSERT_TRUE(click(s.fx.e(), c.button)) << c.button;
        EXPECT_TRUE(s.fx.e().find("Canvas/Loading")->activeSelf()) << c.button;
        s.fx.stepFrames(10);
        EXPECT_EQ(s.fx.e().service<SceneManager>()->activeSceneName(), "GamePlay")
            << "the bar is still filling";
        s.fx.stepSeconds(1.2);
        EXPECT_EQ(s.fx.e().service<SceneManager>()->activeSceneName(), c.scene) << c.button;
        EXPECT_EQ(s.store->getInt(keys::SelectedLevel), c.selectedAfter) << c.button;
        // A restart ends in a scene of the same name, so the name cannot prove a reload. The
        // set-up line can: it is logged once by the first load and once more by the second.
        if (std::string(c.scene) == "GamePlay") {
            EXPECT_EQ(std::count(s.fx.log().begin(), s.fx.log().end(), "Current Level Is _____ : 0"), 2)
                << "a restart starts from a fresh controller";
        }
    }
}

// Each day level's intro tells its story aloud once it is shown behind the briefing: the intro's
// own event starts the two-part voice-over.
TEST(DayScene, EveryIntroStartsItsVoiceOverWhenItShows) {
    for (int level = 0; level < 10; ++level) {
        SCOPED_TRACE("day level " + std::to_string(level));
        test::EngineFixture fx;
        test::installWholeGame(fx.e());
        fx.e().service<SettingsStore>()->setInt(keys::SelectedLevel, level);
        ASSERT_TRUE(fx.e().service<SceneManager>()->loadSceneNow("GamePlay"));
        GameObject* intro = fx.e().find("Levels/Level" + std::to_string(level) + "/Intro");
        ASSERT_NE(intro, nullptr);
        auto* story = intro->get<cutScene>();
        ASSERT_NE(story, nullptr);
        // Read before any frame has run, so the change seen below must have happened during the
        // 0.5 s step.
        EXPECT_FALSE(story->ab);
        fx.stepSeconds(0.5f);  // the intro shows 0.3 s after set-up
        ASSERT_TRUE(intro->activeInHierarchy());
        EXPECT_TRUE(story->ab) << "the voice-over began";
    }
}

// The rating request after a won level asks the store's in-app review sheet, prepared when the
// request shows and launched by its RATE button.
TEST(DayScene, TheRatingRequestLaunchesTheInAppReview) {
    test::EngineFixture fx;
    test::installWholeGame(fx.e());
    // The helper returns the general level controller; the cast is valid because the day scene's
    // controller is a GamePlay, and it would be wrong for a scene with another kind.
    GamePlay* gp = static_cast<GamePlay*>(test::startGameplay(fx, "GamePlay"));
    ASSERT_NE(gp, nullptr);
    // Level 0's zombies all die in one go, and the win that follows leads to the rating request,
    // awaited for up to 1200 frames.
    for (EnemyDamage* z : gp->GPLevels[0].enemy->getAllInChildren<EnemyDamage>()) z->ApplyDamage(1000);
    for (int i = 0; i < 60 * 20 && !gp->RATE_US_DAILOG->activeSelf(); ++i) fx.stepFrames(1);
    ASSERT_TRUE(gp->RATE_US_DAILOG->activeSelf()) << "level 0 asks for a rating";
    fx.stepFrames(3);
    // The review has to be ready before RATE is pressed, so its log line is checked ahead of the
    // click.
    EXPECT_TRUE(fx.logged("Review Loaded Successfully !"));
    GameObject* rate = fx.e().find("Canvas/RateUsDialog/RateButton");
    ASSERT_NE(rate, nullptr);
    // Fires the button's event directly, so this covers the wiring and not whether a tap reaches
    // the button.
    rate->get<Button>()->onClick.invoke();
    fx.stepFrames(3);
    EXPECT_TRUE(fx.logged("Review Launched Successfully !"));
}
