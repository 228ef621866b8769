// The rules every part of the game relies on, pinned for both the memory and the file store.
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/log.h"
#include "platform/store/settings_store.h"
#include "tests/store/temp_folder.h"

using namespace gs;
using gs::test::TempFolder;

namespace {

// Runs each rule twice, with the parameter false for the memory store and true for the file store,
// each time on a fresh folder and store.
class StoreRules : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        log.echo = false;
        store = GetParam() ? openFileStore(folder.file("settings.db"), log) : openMemoryStore();
    }
    // No rule may cause a log line in either store. The streamed `front()` is evaluated only on
    // failure, when there is a line to show.
    void TearDown() override { EXPECT_TRUE(log.lines().empty()) << log.lines().front(); }

    // Members are destroyed in reverse order, so the store goes before the log it was given and
    // the folder its file lies in.
    TempFolder folder;
    Log log;
    std::unique_ptr<SettingsStore> store;
};

TEST_P(StoreRules, FreshStoreYieldsTheZeroOfEachTypeOrTheFallback) {
    EXPECT_EQ(store->getInt("Cash"), 0);
    EXPECT_EQ(store->getFloat("Sensitivity"), 0.0f);
    EXPECT_EQ(store->getString("Grenade"), "");
    EXPECT_EQ(store->getInt("AdsAccept", 7), 7);
    EXPECT_EQ(store->getString("Grenade", "none"), "none");
    EXPECT_FALSE(store->hasKey("Cash"));
    EXPECT_TRUE(store->entries().empty());
}

TEST_P(StoreRules, WritesReadBackByExactKeyAndType) {
    // Writing and checking are apart so that the same check can run again on a reopened file.
    struct Case {
        const char* name;
        std::function<void(SettingsStore&)> write;
        std::function<void(const SettingsStore&)> check;
    };
    const Case cases[] = {
        {"int", [](SettingsStore& s) { s.setInt("Cash", 1500); },
         [](const SettingsStore& s) {
             EXPECT_EQ(s.getInt("Cash"), 1500);
             EXPECT_EQ(s.getInt("Cash", 7), 1500) << "a fallback only stands in for a missing key";
         }},
        {"keys are case-sensitive", [](SettingsStore& s) { s.setInt("Cash", 5); },
         [](const SettingsStore& s) {
             EXPECT_EQ(s.getInt("cash"), 0);
             EXPECT_FALSE(s.hasKey("CASH"));
             EXPECT_TRUE(s.hasKey("Cash"));
         }},
        {"float", [](SettingsStore& s) { s.setFloat("Sensitivity", 0.37f); },
         [](const SettingsStore& s) { EXPECT_EQ(s.getFloat("Sensitivity"), 0.37f); }},
        {"string", [](SettingsStore& s) { s.setString("Sniper000", "Unlock"); },
         [](const SettingsStore& s) { EXPECT_EQ(s.getString("Sniper000"), "Unlock"); }},
        {"another type replaces the value",
         [](SettingsStore& s) {
             s.setInt("Health", 40);
             s.setString("Health", "full");
         },
         [](const SettingsStore& s) {
             EXPECT_EQ(s.getString("Health"), "full");
             // Values are not converted between types: a string read as an int or a float counts
             // as missing.
             EXPECT_EQ(s.getInt("Health", -1), -1) << "a read of another type yields the fallback";
             EXPECT_EQ(s.getFloat("Health", 2.5f), 2.5f);
             ASSERT_EQ(s.entries().size(), 1u);
             EXPECT_EQ(s.entries()[0].type, StoreEntry::Type::String);
         }},
        {"delete one key",
         [](SettingsStore& s) {
             s.setInt("Gun3", 1);
             s.setInt("Gun4", 1);
             s.deleteKey("Gun3");
             // Deleting a key that does not exist is allowed and reports nothing.
             s.deleteKey("NeverWritten");
         },
         [](const SettingsStore& s) {
             EXPECT_FALSE(s.hasKey("Gun3"));
             EXPECT_EQ(s.getInt("Gun4"), 1);
         }},
        {"delete all, then the main menu's marker",
         [](SettingsStore& s) {
             s.setInt("Cash", 900);
             s.setFloat("Sensitivity", 1.5f);
             s.setString("Grenade", "unlocked");
             s.deleteAll();
             // The order must hold on disk too: if the deletion reached the file after this write,
             // the reopened store would be empty.
             s.setInt("Nos", 0);
         },
         [](const SettingsStore& s) {
             ASSERT_EQ(s.entries().size(), 1u);
             EXPECT_EQ(s.entries()[0].key, "Nos");
             EXPECT_EQ(s.getInt("Cash"), 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one store, and some count its entries, so keys of the case before must
        // go.
        store->deleteAll();
        c.write(*store);
        c.check(*store);
        if (GetParam()) {
            // The old store has to be closed first. In the assignment alone, the new one would be
            // opened while the old still held the file, and it would fall back to memory with a
            // log line.
            store.reset();
            store = openFileStore(folder.file("settings.db"), log);
            SCOPED_TRACE("after reopening");
            c.check(*store);
        }
    }
}

TEST_P(StoreRules, EntriesAreSortedByKeyWithTheirTypeAndText) {
    // Written out of order on purpose. Sorting goes by byte value, so "A" (65) comes before "a"
    // (97).
    store->setFloat("b", 0.5f);
    store->setInt("A", -3);
    store->setString("a", "x y");
    store->setFloat("c", 2.0f);
    auto e = store->entries();
    ASSERT_EQ(e.size(), 4u);
    EXPECT_EQ(e[0].key, "A");
    EXPECT_EQ(e[0].type, StoreEntry::Type::Int);
    EXPECT_EQ(e[0].value, "-3");
    EXPECT_EQ(e[1].key, "a");
    EXPECT_EQ(e[1].value, "x y");
    EXPECT_EQ(e[2].value, "0.5");
    // A whole float keeps its point, which tells its text apart from an int's.
    EXPECT_EQ(e[3].value, "2.0");
}

// Names the two runs File and Memory instead of 0 and 1 in the test output.
INSTANTIATE_TEST_SUITE_P(Stores, StoreRules, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "File" : "Memory"; });

}  // namespace
