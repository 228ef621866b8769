// The runner with scripts, --until and recordings, run as a player's machine would run it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Holds what one run left behind. A status of -1 means that the shell did not exit normally, so it
// never equals a status the tests expect.
struct RunResult {
    int status = -1;
    std::string log;    // stderr: the engine log and the runner's own lines
    std::string store;  // stdout: --dump-store
};

// Binary mode keeps the bytes as written, which the byte-for-byte comparisons need. A file that
// cannot be opened reads as an empty string.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct RunnerFixture : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        // The process id and the test name together give each test a directory of its own, so
        // tests running at the same time do not touch each other's store or output files.
        dir = fs::temp_directory_path() / ("grimshot-scripts-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run that never reached TearDown may have left under the same
        // name.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path write(const std::string& name, const std::string& text) {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before a run can read the file.
        std::ofstream(dir / name, std::ios::binary) << text;
        return dir / name;
    }
    // Runs the game headless with a fresh store at one fixed path, so logs can be compared.
    RunResult run(const std::string& args) {
        // SQLite keeps -wal and -shm files beside its database, so they go together with it and no
        // old state reaches the next run. Removing a file that does not exist is not an error.
        for (const char* ext : {"", "-wal", "-shm"}) fs::remove(dir / (std::string("store.db") + ext));
        const fs::path exe = fs::path(GS_BINARY_DIR) / "grimshot";
        EXPECT_TRUE(fs::exists(exe)) << "build the grimshot target first";
        // The cd lets scripts and the store be given by bare name, so messages read "twice.txt:6"
        // without the temporary directory. The args reach the shell as they are, so callers put
        // quotes around values that contain spaces. Both outputs are overwritten by the next run,
        // which is why they are read into the result at once.
        const std::string cmd = "cd '" + dir.string() + "' && '" + exe.string() +
                                "' --headless --store store.db " + args + " >out.txt 2>err.txt";
        RunResult r;
        int rc = std::system(cmd.c_str());
        // std::system returns a wait status, not the exit code, so the code has to be unpacked
        // before it can be compared with 0, 2, 3 or 4.
        r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
        r.log = slurp(dir / "err.txt");
        r.store = slurp(dir / "out.txt");
        return r;
    }
};

const char* const kTickAndClose =
    "# tick \"do not show again\" and close the story\n"
    "frames 2\n"
    "click \"Canvas/StoryPanel/CheckBox\"\n"
    "click \"Canvas/StoryPanel/CloseStory\"\n"
    "frames 1\n";

}  // namespace

TEST_F(RunnerFixture, AClickScriptClosesTheMainMenuStoryPanel) {
    write("close.txt", std::string(kTickAndClose) + "quit\n");
    // The limit of 100 frames ends the run even if the script never reaches its quit. That the
    // quit ended it shows in the count: two waited frames, the clicks on the third, quit on the
    // fourth.
    RunResult closed = run("--scene MainMenu --script close.txt --dump-store --frames 100");
    EXPECT_EQ(closed.status, 0) << closed.log;
    EXPECT_NE(closed.store.find("GS (int) = 1\n"), std::string::npos) << closed.store;
    EXPECT_NE(closed.log.find("grimshot: ran 4 frames"), std::string::npos) << closed.log;

    // Once closed, its button is gone: a second click fails the script on its line.
    write("twice.txt", std::string(kTickAndClose) + "click \"Canvas/StoryPanel/CloseStory\"\n");
    RunResult twice = run("--scene MainMenu --script twice.txt --frames 100");
    // Status 3 reports a script that failed while running, unlike 2 for one that was refused
    // before the start.
    EXPECT_EQ(twice.status, 3);
    EXPECT_NE(
        twice.log.find("twice.txt:6: click \"Canvas/StoryPanel/CloseStory\": no active, interactable object "
                       "there\n"),
        std::string::npos)
        << twice.log;

    // Without the tick OK closes it too, for this run only: nothing is stored.
    write("untick.txt", "frames 2\nclick \"Canvas/StoryPanel/CloseStory\"\nframes 1\nquit\n");
    RunResult unticked = run("--scene MainMenu --script untick.txt --dump-store --frames 100");
    EXPECT_EQ(unticked.status, 0) << unticked.log;
    EXPECT_NE(unticked.store.find("GS (int) = 0\n"), std::string::npos) << unticked.store;
    write("untwice.txt",
          "frames 2\nclick \"Canvas/StoryPanel/CloseStory\"\nframes 1\nclick "
          "\"Canvas/StoryPanel/CloseStory\"\n");
    // The stored value stays 0 in this variant, so the proof that the panel closed is that a
    // second click on its button fails.
    EXPECT_EQ(run("--scene MainMenu --script untwice.txt --frames 100").status, 3);
}

