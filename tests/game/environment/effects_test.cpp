// Effect timers and small visual behaviours: delayed reveals, poses, floating texts, random
// decoration and timed shatters.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>

#include "game/environment/environment.h"
#include "game/environment/particle_explosion_time.h"
#include "game/environment/play_anim_helper.h"
#include "game/environment/randomwidget.h"
#include "game/environment/replacement_shader.h"
#include "game/environment/shatter_handler.h"
#include "game/environment/textanim.h"
#include "platform/anim/anim.h"
#include "platform/render/camera.h"
#include "platform/services/services.h"
#include "tests/support/engine_fixture.h"

using namespace gs;
using gs::test::EngineFixture;

// Delayed calls and scene files find the classes through the registry.
static const bool kRegistered = (registerEnvironmentClasses(), true);

TEST(ParticleExplosionTime, ShowsItsFirstChildTwoGameSecondsAfterEachEnable) {
    EngineFixture f;
    GameObject& effect = f.spawn("Explosion");
    GameObject& burst = f.spawn("Burst", &effect);
    GameObject& smoke = f.spawn("Smoke", &effect);
    burst.setActive(false);
    smoke.setActive(false);
    effect.add<ParticleExplosionTime>();

    // The checks at 1.9 and 2.1 seconds bracket the two-second wait from both sides.
    f.stepSeconds(1.9);
    EXPECT_FALSE(burst.activeSelf());
    f.stepSeconds(0.2);
    EXPECT_TRUE(burst.activeSelf());
    EXPECT_FALSE(smoke.activeSelf());  // only the first child

    // Shown again later: a fresh wait, in game seconds; a child already shown stays shown.
    effect.setActive(false);
    // The first wait left the burst shown, so it is hidden by hand. Otherwise the second wait
    // would have nothing to reveal.
    burst.setActive(false);
    effect.setActive(true);
    f.e().clock().timeScale = 0.5f;
    // At half speed, 3.9 seconds are 1.95 game seconds, just short of the wait, and the next 0.2
    // bring it to 2.05. A timer on real time would have fired long before.
    f.stepSeconds(3.9);
    EXPECT_FALSE(burst.activeSelf());
    f.stepSeconds(0.2);
    EXPECT_TRUE(burst.activeSelf());
    // Another 2.5 game seconds, longer than a whole wait, so a timer that repeated and toggled the
    // child would be caught.
    f.stepSeconds(5);
    EXPECT_TRUE(burst.activeSelf());
}

TEST(ReplacementShader, MakesItsCameraDrawEverythingWithTheShader) {
    const struct { const char* shader; } cases[] = {{"Unlit"}, {""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shader);
        EngineFixture f;
        // Created dormant so that the shader is set before activation lets the component act on
        // it.
        GameObject& o = f.scene().createDormant("Camera");
        auto& cam = o.add<Camera>();
        o.add<ReplacementShader>().shader = c.shader;
        f.e().activateCreated(o);
        EXPECT_EQ(cam.replacementShader(), c.shader);
        EXPECT_EQ(cam.replacementTag(), "");
    }
}

namespace {

// An engine with animation installed and a controller holding two integer parameters. Call
// character() before take(), because the animator pointer is null until then.
struct PoseRig {
    PoseRig() {
        installAnim(f.e(), true);
        controller = AnimatorController::parse(
            Json::parse(R"({"parameters": {"hostage": "int", "phone": "int"}})"), "poses");
    }
    PlayAnimHelper& character(AnimationPlayType on, AnimationType type) {
        // The object stays dormant until its controller, moment and pose are set. A live one could
        // pass its enable moment with default values.
        GameObject& o = f.scene().createDormant("Character");
        animator = &o.add<Animator>();
        animator->setController(controller);
        auto& helper = o.add<PlayAnimHelper>();
        helper.playAnimOn = on;
        helper.animationType = type;
        f.e().activateCreated(o);
        return helper;
    }
    // Reads the parameter and clears it, so each moment shows only what it set.
    int take(const char* name) {
        int v = animator->getInteger(name);
        animator->setInteger(name, 0);
        return v;
    }
    EngineFixture f;
    AnimatorControllerPtr controller;
    Animator* animator = nullptr;
};

}  // namespace

