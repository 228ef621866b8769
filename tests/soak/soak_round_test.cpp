// The soak's round (scripts/soak.sh repeats it for two game hours) still plays on the shipped
// scenes: one start and one round, headless, end with every click finding its object, both
// campaigns loaded, the night revive paid and the run back on the main menu.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Runs the built game as a separate process on a script joined from the soak's start and round
// files, then judges the round by the exit status and the printed lines. Script and store live in
// a temporary folder that is removed with the test, so each run starts with a store of its own.
// The expected lines are matched in full, so changing the game's log wording or a scene's build
// index means changing them here too.
const fs::path kSoakFolder = fs::path(GS_ASSETS_DIR).parent_path() / "tests/soak";

std::string readFile(const fs::path& p) {
    // A file that cannot be opened reads as an empty string, without an error.
    std::ifstream in(p);
    return {std::istreambuf_iterator<char>(in), {}};
}

struct TempFolder {
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "grimshot-soak-XXXXXX").string();
        // mkdtemp() fills in the X's in place and returns null on failure; `path` then stays
        // empty, which the test asserts against.
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~TempFolder() {
        // The error code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        if (!path.empty()) fs::remove_all(path, ec);
    }
    fs::path path;
};

}  // namespace

TEST(SoakRound, OneRoundPlaysBothCampaignsAndEndsOnTheMainMenu) {
    const std::string binary = std::string(GS_BINARY_DIR) + "/grimshot";
    if (!fs::exists(binary)) GTEST_SKIP() << "build the grimshot target first";
    TempFolder tmp;
    ASSERT_FALSE(tmp.path.empty());
    const fs::path script = tmp.path / "round.txt";
    // The unnamed stream closes at the end of this statement, so the script is complete on disk
    // before the game opens it.
    std::ofstream(script) << readFile(kSoakFolder / "soak_start.txt")
                          << readFile(kSoakFolder / "soak_round.txt") << "quit\n";

    const std::string command = binary + " --headless --seconds 900 --store '" +
                                (tmp.path / "store.db").string() + "' --script '" + script.string() +
                                "' 2>&1";
    FILE* p = popen(command.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string output;
    std::array<char, 4096> buf;
    while (std::size_t n = fread(buf.data(), 1, buf.size(), p)) output.append(buf.data(), n);
    const int status = pclose(p);
    // The exit code has meaning only if the process ended by itself, so this is asserted first.
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << "the round stopped half way:\n" << output;

    std::istringstream lines(output);
    std::string line, last;
    int revived = 0, restarts = 0;
    bool day = false, night = false;
    while (std::getline(lines, line)) {
        if (line == "Revived") ++revived;
        if (line == "Current Level Is _____ : 0") ++restarts;
        day |= line == "SceneManager: loading \"GamePlay\" (build index 3)";
        night |= line == "SceneManager: loading \"GamePlay NightMode\" (build index 13)";
        // Overwritten by each scene load, so after the loop it holds the scene the run ended on.
        if (line.rfind("SceneManager: loading", 0) == 0) last = line;
    }
    EXPECT_TRUE(day);
    EXPECT_TRUE(night);
    EXPECT_EQ(restarts, 2) << "the day level is played, then restarted from the fail dialog";
    EXPECT_EQ(revived, 1) << "the night level's rewarded video revives the player";
    EXPECT_EQ(last, "SceneManager: loading \"MainMenu\" (build index 1)");
}
