// Animators: transitions on parameter conditions, trigger use, progress in game time, the IK
// pass, and the one-line warning for parameters the controller does not declare.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/anim/anim.h"
#include "platform/anim/anim_system.h"
#include "platform/anim/animator.h"
#include "tests/support/engine_fixture.h"

using namespace gs;
using gs::test::EngineFixture;

namespace {

// Idle leads to one state per condition kind; each of those leads back on "back".
const char* kTestController = R"({
  "parameters": {"walking": "bool", "calm": {"type": "bool", "default": true}, "pose": "int", "level": "int",
                 "speedX": "float", "shoot": "trigger", "back": "trigger"},
  "defaultState": "Idle",
  "states": [
    {"name": "Idle", "length": 2.0, "loop": true},
    {"name": "Walk", "length": 1.0, "loop": true},
    {"name": "Angry", "length": 1.0, "loop": true},
    {"name": "Pose", "length": 1.0, "loop": true},
    {"name": "High", "length": 1.0, "loop": true},
    {"name": "Fast", "length": 1.0, "loop": true},
    {"name": "Slow", "length": 1.0, "loop": true},
    {"name": "Shoot", "length": 0.5}
  ],
  "transitions": [
    {"from": "any", "to": "Shoot", "when": ["shoot"]},
    {"from": "Idle", "to": "Walk", "when": ["walking"]},
    {"from": "Idle", "to": "Angry", "when": ["!calm"]},
    {"from": "Idle", "to": "Pose", "when": [{"parameter": "pose", "equals": 3}]},
    {"from": "Idle", "to": "High", "when": [{"parameter": "level", "greater": 5}]},
    {"from": "Idle", "to": "Fast", "when": [{"parameter": "speedX", "greater": 0.5}]},
    {"from": "Idle", "to": "Slow", "when": [{"parameter": "speedX", "less": -0.5}]},
    {"from": "Walk", "to": "Idle", "when": ["back"]},
    {"from": "Shoot", "to": "Idle", "exitTime": 1.0}
  ]
})";

// Gives each test its own engine with frames of 0.02 s and the controller above added under the
// name "Test", which animator() then asks for by name. One stepFrames(1) is therefore 0.02 s of
// progress at normal speed.
class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerAnimClasses();
        installAnim(f.e(), true);
        system().add(AnimatorController::parse(nlohmann::json::parse(kTestController), "Test"));
    }
    AnimSystem& system() { return *f.e().service<AnimSystem>(); }
    // The object's name matters to the logging test, because warnings quote it, as in Animator
    // "A". Tests with two animators must pass different names to tell their lines apart.
    Animator& animator(const char* name = "Actor") {
        auto& a = f.spawn(name).add<Animator>();
        a.setController(std::string("Test"));
        return a;
    }
    std::string state(const Animator& a) const { return std::string(a.getCurrentStateInfo(0).name); }
    long countLog(const std::string& line) const { return std::count(f.log().begin(), f.log().end(), line); }

    EngineFixture f{0.02f};
};

// Each row gets a fresh animator in Idle, sets one parameter and runs one frame. The rows at a
// bound or with another value must stay in Idle: level 5 is not greater than 5, and pose 2 does
// not equal 3. The animators of earlier rows keep running in the same engine, which does no harm
// as they share no parameter values.
TEST_F(AnimatorTest, EachConditionKindTakesItsTransition) {
    struct Case {
        const char* what;
        std::function<void(Animator&)> set;
        const char* expected;
    };
    const Case cases[] = {
        {"nothing set", [](Animator&) {}, "Idle"},
        {"bool true", [](Animator& a) { a.setBool("walking", true); }, "Walk"},
        {"bool false", [](Animator& a) { a.setBool("calm", false); }, "Angry"},
        {"int equals", [](Animator& a) { a.setInteger("pose", 3); }, "Pose"},
        {"int equals, other value", [](Animator& a) { a.setInteger("pose", 2); }, "Idle"},
        {"int greater", [](Animator& a) { a.setInteger("level", 6); }, "High"},
        {"int greater, at the bound", [](Animator& a) { a.setInteger("level", 5); }, "Idle"},
        {"float greater", [](Animator& a) { a.setFloat("speedX", 0.75f); }, "Fast"},
        {"float less", [](Animator& a) { a.setFloat("speedX", -0.75f); }, "Slow"},
        {"trigger", [](Animator& a) { a.setTrigger("shoot"); }, "Shoot"},
    };
    for (const auto& c : cases) {
        auto& a = animator(c.what);
        c.set(a);
        f.stepFrames(1);
        EXPECT_EQ(state(a), c.expected) << c.what;
    }
    // The message is built only when the check fails, so front() is not called on an empty log.
    EXPECT_TRUE(f.log().empty()) << f.log().front();
}

