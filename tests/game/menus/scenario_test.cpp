// The shipped menu scenes, driven through UI clicks only.
#include <gtest/gtest.h>

#include "game/menus/asyn_loading_screen.h"
#include "game/menus/chapter_bool_set.h"
#include "game/level/game_play.h"
#include "game/register_game.h"
#include "game/state/graphics_quality.h"
#include "game/state/stored_keys.h"
#include "platform/render/renderer.h"
#include "platform/ui/text.h"
#include "platform/kit/player_arsenal.h"
#include "platform/platform.h"
#include "platform/audio/audio.h"
#include "platform/render/render.h"
#include "platform/scene/scene.h"
#include "platform/services/services.h"
#include "tests/game/menus/menu_fixture.h"

using namespace gs;
using namespace gs::test;

namespace {

struct Shipped : MenuFixture {
    Shipped() {
        registerGameClasses(Registry::global());
        Engine& e = fx.e();
        installPlatform(e);  // headless: everything a gameplay scene needs too
        installScene(e, GS_ASSETS_DIR, true);
        manager = e.service<SceneManager>();
    }
    bool open(const std::string& scene) {
        bool ok = manager->loadSceneNow(scene);
        fx.stepFrames(1);
        return ok;
    }
    void press(const std::string& path) { EXPECT_TRUE(click(fx.e(), path)) << path; }
    // Steps until `scene` is active (the loading overlay fills its bar first).
    bool reach(const std::string& scene) {
        for (int i = 0; i < 600 && manager->activeSceneName() != scene; ++i) fx.stepFrames(1);
        fx.stepFrames(1);
        return manager->activeSceneName() == scene;
    }
    bool shown(const std::string& path) {
        GameObject* o = fx.e().find(path);
        return o && o->activeInHierarchy();
    }

    SceneManager* manager = nullptr;
};

}  // namespace

TEST(MenuScenes, EveryMenuSceneLoadsCleanly) {
    for (const char* name :
         {"MainMenu", "LevelSelection", "GunSelection", "Inventory", "ChapterSelection", "LevelSelection 1",
          "LevelSelection 2", "LevelSelection 3", "LevelSelection 4", "LevelSelection 5"}) {
        Shipped s;
        EXPECT_TRUE(s.open(name)) << name << ": " << (s.fx.log().empty() ? "" : s.fx.log().back());
        s.fx.stepFrames(5);
        EXPECT_EQ(s.manager->activeSceneName(), name);
    }
}

TEST(MenuScenes, DebugCheatsAndTestModeAreOutOfReachInTheShippedScenes) {
    Shipped s;
    ASSERT_TRUE(s.open("MainMenu"));
    EXPECT_FALSE(click(s.fx.e(), "Canvas/DebugTools/FreeCoinsButton"));
    ASSERT_TRUE(s.open("Inventory"));
    EXPECT_FALSE(click(s.fx.e(), "Canvas/DebugTools/SetButton"));
    EXPECT_FALSE(click(s.fx.e(), "Canvas/DebugTools/ClearButton"));
    EXPECT_EQ(s.store->getInt(keys::Cash), 0);
    ASSERT_TRUE(s.open("LevelSelection"));
    EXPECT_FALSE(s.store->hasKey(keys::UnlockedLevel)) << "test mode is off";
}

TEST(MenuScenes, FromTheMainMenuToTheDayLevelWithTheChosenGun) {
    Shipped s;
    ASSERT_TRUE(s.open("MainMenu"));
    EXPECT_EQ(s.store->getInt(keys::Health), 40);
    EXPECT_FALSE(s.shown("Canvas/PlayButton")) << "play waits for a mode";
    s.press("Canvas/SoloButton");
    s.press("Canvas/PlayButton");
    EXPECT_TRUE(s.shown("Canvas/Loading"));
    ASSERT_TRUE(s.reach("LevelSelection"));

    s.press("Canvas/ModePage/DayButton");
    EXPECT_TRUE(s.shown("Canvas/ModePage/DayButton/Tick"));
    s.press("Canvas/ModePage/NextButton");
    EXPECT_TRUE(s.shown("Canvas/LevelPage/DayGrid"));
    EXPECT_FALSE(s.shown("Canvas/LevelPage/NightGrid"));
    s.press("Canvas/LevelPage/DayGrid/Level1");
    EXPECT_FALSE(s.shown("Canvas/LevelPage/ContinueButton")) << "level 1 is locked on a fresh store";
    s.press("Canvas/LevelPage/DayGrid/Level0");
    ASSERT_TRUE(s.shown("Canvas/LevelPage/ContinueButton"));
    s.press("Canvas/LevelPage/ContinueButton");
    ASSERT_TRUE(s.reach("GunSelection"));

    EXPECT_TRUE(s.shown("Canvas/GunList/Gun3/Lock"));
    s.press("Canvas/GunList/Gun3");
    EXPECT_TRUE(s.shown("Canvas/BuyButton"));
    s.press("Canvas/GunList/Gun0");
    EXPECT_TRUE(s.shown("Canvas/Upgrade"));
    EXPECT_FALSE(s.shown("Canvas/BuyButton"));
    s.press("Canvas/StartButton");
    auto* overlay = s.fx.e().find("Canvas/Loading")->get<AsynLoadingScreen>();
    ASSERT_NE(overlay->ao, nullptr);
    EXPECT_EQ(overlay->ao->sceneName(), "GamePlay");
    auto& gm = GameManager::Instance();
    EXPECT_FALSE(gm.nightMode);
    EXPECT_EQ(gm.CurrentLevelNumber, 0);
    EXPECT_EQ(gm.GunNum, 0);
    EXPECT_EQ(s.store->getInt(keys::SelectedLevel), 0);
    EXPECT_EQ(s.store->getInt(keys::CurrentGun), 0);

    // The day level starts with level 0 and the chosen gun in its slot (gun N is slot N + 2).
    ASSERT_TRUE(s.reach("GamePlay"));
    ASSERT_TRUE(GamePlay::instance);
    EXPECT_EQ(GamePlay::instance->SelectedLevels, 0);
    EXPECT_TRUE(s.fx.logged("Current Level Is _____ : 0"));
    auto* arsenal = s.fx.e().findObjectOfType<PlayerArsenal>();
    ASSERT_NE(arsenal, nullptr);
    EXPECT_EQ(arsenal->currentWeapon, gm.GunNum + 2);
}

