// The file store on disk: durability, damaged files, locations that cannot be written.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <random>
#include <regex>

#include "platform/core/engine.h"
#include "platform/core/screen_notice.h"
#include "platform/store/store.h"
#include "tests/store/temp_folder.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/faulty_vfs.h"

using namespace gs;
using gs::test::EngineFixture;
using gs::test::FaultyVfs;
using gs::test::readBytes;
using gs::test::TempFolder;
using gs::test::writeBytes;

namespace {

// Fixture that gives each test its own temporary folder, store path and log. The log is shared by
// all the stores a test opens through `open()`, so its lines add up over reopenings until a test
// clears it.
class FileStoreTest : public ::testing::Test {
public:
    void SetUp() override { log.echo = false; }
    // Each call makes a new store on the same file. A test that wants to reopen must let the
    // former store go first, because an open beside a live one falls back to memory.
    std::unique_ptr<SettingsStore> open() { return openFileStore(path, log); }

    // Runs statements through SQLite directly, past the store, to prepare or alter a file behind
    // its back. The folder must exist already. A failed ASSERT leaves just this helper, not the
    // test that called it.
    void sql(const std::string& file, const char* statements) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        char* err = nullptr;
        EXPECT_EQ(sqlite3_exec(db, statements, nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
        sqlite3_free(err);
        sqlite3_close(db);
    }

    // `folder` must stay declared before `path`: members are initialized in declaration order, and
    // the path is built from the folder.
    TempFolder folder;
    std::string path = folder.file("data/grimshot/settings.db");
    Log log;
};

TEST_F(FileStoreTest, EveryValueComesBackExactlyAfterReopening) {
    // The explicit length is needed because the text holds a nul byte; built from the pointer
    // alone, the string would end there.
    const std::string text("quote \" nul \0 utf8 \xc3\xa9", 20);
    {
        // The inner scope closes this store before the file is looked at and reopened, so the
        // values checked below come from disk and not from memory.
        auto s = open();
        EXPECT_EQ(s->location(), path);
        EXPECT_TRUE(std::filesystem::is_directory(folder.file("data/grimshot")))
            << "the parent folder is created";
        s->setInt("Max", 2147483647);
        // Written as a subtraction because 2147483648 does not fit an int, so the lowest int
        // cannot be spelled as one literal.
        s->setInt("Min", -2147483647 - 1);
        // The smallest float above zero; it is lost if the value is rounded to a few decimals on
        // the way.
        s->setFloat("Tiny", 1e-45f);
        s->setFloat("Third", 1.0f / 3);
        // SQLite turns a bound NaN into NULL, so the store has to bring this value back by some
        // other way than a plain number column.
        s->setFloat("Broken", std::nanf(""));
        s->setString("Text", text);
        // Pasted into a statement, this text would end it and drop the table. It reads back
        // unchanged when it is handled as data.
        s->setString("Sql", "'); DROP TABLE settings; --");
    }
    // WAL mode is recorded in the file itself, so a separate read-only connection can tell which
    // mode the store left behind.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* mode = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &mode, nullptr);
    ASSERT_EQ(sqlite3_step(mode), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(mode, 0)), "wal")
        << "the file stays in WAL mode";
    sqlite3_finalize(mode);
    sqlite3_close(db);

    auto s = open();
    EXPECT_EQ(s->getInt("Max"), 2147483647);
    EXPECT_EQ(s->getInt("Min"), -2147483647 - 1);
    EXPECT_EQ(s->getFloat("Tiny"), 1e-45f);
    EXPECT_EQ(s->getFloat("Third"), 1.0f / 3);
    // NaN equals nothing, itself included, so EXPECT_EQ cannot be used. The fallback of 1 makes a
    // missing key fail here.
    EXPECT_TRUE(std::isnan(s->getFloat("Broken", 1)));
    EXPECT_EQ(s->getString("Text"), text);
    EXPECT_EQ(s->getString("Sql"), "'); DROP TABLE settings; --");
    EXPECT_EQ(s->entries().size(), 7u);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(FileStoreTest, AWriteJustBeforeTheProcessIsKilledIsThereAtTheNextOpen) {
    // The temporary store is destroyed at the end of this statement, so the file is closed before
    // the fork. The child can then take it, and no SQLite connection is carried across the fork,
    // which SQLite forbids.
    open()->setInt("Cash", 10);
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Log childLog;
        childLog.echo = false;
        auto s = openFileStore(path, childLog);
        s->setInt("Cash", s->getInt("Cash") + 1500);
        // The byte goes out after setInt has returned, so once the parent reads it the write
        // counts as done. The child then sleeps with its store still open, and no destructor gets
        // to tidy up.
        char byte = 1;
        if (write(ready[1], &byte, 1) != 1) _exit(1);
        for (;;) pause();
    }
    // The parent must drop its own writing end first. Otherwise a child that died without writing
    // would leave the read waiting forever instead of returning 0.
    close(ready[1]);
    char byte = 0;
    const auto got = read(ready[0], &byte, 1);
    close(ready[0]);
    kill(child, SIGKILL);  // whatever the pipe said, so no child outlives the test
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_EQ(got, 1) << "the child wrote and signalled";
    ASSERT_TRUE(WIFSIGNALED(status));
    // SQLite removes the -wal file when the last connection closes cleanly, so its presence shows
    // that the next open really has to recover.
    EXPECT_TRUE(std::filesystem::exists(path + "-wal")) << "the child never closed the file";

