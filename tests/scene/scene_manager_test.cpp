// The scene manager: switches at the end of the frame, background loads held at 0.9, reload,
// unknown scenes, and what survives a switch.
#include <gtest/gtest.h>

#include "platform/scene/scene.h"
#include "tests/scene/temp_assets.h"
#include "tests/support/engine_fixture.h"

using namespace gs;
using gs::test::EngineFixture;
using gs::test::TempAssets;

namespace {

// Logs its lifecycle; asks for a scene change from its update when `loadOnUpdate` names one.
class Tracker : public Behaviour {
public:
    // Empty means no request. A scene file can set it, which is how a test makes a scene leave by
    // itself.
    std::string loadOnUpdate;
    // Tests change it to 42 on a live object; finding 1 again shows that the object was built anew
    // from the file.
    int value = 1;
    static void reflect(Reflect<Tracker>& r) {
        r.field("loadOnUpdate", &Tracker::loadOnUpdate).field("value", &Tracker::value);
    }
    void awake() override { log("awake " + gameObject().path()); }
    void onDisable() override { log("disable " + gameObject().path()); }
    void onDestroy() override { log("destroy " + gameObject().path()); }
    // Asks once: the name is cleared after the request. Clearing it after the call works because
    // loadScene only queues the switch; if it switched at once, this object would be gone by then.
    void update() override {
        if (loadOnUpdate.empty()) return;
        engine().service<SceneManager>()->loadScene(loadOnUpdate);
        loadOnUpdate.clear();
    }
    // Logs every frame, which shows where in the frame a switch happens. Tests that count other
    // lines must filter it out.
    void lateUpdate() override { log("late " + gameObject().path()); }
};

// The arguments are pasted into the JSON as they are, so they must hold no quotes or backslashes.
std::string trackedScene(const std::string& object, const std::string& loadOnUpdate = "") {
    return R"({"objects": [{"name": ")" + object +
           R"(", "components": [{"class": "Tracker", "fields": {"loadOnUpdate": ")" + loadOnUpdate +
           R"("}}]}]})";
}

struct SceneManagerTest : ::testing::Test {
    static void SetUpTestSuite() { Registry::global().add<Tracker>("Tracker"); }
    // Members are built before this body runs, so the folder and the engine are ready.
    // installScene must come before the lookup of the manager, which it adds to the engine as a
    // service.
    SceneManagerTest() {
        assets.write("build.json", R"({"scenes": [
            {"name": "PrivacyPolicy", "file": "scenes/first.json", "index": 0},
            {"name": "MainMenu", "file": "scenes/second.json", "index": 1},
            {"name": "Level", "file": "scenes/third.json", "index": 2}]})");
        // Only the first scene asks to leave, for "MainMenu" at index 1; the other two stay until
        // a test moves on.
        assets.write("scenes/first.json", trackedScene("One", "MainMenu"));
        assets.write("scenes/second.json", trackedScene("Two"));
        assets.write("scenes/third.json", trackedScene("Three"));
        installScene(f.e(), assets.root(), true);
        manager = f.e().service<SceneManager>();
    }
    std::vector<std::string> logSince(std::size_t from) const {
        return {f.log().begin() + static_cast<long>(from), f.log().end()};
    }
    // Declared before the engine and so destroyed after it: the folder outlives the engine that
    // reads from it.
    TempAssets assets;
    EngineFixture f;
    SceneManager* manager = nullptr;
};

TEST_F(SceneManagerTest, LoadByNameWaitsForTheEndOfTheFrame) {
    // loadSceneNow switches before it returns, so no frame is needed here, unlike loadScene below.
    ASSERT_TRUE(manager->loadSceneNow(0));
    EXPECT_EQ(manager->activeSceneName(), "PrivacyPolicy");
    f.e().logger().clear();
    f.stepFrames(1);  // One's update asks for "MainMenu"; One still gets its lateUpdate
    // The old scene is disabled and destroyed before the new one awakes. "late Two" is missing
    // because the switch comes after that frame's late updates.
    EXPECT_EQ(f.log(),
              (std::vector<std::string>{"late One", "SceneManager: loading \"MainMenu\" (build index 1)",
                                        "disable One", "destroy One", "awake Two"}));
    EXPECT_EQ(manager->activeSceneName(), "MainMenu");
    EXPECT_EQ(manager->activeSceneIndex(), 1);
}

TEST_F(SceneManagerTest, LoadByIndexAndReloadBuildFreshObjects) {
    ASSERT_TRUE(manager->loadSceneNow("Level"));
    Tracker* before = f.e().find("Three")->get<Tracker>();
    before->value = 42;
    // True means only that the request was accepted; "Level" stays active until the frame ends.
    ASSERT_TRUE(manager->loadScene(1));
    EXPECT_EQ(manager->activeSceneName(), "Level");
    f.stepFrames(1);
    EXPECT_EQ(manager->activeSceneIndex(), 1);

    // A Ref and not a plain pointer, because it must be asked after the reload whether its object
    // still exists.
    Ref<Tracker> old(f.e().find("Two")->get<Tracker>());
    old->value = 42;
    ASSERT_TRUE(manager->reloadActiveScene());
    f.stepFrames(1);
    EXPECT_FALSE(old);
    EXPECT_EQ(manager->activeSceneName(), "MainMenu");
    EXPECT_EQ(f.e().find("Two")->get<Tracker>()->value, 1);  // authored value, not the old one's
}

