// The shipped menu scenes, driven through UI clicks only.
#include <gtest/gtest.h>

#include "game/level/game_play.h"
#include "game/menus/asyn_loading_screen.h"
#include "game/menus/chapter_bool_set.h"
#include "game/menus/inventory.h"
#include "game/register_game.h"
#include "game/state/graphics_quality.h"
#include "game/state/stored_keys.h"
#include "game/weapons/weapon_behavior.h"
#include "platform/audio/audio.h"
#include "platform/input/virtual_controls.h"
#include "platform/kit/first_person_player.h"
#include "platform/render/renderer.h"
#include "platform/ui/text.h"
#include "platform/kit/player_arsenal.h"
#include "platform/platform.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render.h"
#include "platform/render/render_backend.h"
#include "platform/render/sprite_pictures.h"
#include "platform/audio/audio_system.h"
#include "platform/render/camera.h"
#include "platform/scene/build_list.h"
#include "platform/scene/scene.h"
#include "platform/services/services.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/sprite_looks.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_service.h"
#include "tests/game/menus/menu_fixture.h"

using namespace gs;
using namespace gs::test;

namespace {

// Adds to the fixture what it takes to load real scenes from the assets. The base constructor has
// already put the empty store into the engine, so a test can seed it before opening its first
// scene.
struct Shipped : MenuFixture {
    Shipped() {
        registerGameClasses(Registry::global());
        Engine& e = fx.e();
        installPlatform(e);  // headless: everything a gameplay scene needs too
        installScene(e, GS_ASSETS_DIR, true);
        manager = e.service<SceneManager>();
    }
    // Loads the scene directly, without the loading overlay, and steps one frame so that its
    // objects have run once before a test looks at them. The result is the loader's own, taken
    // before that frame.
    bool open(const std::string& scene) {
        bool ok = manager->loadSceneNow(scene);
        fx.stepFrames(1);
        return ok;
    }
    // A refused click is recorded as a failure but does not stop the test. Where a refusal is
    // expected, tests call click() themselves and check for false.
    void press(const std::string& path) { EXPECT_TRUE(click(fx.e(), path)) << path; }
    // Steps until `scene` is active (the loading overlay fills its bar first).
    bool reach(const std::string& scene) {
        // The limit of 600 frames turns a scene that never arrives into a false result instead of
        // an endless loop.
        for (int i = 0; i < 600 && manager->activeSceneName() != scene; ++i) fx.stepFrames(1);
        // Gives the new scene a first frame, as open() does.
        fx.stepFrames(1);
        return manager->activeSceneName() == scene;
    }
    // Hides the shown() of MenuFixture, so inside Shipped the name takes a path. An object under
    // an inactive parent is not shown, and neither is a path that finds nothing, so a false result
    // does not prove that the object exists.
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
        // Each scene gets an engine and a store of its own, so none of them can lean on what the
        // one before it left behind.
        Shipped s;
        // The last log line goes into the failure message. The log is tested for being empty
        // first, because back() on an empty container is undefined.
        EXPECT_TRUE(s.open(name)) << name << ": " << (s.fx.log().empty() ? "" : s.fx.log().back());
        // After a few more frames the scene must still be the active one, so a screen that jumps
        // elsewhere by itself fails here.
        s.fx.stepFrames(5);
        EXPECT_EQ(s.manager->activeSceneName(), name);
    }
}

TEST(MenuScenes, DebugCheatsAndTestModeAreOutOfReachInTheShippedScenes) {
    Shipped s;
    ASSERT_TRUE(s.open("MainMenu"));
    // Calls click() and not press(), because here the refusal is the expected result.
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
    // The press on the locked level goes through as a click, but it must not bring up the button
    // that leads on.
    EXPECT_FALSE(s.shown("Canvas/LevelPage/ContinueButton")) << "level 1 is locked on a fresh store";
    s.press("Canvas/LevelPage/DayGrid/Level0");
    ASSERT_TRUE(s.shown("Canvas/LevelPage/ContinueButton"));
    s.press("Canvas/LevelPage/ContinueButton");
    ASSERT_TRUE(s.reach("GunSelection"));

    // A locked gun can still be picked, and picking it offers the purchase. Gun 0 needs no
    // purchase on a fresh store, so picking it swaps the buy button for the upgrades.
    EXPECT_TRUE(s.shown("Canvas/GunList/Gun3/Lock"));
    s.press("Canvas/GunList/Gun3");
    EXPECT_TRUE(s.shown("Canvas/BuyButton"));
    s.press("Canvas/GunList/Gun0");
    EXPECT_TRUE(s.shown("Canvas/Upgrade"));
    EXPECT_FALSE(s.shown("Canvas/BuyButton"));
    s.press("Canvas/StartButton");
    // Looked up before reach() replaces the scene this overlay belongs to. Its pending load
    // already names the target, so a wrong scene shows up here and not as a timeout later.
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
    // Gun 0 was chosen, so the arsenal must hold slot 0 + 2 = 2.
    EXPECT_EQ(arsenal->currentWeapon, gm.GunNum + 2);
}