TEST(PlayAnimHelper, SetsThePoseParameterAtTheChosenMoments) {
    // Each row lists what take() reads after activation, one frame, deactivation and reactivation.
    // Since take() clears the parameter, a 1 belongs to that moment alone. OnStart reads 0, 1, 0,
    // 0: start waits for the first frame and does not run again on reactivation.
    const struct {
        AnimationPlayType on;
        int atEnable, atFirstFrame, atDisable, atReEnable;
    } cases[] = {
        {AnimationPlayType::None, 0, 0, 0, 0},
        {AnimationPlayType::OnStart, 0, 1, 0, 0},
        {AnimationPlayType::WhenEnabled, 1, 0, 0, 1},  // once on enable, not again at start
        {AnimationPlayType::WhenDisabled, 0, 0, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.on));
        PoseRig rig;
        auto& helper = rig.character(c.on, AnimationType::hostage);
        EXPECT_EQ(rig.take("hostage"), c.atEnable);
        rig.f.stepFrames(1);
        EXPECT_EQ(rig.take("hostage"), c.atFirstFrame);
        // No frame is stepped between the switch and the read, so the pose has to be set within
        // the setActive call itself.
        helper.gameObject().setActive(false);
        EXPECT_EQ(rig.take("hostage"), c.atDisable);
        helper.gameObject().setActive(true);
        EXPECT_EQ(rig.take("hostage"), c.atReEnable);
    }
}

TEST(PlayAnimHelper, PoseNamesAreTheParameterNames) {
    PoseRig rig;
    // With None the helper sets nothing by itself, so every value read below comes from the direct
    // calls.
    auto& helper = rig.character(AnimationPlayType::None, AnimationType::phone);
    helper.playAnimation();
    EXPECT_EQ(rig.take("phone"), 1);
    helper.WitchAnim();  // phone and later poses are named
    EXPECT_EQ(rig.take("phone"), 1);
    helper.animationType = AnimationType::hostage;
    helper.WitchAnim();  // earlier poses are not: nothing named is set
    EXPECT_EQ(rig.take("hostage"), 0);

    // Scene files give the poses by name.
    const auto& names = gsEnumNames(static_cast<AnimationType*>(nullptr));
    ASSERT_EQ(names.size(), 17u);
    EXPECT_EQ(names[static_cast<int>(AnimationType::hostage)], "hostage");
    EXPECT_EQ(names[static_cast<int>(AnimationType::Bomb)], "Bomb");
    EXPECT_EQ(names[16], "Bomb");
}

TEST(textanim, DriftsByItsValuesOverTwoSecondsThenRemovesTheWholeHierarchy) {
    EngineFixture f;
    installServices(f.e(), true);
    GameObject& popup = f.spawn("Popup");
    GameObject& text = f.spawn("Score", &popup);
    // Starting at (1, 1, 0) and drifting by 3 and 1.5, the text should end at (4, 2.5, 0).
    text.transform().setLocalPosition({1, 1, 0});
    GameObject& icon = f.spawn("Icon", &popup);
    auto& anim = text.add<textanim>();
    anim.xValue = 3;
    anim.yValue = 1.5f;
    // These references turn false once their object is destroyed, so they can still be tested at
    // the end, when the plain C++ references above would dangle.
    Ref<GameObject> root(&popup), sibling(&icon), self(&text);

    f.stepSeconds(1.0);
    Vec3 halfway = text.transform().localPosition();
    // The bounds are wide on purpose: steady motion would give 2.5 here, but an eased curve passes
    // too.
    EXPECT_GT(halfway.x, 1.5f);
    EXPECT_LT(halfway.x, 4);
    f.stepFrames(58);  // 1.97 s in
    ASSERT_TRUE(self);
    EXPECT_NEAR(text.transform().localPosition().x, 4, 1e-2f);
    EXPECT_NEAR(text.transform().localPosition().y, 2.5f, 1e-2f);
    EXPECT_NEAR(text.transform().localPosition().z, 0, 1e-6f);
    // This makes 122 frames, or 2.03 seconds, just past the end of the drift.
    f.stepFrames(4);
    EXPECT_FALSE(root);
    EXPECT_FALSE(sibling);
    EXPECT_FALSE(self);
}