TEST_F(SceneManagerTest, UnknownSceneLogsOneLineAndChangesNothing) {
    ASSERT_TRUE(manager->loadSceneNow("MainMenu"));
    // The same rule for each way to ask: by name, by index, at once and in the background. The
    // last lambda turns the returned handle into a bool, as an unknown scene gives a null handle.
    const struct {
        std::function<bool()> call;
        std::string line;
    } cases[] = {
        {[&] { return manager->loadScene("Nope"); }, "SceneManager: no scene \"Nope\" in the build list"},
        {[&] { return manager->loadScene(7); }, "SceneManager: no scene at build index 7"},
        {[&] { return manager->loadSceneNow(-1); }, "SceneManager: no scene at build index -1"},
        {[&] { return manager->loadSceneAsync("Nope") != nullptr; },
         "SceneManager: no scene \"Nope\" in the build list"},
    };
    for (auto& c : cases) {
        f.e().logger().clear();
        EXPECT_FALSE(c.call());
        // Steps frames after the refused call, so a switch queued by mistake would show up.
        f.stepFrames(2);
        std::vector<std::string> lines;
        // The running scene logs "late Two" each frame; those lines are left out so that just the
        // error remains.
        for (auto& l : f.log())
            if (l.rfind("late ", 0) != 0) lines.push_back(l);
        EXPECT_EQ(lines, std::vector<std::string>{c.line});
        EXPECT_EQ(manager->activeSceneName(), "MainMenu");
        EXPECT_NE(f.e().find("Two"), nullptr);
    }
}

TEST_F(SceneManagerTest, BackgroundLoadHoldsAtNinetyPercentUntilAllowed) {
    ASSERT_TRUE(manager->loadSceneNow("MainMenu"));
    auto load = manager->loadSceneAsync("Level");
    ASSERT_TRUE(load);
    // Set before the first frame is stepped, or the scene could switch as soon as it is built.
    load->allowSceneActivation = false;
    EXPECT_FLOAT_EQ(load->progress(), 0.0f);
    f.stepFrames(1);
    EXPECT_FLOAT_EQ(load->progress(), 0.5f);
    // Many more frames than the load needs, so 0.9 here is a hold and not a load still under way.
    f.stepFrames(10);
    EXPECT_FLOAT_EQ(load->progress(), 0.9f);
    EXPECT_FALSE(load->isDone());
    EXPECT_EQ(manager->activeSceneName(), "MainMenu");
    EXPECT_EQ(f.e().find("Three"), nullptr);  // built, but not yet part of the game

    load->allowSceneActivation = true;
    // The scene is already built, so one frame after permission is enough for the switch.
    f.stepFrames(1);
    EXPECT_TRUE(load->isDone());
    EXPECT_FALSE(load->failed());
    EXPECT_FLOAT_EQ(load->progress(), 1.0f);
    EXPECT_EQ(manager->activeSceneName(), "Level");
    EXPECT_EQ(manager->activeSceneIndex(), 2);
    EXPECT_TRUE(f.logged("awake Three"));
}

TEST_F(SceneManagerTest, BrokenBackgroundLoadFinishesAsFailedAndKeepsTheScene) {
    // Replaces the file after the manager is installed, which works because a scene file is read
    // when its load runs.
    assets.write("scenes/third.json",
                 R"({"objects": [{"name": "Three", "components": [{"class": "Ghost"}]}]})");
    ASSERT_TRUE(manager->loadSceneNow("MainMenu"));
    // Index 2 is in the build list, so a handle is returned, and the failure can be seen only
    // later through it.
    auto load = manager->loadSceneAsync(2);
    f.stepFrames(3);
    // A failed load also counts as done, so code that waits for isDone() must ask failed() before
    // it relies on the new scene.
    EXPECT_TRUE(load->isDone());
    EXPECT_TRUE(load->failed());
    EXPECT_TRUE(f.logged("scenes/third.json: Three: components[0]: unknown class \"Ghost\""));
    EXPECT_EQ(manager->activeSceneName(), "MainMenu");
}

TEST_F(SceneManagerTest, KeptObjectsSurviveWhileTheRestIsDisabledAndDestroyed) {
    ASSERT_TRUE(manager->loadSceneNow("MainMenu"));
    GameObject& keeper = f.e().activeScene().create("Keeper");
    keeper.add<Tracker>();
    // Must come before the switch. The log is cleared afterwards, so the checks below see only
    // what the switch itself caused.
    f.e().keepAcrossLoads(keeper);
    f.e().logger().clear();
    ASSERT_TRUE(manager->loadSceneNow("Level"));
    EXPECT_TRUE(f.logged("disable Two"));
    EXPECT_TRUE(f.logged("destroy Two"));
    EXPECT_FALSE(f.logged("disable Keeper"));
    EXPECT_FALSE(f.logged("destroy Keeper"));
    // The same address: the object is carried over and not rebuilt, so references to it stay
    // valid.
    EXPECT_EQ(f.e().find("Keeper"), &keeper);
    EXPECT_TRUE(keeper.activeInHierarchy());
}

}  // namespace
