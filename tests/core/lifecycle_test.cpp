// The lifecycle rules the game relies on: order, activation, start, destruction.
#include <gtest/gtest.h>

#include "tests/support/engine_fixture.h"

using namespace gs;
using gs::test::EngineFixture;

namespace {

// Checks when the engine calls a behaviour's hooks and in what order. A Probe appends its tag and
// the hook's name to the vector `journal` points at; the LifecycleTest fixture owns that vector,
// and its tests compare or index the resulting strings. Some tests clear the list between steps to
// look at one phase alone, so the indices used elsewhere count from the first hook recorded in
// that test.
std::vector<std::string>* journal = nullptr;

class Probe : public Behaviour {
public:
    explicit Probe(std::string n) : tagName(std::move(n)) {}
    std::string tagName;
    int enables = 0;
    void note(const char* what) {
        if (journal) journal->push_back(tagName + "." + what);
    }
    void awake() override { note("awake"); }
    void onEnable() override {
        ++enables;
        note("onEnable");
    }
    void start() override { note("start"); }
    void update() override { note("update"); }
    void lateUpdate() override { note("lateUpdate"); }
    void fixedUpdate() override { note("fixedUpdate"); }
    void onDisable() override { note("onDisable"); }
    void onDestroy() override { note("onDestroy"); }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { journal = &events; }
    // The engine member is destroyed after TearDown, so a hook called during its destruction finds
    // a null journal and records nothing.
    void TearDown() override { journal = nullptr; }
    Probe& probe(GameObject& o, std::string name) { return o.add<Probe>(std::move(name)); }
    std::vector<std::string> events;
    // A longer frame would put several fixedUpdate entries into the exact list that
    // OrderAcrossAHierarchy expects.
    EngineFixture f{0.02f};  // one fixed step per frame
};

TEST_F(LifecycleTest, OrderAcrossAHierarchy) {
    auto& parent = f.spawn("Parent");
    auto& child = f.spawn("Child", &parent);
    probe(parent, "P");
    probe(child, "C");
    // Adding to an active object runs awake and onEnable inside the call, so no frame is stepped
    // here and P's pair is complete before C is added.
    EXPECT_EQ(events, (std::vector<std::string>{"P.awake", "P.onEnable", "C.awake", "C.onEnable"}));
    events.clear();
    f.stepFrames(1);
    // Each phase visits both objects before the next one begins, and both starts come ahead of the
    // first fixed step.
    EXPECT_EQ(events, (std::vector<std::string>{"P.start", "C.start", "P.fixedUpdate", "C.fixedUpdate",
                                                "P.update", "C.update", "P.lateUpdate", "C.lateUpdate"}));
    events.clear();
    parent.setActive(false);
    // Hiding the parent reaches the child's component at once, without a frame.
    EXPECT_EQ(events, (std::vector<std::string>{"P.onDisable", "C.onDisable"}));
    events.clear();
    f.e().destroy(parent);
    EXPECT_TRUE(events.empty()) << "destruction waits for the end of the frame";
    f.stepFrames(1);
    // No second onDisable appears, since hiding the parent already delivered it.
    EXPECT_EQ(events, (std::vector<std::string>{"P.onDestroy", "C.onDestroy"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesOnlyWhenShown) {
    auto& o = f.spawn("Hidden");
    o.setActive(false);
    auto& p = probe(o, "H");
    f.stepFrames(3);
    EXPECT_TRUE(events.empty());
    o.setActive(true);
    EXPECT_EQ(events, (std::vector<std::string>{"H.awake", "H.onEnable"}));
    f.stepFrames(1);
    EXPECT_EQ(p.enables, 1) << "acting on enable does not happen again before the first frame";
    EXPECT_EQ(events[2], "H.start");
}

TEST_F(LifecycleTest, DisabledBehaviourAwakesButDoesNotStart) {
    auto& o = f.spawn("Obj");
    o.setActive(false);
    auto& p = probe(o, "D");
    // The enabled flag holds back onEnable and start but not awake, which depends on the object
    // being active.
    p.setEnabled(false);
    o.setActive(true);
    f.stepFrames(2);
    EXPECT_EQ(events, (std::vector<std::string>{"D.awake"}));
    p.setEnabled(true);
    f.stepFrames(1);
    EXPECT_EQ(events[1], "D.onEnable");
    EXPECT_EQ(events[2], "D.start");
}

TEST_F(LifecycleTest, DestroyAfterADelayTakesEffectThen) {
    auto& o = f.spawn("Doomed");
    auto& p = probe(o, "X");
    Ref<GameObject> handle(&o);
    Ref<Probe> comp(&p);
    f.e().destroy(o, 10.0f);
    // The two steps bracket the delay: 9.9 s is short of 10, and 0.2 s more makes 10.1.
    f.stepSeconds(9.9);
    EXPECT_TRUE(handle);
    f.stepSeconds(0.2);
    EXPECT_FALSE(handle);
    EXPECT_FALSE(comp) << "handles to its components read null too";
    EXPECT_EQ(events.back(), "X.onDestroy");
}

TEST_F(LifecycleTest, ClassWithoutUpdateIsDroppedFromTheFrameList) {
    struct Quiet : Behaviour {};
    struct Busy : Behaviour {
        int updates = 0;
        void update() override { ++updates; }
    };
    // Counts are compared with this baseline, so entries the fixture already holds do not matter.
    const std::size_t before = f.e().updateCount(), lateBefore = f.e().lateUpdateCount();
    auto& busy = f.spawn("Busy").add<Busy>();
    f.spawn("Quiet").add<Quiet>();
    f.stepFrames(2);  // the first call tells the engine Quiet does not override update
    EXPECT_EQ(f.e().updateCount(), before + 1) << "Quiet left the frame list, Busy stayed";
    EXPECT_EQ(f.e().lateUpdateCount(), lateBefore) << "neither overrides lateUpdate";
    f.stepFrames(3);
    EXPECT_EQ(busy.updates, 5);
}

TEST_F(LifecycleTest, FixedStepFollowsTheTimeScale) {
    EngineFixture g(0.1f);  // 5 fixed steps of 0.02 per frame
    int fixedCalls = 0;
    struct Counter : Behaviour {
        int* n = nullptr;
        void fixedUpdate() override { ++*n; }
    };
    auto& c = g.spawn("C").add<Counter>();
    // Must be set before the first fixed step, as fixedUpdate dereferences it unchecked.
    c.n = &fixedCalls;
    g.stepFrames(2);
    EXPECT_EQ(fixedCalls, 10);
    // The scale shrinks the game time fed to the fixed step, not the step itself: 4 frames x 0.1 s
    // x 0.1 = 0.04 s, or two steps of 0.02.
    g.e().clock().timeScale = 0.1f;
    fixedCalls = 0;
    g.stepFrames(4);  // 0.04 game seconds
    EXPECT_EQ(fixedCalls, 2);
}

}  // namespace