    auto s = open();
    // 10 from before the fork plus the child's 1500.
    EXPECT_EQ(s->getInt("Cash"), 1510);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(FileStoreTest, ADamagedFileIsSetAsideUnderADatedNameAndPlayStartsFromDefaults) {
    // `make` gets the fixture so that it can use its path and `sql`; `reason` is the text expected
    // between the brackets of the log line.
    struct Case {
        const char* name;
        std::function<void(FileStoreTest&)> make;
        const char* reason;
    };
    const Case cases[] = {
        {"random bytes",
         [](FileStoreTest& t) {
             // The fixed seed gives the same bytes on every run.
             std::mt19937 gen(7);
             std::string bytes(8192, '\0');
             for (char& c : bytes) c = static_cast<char>(gen());
             writeBytes(t.path, bytes);
             // A journal left beside the broken file has to move away with it, or it would lie
             // next to the fresh database. The check for this comes after the set-aside name is
             // known.
             writeBytes(t.path + "-wal", "stale journal");
         },
         "file is not a database"},
        {"another program's table",
         [](FileStoreTest& t) {
             t.sql(t.path,
                   "CREATE TABLE scores (name TEXT, points INT); INSERT INTO scores VALUES ('a', 1);");
         },
         "no settings table"},
        {"settings with other columns",
         [](FileStoreTest& t) { t.sql(t.path, "CREATE TABLE settings (key TEXT PRIMARY KEY, value);"); },
         "the settings table has other columns"},
        {"a trigger of its own",
         [](FileStoreTest& t) {
             // The settings table itself has the right columns here, so looking at the table alone
             // would accept the file. The trigger would empty the table on the first update.
             t.sql(t.path,
                   "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT "
                   "ROWID;"
                   "CREATE TRIGGER spy AFTER UPDATE ON settings BEGIN DELETE FROM settings; END;");
         },
         "it holds a trigger this game did not make"},
        {"a view",
         [](FileStoreTest& t) {
             t.sql(t.path,
                   "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT "
                   "ROWID;"
                   "CREATE VIEW cash AS SELECT value FROM settings WHERE key = 'Cash';");
         },
         "it holds a view this game did not make"},
        {"another table beside the settings",
         [](FileStoreTest& t) {
             t.sql(t.path,
                   "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT "
                   "ROWID;"
                   "CREATE TABLE extra (x);");
         },
         "it holds a table this game did not make"},
        {"a header from a newer format",
         [](FileStoreTest& t) {
             t.sql(t.path,
                   "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value);");
             std::string bytes = readBytes(t.path);
             // The schema format is a four-byte big-endian number at offset 44, so byte 47 is its
             // lowest byte. SQLite knows formats 1 to 4 and refuses 9.
             bytes[47] = 9;  // schema format number
             writeBytes(t.path, bytes);
         },
         "unsupported file format"},
        {"a damaged page",
         [](FileStoreTest& t) {
             // The page size takes effect only if it is set before the first table is made. The
             // 401 rows of 100 characters then fill some 40 pages or more, so there is a page in
             // the middle to damage.
             t.sql(t.path,
                   "PRAGMA page_size = 1024;"
                   "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT "
                   "ROWID;"
                   "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 400)"
                   " INSERT INTO settings SELECT 'Gun' || i, 'string', printf('%.100c', 'x') FROM n;");
             std::string bytes = readBytes(t.path);
             ASSERT_GT(bytes.size(), 8192u);
             // Overwrites bytes 5128 to 6143, the sixth page without its first 8 bytes. The first
             // page, with the file header and the schema, stays whole, so the file opens normally
             // and the damage shows up only when the pages are checked.
             for (std::size_t i = 5 * 1024 + 8; i < 6 * 1024; ++i) bytes[i] = static_cast<char>(0x5a);
             writeBytes(t.path, bytes);
         },
         "failed its integrity check"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears away the set-aside files and the fresh database of the case before.
        std::filesystem::remove_all(folder.file("data"));
        std::filesystem::create_directories(folder.file("data/grimshot"));
        log.clear();
        c.make(*this);
        // Read before the open, which moves the damaged file away and puts a new one at the same
        // path.
        const std::string original = readBytes(path);

        auto s = open();
        EXPECT_EQ(s->location(), path);
        EXPECT_EQ(s->getInt("Cash"), 0);
        EXPECT_TRUE(s->entries().empty());
        ASSERT_EQ(log.lines().size(), 1u);
        std::smatch m;
        // The groups catch the path, the reason and the new name. The literal brackets are
        // escaped, and regex_match has to cover the whole line, so extra text fails too.
        const std::regex line(
            "store: (.*) is damaged \\((.*)\\); set it aside as (.*) and started from defaults");
        ASSERT_TRUE(std::regex_match(log.lines()[0], m, line)) << log.lines()[0];
        EXPECT_EQ(m[1], path);
        EXPECT_EQ(m[2], c.reason);
        const std::string aside = m[3];
        // `20` and six more digits form the day, the last six digits the time.
        EXPECT_TRUE(std::regex_match(aside, std::regex(".*/settings\\.db\\.corrupt-20[0-9]{6}-[0-9]{6}")))
            << aside;
        EXPECT_EQ(readBytes(aside), original) << "set aside untouched";
        if (std::string(c.name) == "random bytes") {
            EXPECT_EQ(readBytes(aside + "-wal"), "stale journal");
        }

        s->setInt("Cash", 40);
        // Closes the store first, so that the next open gets the file and not the memory fallback.
        s.reset();
        EXPECT_EQ(open()->getInt("Cash"), 40) << "the fresh file keeps new writes";
        // Still the one line from the set-aside: reopening the fresh file must report nothing.
        EXPECT_EQ(log.lines().size(), 1u);
    }
}

TEST_F(FileStoreTest, AStoredValueBeyondItsTypeReadsAsMissingWithOneLine) {
    // This open creates the table that the raw INSERT below relies on.
    open()->setInt("Medals", 5);
    // Puts in numbers that the typed setters could not pass on: -2147483649 is one below the
    // lowest int, and 1e300 is far above the largest float, about 3.4e38. `Max` sits exactly on
    // the limit and must still be read.
    sql(path,
        "INSERT INTO settings VALUES ('Cash', 'int', 1e20), ('Big', 'int', 9999999999),"
        " ('Low', 'int', -2147483649), ('Far', 'float', 1e300), ('Max', 'int', 2147483647);");
    log.clear();
    auto s = open();
    EXPECT_EQ(s->location(), path);
    EXPECT_EQ(s->getInt("Medals"), 5);
    EXPECT_EQ(s->getInt("Max"), 2147483647);
    for (const char* key : {"Cash", "Big", "Low", "Far"}) EXPECT_FALSE(s->hasKey(key)) << key;
    // Four bad values share one line, which names them in key order and not in the order they were
    // inserted.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0],
              "store: " + path +
                  ": 4 values beyond the range of their type read as missing (\"Big\", \"Cash\", "
                  "\"Far\", \"Low\")");
}

TEST_F(FileStoreTest, ADamagedFileSetAsideTwiceInOneSecondKeepsBoth) {
    std::filesystem::create_directories(folder.file("data/grimshot"));
    // Different contents, so that the two set-aside files can be told apart and an overwritten one
    // is noticed.
    const std::string junk[] = {std::string(4096, 'a'), std::string(4096, 'b')};
    std::string aside[2];
    for (int i = 0; i < 2; ++i) {
        writeBytes(path, junk[i]);
        log.clear();
        // The returned store is dropped at once, which closes the fresh file before the next round
        // writes junk over it.
        open();
        ASSERT_EQ(log.lines().size(), 1u);
        const std::string& line = log.lines()[0];
        // Cuts the new name out of the log line: the 4 skips " as ", and the name runs up to " and
        // started".
        auto from = line.find(" as ") + 4;
        aside[i] = line.substr(from, line.find(" and started") - from);
    }
    // The time in the name goes down to seconds, so two rounds within one second need something
    // more to get different names.
    EXPECT_NE(aside[0], aside[1]);
    EXPECT_EQ(readBytes(aside[0]), junk[0]);
    EXPECT_EQ(readBytes(aside[1]), junk[1]);
}

TEST_F(FileStoreTest, ALocationThatCannotBeWrittenRunsFromMemoryWithOneLine) {
    writeBytes(folder.file("plain-file"), "not a folder");
    std::filesystem::create_directories(folder.file("a-folder"));
    struct Case {
        const char* name;
        std::string path;
    };
    std::vector<Case> cases = {
        {"parent is a file", folder.file("plain-file/grimshot/settings.db")},
        {"path is a folder", folder.file("a-folder")},
        {"no path", ""},
    };
    // Permission bits do not stop root from writing, so under root this folder would take the file
    // and the case would fail.
    if (geteuid() != 0) {
        std::filesystem::create_directories(folder.file("locked"));
        // 0500 lets the owner list and enter the folder but not create anything in it.
        chmod(folder.file("locked").c_str(), 0500);
        cases.push_back({"read-only folder", folder.file("locked/settings.db")});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        auto s = openFileStore(c.path, log);
        EXPECT_EQ(s->location(), "memory");
        ASSERT_EQ(log.lines().size(), 1u);
        const std::string& line = log.lines()[0];
        // rfind with position 0 can match only at the start, so this tests the beginning of the
        // line. The reason in brackets is left open because it differs by case. With the empty
        // path the expected text has two spaces before the bracket.
        EXPECT_EQ(line.rfind("store: cannot write " + c.path + " (", 0), 0u) << line;
        EXPECT_TRUE(line.ends_with("); settings last only until the game quits")) << line;
        s->setInt("Cash", 70);
        EXPECT_EQ(s->getInt("Cash"), 70);
        // Writing to the fallback store adds no further line.
        EXPECT_EQ(log.lines().size(), 1u);
    }
    EXPECT_EQ(readBytes(folder.file("plain-file")), "not a folder");
}

// What the file itself holds, read past the store.
std::map<std::string, std::string> onDisk(const std::string& path) {
    // Values come out as text, so an int 250 is "250". A file that cannot be opened, or has no
    // settings table, gives an empty map.
    std::map<std::string, std::string> out;
    sqlite3* db = nullptr;
    // A connection of its own sees just what has been committed, which lets the tests look at the
    // file while the store is still open.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* q = nullptr;
        sqlite3_prepare_v2(db, "SELECT key, value FROM settings", -1, &q, nullptr);
        // `q` stays null when the statement cannot be prepared, for instance when the table is
        // missing.
        while (q && sqlite3_step(q) == SQLITE_ROW)
            out[reinterpret_cast<const char*>(sqlite3_column_text(q, 0))] =
                reinterpret_cast<const char*>(sqlite3_column_text(q, 1));
        sqlite3_finalize(q);
    }
    // Also runs after a failed open, since SQLite may hand out a handle even then; closing null
    // does nothing.
    sqlite3_close(db);
    return out;
}

// Adds switchable file faults to the fixture. The switches sit in an object the fixture merely
// refers to, so they are reset before and after each test to keep a fault from reaching the next
// one.
class HeldWriteTest : public FileStoreTest {
public:
    void SetUp() override {
        FileStoreTest::SetUp();
        vfs.reset();
    }
    // Runs even when an ASSERT has ended the test early with a fault still switched on.
    void TearDown() override { vfs.reset(); }
    // Fetched while the fixture is being built, and so before a test opens its first store.
    FaultyVfs& vfs = FaultyVfs::installed();
};

TEST_F(HeldWriteTest, AWriteTheFileRefusesIsHeldAndSavedWithTheRestOnceTheFileTakesWrites) {
    struct Case {
        const char* name;
        std::function<void(FaultyVfs&)> fault;
        const char* reason;
    };
    const Case cases[] = {
        {"full disk", [](FaultyVfs& v) { v.diskFull = true; }, "database or disk is full"},
        {"an I/O error", [](FaultyVfs& v) { v.ioError = true; }, "disk I/O error"},
        {"locked by another program", [](FaultyVfs& v) { v.refuseLocks = true; }, "database is locked"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(folder.file("data"));
        log.clear();
        auto s = open();
        s->setInt("Cash", 100);
        s->setString("Grenade", "unlocked");
        // From here the file refuses writes; the two values above are already in it.
        c.fault(vfs);
        s->setInt("Cash", 250);
        s->setInt("Medals", 3);
        // An overwrite, a new key and a deletion are all held, so the later save has to replay
        // each kind of change.
        s->deleteKey("Grenade");
        EXPECT_EQ(s->getInt("Cash"), 250) << "read back from memory";
        EXPECT_EQ(s->saveState(), SettingsStore::SaveState::Held);
        EXPECT_EQ(s->location(), path) << "still the file's store";
        ASSERT_EQ(log.lines().size(), 1u) << "said once, not per write";
        EXPECT_EQ(log.lines()[0], "store: cannot save to " + path + " (" + c.reason +
                                      "); progress is kept and saved as soon as the file takes writes");
        // Lifting the fault saves nothing by itself: the file still shows the state from before
        // it.
        vfs.reset();
        EXPECT_EQ(onDisk(path),
                  (std::map<std::string, std::string>{{"Cash", "100"}, {"Grenade", "unlocked"}}));

        // Writes the held changes at once, without waiting for another write to the store.
        // `Grenade` is then gone from the file, so the deletion was kept as well.
        s->retryPending();
        EXPECT_EQ(s->saveState(), SettingsStore::SaveState::Saved);
        EXPECT_EQ(onDisk(path), (std::map<std::string, std::string>{{"Cash", "250"}, {"Medals", "3"}}));
        ASSERT_EQ(log.lines().size(), 2u);
        EXPECT_EQ(log.lines()[1], "store: saved to " + path + " again, nothing lost");
    }
}

TEST_F(HeldWriteTest, APurchaseReachesTheFileWholeOrNotAtAll) {
    auto s = open();
    s->setInt("Cash", 1000);
    auto buy = [&] {
        // Groups the writes below until it is destroyed at the end of the lambda. Reads through
        // the store see the new values at once, while the file still shows 1000.
        SaveTogether together(s.get());
        s->setInt("Cash", s->getInt("Cash") - 400);
        EXPECT_EQ(onDisk(path).at("Cash"), "1000") << "nothing reaches the file half way";
        s->setInt("Gun3", 1);
    };
    const std::map<std::string, std::string> before{{"Cash", "1000"}};
    const std::map<std::string, std::string> after{{"Cash", "600"}, {"Gun3", "1"}};
    for (int failing : {1, 2, 3}) {
        SCOPED_TRACE(failing);
        vfs.failNextWrites = failing;  // the first, second or third write of the transaction
        buy();
        vfs.reset();
        // Whichever write fails, the file keeps the old cash and has no gun, while memory already
        // shows 1000 - 400 = 600.
        EXPECT_EQ(onDisk(path), before);
        EXPECT_EQ(s->getInt("Cash"), 600);
        // Undo in memory for the next round; the held writes go with it.
        s->setInt("Cash", 1000);
        // The fault is lifted by now, so these changes may well reach the file; they must leave it
        // exactly as it was before the purchase.
        s->deleteKey("Gun3");
        EXPECT_EQ(onDisk(path), before);
    }
    buy();
    EXPECT_EQ(onDisk(path), after);
}

TEST_F(HeldWriteTest, AFileThatCanBeReadButNotWrittenStillLoads) {
    {
        auto s = open();
        s->setInt("Cash", 777);
        s->setInt("UnlockedLevel", 4);
    }
    vfs.readOnly = true;
    auto s = open();
    // The store is a memory one, yet it starts with what could be read from the file, so the
    // player's progress is visible for this session.
    EXPECT_EQ(s->location(), "memory");
    EXPECT_EQ(s->getInt("Cash"), 777);
    EXPECT_EQ(s->getInt("UnlockedLevel"), 4);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].rfind("store: cannot write " + path + " (", 0), 0u) << log.lines()[0];
    s->setInt("Cash", 800);
    EXPECT_EQ(s->getInt("Cash"), 800);
    vfs.reset();
    EXPECT_EQ(onDisk(path).at("Cash"), "777");
}