TEST(MenuScenes, ChapterPathLeadsToItsLevelSelectionAndTheShop) {
    Shipped s;
    ASSERT_TRUE(s.open("MainMenu"));
    s.press("Canvas/ChaptersButton");
    ASSERT_TRUE(s.reach("ChapterSelection"));
    EXPECT_TRUE(GameManager::Instance().Chap1);
    EXPECT_TRUE(s.shown("Canvas/Locks/Lock2"));
    EXPECT_FALSE(click(s.fx.e(), "Canvas/PlayButton")) << "play waits for a chapter";
    s.press("Canvas/Chapters/Chapter1");
    EXPECT_TRUE(s.shown("Canvas/Stories/Story1"));
    s.press("Canvas/PlayButton");
    ASSERT_TRUE(s.reach("LevelSelection 1"));

    // Play takes the first flag set, in chapter order; the screen's entry sets chapter 1 again.
    const struct {
        bool chap[5];
        const char* scene;
    } cases[] = {{{true, false, true, false, false}, "LevelSelection 1"},
                 {{false, true, false, false, false}, "LevelSelection 2"},
                 {{false, false, true, false, true}, "LevelSelection 3"},
                 {{false, false, false, true, false}, "LevelSelection 4"},
                 {{false, false, false, false, true}, "LevelSelection 5"},
                 {{false, false, false, false, false}, "LevelSelection 5"}};
    for (auto& c : cases) {
        ASSERT_TRUE(s.open("ChapterSelection"));
        auto& gm = GameManager::Instance();
        gm.Chap1 = c.chap[0], gm.chap2 = c.chap[1], gm.Chap3 = c.chap[2], gm.Chap4 = c.chap[3],
        gm.Chap5 = c.chap[4];
        s.fx.e().findObjectOfType<chapterBoolSet>()->play();
        EXPECT_TRUE(s.reach(c.scene)) << c.scene;
    }
    GameManager::Instance().Chap3 = true;
    ASSERT_TRUE(s.open("ChapterSelection"));
    EXPECT_TRUE(GameManager::Instance().Chap1 && GameManager::Instance().Chap3);

    ASSERT_TRUE(s.open("ChapterSelection"));
    s.press("Canvas/ShopButton");
    ASSERT_TRUE(s.reach("Inventory"));
    EXPECT_EQ(s.store->getString(keys::Grenade), "unlocked");
    s.press("Canvas/InventoryTab");
    s.press("Canvas/InventoryWeapons/PlayButton");
    EXPECT_TRUE(s.shown("Canvas/ScopePurchaserDialog"));
    s.press("Canvas/ScopePurchaserDialog/Box/No");
    ASSERT_TRUE(s.reach("LevelSelection 1"));
}

TEST(MenuScenes, TheGraphicsButtonCyclesTheStoredQualityAndTheRendererFollows) {
    Shipped s;
    ASSERT_TRUE(s.open("MainMenu"));
    auto* caption = s.fx.e().find("Canvas/SettingsPanel/Box/GraphicsButton/Text");
    ASSERT_NE(caption, nullptr);
    auto* renderer = s.fx.e().service<Renderer>();
    ASSERT_NE(renderer, nullptr);
    s.press("Canvas/SettingsButton");
    ASSERT_TRUE(s.shown("Canvas/SettingsPanel/Box/GraphicsButton"));
    EXPECT_EQ(caption->get<Text>()->text(), "Graphics: Medium") << "medium on a fresh store";
    for (auto [stored, shown] : {std::pair{2, "Graphics: High"}, std::pair{0, "Graphics: Low"},
                                 std::pair{1, "Graphics: Medium"}}) {
        s.press("Canvas/SettingsPanel/Box/GraphicsButton");
        EXPECT_EQ(s.store->getInt(keys::GraphicsQuality), stored);
        EXPECT_EQ(int(renderer->quality()), stored);
        EXPECT_EQ(caption->get<Text>()->text(), shown);
    }
    // A stored value the game does not know reads as medium.
    s.store->setInt(keys::GraphicsQuality, 7);
    applyGraphicsQuality(s.fx.e());
    EXPECT_EQ(renderer->quality(), GraphicsQuality::Medium);
}
