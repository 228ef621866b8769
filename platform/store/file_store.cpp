// The store kept in an SQLite file: one table of key, type and value, in WAL mode with full
// syncs so each write survives a crash or power cut on its own. Reads come from the map the
// memory store keeps, which changes only after the file did.
#include <sqlite3.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <limits>
#include <optional>
#include <utility>

#include "platform/core/log.h"
#include "platform/store/memory_store.h"

namespace gs {

namespace {

namespace fs = std::filesystem;

constexpr const char* kTypeNames[] = {"int", "float", "string"};
constexpr const char* kForgetful = "settings last only until the game quits";

std::optional<StoreEntry::Type> typeNamed(std::string_view name) {
    for (int i = 0; i < 3; ++i)
        if (name == kTypeNames[i]) return static_cast<StoreEntry::Type>(i);
    return std::nullopt;
}

struct Statement {
    sqlite3_stmt* s = nullptr;
    Statement() = default;
    Statement(sqlite3* db, const char* sql) {
        sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr);
    }
    Statement(Statement&& o) noexcept : s(std::exchange(o.s, nullptr)) {}
    Statement& operator=(Statement&& o) noexcept {
        std::swap(s, o.s);
        return *this;
    }
    ~Statement() { sqlite3_finalize(s); }
};

class FileStore final : public MemoryStore {
public:
    FileStore(const std::string& path, Log& log, sqlite3* db, std::map<std::string, StoreValue> values)
        : MemoryStore(path),
          log_(&log),
          db_(db),
          // An existing key is updated in place: a replace would delete the row and insert it
          // again, writing more of the file for every setting saved.
          put_(db,
               "INSERT INTO settings (key, type, value) VALUES (?1, ?2, ?3)"
               " ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value"),
          delete_(db, "DELETE FROM settings WHERE key = ?1"),
          clear_(db, "DELETE FROM settings") {
        values_ = std::move(values);
        if (!put_.s || !delete_.s || !clear_.s) fail();
    }
    ~FileStore() override { close(); }

protected:
    void persistPut(const std::string& key, const StoreValue& value) override {
        if (!db_) return;
        sqlite3_stmt* s = put_.s;
        sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_text(s, 2, kTypeNames[value.index()], -1, SQLITE_STATIC);
        if (auto* i = std::get_if<int>(&value)) {
            sqlite3_bind_int(s, 3, *i);
        } else if (auto* f = std::get_if<float>(&value)) {
            sqlite3_bind_double(s, 3, *f);  // NaN goes in as NULL and reads back as NaN
        } else {
            const auto& t = std::get<std::string>(value);
            sqlite3_bind_text(s, 3, t.data(), static_cast<int>(t.size()), SQLITE_STATIC);
        }
        run(s);
    }
    void persistDelete(const std::string& key) override {
        if (!db_) return;
        sqlite3_bind_text(delete_.s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        run(delete_.s);
    }
    void persistDeleteAll() override {
        if (db_) run(clear_.s);
    }

private:
    void run(sqlite3_stmt* s) {
        int rc = sqlite3_step(s);
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        if (rc != SQLITE_DONE)
            fail();
        else
            flushStoreFile();
    }
    // A write that does not reach the file keeps the game going from memory, said once.
    void fail() {
        log_->write("store: writing " + location_ + " failed (" + sqlite3_errmsg(db_) + "); " + kForgetful);
        close();
        location_ = "memory";
    }
    void close() {
        put_ = {};
        delete_ = {};
        clear_ = {};
        if (db_) sqlite3_close_v2(db_);
        db_ = nullptr;
    }

    Log* log_;
    sqlite3* db_;
    Statement put_, delete_, clear_;
};

// What opening a file found.
struct Opened {
    enum class Status { Ok, Damaged, Unwritable } status = Status::Ok;
    std::string reason;
    sqlite3* db = nullptr;
    std::map<std::string, StoreValue> values;
};

Opened failed(Opened::Status status, std::string reason, sqlite3* db) {
    sqlite3_close_v2(db);
    return {status, std::move(reason), nullptr, {}};
}

// The file system refusing, or another process holding the file, leaves the file where it is;
// any other failure while reading it means its contents cannot be trusted.
Opened sqliteFailure(sqlite3* db, int rc) {
    switch (rc & 0xff) {
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_READONLY:
        case SQLITE_IOERR:
        case SQLITE_FULL:
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_AUTH:
            return failed(Opened::Status::Unwritable, sqlite3_errmsg(db), db);
        default:
            return failed(Opened::Status::Damaged, sqlite3_errmsg(db), db);
    }
}

void loadValues(sqlite3* db, std::map<std::string, StoreValue>& values) {
    Statement q(db, "SELECT key, type, value FROM settings");
    while (q.s && sqlite3_step(q.s) == SQLITE_ROW) {
        auto* k = reinterpret_cast<const char*>(sqlite3_column_text(q.s, 0));
        std::string key(k ? k : "", sqlite3_column_bytes(q.s, 0));
        auto* t = reinterpret_cast<const char*>(sqlite3_column_text(q.s, 1));
        auto type = typeNamed(t ? t : "");
        if (!type) continue;  // not a row this store wrote
        switch (*type) {
            case StoreEntry::Type::Int:
                values[key] = sqlite3_column_int(q.s, 2);
                break;
            case StoreEntry::Type::Float:
                values[key] = sqlite3_column_type(q.s, 2) == SQLITE_NULL
                                  ? std::numeric_limits<float>::quiet_NaN()
                                  : static_cast<float>(sqlite3_column_double(q.s, 2));
                break;
            case StoreEntry::Type::String: {
                auto* v = reinterpret_cast<const char*>(sqlite3_column_text(q.s, 2));
                values[key] = std::string(v ? v : "", sqlite3_column_bytes(q.s, 2));
                break;
            }
        }
    }
}

Opened openDatabase(const std::string& path) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return sqliteFailure(db, rc);
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 2000);
    // Until the file passes its checks, closing must not fold a journal into it or delete one.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    // Everything is checked before anything is written, so a damaged file is set aside untouched.
    {
        Statement check(db, "PRAGMA integrity_check");
        if (!check.s) return sqliteFailure(db, sqlite3_errcode(db));
        rc = sqlite3_step(check.s);
        if (rc != SQLITE_ROW) return sqliteFailure(db, rc);
        auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.s, 0));
        if (!verdict || std::string_view(verdict) != "ok")
            return failed(Opened::Status::Damaged, "failed its integrity check", db);
    }
    bool empty = false;
    {
        Statement count(db, "SELECT count(*) FROM sqlite_master");
        if (!count.s || sqlite3_step(count.s) != SQLITE_ROW) return sqliteFailure(db, sqlite3_errcode(db));
        empty = sqlite3_column_int(count.s, 0) == 0;
    }
    if (!empty) {
        static const char* const kColumns[] = {"key", "type", "value"};
        Statement info(db, "SELECT name, pk FROM pragma_table_info('settings')");
        if (!info.s) return sqliteFailure(db, sqlite3_errcode(db));
        int n = 0;
        bool matches = true;
        while (sqlite3_step(info.s) == SQLITE_ROW) {
            auto* name = reinterpret_cast<const char*>(sqlite3_column_text(info.s, 0));
            bool pk = sqlite3_column_int(info.s, 1) != 0;
            matches = matches && n < 3 && name && std::string_view(name) == kColumns[n] && pk == (n == 0);
            ++n;
        }
        if (n == 0) return failed(Opened::Status::Damaged, "no settings table", db);
        if (!matches || n != 3)
            return failed(Opened::Status::Damaged, "the settings table has other columns", db);
    }

    Opened out;
    if (!empty) loadValues(db, out.values);
    // A file we may write that the library still opens read-only has a header from a format it
    // cannot write: that is damage, or progress would silently never be saved again.
    if (sqlite3_db_readonly(db, "main") == 1 && access(path.c_str(), W_OK) == 0)
        return failed(Opened::Status::Damaged, "unsupported file format", db);
    if (sqlite3_db_readonly(db, "main") == 1) {
        // Keep what was saved for this session even though nothing new can be.
        sqlite3_close_v2(db);
        out.status = Opened::Status::Unwritable;
        out.reason = "the file is read-only";
        return out;
    }
    rc = sqlite3_exec(db,
                      "PRAGMA journal_mode = WAL;"
                      "PRAGMA synchronous = FULL;"
                      "CREATE TABLE IF NOT EXISTS settings ("
                      " key TEXT PRIMARY KEY NOT NULL,"
                      " type TEXT NOT NULL CHECK (type IN ('int', 'float', 'string')),"
                      " value) WITHOUT ROWID;",
                      nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        Opened bad = sqliteFailure(db, rc);
        bad.status = Opened::Status::Unwritable;
        bad.values = std::move(out.values);
        return bad;
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    out.db = db;
    return out;
}