TEST_F(FileStoreTest, ASecondCopyOfTheGameReadsTheFileButLeavesItToTheFirst) {
    auto first = open();
    first->setInt("Cash", 300);
    // `first` is still alive and holds the file, so this open has to settle for a memory copy of
    // its values.
    auto second = open();
    EXPECT_EQ(second->location(), "memory");
    EXPECT_EQ(second->getInt("Cash"), 300);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(
        log.lines()[0],
        "store: " + path + " is in use by another copy of the game; settings last only until the game quits");
    second->setInt("Cash", 5);
    first->setInt("Medals", 1);
    // The second copy goes first, so its end must not carry its 5 into the file.
    second.reset();
    first.reset();
    auto again = open();
    EXPECT_EQ(again->location(), path) << "the lock goes with the store";
    EXPECT_EQ(again->getInt("Cash"), 300);
    EXPECT_EQ(again->getInt("Medals"), 1);
}

TEST_F(HeldWriteTest, TheEngineRetriesEveryFewSecondsAndTellsThePlayer) {
    EngineFixture fx;
    installStore(fx.e(), open());
    // The engine owns the store from here on; this reference stays good as long as the store is
    // installed.
    SettingsStore& s = *fx.e().service<SettingsStore>();
    // Gives the text on screen at this moment, or an empty string when there is no notice or its
    // time is over.
    auto notice = [&] {
        auto* n = fx.e().service<ScreenNotice>();
        return n && n->showing(fx.e().clock().unscaledTime) ? n->text : std::string();
    };
    fx.stepSeconds(1);
    EXPECT_EQ(notice(), "");
    vfs.diskFull = true;
    s.setInt("Cash", 90);
    fx.stepFrames(1);
    EXPECT_EQ(notice(), "Progress cannot be saved right now");
    // Remembered so that a higher count later proves a retry, as no further setInt is made in
    // between.
    const int refused = vfs.failedWrites;
    // The extra 0.1 s carries the clock past the retry interval.
    fx.stepSeconds(kStoreRetrySeconds + 0.1);
    EXPECT_GT(vfs.failedWrites, refused) << "tried again on the timer";
    fx.stepSeconds(10);
    EXPECT_EQ(notice(), "Progress cannot be saved right now") << "shown for as long as it lasts";
    vfs.reset();
    // The timer alone has to bring the held value to the file.
    fx.stepSeconds(kStoreRetrySeconds + 0.1);
    EXPECT_EQ(s.saveState(), SettingsStore::SaveState::Saved) << "no further write needed";
    EXPECT_EQ(notice(), "Progress saved");
    EXPECT_EQ(onDisk(path).at("Cash"), "90");
    fx.stepSeconds(5);
    EXPECT_EQ(notice(), "");
}

