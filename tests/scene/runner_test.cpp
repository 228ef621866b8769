// The grimshot executable: the headless demo run, the scene checker over shipped and broken
// assets, and bad flags.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/scene/temp_assets.h"

namespace fs = std::filesystem;

namespace {

// The code stays -1 when the command could not be started or did not exit normally, so it cannot
// be mistaken for the 0, 1 or 2 the tests expect.
struct RunResult {
    int code = -1;
    std::string output;  // stdout and stderr together
};

std::string binary() {
    return std::string(GS_BINARY_DIR) + "/grimshot";
}

// The command goes through the shell, so arguments need shell quoting, and some tests rely on that
// by passing $(printf ...). Folding stderr into stdout lets one search cover both. The pipe is
// read to its end before pclose, so a child with much output never blocks on a full pipe.
RunResult run(const std::string& args) {
    RunResult r;
    FILE* p = popen((binary() + " " + args + " 2>&1").c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    while (std::size_t n = fread(buf.data(), 1, buf.size(), p)) r.output.append(buf.data(), n);
    int status = pclose(p);
    // WEXITSTATUS has a meaning only after a normal exit, hence the check first.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// Single quotes keep spaces and dollar signs in a path away from the shell. The path itself must
// hold no single quote.
std::string quoted(const fs::path& p) {
    return "'" + p.string() + "'";
}

// A skip in SetUp keeps the test body from running, so without the executable these tests show as
// skipped and not as failed.
struct RunnerTest : ::testing::Test {
    void SetUp() override {
        if (!fs::exists(binary()))
            GTEST_SKIP() << "build the grimshot target first: " << binary() << " is missing";
    }
};

TEST_F(RunnerTest, DemoSceneRunsHeadlessAndPrintsItsLog) {
    RunResult r = run("--headless --scene Demo --frames 120");
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("SceneManager: loading \"Demo\" (build index 2)"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("DemoSpinner: Spinner started"), std::string::npos);
    EXPECT_NE(r.output.find("DemoSpinner: Arena/Crate (1) says the spinner made a quarter turn"),
              std::string::npos);
    EXPECT_NE(r.output.find("DemoSpinner: showed marker \"50\""), std::string::npos);
    // 120 frames make 2.00 seconds, so a headless run advances 1/60 second of game time a frame,
    // whatever the real time taken.
    EXPECT_NE(r.output.find("grimshot: ran 120 frames, 2.00 game seconds"), std::string::npos);
}

// With no --scene the run starts at build index 0. At 60 frames a game second, 0.5 seconds come to
// 30 frames.
TEST_F(RunnerTest, StartsAtBuildIndexZeroAndCountsGameSeconds) {
    RunResult r = run("--headless --seconds 0.5");
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("SceneManager: loading \"PrivacyPolicy\" (build index 0)"), std::string::npos);
    EXPECT_NE(r.output.find("grimshot: ran 30 frames"), std::string::npos) << r.output;
}

// The shipped assets must give no problems first. Then a copy gets exactly two defects, one in a
// scene and one in a prefab, and both must be reported in a single run.
TEST_F(RunnerTest, CheckScenesPassesShippedAssetsAndNamesTheBrokenField) {
    RunResult ok = run("--check-scenes");
    EXPECT_EQ(ok.code, 0) << ok.output;
    EXPECT_NE(ok.output.find("check-scenes: 0 problems"), std::string::npos);

    // The defects go into a temporary copy, so the shipped assets stay untouched for the other
    // tests.
    gs::test::TempAssets copy;
    fs::copy(GS_ASSETS_DIR, copy.root(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    std::ifstream in(copy.root() / "scenes/demo.json");
    std::stringstream text;
    text << in.rdbuf();
    std::string scene = text.str();
    auto at = scene.find("\"degreesPerSecond\"");
    // Stops here if the demo scene no longer sets this field; replace() would throw on npos.
    ASSERT_NE(at, std::string::npos);
    // 18 is the length of the key with its quotes: 16 letters and 2 quote characters. Just the
    // first occurrence changes, which keeps the count at one problem for this file.
    scene.replace(at, 18, "\"degreesPerSec\"");
    copy.write("scenes/demo.json", scene);
    // A mesh no model file gives is a problem too, though the file itself reads fine.
    copy.write(
        "prefabs/odd_prop.json",
        R"({"object": {"name": "Odd", "components": [{"class": "MeshRenderer", "fields": {"mesh": "NoSuchModel"}}]}})");

    RunResult bad = run("--check-scenes --assets " + quoted(copy.root()));
    EXPECT_EQ(bad.code, 1) << bad.output;
    EXPECT_NE(
        bad.output.find("scenes/demo.json: Spinner: DemoSpinner.degreesPerSec: unknown field of DemoSpinner"),
        std::string::npos)
        << bad.output;
    EXPECT_NE(bad.output.find("prefabs/odd_prop.json: Odd: MeshRenderer.mesh: "), std::string::npos)
        << bad.output;
    // The total shows that the checker goes on after the first bad file and counts each defect
    // once.
    EXPECT_NE(bad.output.find("check-scenes: 2 problems"), std::string::npos) << bad.output;
}

// Taking away one texture file must surface at each place that names it, though no JSON file in
// the copy has changed.
TEST_F(RunnerTest, CheckScenesNamesAMissingNormalMap) {
    gs::test::TempAssets copy;
    fs::copy(GS_ASSETS_DIR, copy.root(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    fs::remove(copy.root() / "textures/wood_n.png");
    RunResult bad = run("--check-scenes --assets " + quoted(copy.root()));
    EXPECT_EQ(bad.code, 1) << bad.output;
    // Both ways a surface is named: a model part's material and a prefab's own.
    EXPECT_NE(bad.output.find("Crate.json: part material: "), std::string::npos) << bad.output;
    EXPECT_NE(bad.output.find("prefabs/night/wall_wood.json"), std::string::npos) << bad.output;
    EXPECT_NE(bad.output.find("_NormalMap: no texture \"wood_n\""), std::string::npos) << bad.output;
}

// The file is valid JSON with known classes and fields; just the value of "font" names nothing. So
// the checker must look into values, beyond what reading the file alone would find.
TEST_F(RunnerTest, CheckScenesNamesATextWhoseFaceIsUnknown) {
    gs::test::TempAssets copy;
    fs::copy(GS_ASSETS_DIR, copy.root(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    copy.write("prefabs/odd_sign.json",
               R"({"object": {"name": "Sign", "components": [{"class": "UiRect"}, )"
               R"({"class": "Text", "fields": {"text": "OPEN", "font": "titles"}}]}})");
    RunResult bad = run("--check-scenes --assets " + quoted(copy.root()));
    EXPECT_EQ(bad.code, 1) << bad.output;
    EXPECT_NE(bad.output.find("prefabs/odd_sign.json: Sign: font: unknown font \"titles\""), std::string::npos)
        << bad.output;
}

TEST_F(RunnerTest, BadFlagsPrintUsageAndExitTwo) {
    // In turn: an unknown flag, a flag without its value, a value that is not a number, and two
    // run lengths that exclude each other.
    for (const char* args : {"--bogus", "--frames", "--frames many", "--frames 2 --seconds 1"}) {
        SCOPED_TRACE(args);
        RunResult r = run(args);
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.output.find("usage: grimshot"), std::string::npos);
    }
    // The command line is well formed here and the run itself fails, so the exit code is 1, not
    // the 2 kept for usage errors.
    RunResult unknown = run("--scene Nowhere --frames 1");
    EXPECT_EQ(unknown.code, 1);
    EXPECT_NE(unknown.output.find("SceneManager: no scene \"Nowhere\" in the build list"), std::string::npos);
}

// A file the run cannot write whole (a full device, a file-size limit) is one line and exit 1,
// never "written"; the settings file stays sound.
TEST_F(RunnerTest, OutputThatCannotBeWrittenWholeSaysSoAndExitsOne) {
    // /dev/full opens without error and fails on writing with "No space left on device", so
    // checking that the file opened is not enough to pass.
    RunResult record = run("--headless --frames 10 --record /dev/full");
    EXPECT_EQ(record.code, 1);
    EXPECT_NE(
        record.output.find("grimshot: could not write the recording /dev/full (No space left on device)"),
        std::string::npos)
        << record.output;

    // A screenshot needs a window, so this part runs only where an X display is set.
    if (std::getenv("DISPLAY")) {
        RunResult shot = run("--scene MainMenu --windowed 320x180 --frames 5 --screenshot /dev/full");
        EXPECT_EQ(shot.code, 1) << shot.output;
        EXPECT_NE(
            shot.output.find("grimshot: could not write the screenshot /dev/full (No space left on device)"),
            std::string::npos)
            << shot.output;
        EXPECT_EQ(shot.output.find("written"), std::string::npos);
    }

    gs::test::TempAssets dir;
    const std::string store = quoted(dir.root() / "settings.db");
    // Without a limit this run creates a sound store with a known value, which the last step looks
    // for again.
    ASSERT_EQ(run("--headless --frames 1 --store " + store + " --set Cash=123").code, 0);
    // 4 KB: less than the recording and than the store's next page.
    const std::string limited = "ulimit -f 4; " + binary() + " --headless --bot --bot-level 0 --store " +
                                store + " --record " + quoted(dir.root() / "rec.txt") + " 2>&1";
    // Started apart from run() because the limit must be set in the same shell that starts the
    // game. It is bash by name because bash counts ulimit -f in blocks of 1024 bytes, where a
    // POSIX sh counts 512. The paths are in single quotes, so they nest inside the double quotes.
    FILE* p = popen(("bash -c \"" + limited + "\"").c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string output;
    std::array<char, 4096> buf;
    while (std::size_t n = fread(buf.data(), 1, buf.size(), p)) output.append(buf.data(), n);
    int status = pclose(p);
    // Writing past the limit raises SIGXFSZ, which by default kills the process. A normal exit
    // means the program outlived the signal and got the write error instead, whose text is looked
    // for below.
    ASSERT_TRUE(WIFEXITED(status)) << "not killed by the limit: " << output;
    EXPECT_EQ(WEXITSTATUS(status), 1) << output;
    EXPECT_NE(output.find("(File too large)"), std::string::npos) << output;
    // Reads the store again without the limit: the value from the first run must have outlived the
    // failed write.
    RunResult after = run("--headless --frames 1 --store " + store + " --dump-store");
    EXPECT_EQ(after.code, 0);
    EXPECT_NE(after.output.find("Cash (int) = 123"), std::string::npos) << after.output;
    EXPECT_EQ(after.output.find("damaged"), std::string::npos) << after.output;
}

// What a line quotes from outside is escaped and cut: a terminal sequence in a name cannot clear
// the screen, and a huge argument does not become a huge line.
TEST_F(RunnerTest, ErrorLinesEscapeAndCutWhatTheyQuote) {
    gs::test::TempAssets dir;
    // The script holds a real escape byte, while the expected text below holds a backslash, an x
    // and two digits.
    std::ofstream(dir.root() / "click.txt") << "wait 1\nclick \"Can\x1b[2Jvas/Nope\"\n";
    const std::string huge(5000, 'k');
    // The shell's printf turns \033 into a raw escape byte, so the program receives the control
    // character itself in its arguments. The long name has 5000 letters, of which 80 and three
    // dots may be shown.
    const struct {
        std::string args, expected;
    } cases[] = {
        {"--headless --frames 1 --set \"$(printf 'Ca\\033[2Jsh')=x\"", "grimshot: --set Ca\\x1b[2Jsh=x: "},
        {"--headless --frames 1 --set " + huge + "=x", "grimshot: --set " + std::string(80, 'k') + "...: "},
        {"--headless --frames 1 --scene \"$(printf 'Main\\tMenu\\033')\"",
         "SceneManager: no scene \"Main\\tMenu\\x1b\""},
        {"--headless --script " + quoted(dir.root() / "click.txt"),
         "click \"Can\\x1b[2Jvas/Nope\": no active"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        RunResult r = run(c.args);
        EXPECT_NE(r.code, 0);
        EXPECT_NE(r.output.find(c.expected), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find('\x1b'), std::string::npos);
        // The bound lies below the 5000 letters of the huge argument, so the output cannot contain
        // it in full, even outside the expected line.
        EXPECT_LT(r.output.size(), 4000u);
    }
}

}  // namespace
