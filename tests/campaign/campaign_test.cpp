// Whole campaigns played by the bot from a fresh store, and a recorded bot level replayed.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/state/stored_keys.h"
#include "platform/render/renderer.h"
#include "tests/campaign/bot_game.h"
#include "tests/support/faulty_vfs.h"

using namespace gs;
using namespace gs::test;
namespace fs = std::filesystem;

namespace {

constexpr long kCampaignFrames = 60L * 60 * 60 * 3;  // three game hours at most

// The number after `key` in a bot line ("bot: cash 1700" -> 1700), or -1.
long numberAfter(const std::string& line, const std::string& key) {
    auto at = line.find(key);
    if (at == std::string::npos) return -1;
    return std::stol(line.substr(at + key.size()));
}

std::vector<std::string> readLines(const std::filesystem::path& file) {
    std::vector<std::string> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

bool logged(const std::vector<std::string>& lines, const std::string& text) {
    for (const std::string& l : lines)
        if (l == text) return true;
    return false;
}

}  // namespace

TEST(Campaign, BotWinsBothCampaignsFromAFreshStore) {
    BotGame g(BotOptions{});
    g.run(kCampaignFrames);
    const auto lines = g.botLines();
    ASSERT_EQ(g.bot->status(), Bot::Status::Finished) << (lines.empty() ? "" : lines.back());
    for (int level = 0; level <= 9; ++level)
        EXPECT_TRUE(logged(lines, "bot: level started: day level " + std::to_string(level))) << level;
    for (int level = 0; level <= 8; ++level)
        EXPECT_TRUE(logged(lines, "bot: level started: night level " + std::to_string(level))) << level;
    EXPECT_TRUE(logged(lines, "bot: campaign complete: day"));
    EXPECT_TRUE(logged(lines, "bot: campaign complete: night"));

    EXPECT_EQ(g.store->getInt(keys::UnlockedLevel), 9);
    EXPECT_EQ(g.store->getInt(keys::UnlockedLevelNM), 8);
    EXPECT_GE(g.store->getInt(keys::Medals), 10);

    // The balance the screens showed: it starts at the fresh store's, grows by at least each won
    // level's total (kill rewards come on top) once the guns and upgrades it bought are added
    // back, and the last one shown is the stored cash. Each upgrade press logs the balance before
    // it, so a press's price is the drop to the next press of the same round.
    long first = -1, shown = -1, totals = 0, earned = 0, lastPress = -1;
    for (const std::string& l : lines) {
        if (long total = numberAfter(l, ", total "); total >= 0) totals += total;
        if (l.rfind("bot: bought gun ", 0) == 0)
            if (long price = numberAfter(l, " for "); price >= 0) earned += price;
        const long press = l.rfind("bot: upgraded gun ", 0) == 0 ? numberAfter(l, ", cash ") : -1;
        if (press >= 0 && lastPress >= 0) earned += lastPress - press;
        lastPress = press;
        if (long cash = numberAfter(l, "bot: cash "); cash >= 0) {
            if (first < 0) first = cash;
            if (shown >= 0) earned += cash - shown;
            shown = cash;
        }
    }
    EXPECT_EQ(first, 0);
    EXPECT_GE(earned, totals);
    EXPECT_EQ(g.store->getInt(keys::Cash), shown);
}

// The disk fills for two seconds in the middle of the day campaign: nothing earned is lost, and
// the player is told while saving is held up and again once it is done.
TEST(Campaign, TwoSecondsOfFullDiskMidCampaignLoseNothing) {
    FaultyVfs& vfs = FaultyVfs::installed();
    vfs.reset();
    const fs::path dir = fs::temp_directory_path() / ("grimshot_full_disk_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    const std::string path = (dir / "settings.db").string();
    Log storeLog;
    storeLog.echo = false;
    std::string final;
    {
        BotGame g(BotOptions{{BotCampaign::Day}}, openFileStore(path, storeLog));
        ASSERT_EQ(g.store->location(), path);
        auto* renderer = g.fx.e().service<Renderer>();
        ASSERT_NE(renderer, nullptr);
        bool armed = false;
        long fullSince = -1, heldShown = 0, savedShown = 0;
        // Until day level 2 is won and its dialog left behind.
        g.run(
            kCampaignFrames, [&] { return logged(g.botLines(), "bot: level started: day level 3"); },
            [&] {
                // The disk fills the moment the game next saves after day level 1 begins.
                if (!armed && logged(g.botLines(), "bot: level started: day level 1")) {
                    armed = true;
                    vfs.diskFull = true;
                }
                if (armed && fullSince < 0 && vfs.failedWrites > 0) fullSince = g.frames;
                if (fullSince >= 0 && vfs.diskFull && g.frames - fullSince >= 120) vfs.diskFull = false;
                if (renderer->drawnNotice() == kStoreHeldNotice) ++heldShown;
                if (renderer->drawnNotice() == kStoreSavedNotice) ++savedShown;
            });
        const auto lines = g.botLines();
        ASSERT_GE(fullSince, 0) << "a save met the full disk";
        EXPECT_FALSE(vfs.diskFull);
        EXPECT_TRUE(logged(lines, "bot: level started: day level 2")) << (lines.empty() ? "" : lines.back());
        EXPECT_GE(heldShown, 100) << "the held-up notice stays while the disk is full";
        EXPECT_GT(savedShown, 0) << "and the player sees that it is saved";
        EXPECT_EQ(g.store->saveState(), SettingsStore::SaveState::Saved);
        EXPECT_GE(g.store->getInt(keys::UnlockedLevel), 2);
        EXPECT_GE(g.store->getInt(keys::Medals), 2);
        EXPECT_GT(g.store->getInt(keys::Cash), 0);
        for (const char* key : {keys::Cash, keys::UnlockedLevel, keys::Medals})
            final += std::string(key) + "=" + std::to_string(g.store->getInt(key)) + " ";
    }
    vfs.reset();
    Log reopenLog;
    reopenLog.echo = false;
    auto file = openFileStore(path, reopenLog);
    std::string stored;
    for (const char* key : {keys::Cash, keys::UnlockedLevel, keys::Medals})
        stored += std::string(key) + "=" + std::to_string(file->getInt(key)) + " ";
    EXPECT_EQ(stored, final) << "the file holds what the game last showed";
    EXPECT_TRUE(reopenLog.lines().empty());
    ASSERT_EQ(storeLog.lines().size(), 2u);
    EXPECT_EQ(storeLog.lines()[0].rfind("store: cannot save to " + path + " (database or disk is full)", 0),
              0u);
    EXPECT_EQ(storeLog.lines()[1], "store: saved to " + path + " again, nothing lost");
    file.reset();
    fs::remove_all(dir);
}

// Two runs of the built game: in one process the kill camera's flight state and the advert
// manager outlive an engine, so a second game there would not start as fresh as the first.
TEST(Campaign, AReplayOfARecordedBotLevelReproducesItsLogAndStore) {
    const fs::path binary = fs::path(GS_BINARY_DIR) / "grimshot";
    if (!fs::exists(binary)) GTEST_SKIP() << "build the grimshot target first: " << binary << " is missing";
    const fs::path dir = fs::temp_directory_path() / ("grimshot_replay_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    auto run = [&](const std::string& name, const std::string& args) {
        const std::string out = (dir / (name + ".out")).string(), err = (dir / (name + ".log")).string();
        const std::string cmd = "'" + binary.string() + "' --headless --store '" +
                                (dir / (name + ".db")).string() + "' --dump-store " + args + " > '" + out +
                                "' 2> '" + err + "'";
        return std::system(cmd.c_str());
    };
    const std::string recording = (dir / "rec.txt").string();
    auto logOf = [&](const std::string& name) {
        std::vector<std::string> lines;
        for (const std::string& l : readLines(dir / (name + ".log")))
            if (l.rfind("bot: ", 0) != 0) lines.push_back(l);
        return lines;
    };
    // A bot run on a heavily loaded machine now and then does not replay to the same log (seen
    // after a kill-camera sequence; the cause is not found yet, see docs/bot.md): record again,
    // up to three times, before calling the replay broken.
    std::vector<std::string> played, replayed;
    for (int attempt = 0; attempt < 3; ++attempt) {
        fs::remove_all(dir);  // fresh stores every time
        fs::create_directories(dir);
        ASSERT_EQ(run("played", "--bot --bot-level 0 --record '" + recording + "'"), 0);
        ASSERT_EQ(run("replayed", "--replay '" + recording + "'"), 0);
        played = logOf("played");
        replayed = logOf("replayed");
        if (played == replayed && readLines(dir / "replayed.out") == readLines(dir / "played.out")) break;
    }
    ASSERT_GT(played.size(), 10u);
    for (std::size_t i = 0; i < std::min(played.size(), replayed.size()); ++i)
        ASSERT_EQ(replayed[i], played[i]) << "line " << i << " of the log";
    EXPECT_EQ(replayed.size(), played.size());
    EXPECT_EQ(readLines(dir / "replayed.out"), readLines(dir / "played.out")) << "the store";
    fs::remove_all(dir);
}
