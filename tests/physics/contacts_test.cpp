// Trigger enter and exit, collision enter, and what disabling or solidifying a trigger does.
#include <gtest/gtest.h>

#include "tests/physics/physics_fixture.h"

using namespace gs;
using gs::test::PhysicsFixture;

namespace {

// Records contact callbacks as short strings in arrival order, so a test can compare a whole
// history with one expected list and catch missing, repeated or misordered events. The trigger
// tests share TriggerScene, which puts a log on both the box and the mover, and advance it in
// steps of 0.1 units. The collision tests build their own scenes, and the one that inspects
// contact details reads the Collision values stored beside the strings.
class ContactLog : public Behaviour {
public:
    std::vector<std::string> events;
    std::vector<Collision> collisions;
    void onTriggerEnter(Collider& other) override { events.push_back("enter " + other.gameObject().name()); }
    void onTriggerExit(Collider& other) override { events.push_back("exit " + other.gameObject().name()); }
    void onCollisionEnter(const Collision& c) override {
        events.push_back("hit " + c.gameObject->name());
        collisions.push_back(c);
    }
};

using Strings = std::vector<std::string>;

// A trigger box at the origin and a mover that starts at z = -4 and heads through it. With
// `bullet` the roles swap, as with the kill bullet: the moving ball is the trigger and the box
// a solid hit box on the zombie layer.
struct TriggerScene {
    explicit TriggerScene(PhysicsFixture& f, bool kinematicMover, bool bullet = false) : f(f) {
        auto& zone = f.box("Zone", {0, 0, 0}, {2, 2, 2}, bullet ? 13 : 0);
        trigger = zone.get<BoxCollider>();
        // Exactly one of the two colliders is a trigger, whichever way the roles fall, so the pair
        // reports trigger events and not hits.
        trigger->isTrigger = !bullet;
        zoneLog = &zone.add<ContactLog>();
        mover = &f.ball("Mover", {0, 0, -4}, 0.25f);
        mover->get<SphereCollider>()->isTrigger = bullet;
        moverLog = &mover->add<ContactLog>();
        body = &mover->add<Rigidbody>();
        body->useGravity = false;
        body->isKinematic = kinematicMover;
        kinematic = kinematicMover;
        // At 0.02 s per frame this is 0.1 units a step, the pace that run gives a kinematic mover,
        // so both kinds reach the box after the same number of frames.
        if (!kinematicMover) body->setVelocity({0, 0, 5});
    }
    // Advances the mover by `frames` steps of 0.1 units each.
    void run(int frames) {
        for (int i = 0; i < frames; ++i) {
            // A kinematic mover is placed by hand before each step; a dynamic one is carried by
            // its velocity.
            if (kinematic) mover->transform().setPosition(mover->transform().position() + Vec3(0, 0, 0.1f));
            f.stepFrames(1);
        }
    }
    PhysicsFixture& f;
    BoxCollider* trigger;
    GameObject* mover;
    Rigidbody* body;
    ContactLog* zoneLog;
    ContactLog* moverLog;
    bool kinematic;
};

}  // namespace

TEST(PhysicsContacts, ABodyPassingThroughATriggerEntersOnceAndExitsOnce) {
    struct Case {
        const char* name;
        bool kinematic, bullet;
    };
    for (Case c : {Case{"dynamic mover", false, false}, Case{"kinematic mover", true, false},
                   Case{"kinematic trigger through a solid box", true, true}}) {
        SCOPED_TRACE(c.name);
        PhysicsFixture f;
        TriggerScene s(f, c.kinematic, c.bullet);
        // 30 steps bring the centre from z = -4 to -1; with its radius of 0.25 the ball already
        // reaches through the box face at z = -1.
        s.run(30);  // the ball is inside the box
        EXPECT_EQ(s.zoneLog->events, Strings{"enter Mover"});
        EXPECT_EQ(s.moverLog->events, Strings{"enter Zone"});
        s.run(60);  // well past it
        // The extra parentheses keep the macro from splitting the braced list at its comma.
        EXPECT_EQ(s.zoneLog->events, (Strings{"enter Mover", "exit Mover"}));
        EXPECT_EQ(s.moverLog->events, (Strings{"enter Zone", "exit Zone"}));
        EXPECT_GT(s.mover->transform().position().z, 2.0f) << "a trigger does not stop what passes through";
    }
}

TEST(PhysicsContacts, ADisabledTriggerReportsNothing) {
    PhysicsFixture f;
    TriggerScene s(f, true);
    s.trigger->setEnabled(false);
    // 80 steps carry the mover from z = -4 to 4, all the way through the box's place.
    s.run(80);
    EXPECT_TRUE(s.zoneLog->events.empty());
    EXPECT_TRUE(s.moverLog->events.empty());
}

