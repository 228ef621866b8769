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
#include "platform/store/store.h"
#include "tests/store/temp_folder.h"

using namespace gs;
using gs::test::readBytes;
using gs::test::TempFolder;
using gs::test::writeBytes;

namespace {

class FileStoreTest : public ::testing::Test {
public:
    void SetUp() override { log.echo = false; }
    std::unique_ptr<SettingsStore> open() { return openFileStore(path, log); }

    void sql(const std::string& file, const char* statements) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        char* err = nullptr;
        EXPECT_EQ(sqlite3_exec(db, statements, nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
        sqlite3_free(err);
        sqlite3_close(db);
    }

    TempFolder folder;
    std::string path = folder.file("data/grimshot/settings.db");
    Log log;
};

TEST_F(FileStoreTest, EveryValueComesBackExactlyAfterReopening) {
    const std::string text("quote \" nul \0 utf8 \xc3\xa9", 20);
    {
        auto s = open();
        EXPECT_EQ(s->location(), path);
        EXPECT_TRUE(std::filesystem::is_directory(folder.file("data/grimshot")))
            << "the parent folder is created";
        s->setInt("Max", 2147483647);
        s->setInt("Min", -2147483647 - 1);
        s->setFloat("Tiny", 1e-45f);
        s->setFloat("Third", 1.0f / 3);
        s->setFloat("Broken", std::nanf(""));
        s->setString("Text", text);
        s->setString("Sql", "'); DROP TABLE settings; --");
    }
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
    EXPECT_TRUE(std::isnan(s->getFloat("Broken", 1)));
    EXPECT_EQ(s->getString("Text"), text);
    EXPECT_EQ(s->getString("Sql"), "'); DROP TABLE settings; --");
    EXPECT_EQ(s->entries().size(), 7u);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(FileStoreTest, AWriteJustBeforeTheProcessIsKilledIsThereAtTheNextOpen) {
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
        char byte = 1;
        if (write(ready[1], &byte, 1) != 1) _exit(1);
        for (;;) pause();
    }
    close(ready[1]);
    char byte = 0;
    const auto got = read(ready[0], &byte, 1);
    close(ready[0]);
    kill(child, SIGKILL);  // whatever the pipe said, so no child outlives the test
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_EQ(got, 1) << "the child wrote and signalled";
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_TRUE(std::filesystem::exists(path + "-wal")) << "the child never closed the file";

    auto s = open();
    EXPECT_EQ(s->getInt("Cash"), 1510);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(FileStoreTest, ADamagedFileIsSetAsideUnderADatedNameAndPlayStartsFromDefaults) {
    struct Case {
        const char* name;
        std::function<void(FileStoreTest&)> make;
        const char* reason;
    };
    const Case cases[] = {
        {"random bytes",
         [](FileStoreTest& t) {
             std::mt19937 gen(7);
             std::string bytes(8192, '\0');
             for (char& c : bytes) c = static_cast<char>(gen());
             writeBytes(t.path, bytes);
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
        {"a header from a newer format",
         [](FileStoreTest& t) {
             t.sql(t.path,
                   "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value);");
             std::string bytes = readBytes(t.path);
             bytes[47] = 9;  // schema format number
             writeBytes(t.path, bytes);
         },
         "unsupported file format"},
        {"a damaged page",
         [](FileStoreTest& t) {
             t.sql(t.path,
                   "PRAGMA page_size = 1024;"
                   "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT "
                   "ROWID;"
                   "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 400)"
                   " INSERT INTO settings SELECT 'Gun' || i, 'string', printf('%.100c', 'x') FROM n;");
             std::string bytes = readBytes(t.path);
             ASSERT_GT(bytes.size(), 8192u);
             for (std::size_t i = 5 * 1024 + 8; i < 6 * 1024; ++i) bytes[i] = static_cast<char>(0x5a);
             writeBytes(t.path, bytes);
         },
         "failed its integrity check"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(folder.file("data"));
        std::filesystem::create_directories(folder.file("data/grimshot"));
        log.clear();
        c.make(*this);
        const std::string original = readBytes(path);

        auto s = open();
        EXPECT_EQ(s->location(), path);
        EXPECT_EQ(s->getInt("Cash"), 0);
        EXPECT_TRUE(s->entries().empty());
        ASSERT_EQ(log.lines().size(), 1u);
        std::smatch m;
        const std::regex line(
            "store: (.*) is damaged \\((.*)\\); set it aside as (.*) and started from defaults");
        ASSERT_TRUE(std::regex_match(log.lines()[0], m, line)) << log.lines()[0];
        EXPECT_EQ(m[1], path);
        EXPECT_EQ(m[2], c.reason);
        const std::string aside = m[3];
        EXPECT_TRUE(std::regex_match(aside, std::regex(".*/settings\\.db\\.corrupt-20[0-9]{6}-[0-9]{6}")))
            << aside;
        EXPECT_EQ(readBytes(aside), original) << "set aside untouched";
        if (std::string(c.name) == "random bytes") {
            EXPECT_EQ(readBytes(aside + "-wal"), "stale journal");
        }

        s->setInt("Cash", 40);
        s.reset();
        EXPECT_EQ(open()->getInt("Cash"), 40) << "the fresh file keeps new writes";
        EXPECT_EQ(log.lines().size(), 1u);
    }
}

TEST_F(FileStoreTest, ADamagedFileSetAsideTwiceInOneSecondKeepsBoth) {
    std::filesystem::create_directories(folder.file("data/grimshot"));
    const std::string junk[] = {std::string(4096, 'a'), std::string(4096, 'b')};
    std::string aside[2];
    for (int i = 0; i < 2; ++i) {
        writeBytes(path, junk[i]);
        log.clear();
        open();
        ASSERT_EQ(log.lines().size(), 1u);
        const std::string& line = log.lines()[0];
        auto from = line.find(" as ") + 4;
        aside[i] = line.substr(from, line.find(" and started") - from);
    }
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
    if (geteuid() != 0) {
        std::filesystem::create_directories(folder.file("locked"));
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
        EXPECT_EQ(line.rfind("store: cannot write " + c.path + " (", 0), 0u) << line;
        EXPECT_TRUE(line.ends_with("); settings last only until the game quits")) << line;
        s->setInt("Cash", 70);
        EXPECT_EQ(s->getInt("Cash"), 70);
        EXPECT_EQ(log.lines().size(), 1u);
    }
    EXPECT_EQ(readBytes(folder.file("plain-file")), "not a folder");
}

TEST_F(FileStoreTest, AWriteTheFileRefusesIsKeptInMemoryWithOneLine) {
    auto s = open();
    s->setInt("Cash", 100);
    // Another connection holding the write lock past the wait makes the next write fail.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    s->setInt("Cash", 250);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    EXPECT_EQ(s->getInt("Cash"), 250);
    EXPECT_EQ(s->location(), "memory");
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0], "store: writing " + path +
                                  " failed (database is locked); settings last only until the game quits");
    s->setInt("Medals", 3);
    s->deleteAll();
    EXPECT_EQ(log.lines().size(), 1u);
    s.reset();
    EXPECT_EQ(open()->getInt("Cash"), 100);
}

TEST(StorePath, FollowsTheDataFolderOfTheUser) {
    struct Case {
        const char* xdg;  // nullptr: unset
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"/data/me", "/home/me", "/data/me/grimshot/settings.db"},
        {nullptr, "/home/me", "/home/me/.local/share/grimshot/settings.db"},
        {"", "/home/me", "/home/me/.local/share/grimshot/settings.db"},
        {"relative/dir", "/home/me", "/home/me/.local/share/grimshot/settings.db"},
    };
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
    SettingsStore* raw = mine.get();
    installStore(e, std::move(mine));
    EXPECT_EQ(e.service<SettingsStore>(), raw);
}

}  // namespace