TEST(MenuScenes, ChapterPathLeadsToItsLevelSelectionAndTheShop) {
    Shipped s;
    ASSERT_TRUE(s.open("MainMenu"));
    s.press("Canvas/ChaptersButton");
    ASSERT_TRUE(s.reach("ChapterSelection"));
    // No chapter has been pressed yet; entering the screen set this flag.
    EXPECT_TRUE(GameManager::Instance().Chap1);
    EXPECT_TRUE(s.shown("Canvas/Locks/Lock2"));
    EXPECT_FALSE(click(s.fx.e(), "Canvas/PlayButton")) << "play waits for a chapter";
    s.press("Canvas/Chapters/Chapter1");
    EXPECT_TRUE(s.shown("Canvas/Stories/Story1"));
    s.press("Canvas/PlayButton");
    ASSERT_TRUE(s.reach("LevelSelection 1"));

    // Play takes the first flag set, in chapter order; the screen's entry sets chapter 1 again.
    const struct {
        // Entries 0 to 4 stand for the flags of chapters 1 to 5. In the first case 1 and 3 are
        // both set and 1 wins; in the third, 3 and 5 are set and 3 wins. With no flag set at all,
        // play falls through to chapter 5.
        bool chap[5];
        const char* scene;
    } cases[] = {{{true, false, true, false, false}, "LevelSelection 1"},
                 {{false, true, false, false, false}, "LevelSelection 2"},
                 {{false, false, true, false, true}, "LevelSelection 3"},
                 {{false, false, false, true, false}, "LevelSelection 4"},
                 {{false, false, false, false, true}, "LevelSelection 5"},
                 {{false, false, false, false, false}, "LevelSelection 5"}};
    for (auto& c : cases) {
        // Reopened for each case, so reach() cannot pass on the scene left by the case before; the
        // last two cases expect the same scene.
        ASSERT_TRUE(s.open("ChapterSelection"));
        auto& gm = GameManager::Instance();
        // Assigned after the scene is open, because its entry sets chapter 1 and would undo the
        // cases that start with false.
        gm.Chap1 = c.chap[0], gm.chap2 = c.chap[1], gm.Chap3 = c.chap[2], gm.Chap4 = c.chap[3],
        gm.Chap5 = c.chap[4];
        // Called on the component, since the play button itself waits for a chapter to be picked
        // and that would change the flags under test.
        s.fx.e().findObjectOfType<chapterBoolSet>()->play();
        EXPECT_TRUE(s.reach(c.scene)) << c.scene;
    }
    GameManager::Instance().Chap3 = true;
    ASSERT_TRUE(s.open("ChapterSelection"));
    // Entering the screen sets chapter 1 on top of what is there and does not clear the other
    // flags.
    EXPECT_TRUE(GameManager::Instance().Chap1 && GameManager::Instance().Chap3);

    ASSERT_TRUE(s.open("ChapterSelection"));
    s.press("Canvas/ShopButton");
    ASSERT_TRUE(s.reach("Inventory"));
    EXPECT_EQ(s.store->getString(keys::Grenade), "unlocked");
    s.press("Canvas/InventoryTab");
    s.press("Canvas/InventoryWeapons/PlayButton");
    // Play stops at this offer first. Answering no goes on to the levels instead of staying in the
    // shop.
    EXPECT_TRUE(s.shown("Canvas/ScopePurchaserDialog"));
    s.press("Canvas/ScopePurchaserDialog/Box/No");
    ASSERT_TRUE(s.reach("LevelSelection 1"));
}