// A trigger stays set until a transition consumes it. "back" is set in Idle, survives the move to
// Walk and is used up one frame later, which also shows that a single frame takes one transition
// and does not chain Idle, Walk, Idle.
TEST_F(AnimatorTest, TriggerWaitsUntilATransitionUsesIt) {
    auto& a = animator();
    a.setTrigger("back");  // Idle has no transition on it: it stays set
    f.stepFrames(3);
    EXPECT_TRUE(a.isTriggerSet("back"));
    a.setBool("walking", true);
    f.stepFrames(1);
    EXPECT_EQ(state(a), "Walk");
    f.stepFrames(1);  // Walk -> Idle uses the trigger up, then Idle -> Walk again next frame
    EXPECT_EQ(state(a), "Idle");
    EXPECT_FALSE(a.isTriggerSet("back"));

    a.setTrigger("shoot");
    a.resetTrigger("shoot");
    f.stepFrames(2);
    // "walking" is still true, so the animator has moved on to Walk by now; the check rules out
    // Shoot and does not expect Idle.
    EXPECT_NE(state(a), "Shoot");
}

// normalizedTime is the state time divided by its length, with whole loops kept in the sum. For
// the 2 s Idle: 1 s gives 0.5, 1 s at half time scale adds 0.25, and 1 s at speed 2 adds 1.0,
// ending at 1.75.
TEST_F(AnimatorTest, ProgressRunsOnGameTimeAndLoops) {
    auto& a = animator();
    f.stepSeconds(1.0);  // Idle is 2 s long
    EXPECT_NEAR(a.getCurrentStateInfo(0).normalizedTime, 0.5f, 1e-3);
    f.e().clock().timeScale = 0.5f;
    f.stepSeconds(1.0);
    EXPECT_NEAR(a.getCurrentStateInfo(0).normalizedTime, 0.75f, 1e-3);
    // The time scale goes back to 1 first, so the next step measures the animator's own speed
    // alone.
    f.e().clock().timeScale = 1;
    a.speed = 2;
    f.stepSeconds(1.0);
    auto info = a.getCurrentStateInfo(0);
    EXPECT_NEAR(info.normalizedTime, 1.75f, 1e-3) << "a looping state keeps counting its loops";
    EXPECT_TRUE(info.loop);
    EXPECT_FLOAT_EQ(info.length, 2.0f);

    // A one-shot state leaves on its exit time.
    a.speed = 1;
    a.setTrigger("shoot");
    f.stepFrames(1);
    EXPECT_EQ(state(a), "Shoot");
    // Shoot lasts 0.5 s and leaves at exit time 1.0. After 0.46 s it is at 0.92 and still playing;
    // 0.06 s more passes the end. Stopping short of 0.5 s keeps rounding from deciding the result.
    f.stepSeconds(0.46);
    EXPECT_EQ(state(a), "Shoot");
    f.stepSeconds(0.06);
    EXPECT_EQ(state(a), "Idle");

    // play() switches at once: the state and its zero time are read back without a frame in
    // between.
    a.play("Pose");
    EXPECT_EQ(state(a), "Pose");
    EXPECT_FLOAT_EQ(a.getCurrentStateInfo(0).normalizedTime, 0);
}

