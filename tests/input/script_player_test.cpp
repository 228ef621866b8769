// Playing an input script: inputs land on the frames the script says, waits hold it back, and a
// failed wait or click stops it with one line.
#include <gtest/gtest.h>

#include "platform/input/input.h"
#include "platform/input/replay_recorder.h"
#include "platform/input/script_player.h"
#include "tests/support/engine_fixture.h"

using namespace gs;

namespace {

// Parses the text, then installs the player ahead of the controls. The recorder is handed over as
// a plain pointer and stays with the test, which declares it before the fixture so that it lives
// longer.
struct ScriptFixture : test::EngineFixture {
    // The player goes in first, as the runner installs it, so feeds land in the same frame.
    explicit ScriptFixture(const std::string& text, ReplayRecorder* recorder = nullptr) {
        std::string error;
        auto script = readInputScript(text, "t.txt", error);
        // The next line unwraps the result whatever this check says, so the text passed in has to
        // parse. ASSERT cannot be used in a constructor.
        EXPECT_TRUE(script) << error;
        player = &e().install(std::make_unique<ScriptPlayer>(e(), std::move(*script), recorder));
        controls = &installInput(e());
    }
    ScriptPlayer* player;
    VirtualControls* controls;
};

}  // namespace

TEST(ScriptPlayer, APressShowsForExactlyOneFrameAndHoldsUntilReleased) {
    // The two waited frames take steps 1 and 2, so the press lands on step 3, index 2 in the
    // strings. Three frames later, at index 5, comes the release, and held covers indices 2 to 4.
    ScriptFixture f("frames 2\npress \"Fire\"\nframes 3\nrelease \"Fire\"\n");
    std::string pressed, held, released;
    for (int i = 0; i < 8; ++i) {
        f.stepFrames(1);
        pressed += f.controls->pressed("Fire") ? '1' : '.';
        held += f.controls->held("Fire") ? '1' : '.';
        released += f.controls->released("Fire") ? '1' : '.';
    }
    EXPECT_EQ(pressed, "..1.....");
    EXPECT_EQ(held, "..111...");
    EXPECT_EQ(released, ".....1..");
    EXPECT_EQ(f.player->status(), ScriptPlayer::Status::Finished);
}

TEST(ScriptPlayer, HoldLetsGoAfterItsGameSecondsWithoutStoppingTheScript) {
    ScriptFixture f("hold \"Sprint\" 0.5\naxis \"Joystick Move Y\" 1\n");
    f.stepFrames(1);
    EXPECT_TRUE(f.controls->held("Sprint"));
    // The axis line follows the hold in the script and already shows after the first step, so a
    // hold does not block the commands after it.
    EXPECT_EQ(f.controls->axisRaw("Joystick Move Y"), 1.0f);
    EXPECT_EQ(f.player->status(), ScriptPlayer::Status::Running);  // until the hold ends
    f.stepFrames(29);
    EXPECT_TRUE(f.controls->held("Sprint"));
    // The button is still held after 30 steps and free after 32, so the hold may end on step 31 or
    // 32 and rounding of the 0.5 s does not matter.
    f.stepFrames(2);
    EXPECT_FALSE(f.controls->held("Sprint"));
    EXPECT_EQ(f.player->status(), ScriptPlayer::Status::Finished);
}

TEST(ScriptPlayer, UntilWaitsForALogLineOrFailsAtItsTimeOut) {
    struct Case {
        int logAtFrame;  // -1: never
        ScriptPlayer::Status status;
        const char* failure;
        bool pressedAfter;
    };
    const Case cases[] = {
        {20, ScriptPlayer::Status::Finished, "", true},
        {-1, ScriptPlayer::Status::Failed, "t.txt:2: until \"Level Is 3\": not seen within 0.5 s", false},
        {45, ScriptPlayer::Status::Failed, "t.txt:2: until \"Level Is 3\": not seen within 0.5 s", false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.logAtFrame);
        ScriptFixture f("# wait for the level\nuntil \"Level Is 3\" 0.5\npress \"Fire\"\n");
        bool sawPress = false;
        for (int i = 1; i <= 60; ++i) {
            f.stepFrames(1);
            // A press shows for a single frame, so it is gathered over the whole loop instead of
            // being read at the end.
            sawPress = sawPress || f.controls->pressed("Fire");
            // The wanted text sits in the middle of this line, so the wait matches part of a line.
            // It is logged after the step, which leaves the press to a later one.
            if (i == c.logAtFrame) f.e().log("Current Level Is 3 now");
        }
        EXPECT_EQ(f.player->status(), c.status);
        EXPECT_EQ(f.player->failure(), c.failure);
        EXPECT_EQ(sawPress, c.pressedAfter);
    }
}

TEST(ScriptPlayer, AClickOnNothingFailsNamingTheLine) {
    ScriptFixture f("frames 1\nclick \"Canvas/Missing\"\npress \"Fire\"\n");
    f.stepFrames(3);
    EXPECT_EQ(f.player->status(), ScriptPlayer::Status::Failed);
    EXPECT_EQ(f.player->failure(), "t.txt:2: click \"Canvas/Missing\": no active, interactable object there");
    EXPECT_FALSE(f.controls->held("Fire"));
}

TEST(ScriptPlayer, RecordingAScriptAndPlayingTheRecordingFeedsTheSameFrames) {
    const std::string text =
        "frames 3\nhold \"Jump\" 0.1\naxis \"Joystick Move X\" 0.25\nwait 0.2\npress \"Fire\"\nframes 2\n"
        "release \"Fire\"\n";
    auto trace = [](ScriptFixture& f) {
        std::string out;
        for (int i = 0; i < 40; ++i) {
            f.stepFrames(1);
            out += std::to_string(f.controls->held("Jump")) + std::to_string(f.controls->held("Fire")) +
                   std::to_string(f.controls->axisRaw("Joystick Move X")) + " ";
        }
        return out;
    };
    ReplayRecorder recorder;
    ScriptFixture original(text, &recorder);
    const std::string want = trace(original);
    // The 40 matches the number of steps in trace. The original waits in seconds, while the
    // recording counts frames and ends with a quit, which the original text lacks.
    ScriptFixture replay(recorder.text(40));
    EXPECT_EQ(trace(replay), want);
    EXPECT_TRUE(replay.e().quitRequested());
}