std::string localStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// Moves the file and its -wal and -shm to settings.db.corrupt-YYYYMMDD-HHMMSS[-N]...; returns
// the new name, or nullopt with the reason.
std::optional<std::string> setAside(const std::string& path, std::string& why) {
    static const char* const kCompanions[] = {"", "-wal", "-shm"};
    std::string base = path + ".corrupt-" + localStamp();
    std::string aside = base;
    std::error_code ec;
    for (int n = 2;; ++n) {
        bool taken = false;
        for (const char* c : kCompanions) taken = taken || fs::exists(aside + c, ec);
        if (!taken) break;
        aside = base + "-" + std::to_string(n);
    }
    for (const char* c : kCompanions) {
        if (*c && !fs::exists(path + c, ec)) continue;
        fs::rename(path + c, aside + c, ec);
        if (ec) {
            why = ec.message();
            return std::nullopt;
        }
    }
    return aside;
}

std::unique_ptr<SettingsStore> inMemory(Log& log, const std::string& line,
                                        std::map<std::string, StoreValue> values) {
    log.write(line);
    auto store = std::make_unique<MemoryStore>();
    for (auto& [key, value] : values) {
        switch (value.index()) {
            case 0:
                store->setInt(key, std::get<int>(value));
                break;
            case 1:
                store->setFloat(key, std::get<float>(value));
                break;
            default:
                store->setString(key, std::get<std::string>(value));
                break;
        }
    }
    return store;
}

}  // namespace