// Disabling freezes progress at 0.5 s of 2 s, which is 0.25, but parameters can still be written.
// The stored "walking" takes effect on the first frame after enabling.
TEST_F(AnimatorTest, DisabledAnimatorHoldsStill) {
    auto& a = animator();
    f.stepSeconds(0.5);
    a.setEnabled(false);
    a.setBool("walking", true);
    f.stepSeconds(1.0);
    EXPECT_EQ(state(a), "Idle");
    EXPECT_NEAR(a.getCurrentStateInfo(0).normalizedTime, 0.25f, 1e-3);
    a.setEnabled(true);
    f.stepFrames(1);
    EXPECT_EQ(state(a), "Walk");
}

// Ten rounds of the same bad writes must leave three lines: one for A's unknown name, one for A's
// write of the wrong kind, and one for B, which keeps its own record although the name is the
// same. The valid write to "pose" adds no line and keeps its value.
TEST_F(AnimatorTest, UndeclaredParameterLogsOneLineOncePerAnimator) {
    auto& a = animator("A");
    auto& b = animator("B");
    for (int i = 0; i < 10; ++i) {
        a.setBool("Nope", true);
        a.setInteger("pose", 1);
        a.setFloat("shoot", 1);  // declared, but a trigger
        b.setTrigger("Nope");
        f.stepFrames(1);
    }
    EXPECT_EQ(countLog("Animator \"A\": no parameter \"Nope\""), 1);
    EXPECT_EQ(countLog("Animator \"B\": no parameter \"Nope\""), 1);
    EXPECT_EQ(countLog("Animator \"A\": parameter \"shoot\" is a trigger, not a float"), 1);
    EXPECT_EQ(f.log().size(), 3u);
    EXPECT_FALSE(a.getBool("Nope"));
    EXPECT_EQ(a.getInteger("pose"), 1);

    // No controller at all: nothing is declared, every write is ignored with one line.
    auto& bare = f.spawn("Bare").add<Animator>();
    bare.setInteger("", 1);
    bare.setInteger("", 1);
    EXPECT_EQ(countLog("Animator \"Bare\": no parameter \"\""), 1);
    EXPECT_TRUE(bare.getCurrentStateInfo(0).name.empty());
    // Nothing is checked afterwards; an animator without a controller just has to get through a
    // frame.
    f.stepFrames(1);
}

// Sets its goals from inside the IK callback and counts the calls. The animator pointer must be
// assigned before the first frame, as the callback uses it unchecked.
class HandPoser : public Component {
public:
    Animator* animator = nullptr;
    int passes = 0;
    int lastLayer = -1;
    void onAnimatorIK(int layer) override {
        ++passes;
        lastLayer = layer;
        animator->setIKPositionWeight(IKGoal::RightHand, 0.75f);
        animator->setIKPosition(IKGoal::RightHand, {1, 2, 3});
        animator->setIKRotationWeight(IKGoal::LeftHand, 2.0f);  // weights are clamped to 1
        animator->setIKRotation(IKGoal::LeftHand, angleAxis(90, vec3::up));
    }
};