TEST_F(RunnerFixture, ExitStatusTellsHowTheRunEnded) {
    write("ok.txt", "frames 3\n");
    write("late.txt", "until \"never logged\" 0.25\n");
    write("long.txt", "frames 1000\n");
    write("bad.txt", "frames 1\nwait soon\n");
    struct Case {
        const char* args;
        int status;
        const char* inLog;  // a text the log must hold ("" for none)
    };
    // The rows set the statuses apart: 0 for a run that got what it asked for, 2 for options that
    // conflict, 3 for a script that failed, and 4 for a frame limit reached with the script or the
    // awaited line still open. A finished script without quit does not end the run, so ok.txt
    // waits 3 frames and the run still makes 10. In the second row the runner's own closing
    // summary is what satisfies --until.
    const Case cases[] = {
        {"--scene MainMenu --script ok.txt --frames 10", 0, "grimshot: ran 10 frames"},
        {"--scene MainMenu --until \"grimshot: ran\" --frames 10", 0, "grimshot: ran 10 frames"},
        {"--scene MainMenu --script late.txt --frames 100", 3,
         "late.txt:1: until \"never logged\": not seen within 0.25 s\n"},
        {"--scene MainMenu --until \"never logged\" --frames 10", 4, "grimshot: ran 10 frames"},
        {"--scene MainMenu --script long.txt --frames 10", 4, "grimshot: ran 10 frames"},
        {"--scene MainMenu --script ok.txt --replay ok.txt", 2, "--script and --replay exclude each other"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.args);
        RunResult r = run(c.args);
        EXPECT_EQ(r.status, c.status) << r.log;
        EXPECT_NE(r.log.find(c.inLog), std::string::npos) << r.log;
    }
    // A bad script is one line and nothing runs.
    RunResult bad = run("--scene MainMenu --script bad.txt");
    EXPECT_EQ(bad.status, 2);
    // The log is compared whole, so neither an engine line nor the closing summary may appear
    // beside the error.
    EXPECT_EQ(bad.log, "bad.txt:2: bad number \"soon\"\n");
}

TEST_F(RunnerFixture, UntilStopsTheRunAtTheFirstMatchingLine) {
    RunResult full = run("--scene Demo --frames 120");
    ASSERT_EQ(full.status, 0) << full.log;
    // Some line of the demo's own log, past its first frame, to stop at.
    std::istringstream lines(full.log);
    std::string line, target;
    int count = 0;
    // Calling rfind with position 0 tests for a prefix, so the loop ends at the runner's summary.
    // The target is the second line before it, and it stays empty when there are fewer than two,
    // which skips the test.
    while (std::getline(lines, line) && line.rfind("grimshot: ran", 0) != 0)
        if (++count == 2) target = line;
    if (target.empty()) GTEST_SKIP() << "the demo logs nothing to stop at";
    RunResult stopped = run("--scene Demo --frames 120 --until \"" + target + "\"");
    EXPECT_EQ(stopped.status, 0) << stopped.log;
    // The same run, cut after the frame that logged the line, then the runner's summary.
    ASSERT_NE(stopped.log.find(target + "\n"), std::string::npos) << stopped.log;
    // The summary differs between the two runs, so its offset in the stopped log marks how much of
    // both logs has to be equal.
    const std::size_t summary = stopped.log.rfind("grimshot: ran ");
    ASSERT_NE(summary, std::string::npos);
    EXPECT_EQ(full.log.compare(0, summary, stopped.log, 0, summary), 0);
    // The full log must run on past the cut. Equal offsets would mean that nothing was logged
    // after the stopping point, and then the early stop would not show.
    EXPECT_LT(summary, full.log.rfind("grimshot: ran "));
}