TEST(PhysicsContacts, PartnersHearAnExitWhenATriggerIsSwitchedOffInside) {
    enum class Off { Collider, Object, Destroyed };
    struct Case {
        const char* name;
        Off how;
        Strings mover, zone;
    };
    // The hidden object hears nothing; a live object whose collider went off hears the exit; a
    // destroyed trigger is no one to leave.
    for (const Case& c :
         {Case{
              "collider disabled", Off::Collider, {"enter Zone", "exit Zone"}, {"enter Mover", "exit Mover"}},
          Case{"object hidden", Off::Object, {"enter Zone", "exit Zone"}, {"enter Mover"}},
          Case{"object destroyed", Off::Destroyed, {"enter Zone"}, {"enter Mover"}}}) {
        SCOPED_TRACE(c.name);
        PhysicsFixture f;
        TriggerScene s(f, true);
        s.run(30);
        ASSERT_EQ(s.moverLog->events, Strings{"enter Zone"});
        switch (c.how) {
            case Off::Collider:
                s.trigger->setEnabled(false);
                break;
            case Off::Object:
                s.trigger->gameObject().setActive(false);
                break;
            case Off::Destroyed:
                f.e().destroy(s.trigger->gameObject());
                break;
        }
        if (c.how != Off::Destroyed) {
            // The ray runs at y = 0.9, below the box's top at 1 but above the ball, and ends at z
            // = -0.5. No step has run since the switch, so a collider still registered would be
            // hit at z = -1.
            EXPECT_FALSE(f.world.raycast({0, 0.9f, -3}, vec3::forward, 2.5f)) << "gone from queries at once";
        }
        s.run(60);
        EXPECT_EQ(s.moverLog->events, c.mover);
        // The zone's log belongs to the destroyed object, so it must not be read in that case.
        if (c.how != Off::Destroyed) {
            EXPECT_EQ(s.zoneLog->events, c.zone);
        }
    }
}

TEST(PhysicsContacts, ATriggerMadeSolidStopsReportingAndBlocks) {
    PhysicsFixture f;
    // A dynamic ball rolls through the trigger, back out, and in again once it is solid.
    TriggerScene s(f, false);
    s.run(30);
    ASSERT_EQ(s.zoneLog->events, Strings{"enter Mover"});
    s.trigger->isTrigger = false;  // what the bomb site does when planting starts
    s.body->setVelocity({0, 0, -5});
    // Put back at z = -4, the ball moves away for five steps, so the world sees the pair apart
    // before it returns.
    s.mover->transform().setPosition({0, 0, -4});
    s.run(5);
    s.body->setVelocity({0, 0, 5});
    // From about z = -4.5, 40 free steps would reach -0.5 and break the -0.9 limit below. The
    // solid face at z = -1 should hold the ball's centre near -1.25 instead.
    s.run(40);
    EXPECT_EQ(s.zoneLog->events, (Strings{"enter Mover", "exit Mover", "hit Mover"}));
    EXPECT_LT(s.mover->transform().position().z, -0.9f) << "the solid box stops the ball";
}

TEST(PhysicsContacts, CollisionEnterReachesBothSidesWithTheBodysObject) {
    PhysicsFixture f;
    auto& floor = f.floor();
    auto& floorLog = floor.add<ContactLog>();
    auto& crate = f.spawn("Crate");
    crate.transform().setPosition({0, 2, 0});
    auto& crateLog = crate.add<ContactLog>();
    crate.add<Rigidbody>();
    auto& lid = f.box("Lid", {0, 2, 0}, {1, 1, 1}, 0, &crate);  // the body's shape is a child collider
    // The lid's underside drops from y = 1.5 to the floor at 0, long enough to land faster than
    // the 3 units per second checked below. At rest the crate's origin is half the lid's height
    // up, at 0.5.
    f.stepSeconds(1.5);
    EXPECT_EQ(floorLog.events, Strings{"hit Crate"});
    EXPECT_EQ(crateLog.events, Strings{"hit Floor"});
    ASSERT_EQ(floorLog.collisions.size(), 1u);
    EXPECT_EQ(floorLog.collisions[0].collider, lid.get<BoxCollider>());
    EXPECT_EQ(floorLog.collisions[0].rigidbody, crate.get<Rigidbody>());
    EXPECT_LT(floorLog.collisions[0].relativeVelocity.y, -3.0f) << "seen from the floor the crate comes down";
    const Collision& c = crateLog.collisions.at(0);
    // The floor has a collider but no Rigidbody, so the crate's side gets a null body and must
    // identify its partner by gameObject.
    EXPECT_EQ(c.rigidbody, nullptr);
    EXPECT_EQ(c.gameObject, &floor);
    EXPECT_GT(c.relativeVelocity.y, 3.0f);
    ASSERT_FALSE(c.contacts.empty());
    EXPECT_NEAR(c.contacts[0].normal.y, 1.0f, 0.05f) << "from the floor towards the crate";
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f) << "resting on the floor";
}

TEST(PhysicsContacts, LayerMatrixAndIgnoredPairsKeepBodiesApart) {
    struct Case {
        const char* name;
        bool layerOff, ignorePair;
        bool falls;
    };
    for (Case c : {Case{"touching", false, false, false}, Case{"layers off", true, false, true},
                   Case{"pair ignored", false, true, true}}) {
        SCOPED_TRACE(c.name);
        PhysicsFixture f;
        auto& floor = f.box("Floor", {0, -0.5f, 0}, {10, 1, 10}, 9);
        auto& ball = f.ball("Ball", {0, 1, 0}, 0.5f, 12);
        ball.add<Rigidbody>();
        // Either exclusion is set before the first step, so no contact has formed yet.
        if (c.layerOff) f.world.setLayerCollision(9, 12, false);
        if (c.ignorePair) f.world.ignoreCollision(*floor.get<Collider>(), *ball.get<Collider>());
        f.stepSeconds(1.0);
        // A ball held by the floor rests with its centre at y = 0.5, while a second of free fall
        // takes it several units down, so -1 separates the two outcomes.
        EXPECT_EQ(ball.transform().position().y < -1.0f, c.falls) << ball.transform().position().y;
    }
}