std::unique_ptr<SettingsStore> openFileStore(const std::string& path, Log& log) {
    const std::string cannotWrite = "store: cannot write " + path + " (";
    if (path.empty()) return inMemory(log, cannotWrite + "no path given); " + kForgetful, {});
    std::error_code ec;
    fs::path parent = fs::path(path).parent_path();
    if (!parent.empty() && !fs::is_directory(parent, ec)) {
        fs::create_directories(parent, ec);
        if (ec) return inMemory(log, cannotWrite + ec.message() + "); " + kForgetful, {});
    }

    Opened opened = openDatabase(path);
    if (opened.status == Opened::Status::Damaged) {
        std::string why;
        auto aside = setAside(path, why);
        if (!aside)
            return inMemory(log,
                            "store: " + path + " is damaged (" + opened.reason +
                                ") and cannot be set aside (" + why + "); " + kForgetful,
                            {});
        log.write("store: " + path + " is damaged (" + opened.reason + "); set it aside as " + *aside +
                  " and started from defaults");
        opened = openDatabase(path);
        if (opened.status != Opened::Status::Ok)
            return inMemory(log, cannotWrite + opened.reason + "); " + kForgetful, {});
    }
    if (opened.status == Opened::Status::Unwritable)
        return inMemory(log, cannotWrite + opened.reason + "); " + kForgetful, std::move(opened.values));
    // A fresh or set-aside file is kept at once, as any write would be.
    flushStoreFile();
    return std::make_unique<FileStore>(path, log, opened.db, std::move(opened.values));
}

}  // namespace gs