TEST_F(RunnerFixture, AReplayGivesTheSameLogAndStoreByteForByte) {
    struct Case {
        const char* scene;
        const char* script;
        const char* storeHolds;  // a setting only the inputs (or the seeded run) could have left
    };
    const Case cases[] = {
        // Menus through clicks and a slider drag.
        {"MainMenu",
         "frames 2\n"
         "click \"Canvas/StoryPanel/CheckBox\"\n"
         "click \"Canvas/StoryPanel/CloseStory\"\n"
         "wait 0.5\n"
         "click \"Canvas/HealthPanel/AddHealth\"\n"
         "click \"Canvas/SettingsButton\"\n"
         "wait 0.25\n"
         "drag \"Canvas/SettingsPanel/Box/Sensitivity\" 600 300 700 300 0.2\n"
         "click \"Canvas/SettingsPanel/Box/SoundButton\"\n"
         "click \"Canvas/SettingsPanel/Box/Close\"\n"
         "wait 1\n",
         "GS (int) = 1\n"},
        // The demo's own randomness, with controls held and moved on top.
        {"Demo",
         "frames 5\n"
         "axis \"Joystick Move Y\" 1\n"
         "hold \"Sprint\" 0.5\n"
         "wait 0.5\n"
         "axis \"Joystick Move X\" -0.5\n"
         "press \"Fire\"\n"
         "wait 1\n"
         "release \"Fire\"\n",
         "DemoRuns (int) = 1\n"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.scene);
        write("play.txt", c.script);
        // The script has to finish inside the 240 frames, or the status would be 4. The waits and
        // the drag of the longer one add up to about 2 seconds, some 120 frames at 60 a second.
        // The run then goes on to 240, so the recording also covers the frames after the last
        // input.
        RunResult original = run(std::string("--scene ") + c.scene +
                                 " --script play.txt --record rec.txt --dump-store --frames 240");
        ASSERT_EQ(original.status, 0) << original.log;
        EXPECT_NE(original.store.find(c.storeHolds), std::string::npos) << original.store;

        RunResult replay =
            run(std::string("--scene ") + c.scene + " --replay rec.txt --dump-store --frames 1000");
        EXPECT_EQ(replay.status, 0);
        // The log includes the runner's summary, so equal logs also mean equal frame counts. The
        // replay is allowed 1000 frames, so stopping at 240 has to come from the quit at the end
        // of the recording.
        EXPECT_EQ(replay.log, original.log);
        EXPECT_EQ(replay.store, original.store);
        EXPECT_NE(replay.log.find("grimshot: ran 240 frames"), std::string::npos) << replay.log;
    }
}

// A designer reads any live value of the shipped scenes from the command line, and hears which
// sounds played; a value that is not there says why, in the same line.
TEST_F(RunnerFixture, InspectPrintsLiveValuesAndLogSoundsNamesEachSound) {
    RunResult r =
        run("--scene GamePlay --seconds 3 --log-sounds"
            " --inspect \"Player:FirstPersonPlayer.hitPoints\""
            " --inspect \"GameController:GamePlay.GPLevels[2].enemy\""
            " --inspect \"Player:InputControl.moveInput\""
            " --inspect \"Nope:GamePlay.x\" --inspect \"Player:Nope.x\" --inspect "
            "\"Player:FirstPersonPlayer.nope\""
            " --inspect \"GameController:GamePlay.GPLevels[20].enemy\"");
    // Names that are not found are answered with a line of output and leave the status at 0.
    EXPECT_EQ(r.status, 0) << r.log;
    const char* lines[] = {
        "Player:FirstPersonPlayer.hitPoints = 100.0\n",
        "GameController:GamePlay.GPLevels[2].enemy = \"Levels/Level2/Zombies\"\n",
        "Player:InputControl.moveInput = [0.0,0.0]\n",
        "Nope:GamePlay.x: no object \"Nope\"\n",
        "Player:Nope.x: no Nope on \"Player\"\n",
        "Player:FirstPersonPlayer.nope: no field \"nope\" of FirstPersonPlayer\n",
        "GameController:GamePlay.GPLevels[20].enemy: no entry [20] (the list holds 10)\n",
    };
    // The inspected values go to standard output, which RunResult keeps in store, while the sound
    // lines go to the log. Each line is searched for by itself, so their order is not checked.
    for (const char* line : lines) EXPECT_NE(r.store.find(line), std::string::npos) << line << r.store;
    EXPECT_NE(r.log.find("sound \"voice_over_first\" from Canvas/ObjectivePanel\n"), std::string::npos)
        << r.log;

    RunResult quiet = run("--scene GamePlay --seconds 3");
    EXPECT_EQ(quiet.log.find("sound \""), std::string::npos) << "sounds are logged only when asked";

    // These lack the colon, the object name and the field name in turn. A malformed path is
    // refused with status 2, whereas a well-formed one that leads nowhere is reported by the run
    // above.
    for (const char* bad : {"--inspect Player", "--inspect \":Comp.field\"", "--inspect \"Player:Comp\""}) {
        RunResult b = run(bad);
        EXPECT_EQ(b.status, 2) << bad;
        EXPECT_NE(b.log.find("grimshot: --inspect \""), std::string::npos) << bad << ": " << b.log;
    }
}

TEST_F(RunnerFixture, AScreenshotTakesSecondsAsWellAsFrames) {
    RunResult r = run("--scene MainMenu --seconds 1 --screenshot shot.png");
    EXPECT_EQ(r.log.find("--screenshot needs"), std::string::npos) << r.log;
    // One second counts as 60 frames, so a length in seconds also fixes the frame on which the run
    // ends.
    EXPECT_NE(r.log.find("grimshot: ran 60 frames"), std::string::npos) << r.log;
    // With neither a frame count nor seconds the run has no set end, so the option is refused with
    // status 2.
    RunResult none = run("--scene MainMenu --screenshot shot.png");
    EXPECT_EQ(none.status, 2);
    EXPECT_NE(none.log.find("--screenshot needs --frames N or --seconds S"), std::string::npos) << none.log;
}