TEST_F(AnimatorTest, IKPassRunsEachFrameOnTheObjectAndKeepsGoals) {
    auto& a = animator();
    auto& poser = a.gameObject().add<HandPoser>();
    poser.animator = &a;
    f.stepFrames(4);
    EXPECT_EQ(poser.passes, 4);
    EXPECT_EQ(poser.lastLayer, 0);
    EXPECT_EQ(a.getIKPosition(IKGoal::RightHand), Vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(a.getIKPositionWeight(IKGoal::RightHand), 0.75f);
    EXPECT_FLOAT_EQ(a.getIKRotationWeight(IKGoal::LeftHand), 1.0f);
    EXPECT_NEAR(angleBetween(a.getIKRotation(IKGoal::LeftHand), angleAxis(90, vec3::up)), 0, 1e-3);
    // A goal that was never set reads as weight 0.
    EXPECT_FLOAT_EQ(a.getIKPositionWeight(IKGoal::LeftFoot), 0);

    poser.setEnabled(false);
    f.stepFrames(2);
    EXPECT_EQ(poser.passes, 4) << "disabled components get no IK pass";
    // The poser is enabled again so that the disabled animator is the one thing left that can hold
    // the count at 4.
    poser.setEnabled(true);
    a.setEnabled(false);
    f.stepFrames(2);
    EXPECT_EQ(poser.passes, 4) << "a disabled animator runs no IK pass";
}

// Camera bob: state curves drive authored fields of a component on the animator's object.
class Bob : public Component {
public:
    Vec3 camPosAnim{0, 0, 0};
    float roll = 0;
    // Curves find their field by the name registered here, so these strings must match the "field"
    // entries in the controller below.
    static void reflect(Reflect<Bob>& r) {
        r.field("camPosAnim", &Bob::camPosAnim);
        r.field("roll", &Bob::roll);
    }
};

// A key is a time followed by one number per component: four numbers for the Vec3, two for the
// float. Of the four curves two have a real target; the unknown field logs one line, and the curve
// for a component the object lacks logs none.
TEST(AnimatorCurves, StateCurvesDriveFieldsOfTheObject) {
    Registry::global().add<Bob>("TestBob");
    EngineFixture f{0.05f};
    installAnim(f.e(), true);
    f.e().service<AnimSystem>()->add(AnimatorController::parse(nlohmann::json::parse(R"({
      "parameters": {"walking": "bool"},
      "defaultState": "Idle",
      "states": [
        {"name": "Idle", "length": 1, "loop": true},
        {"name": "Walk", "length": 1, "loop": true, "curves": [
          {"component": "TestBob", "field": "camPosAnim", "keys": [[0, 0, 0, 0], [0.5, 0, -0.2, 0], [1, 0, 0, 0]]},
          {"component": "TestBob", "field": "roll", "keys": [[0, 0], [1, 10]]},
          {"component": "TestBob", "field": "nothing", "keys": [[0, 1]]},
          {"component": "Absent", "field": "x", "keys": [[0, 1]]}]}
      ],
      "transitions": [{"from": "Idle", "to": "Walk", "when": ["walking"]}]
    })"),
                                                               "Bobbing"));
    // The object stays dormant until both components are attached, so it is complete when it is
    // activated.
    auto& o = f.e().activeScene().createDormant("Cam");
    auto& a = o.add<Animator>();
    auto bob = Registry::global().create("TestBob");
    auto& b = static_cast<Bob&>(o.attach(std::move(bob)));
    f.e().activateCreated(o);
    a.setController(std::string("Bobbing"));
    a.setBool("walking", true);
    f.stepFrames(1);  // enters Walk at 0
    // Five frames of 0.05 s are 0.25 of the 1 s state. That is halfway to the key at 0.5, so y is
    // half of -0.2, and roll is a quarter of 10.
    f.stepFrames(5);  // a quarter into it
    EXPECT_NEAR(b.camPosAnim.y, -0.1f, 1e-4);
    EXPECT_NEAR(b.roll, 2.5f, 1e-4);
    // Now at 0.75, y is halfway back from -0.2 to 0 and reads -0.1 again; roll, at 7.5, is what
    // shows that time has moved on.
    f.stepFrames(10);  // three quarters
    EXPECT_NEAR(b.camPosAnim.y, -0.1f, 1e-4);
    EXPECT_NEAR(b.roll, 7.5f, 1e-4);
    // Comparing the whole log also proves that the bad field was reported once over 16 frames.
    EXPECT_EQ(f.log(), std::vector<std::string>{"Animator \"Cam\": TestBob has no float field \"nothing\""});
}

}  // namespace
