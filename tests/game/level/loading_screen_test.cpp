/*
 * Checks how the loading overlay holds back a scene change until its progress bar is nearly full,
 * and how it reloads, refuses unknown scenes and logs its banner lines. The fixture writes a small
 * two-scene project to a temporary directory, installs it and loads Menu. Each test then sets the
 * bar, asks the overlay for a scene and steps frames, because the change happens during later
 * frames and not inside the call.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "game/menus/asyn_loading_screen.h"
#include "game/register_game.h"
#include "platform/scene/scene.h"
#include "platform/ui/ui.h"
#include "tests/support/engine_fixture.h"

using namespace gs;
using namespace gs::test;

namespace {

// Two scenes, each with a hidden overlay whose bar the test fills by hand.
class Overlay : public ::testing::Test {
protected:
    // `mkdtemp` replaces the six trailing X characters in place, which is why the path is held in
    // a writable string.
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "gs_overlay_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        write("build.json", R"({"scenes": [
            {"name": "Menu", "file": "scenes/menu.json", "index": 0},
            {"name": "GamePlay", "file": "scenes/play.json", "index": 1}]})");
        // Both scenes use the same text, so the overlay and bar can be found under the same names
        // before and after a switch.
        const char* scene = R"({"objects": [
            {"name": "Bar", "components": [{"class": "Image", "fields": {"type": "Filled"}}]},
            {"name": "Loading", "active": false, "components": [{"class": "AsynLoadingScreen", "fields": {
              "LoadingImage": "Bar", "LoadingSceneMainMenu": "Menu", "GamePlaySceneName": "GamePlay"}}]}]})";
        write("scenes/menu.json", scene);
        write("scenes/play.json", scene);
        // The scene text names its components by class, so registration has to come before the
        // load.
        registerUiClasses();
        registerGameClasses(Registry::global());
        installScene(fx.e(), root, true);
        manager = fx.e().service<SceneManager>();
        ASSERT_TRUE(manager->loadSceneNow("Menu"));
    }
    void TearDown() override { std::filesystem::remove_all(root); }
    void write(const std::string& file, const std::string& text) {
        std::filesystem::create_directories((root / file).parent_path());
        std::ofstream(root / file) << text;
    }
    // Looked up afresh on each call because a scene load replaces the objects; a kept reference
    // would point at the old scene.
    AsynLoadingScreen& overlay() { return *fx.e().find("Loading")->get<AsynLoadingScreen>(); }
    Image& bar() { return *fx.e().find("Bar")->get<Image>(); }

    EngineFixture fx;
    std::filesystem::path root;
    SceneManager* manager = nullptr;
};

}  // namespace

// At 0.5 and 0.94 the load stays parked at progress 0.9 with Menu active; 0.95 is enough to let
// GamePlay in within three frames.
TEST_F(Overlay, NewSceneWaitsForTheBarToReachNinetyFivePercent) {
    bar().setFillAmount(0.5f);
    overlay().LoadScene("GamePlay");
    EXPECT_TRUE(overlay().gameObject().activeSelf());
    fx.stepFrames(10);
    ASSERT_NE(overlay().ao, nullptr);
    EXPECT_FLOAT_EQ(overlay().ao->progress(), 0.9f);
    EXPECT_EQ(manager->activeSceneName(), "Menu");
    bar().setFillAmount(0.94f);
    fx.stepFrames(10);
    EXPECT_EQ(manager->activeSceneName(), "Menu");
    bar().setFillAmount(0.95f);
    fx.stepFrames(3);
    EXPECT_EQ(manager->activeSceneName(), "GamePlay");
}

TEST_F(Overlay, ReloadLoadsTheActiveSceneWhateverTheNamesSay) {
    bar().setFillAmount(1);
    overlay().GamePlaySceneName = "Elsewhere";
    // Kept only to compare addresses after the reload, never to be dereferenced then.
    GameObject* before = fx.e().find("Bar");
    overlay().Reload();
    fx.stepFrames(5);
    EXPECT_EQ(manager->activeSceneName(), "Menu");
    EXPECT_NE(fx.e().find("Bar"), before) << "a fresh copy of the scene";
}

TEST_F(Overlay, UnknownSceneLeavesTheOverlayHiddenAndSaysWhy) {
    overlay().LoadScene("Nowhere");
    fx.stepFrames(3);
    EXPECT_FALSE(overlay().gameObject().activeSelf());
    EXPECT_EQ(manager->activeSceneName(), "Menu");
    EXPECT_GT(fx.log().size(), 0u);
}

TEST_F(Overlay, BannerLinesOnlyInAGameplayScene) {
    overlay().gameObject().setActive(true);
    EXPECT_FALSE(fx.logged("banner called from loading screen"));
    bar().setFillAmount(1);
    overlay().LoadScene("GamePlay");
    fx.stepFrames(5);
    ASSERT_EQ(manager->activeSceneName(), "GamePlay");
    // This is the new scene's overlay, which starts hidden, so switching it on and off passes
    // through both its enable and disable steps.
    overlay().gameObject().setActive(true);
    overlay().gameObject().setActive(false);
    EXPECT_TRUE(fx.logged("banner called from loading screen"));
    EXPECT_TRUE(fx.logged("Call_HideBanner on disable method"));
    EXPECT_EQ(overlay().GamePlayNighSceneName, "GamePlay NightMode");
}
