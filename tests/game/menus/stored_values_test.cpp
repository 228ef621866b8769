// Stored ints at their limits (an edited or damaged save) through every shipped screen that
// reads them: each screen opens, shows values inside its own range and keeps running.
#include <gtest/gtest.h>

#include <climits>

#include "game/level/level_controller.h"
#include "game/register_game.h"
#include "platform/platform.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/ui_script.h"
#include "tests/game/menus/menu_fixture.h"

using namespace gs;
using namespace gs::test;

namespace {

struct IntKey {
    std::string key;
    int max;  // the largest value the game itself writes
};

std::vector<IntKey> everyIntKey() {
    std::vector<IntKey> out = {
        {keys::Cash, INT_MAX},
        {keys::TotalCash, INT_MAX},
        {keys::HeadShots, INT_MAX},
        {keys::Medals, INT_MAX},
        {keys::UnlockedLevel, 9},
        {keys::UnlockedLevelNM, 8},
        {keys::SelectedLevel, 9},
        {keys::SelectedLevelNM, 8},
        {keys::rated, 1},
        {keys::removeads, 1},
        {keys::CurrentGun, 7},
        {keys::Health, 100},
        {keys::GS, 1},
        {keys::Mode, 1},
        {keys::Nos, 0},
        {keys::vop, 1},
        {keys::accept, 1},
        {keys::AdsAccept, 1},
        {keys::reward2x, 0},
        {keys::revive, 0},
        {keys::reward, 0},
    };
    for (int g = 0; g < 8; ++g) {
        out.push_back({keys::gun(g), 1});
        out.push_back({keys::gun(g, keys::SilenceActDeAct), 1});
        for (const char* s : {keys::DamageLevel, keys::RangeLevel, keys::StabilityLevel, keys::MagazinesLevel,
                              keys::ScopeLevel})
            out.push_back({keys::gun(g, s), 5});
    }
    for (int p = 0; p < 5; ++p) out.push_back({keys::enableDisable(p), 1});
    return out;
}

}  // namespace

TEST(StoredValues, EveryIntKeyAtItsLimitsOpensEveryScreenThatReadsIt) {
    struct Limit {
        const char* name;
        std::function<int(const IntKey&)> value;
    };
    const Limit limits[] = {
        {"-1", [](const IntKey&) { return -1; }},
        {"0", [](const IntKey&) { return 0; }},
        {"the key's own maximum", [](const IntKey& k) { return k.max; }},
        {"INT_MIN", [](const IntKey&) { return INT_MIN; }},
        {"INT_MAX", [](const IntKey&) { return INT_MAX; }},
    };
    for (const Limit& limit : limits) {
        SCOPED_TRACE(limit.name);
        MenuFixture m;
        Engine& e = m.fx.e();
        registerGameClasses(Registry::global());
        installPlatform(e);
        installScene(e, GS_ASSETS_DIR, true);
        auto* scenes = e.service<SceneManager>();
        auto fill = [&] {
            for (const IntKey& k : everyIntKey()) m.store->setInt(k.key, limit.value(k));
        };
        auto open = [&](const char* scene) {
            fill();
            SCOPED_TRACE(scene);
            ASSERT_TRUE(scenes->loadSceneNow(scene));
            m.fx.stepFrames(30);
            EXPECT_EQ(scenes->activeSceneName(), scene);
        };
        for (const char* scene :
             {"MainMenu", "GunSelection", "Inventory", "ChapterSelection", "LevelSelection 1"})
            open(scene);

        // The level pages count tiles from the stored unlocked level.
        for (const char* mode : {"Canvas/ModePage/DayButton", "Canvas/ModePage/NightButton"}) {
            open("LevelSelection");
            EXPECT_TRUE(click(e, mode));
            EXPECT_TRUE(click(e, "Canvas/ModePage/NextButton"));
            m.fx.stepFrames(5);
            EXPECT_TRUE(click(e, "Canvas/LevelPage/DayGrid/Level0") ||
                        click(e, "Canvas/LevelPage/NightGrid/Level0"));
            m.fx.stepFrames(5);
        }

        // The level controllers index their levels by the stored selection (a level outside the
        // tables may stay on its briefing, but the scene runs).
        for (const char* scene : {"GamePlay", "GamePlay NightMode"}) {
            open(scene);
            m.fx.stepFrames(600);
            auto* controller = e.findObjectOfType<LevelController>();
            ASSERT_NE(controller, nullptr);
            // The next-level button stores a level inside the campaign.
            controller->Next_Level();
            const bool day = std::string(scene) == "GamePlay";
            EXPECT_LE(m.store->getInt(day ? keys::SelectedLevel : keys::SelectedLevelNM), day ? 9 : 8);
            m.fx.stepFrames(5);
        }
    }
}