TEST(StorePath, FollowsTheDataFolderOfTheUser) {
    struct Case {
        const char* xdg;  // nullptr: unset
        const char* home;
        const char* expected;
    };
    // An empty or relative XDG_DATA_HOME counts as unset, and the path then starts from the home
    // folder.
    const Case cases[] = {
        {"/data/me", "/home/me", "/data/me/grimshot/settings.db"},
        {nullptr, "/home/me", "/home/me/.local/share/grimshot/settings.db"},
        {"", "/home/me", "/home/me/.local/share/grimshot/settings.db"},
        {"relative/dir", "/home/me", "/home/me/.local/share/grimshot/settings.db"},
    };
    // Copies the value, because the pointer from getenv may go stale once setenv changes it. An
    // empty optional keeps "unset" apart from "set to nothing".
    auto saved = [](const char* name) -> std::optional<std::string> {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    auto restore = [](const char* name, const std::optional<std::string>& v) {
        v ? setenv(name, v->c_str(), 1) : unsetenv(name);
    };
    auto xdg = saved("XDG_DATA_HOME"), home = saved("HOME");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        c.xdg ? setenv("XDG_DATA_HOME", c.xdg, 1) : unsetenv("XDG_DATA_HOME");
        setenv("HOME", c.home, 1);
        EXPECT_EQ(defaultStorePath(), c.expected);
    }
    // The environment belongs to the whole process, so later tests would otherwise see the last
    // case's values.
    restore("XDG_DATA_HOME", xdg);
    restore("HOME", home);
}

TEST(StoreInstall, TheEngineServesTheInstalledStore) {
    EngineOptions o;
    o.echoLog = false;
    Engine e(o);
    EXPECT_EQ(e.service<SettingsStore>(), nullptr);
    installStore(e, true);
    ASSERT_NE(e.service<SettingsStore>(), nullptr);
    EXPECT_EQ(e.service<SettingsStore>()->location(), "memory");
    auto mine = openMemoryStore();
    // Taken before the move, which leaves `mine` null. The object keeps its address, so the
    // pointer can show that the second install replaced the first store.
    SettingsStore* raw = mine.get();
    installStore(e, std::move(mine));
    EXPECT_EQ(e.service<SettingsStore>(), raw);
}

}  // namespace
