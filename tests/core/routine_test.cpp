// Routines and delayed calls: waits in game and real time, stopping rules, invoke by name.
#include <gtest/gtest.h>

#include "tests/support/engine_fixture.h"

using namespace gs;
using gs::test::EngineFixture;

namespace {

// Runs coroutine routines and calls by name against a stepped clock. Waiter's routines leave their
// progress in `stage` and its Flash operation counts in `flashes`; the tests start one, step
// frames or seconds, and read those numbers. RoutineTest gives each test a new engine with one
// Waiter on an object named W.
class Waiter : public Behaviour {
public:
    int stage = 0;
    int flashes = 0;
    static void reflect(Reflect<Waiter>& r) { r.operation("Flash", &Waiter::Flash); }
    void Flash() { ++flashes; }
    Routine WaitGame(double s) {
        stage = 1;
        co_await seconds(s);
        stage = 2;
    }
    Routine WaitReal(double s) {
        co_await realSeconds(s);
        stage = 3;
    }
    // Has no end of its own, so `stage` gains one per frame for each running instance.
    Routine Forever() {
        for (;;) {
            co_await nextFrame();
            ++stage;
        }
    }
};

struct RoutineTest : ::testing::Test {
    static void SetUpTestSuite() { Registry::global().add<Waiter>("Waiter"); }
    EngineFixture f;
    // Must stay declared after the engine, since members are initialised in declaration order and
    // this one spawns into it.
    Waiter& w = f.spawn("W").add<Waiter>();
};

TEST_F(RoutineTest, RunsToItsFirstWaitAtOnce) {
    w.startRoutine("Wait", w.WaitGame(1));
    EXPECT_EQ(w.stage, 1);
}

TEST_F(RoutineTest, TwoGameSecondsTakeTwoHundredAtPauseScale) {
    f.e().clock().timeScale = 0.01f;
    w.startRoutine("Wait", w.WaitGame(2));
    // At scale 0.01 this is 1.99 game seconds, just short of 2; the next 1.1 real seconds bring it
    // to 2.001.
    f.stepSeconds(199);
    EXPECT_EQ(w.stage, 1);
    f.stepSeconds(1.1);
    EXPECT_EQ(w.stage, 2);
}

TEST_F(RoutineTest, RealSecondsIgnoreTheTimeScale) {
    f.e().clock().timeScale = 0.05f;
    w.startRoutine("Real", w.WaitReal(1));
    // Only 0.0525 game seconds pass here, so a wait on game time would still be pending.
    f.stepSeconds(1.05);
    EXPECT_EQ(w.stage, 3);
}

TEST_F(RoutineTest, HidingStopsRoutinesAndDisablingDoesNot) {
    w.startRoutine("Loop", w.Forever());
    w.setEnabled(false);
    f.stepFrames(3);
    EXPECT_EQ(w.stage, 3);
    // Hiding ends the routine for good: showing the object again does not resume it, and the stage
    // stays at 3.
    w.gameObject().setActive(false);
    w.gameObject().setActive(true);
    f.stepFrames(3);
    EXPECT_EQ(w.stage, 3);
    EXPECT_EQ(f.e().routineCount(), 0u);
}

TEST_F(RoutineTest, StopByNameStopsEveryInstance) {
    w.startRoutine("Loop", w.Forever());
    w.startRoutine("Loop", w.Forever());
    f.stepFrames(2);
    // Two instances over two frames make 4 steps.
    EXPECT_EQ(w.stage, 4) << "two instances run side by side";
    EXPECT_TRUE(w.isRoutineRunning("Loop"));
    w.stopRoutine("Loop");
    f.stepFrames(2);
    EXPECT_EQ(w.stage, 4);
    EXPECT_FALSE(w.isRoutineRunning("Loop"));
}

TEST_F(RoutineTest, FinishedRoutinesBeforeLiveOnesAreFreedCleanly) {
    // Finished and endless routines alternate, so the finished ones are removed from between
    // entries that must keep running.
    w.startRoutine("Short", w.WaitGame(0.01));
    w.startRoutine("Loop", w.Forever());
    w.startRoutine("Short", w.WaitGame(0.01));
    w.startRoutine("Loop", w.Forever());
    f.stepFrames(5);
    EXPECT_EQ(f.e().routineCount(), 2u);
    EXPECT_TRUE(w.isRoutineRunning("Loop"));
    EXPECT_FALSE(w.isRoutineRunning("Short"));
}

TEST_F(RoutineTest, InvokeByNameFiresLater) {
    w.invoke("Flash", 0.3f);
    EXPECT_TRUE(w.isInvoking("Flash"));
    // The delay of 0.3 s falls between the two checks, at 0.28 and 0.32.
    f.stepSeconds(0.28);
    EXPECT_EQ(w.flashes, 0);
    f.stepSeconds(0.04);
    EXPECT_EQ(w.flashes, 1);
    EXPECT_FALSE(w.isInvoking("Flash"));
}

TEST_F(RoutineTest, InvokeRepeatingUntilCancelled) {
    w.invokeRepeating("Flash", 0.5f, 1.0f);
    f.stepSeconds(2.6);
    // Calls fall at 0.5, 1.5 and 2.5 s. Without the cancel, those at 3.5 and 4.5 would land within
    // the next two seconds.
    EXPECT_EQ(w.flashes, 3);
    w.cancelInvoke("Flash");
    f.stepSeconds(2);
    EXPECT_EQ(w.flashes, 3);
}

TEST_F(RoutineTest, UnknownOperationIsReportedOnce) {
    w.invoke("Nope", 0);
    f.stepFrames(2);
    EXPECT_TRUE(f.logged("Invoke: no operation \"Nope\" on W"));
}

TEST_F(RoutineTest, RoutineOnAnInactiveObjectDoesNotStart) {
    w.gameObject().setActive(false);
    w.startRoutine("Wait", w.WaitGame(1));
    // Calling WaitGame only builds the routine; had its body run, the stage would be 1.
    EXPECT_EQ(w.stage, 0);
}

}  // namespace