TEST(randomwidget, ShowsEntryZeroOrOneOfEachListIndependently) {
    std::set<std::pair<int, int>> seen;
    // Fixed seeds keep the outcome repeatable. Each is set before activation, so that the widget's
    // draws come from it.
    for (unsigned seed = 1; seed <= 40; ++seed) {
        EngineFixture f;
        f.e().random().seed(seed);
        std::vector<GameObject*> a, b;
        GameObject& o = f.scene().createDormant("Decor");
        auto& w = o.add<randomwidget>();
        for (int i = 0; i < 3; ++i) {
            a.push_back(&f.spawn("A" + std::to_string(i)));
            b.push_back(&f.spawn("B" + std::to_string(i)));
            // All entries start hidden, so whichever is visible later was shown by the widget.
            a.back()->setActive(false);
            b.back()->setActive(false);
            w.games1.emplace_back(a.back());
            w.games2.emplace_back(b.back());
        }
        f.e().activateCreated(o);
        f.stepFrames(1);
        EXPECT_FALSE(a[2]->activeSelf());
        EXPECT_FALSE(b[2]->activeSelf());
        // Unequal flags mean that exactly one of the first two entries is shown, never both or
        // neither.
        ASSERT_NE(a[0]->activeSelf(), a[1]->activeSelf());
        ASSERT_NE(b[0]->activeSelf(), b[1]->activeSelf());
        // Records whether entry one was chosen in each list: (0, 1) stands for A0 with B1. If both
        // lists shared one draw, only two of the four pairs could turn up.
        seen.insert({a[1]->activeSelf(), b[1]->activeSelf()});
    }
    EXPECT_EQ(seen.size(), 4u);  // every pairing turns up
}

namespace {

class RecordingShatter : public ShatterService {
public:
    // Keeps the name rather than a pointer, so the record stays valid whatever becomes of the
    // object.
    void shatter(GameObject& object) override { shattered.push_back(object.name()); }
    std::vector<std::string> shattered;
};

// Asks for the shake a timed shatter should ask for, to compare against.
class ReferenceShake : public Behaviour {
public:
    // Asks from start(), so the reference shake begins on the first stepped frame, in step with
    // the handler's.
    void start() override { engine().service<ShakeService>()->shakeOnce(7, 1.5f, 1, 1); }
};

}  // namespace

TEST(ShatterHandler, ShakesAtOnceAndShattersEveryEntryAFifthOfASecondLater) {
    EngineFixture f, reference;
    for (auto* e : {&f, &reference}) installServices(e->e(), true);
    // Installed after the standard services, so that the handler finds the recorder. The cast is
    // valid because the object just installed is a RecordingShatter.
    auto& shatter =
        static_cast<RecordingShatter&>(f.e().install<ShatterService>(std::make_unique<RecordingShatter>()));
    GameObject& handlerObject = f.scene().createDormant("Wall");
    auto& handler = handlerObject.add<ShatterHandler>();
    for (const char* name : {"Plank", "Gone", "Door"}) handler.objectsToExplode.emplace_back(&f.spawn(name));
    // Leaves a dead entry in the middle of the list. The handler must pass over it and still reach
    // the door.
    f.e().destroyImmediate(*f.e().find("Gone"));
    f.e().activateCreated(handlerObject);
    reference.spawn("Reference").add<ReferenceShake>();

    auto* shake = f.e().service<ShakeService>();
    auto* expected = reference.e().service<ShakeService>();
    // Guards the comparison below, which would also hold if neither engine shook at all.
    float strongest = 0;
    // Both engines advance in lockstep for 130 frames, about 2.17 seconds, which outlasts the
    // shake.
    for (int frame = 1; frame <= 130; ++frame) {
        f.stepFrames(1);
        reference.stepFrames(1);
        ShakeOffset got = shake->currentOffset(), want = expected->currentOffset();
        for (int axis = 0; axis < 3; ++axis) {
            ASSERT_NEAR(got.rotation[axis], want.rotation[axis], 1e-5f) << "frame " << frame;
            ASSERT_NEAR(got.position[axis], want.position[axis], 1e-5f) << "frame " << frame;
        }
        strongest = std::max(strongest, std::abs(got.rotation.x));
        // A fifth of a second is 12 frames. The checks sit one frame to either side, so rounding
        // at frame 12 itself does not matter.
        if (frame == 11) {  // 0.183 s
            EXPECT_TRUE(shatter.shattered.empty());
        }
        if (frame == 13) {  // 0.217 s
            EXPECT_EQ(shatter.shattered, (std::vector<std::string>{"Plank", "Door"}));
            // The message is logged once per list entry, the destroyed one included, hence three
            // lines for two shattered objects.
            EXPECT_EQ(std::count(f.log().begin(), f.log().end(), "Exploding The Objects"), 3);
        }
    }
    EXPECT_GT(strongest, 1.0f);
    EXPECT_EQ(shake->activeCount(), 0u);  // one shake, over after its two seconds of fades
    // Still two long after the delay, so the shattering does not repeat.
    EXPECT_EQ(shatter.shattered.size(), 2u);
}