namespace {

// Every control a finger can press that is up on the screen now.
std::vector<std::pair<std::string, ScreenRect>> pressable(Engine& e) {
    std::vector<std::pair<std::string, ScreenRect>> out;
    // Looks through the active scene alone, so controls in the persistent scene, where the banner
    // lives, are left out. A control without a UiRect has no place on the screen to compare and is
    // skipped.
    for (auto* sel : e.activeScene().findObjectsOfType<Selectable>())
        if (sel->gameObject().activeInHierarchy())
            if (auto* r = sel->gameObject().get<UiRect>())
                out.emplace_back(sel->gameObject().path(), r->screenRect());
    return out;
}

// The comparisons are strict, so rectangles that merely touch do not overlap. If one spans x from
// 0 to 10 and the other from 10 to 20, the test 10 < 10 fails and the answer is false.
bool overlaps(const ScreenRect& a, const ScreenRect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// A missing object or one without a Text gives "(none)", so a check against real wording fails
// with a readable message instead of a null access.
std::string textAt(Engine& e, const std::string& path) {
    GameObject* o = e.find(path);
    return o && o->get<Text>() ? o->get<Text>()->text() : "(none)";
}

}  // namespace

// The banner the main menu asks for stays over every later menu until play: on a phone of any
// shape, no button of any menu screen lies under it.
TEST(MenuScenes, NoControlOfAnyMenuSitsUnderTheBanner) {
    // The shapes run from 4:3 (1024x768) to about 2.17:1 (2340x1080), with 16:9 in between.
    const Vec2 screens[] = {{1280, 720}, {2340, 1080}, {1024, 768}, {2960, 1440}};
    for (Vec2 screen : screens) {
        Shipped s;
        Engine& e = s.fx.e();
        // The cast gives null if the engine runs on another backend, and the assertion then stops
        // the test before the size is set through it.
        auto* window = dynamic_cast<NullRenderBackend*>(&e.service<Renderer>()->backend());
        ASSERT_NE(window, nullptr);
        // Set before the first scene opens, so each layout below is made for this screen.
        window->setSize(screen);  // the phone's screen, as the renderer reports it every frame
        ASSERT_TRUE(s.open("PrivacyPolicy"));
        s.press("Canvas/ConsentPanel/AcceptButton");
        ASSERT_TRUE(s.reach("MainMenu"));
        GameObject* banner = nullptr;
        // The banner may not exist yet when the menu comes up, so it is looked up again after
        // every frame, for at most 600 frames.
        for (int i = 0; i < 600 && !(banner && banner->activeInHierarchy()); ++i) {
            s.fx.stepFrames(1);
            banner = e.persistentScene().find("AdsManager/HouseAdvertCanvas/Banner");
        }
        ASSERT_TRUE(banner && banner->activeInHierarchy()) << "the main menu shows a banner";
        // Measured once for all the menus. The banner is in the persistent scene, which stays when
        // another scene is opened.
        ScreenRect strip = banner->get<UiRect>()->screenRect();
        for (const char* scene : {"MainMenu", "Inventory", "LevelSelection", "LevelSelection 3",
                                  "ChapterSelection", "GunSelection"}) {
            ASSERT_TRUE(s.open(scene)) << scene;
            s.fx.stepFrames(2);
            auto controls = pressable(e);
            // With an empty list the loop below would pass without checking anything, so a screen
            // must offer at least three controls.
            EXPECT_GE(controls.size(), 3u) << scene;
            for (auto& [path, rect] : controls) {
                EXPECT_FALSE(overlaps(rect, strip)) << screen.x << "x" << screen.y << " " << scene << ": "
                                                    << path << " lies under the banner";
                // Half a pixel is allowed for rounding in the layout. These two checks cover the
                // left and right edges of the screen.
                EXPECT_GE(rect.min.x, -0.5f) << scene << ": " << path;
                EXPECT_LE(rect.max.x, screen.x + 0.5f) << scene << ": " << path << " runs off the screen";
            }
        }
    }
}

// Paging the shop shows the whole page of each item: its model, name, price or owned, and the
// upgrades of each gun that has them, every one of which can be opened.
TEST(MenuScenes, ShopPagingShowsEachItemsPageAndReachesEveryUpgradePanel) {
    Shipped s;
    Engine& e = s.fx.e();
    Inventory::gunno = 0;
    // Enough for the seven purchases below, so a refused one means something other than a lack of
    // cash.
    s.store->setInt(keys::Cash, 100000);
    ASSERT_TRUE(s.open("Inventory"));
    s.press("Canvas/InventoryTab");
    const std::string page = "Canvas/InventoryWeapons/";
    // The shop starts on page 0, so the first press leads to page 1 and the eighth to the
    // grenades.
    for (int n = 1; n <= 8; ++n) {
        s.press(page + "NextButton");
        const std::string details = page + "Details/Details" + std::to_string(n);
        // All nine pages and models are checked each time, so one left over from the page before
        // fails as well as a missing one.
        for (int m = 0; m <= 8; ++m) {
            EXPECT_EQ(s.shown(page + "Details/Details" + std::to_string(m)), m == n) << "page " << n;
            EXPECT_EQ(s.shown("Main Camera/AllGuns/Weapon" + std::to_string(m)), m == n)
                << "page " << n << " model " << m;
        }
        if (n == 8) {  // grenades come with the first visit
            EXPECT_EQ(textAt(e, details + "/Info"), "Owned");
            EXPECT_TRUE(s.shown(page + "SelectButton"));
            EXPECT_FALSE(s.shown(page + "BuyButton"));
            continue;
        }
        // A search that may start no later than position 0 is a prefix test: "Price $500" gives 0,
        // while "Owned" gives npos.
        EXPECT_EQ(textAt(e, details + "/Info").rfind("Price $", 0), 0u) << textAt(e, details + "/Info");
        EXPECT_TRUE(s.shown(page + "BuyButton"));
        EXPECT_TRUE(s.shown(details + "/Lock"));
        // The buy changes the page in place: the checks that follow run without paging away and
        // back.
        s.press(page + "BuyButton");
        EXPECT_EQ(textAt(e, details + "/Info"), "Owned");
        EXPECT_FALSE(s.shown(details + "/Lock"));
        EXPECT_TRUE(s.shown(page + "SelectButton"));
        if (n <= 7) {
            EXPECT_EQ(s.store->getInt(keys::gun(n)), 1) << "shop gun " << n << " is gun " << n << " in play";
        }
    }
    // Back through the guns with upgrades: each page has its own panel.
    for (int n = 7; n >= 0; --n) {
        // The loop above ended on page 8, so the first press here lands on page 7 and the last on
        // page 0.
        s.press(page + "PrevButton");
        // There are five upgrade buttons, for guns 0 to 4. On pages 5 to 7 no g equals n, so the
        // same line checks that none of them is shown.
        for (int g = 0; g < 5; ++g)
            EXPECT_EQ(s.shown(page + "UpgradeButtons/UpgradeButton" + std::to_string(g)), g == n)
                << "page " << n;
        if (n > 4) continue;
        s.press(page + "UpgradeButtons/UpgradeButton" + std::to_string(n));
        // The panel is not closed here, so the next round pages on with it still open.
        EXPECT_TRUE(s.shown(page + "Upgrades/Upgrade" + std::to_string(n))) << "page " << n;
    }
}

TEST(MenuScenes, BoughtUpgradesAndGunsStayBoughtOnEveryScreen) {
    Shipped s;
    Engine& e = s.fx.e();
    // Two different guns and two different kinds of upgrade, so a row that reads the key of
    // another gun or kind gives itself away.
    s.store->setString(keys::sniper(2, keys::UpgradeKind::Range), keys::UnlockText);
    s.store->setString(keys::sniper(0, keys::UpgradeKind::Damage), keys::UnlockText);
    s.store->setString(keys::Scar, keys::unlockedText);
    s.store->setInt(keys::CurrentGun, 4);
    ASSERT_TRUE(s.open("Inventory"));
    const std::string upgrades = "Canvas/InventoryWeapons/Upgrades/";
    for (const char* row : {"Upgrade2/Range", "Upgrade0/Damage"}) {
        // Reads activeSelf and not shown(), because the answer must be that of the row itself even
        // while the panel around it is hidden.
        EXPECT_TRUE(e.find(upgrades + row + "/Owned")->activeSelf()) << row;
        EXPECT_FALSE(e.find(upgrades + row + "/ForSale")->activeSelf()) << row << " is not for sale again";
    }
    // The counterpart: an upgrade that was not bought is still offered.
    EXPECT_TRUE(e.find(upgrades + "Upgrade1/Range/ForSale")->activeSelf());
    EXPECT_EQ(textAt(e, "Canvas/EquippedWeapons/GunName"), "EQUIPPED: SCAR")
        << "the equipped tab names the gun";
    auto look = [&](const char* path) { return spriteLook(e.find(path)->get<Image>()->sprite); };
    // Both looks must exist before the next line dereferences them to compare.
    ASSERT_TRUE(look("Canvas/EquippedTab") && look("Canvas/InventoryTab"));
    EXPECT_NE(*look("Canvas/EquippedTab"), *look("Canvas/InventoryTab")) << "the open tab looks selected";

    ASSERT_TRUE(s.open("GunSelection"));  // the shop's Scar is gun 4 here
    // The test stored only the shop's own key for the Scar. The key that gun selection uses must
    // have been filled in from it by the screens; gun 5, bought nowhere, stays locked.
    EXPECT_EQ(s.store->getInt(keys::gun(4)), 1);
    EXPECT_FALSE(s.shown("Canvas/GunList/Gun4/Lock"));
    EXPECT_TRUE(s.shown("Canvas/GunList/Gun5/Lock"));
}

// The model on the gun selection screen is the gun the level hands over (gun N is slot N + 2).
TEST(MenuScenes, GunSelectionShowsTheModelOfTheGunItHandsOver) {
    Shipped s;
    Engine& e = s.fx.e();
    ASSERT_TRUE(s.open("GamePlay"));
    auto* arsenal = e.findObjectOfType<PlayerArsenal>(true);
    ASSERT_NE(arsenal, nullptr);
    // Walks the tree below root with a stack of its own and returns the first mesh whose name
    // starts with "weapon_", leaving out the arm that holds the gun. Null entries are skipped, and
    // a tree without a gun gives an empty string.
    auto gunMesh = [](GameObject* root) {
        std::vector<GameObject*> stack{root};
        while (!stack.empty()) {
            GameObject* o = stack.back();
            stack.pop_back();
            if (!o) continue;
            if (auto* m = o->get<MeshRenderer>(); m && m->mesh.rfind("weapon_", 0) == 0 && m->mesh != "weapon_arm")
                return m->mesh;
            for (GameObject* c : o->children()) stack.push_back(c);
        }
        return std::string();
    };
    // The names are copied out here, because the arsenal goes away with its scene when
    // GunSelection is opened below.
    std::vector<std::string> carried;
    for (auto& w : arsenal->weapons) carried.push_back(gunMesh(w.get()));
    // Gun 7 is compared with slot 7 + 2 = 9, so at least ten slots are needed.
    ASSERT_GE(carried.size(), 10u);

    ASSERT_TRUE(s.open("GunSelection"));
    for (int n = 0; n < 8; ++n) {
        s.press("Canvas/GunList/Gun" + std::to_string(n));
        GameObject* shown = nullptr;
        // Goes through all the models and not just up to the first active one, so a second model
        // left standing is noticed.
        for (GameObject* m : e.find("Main Camera/GunStage")->children())
            if (m->activeSelf()) {
                EXPECT_EQ(shown, nullptr) << "one model at a time";
                shown = m;
            }
        ASSERT_NE(shown, nullptr) << "gun " << n << " shows its model at once";
        EXPECT_EQ(gunMesh(shown), carried[static_cast<std::size_t>(n + 2)]) << "gun " << n;
        EXPECT_EQ(GameManager::Instance().GunNum, n);
    }
}

TEST(MenuScenes, GunSelectionShowsOneNoticeAtATime) {
    Shipped s;
    ASSERT_TRUE(s.open("GunSelection"));
    // A fresh store has no cash for a locked gun, which brings up the first notice; converting
    // medals it does not have brings up the second.
    s.press("Canvas/GunList/Gun3");
    s.press("Canvas/BuyButton");
    EXPECT_TRUE(s.shown("Canvas/NoCash"));
    s.press("Canvas/MedalDialog/Convert");
    EXPECT_TRUE(s.shown("Canvas/NoMedals"));
    EXPECT_FALSE(s.shown("Canvas/NoCash")) << "the new notice replaces the old one in the same place";
}

// The phone's back key goes back one page at a time, as each page's back button does.
TEST(MenuScenes, TheBackKeyGoesBackOnePageAtATime) {
    Shipped s;
    Engine& e = s.fx.e();
    auto* controls = e.service<VirtualControls>();
    // The frame with the key up ends the press, so the next call is seen as a new one.
    auto back = [&] {
        controls->setKey(Key::Escape, true);
        s.fx.stepFrames(1);
        controls->setKey(Key::Escape, false);
        s.fx.stepFrames(1);
    };
    ASSERT_TRUE(s.open("LevelSelection"));
    s.press("Canvas/ModePage/DayButton");
    s.press("Canvas/ModePage/NextButton");
    ASSERT_TRUE(s.shown("Canvas/LevelPage"));
    back();
    EXPECT_TRUE(s.shown("Canvas/ModePage")) << "from the level list to the campaign choice";
    EXPECT_TRUE(s.shown("Canvas/ModePage/BackButton"));
    // The level page and the campaign page both react to the key. If one press reached both, the
    // loading overlay would already be up.
    EXPECT_FALSE(s.shown("Canvas/Loading")) << "one press, one page";
    back();
    EXPECT_TRUE(s.reach("MainMenu"));

    // The scenes are opened directly, so the way back is a property of the screen and does not
    // depend on how the player got there. The type of the list comes from the one spelled-out
    // pair, and the other braces follow it.
    for (auto [scene, next] : {std::pair{"Inventory", "MainMenu"},
                               {"GunSelection", "LevelSelection"},
                               {"ChapterSelection", "MainMenu"}}) {
        ASSERT_TRUE(s.open(scene));
        back();
        EXPECT_TRUE(s.reach(next)) << scene;
    }
}

// What the menus sell changes play: bought health, the shop's upgrades of a gun and the levels
// raised on the gun selection screen, in both campaigns.
TEST(MenuScenes, WhatTheMenusSoldActsInPlay) {
    // The figures that upgrades act on, copied out as plain numbers so that they outlive the
    // engine they were read from.
    struct Gun {
        float hitPoints;
        int damage, clip, ammo;
        float range, kick, zoom;
    };
    // Starts a game of its own for each call and fills the store before the scene opens, so the
    // player and the weapon come up with what was bought. The plain run and the better one differ
    // in nothing but these stored values.
    auto play = [](const char* scene, bool bought) {
        Shipped s;
        if (bought) {
            s.store->setInt(keys::Health, 80);
            s.store->setInt(keys::gun(0, keys::DamageLevel), 2);
            s.store->setInt(keys::gun(0, keys::RangeLevel), 1);
            s.store->setInt(keys::gun(0, keys::StabilityLevel), 1);
            s.store->setInt(keys::gun(0, keys::MagazinesLevel), 1);
            s.store->setInt(keys::gun(0, keys::ScopeLevel), 1);
            // The shop keeps its upgrades under other keys than the levels from gun selection.
            // Damage and magazines are bought in both places, so the test covers how the two add
            // up.
            s.store->setString(keys::sniper(0, keys::UpgradeKind::Damage), keys::UnlockText);
            s.store->setString(keys::sniper(0, keys::UpgradeKind::Magazines), keys::UnlockText);
        }
        EXPECT_TRUE(s.open(scene));
        auto* arsenal = s.fx.e().findObjectOfType<PlayerArsenal>(true);
        // Gun 0 sits in slot 0 + 2 = 2. The size is tested before the slot is read, and an empty
        // slot gives null.
        auto* w = arsenal && arsenal->weapons.size() > 2 && arsenal->weapons[2]
                      ? arsenal->weapons[2]->get<WeaponBehavior>()
                      : nullptr;
        auto* player = s.fx.e().findObjectOfType<FirstPersonPlayer>(true);
        EXPECT_TRUE(w && player) << scene;
        // The failed expectation above does not leave the lambda, and a gtest assertion cannot be
        // used where a value is returned. An empty Gun avoids the null access.
        if (!w || !player) return Gun{};
        return Gun{player->hitPoints, w->damage, w->bulletsPerClip, w->ammo, w->range, w->kickUp, w->zoomFOV};
    };
    for (const char* scene : {"GamePlay", "GamePlay NightMode"}) {
        Gun plain = play(scene, false), better = play(scene, true);
        EXPECT_FLOAT_EQ(better.hitPoints, plain.hitPoints * 2)
            << scene << ": 80 health is twice the start's 40";
        // The level and the shop's upgrade multiply, and the product is rounded once at the end: a
        // plain damage of 40 would become 40 x 1.3 x 1.25 = 65.
        EXPECT_EQ(better.damage, static_cast<int>(std::lround(plain.damage * 1.3f * 1.25f))) << scene;
        // A clip of 30 would become 45.
        EXPECT_EQ(better.clip, static_cast<int>(std::lround(plain.clip * 1.5f))) << scene;
        // For the rest only the direction is checked, so the strength of these upgrades can be
        // tuned without touching the test. Less kick and a smaller field of view are the better
        // values.
        EXPECT_GT(better.ammo, plain.ammo) << scene;
        EXPECT_GT(better.range, plain.range) << scene;
        EXPECT_LT(better.kick, plain.kick) << scene;
        EXPECT_LT(better.zoom, plain.zoom) << scene << ": a better scope zooms closer";
    }
}

// Nothing that looks like a button is dead: in every scene of the build list, every button (shown
// now or later) runs something when pressed.
TEST(MenuScenes, EveryButtonOfEveryShippedSceneDoesSomething) {
    Shipped s;
    Engine& e = s.fx.e();
    // The scenes come from the build list itself, so a scene added there is covered without a
    // change here.
    for (const BuildEntry& entry : s.manager->buildList().scenes) {
        ASSERT_TRUE(s.open(entry.name)) << entry.name;
        int buttons = 0;
        for (auto* b : e.activeScene().findObjectsOfType<Button>(true)) {
            ++buttons;
            // Any one of the three lists is enough, since a button may act when it is pressed down
            // or let go and not on a full click.
            EXPECT_FALSE(b->onClick.empty() && b->pressCalls.empty() && b->releaseCalls.empty())
                << entry.name << ": " << b->gameObject().path() << " does nothing";
        }
        // The count guards against a scene whose buttons were not found at all, where the loop
        // would pass with nothing checked. Demo is excused from having any.
        if (entry.name != "Demo") {
            EXPECT_GT(buttons, 0) << entry.name;
        }
    }
}

TEST(MenuScenes, TheShopShowsOneNoticeAtATimeClearOfItsButtons) {
    Shipped s;
    Engine& e = s.fx.e();
    Inventory::gunno = 0;
    ASSERT_TRUE(s.open("Inventory"));
    s.press("Canvas/InventoryTab");
    // Page 1 holds a gun that costs cash, and the fresh store has none, so the purchase is
    // refused. Gun 0 on the page before can be selected without buying, which raises the other
    // notice.
    s.press("Canvas/InventoryWeapons/NextButton");
    s.press("Canvas/InventoryWeapons/BuyButton");
    EXPECT_TRUE(s.shown("Canvas/NoCoins"));
    s.press("Canvas/InventoryWeapons/PrevButton");
    s.press("Canvas/InventoryWeapons/SelectButton");
    EXPECT_TRUE(s.shown("Canvas/GunEquiped"));
    EXPECT_FALSE(s.shown("Canvas/NoCoins")) << "the equip notice takes the not-enough-cash line";
    // Measured while the notice is up, against the controls that are up with it.
    ScreenRect notice = e.find("Canvas/GunEquiped")->get<UiRect>()->screenRect();
    for (auto& [path, rect] : pressable(e)) EXPECT_FALSE(overlaps(rect, notice)) << path;
}

TEST(MenuScenes, TheChosenModeLooksChosen) {
    Shipped s;
    ASSERT_TRUE(s.open("MainMenu"));
    EXPECT_FALSE(s.shown("Canvas/SoloButton/Selected"));
    EXPECT_FALSE(s.shown("Canvas/SquadButton/Selected"));
    // Both buttons are pressed in turn, so each one has to set its own mark and clear the other's.
    s.press("Canvas/SquadButton");
    EXPECT_TRUE(s.shown("Canvas/SquadButton/Selected"));
    EXPECT_FALSE(s.shown("Canvas/SoloButton/Selected"));
    s.press("Canvas/SoloButton");
    EXPECT_TRUE(s.shown("Canvas/SoloButton/Selected"));
    EXPECT_FALSE(s.shown("Canvas/SquadButton/Selected"));
    EXPECT_EQ(s.store->getInt(keys::Mode), 0);
}

TEST(MenuScenes, TheGraphicsButtonCyclesTheStoredQualityAndTheRendererFollows) {
    Shipped s;
    ASSERT_TRUE(s.open("MainMenu"));
    // Held on to across the presses below, which stay within the same scene.
    auto* caption = s.fx.e().find("Canvas/SettingsPanel/Box/GraphicsButton/Text");
    ASSERT_NE(caption, nullptr);
    auto* renderer = s.fx.e().service<Renderer>();
    ASSERT_NE(renderer, nullptr);
    s.press("Canvas/SettingsButton");
    ASSERT_TRUE(s.shown("Canvas/SettingsPanel/Box/GraphicsButton"));
    EXPECT_EQ(caption->get<Text>()->text(), "Graphics: Medium") << "medium on a fresh store";
    // Stored values run 1, 2, 0, 1: from medium up to high, around to low and back to medium. Each
    // step checks the store, the renderer and the caption, so none of them can lag behind.
    for (auto [stored, shown] : {std::pair{2, "Graphics: High"}, std::pair{0, "Graphics: Low"},
                                 std::pair{1, "Graphics: Medium"}}) {
        s.press("Canvas/SettingsPanel/Box/GraphicsButton");
        EXPECT_EQ(s.store->getInt(keys::GraphicsQuality), stored);
        EXPECT_EQ(int(renderer->quality()), stored);
        EXPECT_EQ(caption->get<Text>()->text(), shown);
    }
    // A stored value the game does not know reads as medium.
    s.store->setInt(keys::GraphicsQuality, 7);
    // Applied by hand, since no button is pressed here. 7 lies outside the known values 0 to 2.
    applyGraphicsQuality(s.fx.e());
    EXPECT_EQ(renderer->quality(), GraphicsQuality::Medium);
}

// A gun bought in the shop turns up under the same name on the gun selection screen.
TEST(MenuScenes, TheShopAndGunSelectionNameEachGunAlike) {
    Shipped s;
    // The shop's names are gathered first, because opening GunSelection replaces the scene they
    // are read from.
    ASSERT_TRUE(s.open("Inventory"));
    std::vector<std::string> shop;
    for (int n = 0; n < 8; ++n)
        shop.push_back(textAt(s.fx.e(), "Canvas/InventoryWeapons/Details/Details" + std::to_string(n) + "/Name"));
    ASSERT_TRUE(s.open("GunSelection"));
    for (int n = 0; n < 8; ++n) {
        EXPECT_EQ(textAt(s.fx.e(), "Canvas/GunList/Gun" + std::to_string(n) + "/Name"), shop[n]) << n;
        s.press("Canvas/GunList/Gun" + std::to_string(n));
        // Checks the heading as well as the tile, since it is set by the press and could name
        // another gun.
        EXPECT_EQ(textAt(s.fx.e(), "Canvas/GunName"), shop[n]) << n;
    }
}

namespace {
// Looks at direct children alone and returns the first match. A null parent gives null, so a
// failed find() can be passed straight in.
GameObject* childNamed(GameObject* parent, const std::string& name) {
    if (!parent) return nullptr;
    for (GameObject* c : parent->children())
        if (c->name() == name) return c;
    return nullptr;
}
// Gives an empty string for a null object or one without a MeshRenderer.
std::string meshOf(GameObject* o) {
    auto* m = o ? o->get<MeshRenderer>() : nullptr;
    return m ? m->mesh : std::string();
}
}  // namespace

// Every gun on sale is pictured by a photograph of the model it sells, taken once when the screen
// loads: the gun list's tiles, the shop's equipped picture for each sprite its code can set, and
// the grenade.
TEST(MenuScenes, EveryGunSoldIsPicturedByAStillOfItsOwnModel) {
    struct Case {
        const char* scene;
        // The parent of the models that the screen puts on show.
        const char* stage;
        std::vector<std::pair<std::string, std::string>> pictures;  // sprite, stage model it must show
    };
    // An empty picture list means that the pairs are read from the tiles of the gun list once the
    // scene is open. For the shop they are written out in page order.
    const std::vector<Case> cases = {
        {"GunSelection", "Main Camera/GunStage", {}},
        {"Inventory",
         "Main Camera/AllGuns",
         {{"shop_fieldrifle", "Weapon0"},
          {"shop_doublegun", "Weapon1"},
          {"shop_qk", "Weapon2"},
          {"shop_shotgun", "Weapon3"},
          {"shop_scar", "Weapon4"},
          {"shop_smg3", "Weapon5"},
          {"shop_carbine", "Weapon6"},
          {"shop_hmg64", "Weapon7"},
          {"shop_grenade", "Weapon8"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        Shipped s;
        ASSERT_TRUE(s.open(c.scene));
        Engine& e = s.fx.e();
        // A copy, because the cases are const and the gun list's pairs are added to it.
        auto pictures = c.pictures;
        if (pictures.empty())  // the gun list: each tile's picture against the gun it selects
            for (int n = 0; n < 8; ++n) {
                auto* tile = e.find("Canvas/GunList/Gun" + std::to_string(n) + "/Picture");
                ASSERT_NE(tile, nullptr);
                // Pairs by number: the sprite on the tile of gun 3 must picture Model3.
                pictures.push_back({tile->get<Image>()->sprite, "Model" + std::to_string(n)});
            }
        if (std::string(c.scene) == "Inventory") {  // what the shop's code puts on its picture
            auto* shop = e.findObjectOfType<Inventory>(true);
            ASSERT_NE(shop, nullptr);
            std::vector<std::string> set = {shop->DoubleGun, shop->QK,      shop->shotgun, shop->Scar,
                                            shop->SMG3,      shop->Carbine, shop->HMG64};
            // The field rifle at index 0 is not among these fields, hence the shift by one:
            // DoubleGun at 0 is compared with entry 1, and HMG64 at 6 with entry 7.
            for (std::size_t i = 0; i < set.size(); ++i) EXPECT_EQ(set[i], pictures[i + 1].first);
            EXPECT_EQ(shop->SelectedGun->sprite, "shop_fieldrifle");
            EXPECT_EQ(shop->GrenadeImage->sprite, "shop_grenade");
        }
        auto* camera =
            e.find("GunPhotos/PhotoCamera") ? e.find("GunPhotos/PhotoCamera")->get<Camera>() : nullptr;
        ASSERT_NE(camera, nullptr);
        for (auto& [sprite, model] : pictures) {
            SCOPED_TRACE(sprite);
            // The picture is a rectangle within a larger texture, given by its uvMin and uvMax.
            auto pic = spritePicture(sprite);
            ASSERT_TRUE(pic.has_value()) << "no picture for the sprite";
            GameObject* photo = childNamed(e.find("GunPhotos/Guns"), "Photo (" + sprite + ")");
            ASSERT_NE(photo, nullptr);
            // The model posed for the photograph must have the same mesh as the one on the stage.
            EXPECT_EQ(meshOf(photo), meshOf(childNamed(e.find(c.stage), model)));
            // One camera takes all the guns in a single shot, so a point in its viewport is also a
            // point in the texture. If a cell runs from 0.25 to 0.5 in x, a model seen at 0.3 is
            // inside it, while one at 0.6 would show up in another gun's picture.
            Vec3 v = camera->worldToViewportPoint(photo->transform().position());
            EXPECT_TRUE(v.x > pic->uvMin.x && v.x < pic->uvMax.x && v.y > pic->uvMin.y && v.y < pic->uvMax.y)
                << "the model stands in its own cell";
        }
        // Taken on the first frame, then left alone.
        s.fx.stepFrames(30);
        // Counts the frames drawn into the texture. A camera left running would have added about
        // thirty by now.
        EXPECT_EQ(camera->targetTexture->renderedFrames, 1);
    }
}

TEST(MenuScenes, EachMenuCircleSlowlyRoundItsStreetAtDusk) {
    for (const char* scene :
         {"MainMenu", "LevelSelection", "GunSelection", "Inventory", "ChapterSelection"}) {
        SCOPED_TRACE(scene);
        Shipped s;
        ASSERT_TRUE(s.open(scene));
        GameObject* pivot = s.fx.e().find("Backdrop/Pivot");
        ASSERT_NE(pivot, nullptr);
        GameObject* cam = nullptr;
        // The dedicated backdrop camera is preferred. Main Camera is taken where there is none,
        // and a candidate counts only if it carries a Camera.
        for (const char* name : {"BackdropCamera", "Main Camera"})
            if (!cam && s.fx.e().find(name) && s.fx.e().find(name)->get<Camera>()) cam = s.fx.e().find(name);
        ASSERT_NE(cam, nullptr);
        // The position relative to the pivot with the height dropped, so that what is left is the
        // angle round the street and the distance from its middle.
        auto flat = [&](Vec3 p) {
            return Vec3(p.x - pivot->transform().position().x, 0, p.z - pivot->transform().position().z);
        };
        Vec3 before = flat(cam->transform().position());
        s.fx.stepSeconds(3);
        Vec3 after = flat(cam->transform().position());
        // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN,
        // so it is clamped first. The angle has no sign, so either direction of travel passes.
        float turned = glm::degrees(
            std::acos(std::clamp(glm::dot(glm::normalize(before), glm::normalize(after)), -1.0f, 1.0f)));
        // Over three seconds these bounds allow roughly 1 to 13 degrees per second.
        EXPECT_GT(turned, 3.0f) << "it moves";
        EXPECT_LT(turned, 40.0f) << "slowly";
        EXPECT_NEAR(glm::length(after), glm::length(before), 0.05f) << "round the street, not away";
    }
}

TEST(MenuScenes, TheStoryTypesOutAndATapShowsItWhole) {
    Shipped s;
    ASSERT_TRUE(s.open("MainMenu"));
    auto* body = s.fx.e().find("Canvas/StoryPanel/Body")->get<Text>();
    // Only the lengths are compared, so the test does not depend on how fast the letters come.
    const std::size_t early = body->text().size();
    s.fx.stepSeconds(0.5f);
    const std::size_t later = body->text().size();
    EXPECT_LT(early, later);
    s.press("Canvas/StoryPanel/Body");
    // A short wait on purpose: the full text must be there because of the tap and not because the
    // typing got to its end.
    s.fx.stepSeconds(0.2f);
    EXPECT_EQ(
        body->text(),
        "The city fell in one night.\nHold the streets, save who you can,\nand keep your sights steady.");
}

TEST(MenuScenes, TheSoundSwitchIsAToggleThatSilencesAndRestores) {
    Shipped s;
    ASSERT_TRUE(s.open("MainMenu"));
    s.press("Canvas/StoryPanel/CloseStory");
    s.press("Canvas/SettingsButton");
    auto* lamp = s.fx.e().find("Canvas/SettingsPanel/Box/SoundButton/Lamp")->get<Image>();
    auto* audio = s.fx.e().service<AudioSystem>();
    ASSERT_NE(audio, nullptr);
    // Sound starts on, so the first press turns it off. The second and third show that the switch
    // goes back and can be used again.
    for (bool on : {false, true, false}) {
        s.press("Canvas/SettingsPanel/Box/SoundButton");
        s.fx.stepFrames(1);
        EXPECT_EQ(GameManager::Instance().sound, on);
        EXPECT_EQ(audio->listenerPaused(), !on);
        // The state is shown in two ways that must agree: the lamp's image is switched on and off
        // as a component, while the SoundOff mark is an object that appears when the sound is off.
        EXPECT_EQ(lamp->enabled(), on) << "the switch shows its state";
        EXPECT_EQ(s.shown("Canvas/SettingsPanel/Box/SoundButton/SoundOff"), !on);
    }
}
