// The store kept in an SQLite file: one table of key, type and value, in WAL mode with full
// syncs so each write survives a crash or power cut on its own. Reads come from the map the
// memory store keeps, which changes only after the file did.
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <utility>

#include "platform/core/log.h"
#include "platform/core/safe_text.h"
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
    FileStore(const std::string& path, Log& log, sqlite3* db, int lockFd,
              std::map<std::string, StoreValue> values)
        : MemoryStore(path),
          log_(&log),
          db_(db),
          lockFd_(lockFd),
          // An existing key is updated in place: a replace would delete the row and insert it
          // again, writing more of the file for every setting saved.
          put_(db,
               "INSERT INTO settings (key, type, value) VALUES (?1, ?2, ?3)"
               " ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value"),
          delete_(db, "DELETE FROM settings WHERE key = ?1"),
          clear_(db, "DELETE FROM settings") {
        values_ = std::move(values);
        if (!put_.s || !delete_.s || !clear_.s) hold();
    }
    ~FileStore() override {
        flush();
        if (!pending_.empty() || clearPending_)
            log_->write("store: " + std::to_string(pending_.size() + clearPending_) +
                        " changes could not be saved to " + location_ + " before quitting");
        put_ = {};
        delete_ = {};
        clear_ = {};
        sqlite3_close_v2(db_);
        if (lockFd_ >= 0) ::close(lockFd_);
    }

    SaveState saveState() const override { return held_ ? SaveState::Held : SaveState::Saved; }
    void retryPending() override { flush(); }

protected:
    void persistPut(const std::string& key, const StoreValue& value) override {
        pending_[key] = value;
        flush();
    }
    void persistDelete(const std::string& key) override {
        pending_[key] = std::nullopt;
        flush();
    }
    void persistDeleteAll() override {
        pending_.clear();
        clearPending_ = true;
        flush();
    }
    void beginTogether() override { ++together_; }
    void endTogether() override {
        if (together_ > 0 && --together_ == 0) flush();
    }

private:
    // Everything still pending goes in one transaction; a failure keeps all of it for the next try.
    void flush() {
        if (together_ > 0 || (pending_.empty() && !clearPending_) || !put_.s) return;
        bool ok = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
        if (ok && clearPending_) ok = run(clear_.s);
        for (auto it = pending_.begin(); ok && it != pending_.end(); ++it) ok = write(it->first, it->second);
        if (ok) ok = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
        if (!ok) {
            std::string reason = sqlite3_errmsg(db_);
            if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            hold(reason);
            return;
        }
        pending_.clear();
        clearPending_ = false;
        flushStoreFile();  // in the browser, the file reaches its lasting storage now
        if (held_) log_->write("store: saved to " + location_ + " again, nothing lost");
        held_ = false;
    }
    bool write(const std::string& key, const std::optional<StoreValue>& value) {
        if (!value) {
            sqlite3_bind_text(delete_.s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            return run(delete_.s);
        }
        sqlite3_stmt* s = put_.s;
        sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_text(s, 2, kTypeNames[value->index()], -1, SQLITE_STATIC);
        if (auto* i = std::get_if<int>(&*value)) {
            sqlite3_bind_int(s, 3, *i);
        } else if (auto* f = std::get_if<float>(&*value)) {
            sqlite3_bind_double(s, 3, *f);  // NaN goes in as NULL and reads back as NaN
        } else {
            const auto& t = std::get<std::string>(*value);
            sqlite3_bind_text(s, 3, t.data(), static_cast<int>(t.size()), SQLITE_STATIC);
        }
        return run(s);
    }
    static bool run(sqlite3_stmt* s) {
        int rc = sqlite3_step(s);
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        return rc == SQLITE_DONE;
    }
    // A full disk or a lock is usually gone a moment later: the values stay in memory, are read
    // from there, and the next write or retry takes them all to the file. Said once per hold.
    void hold(const std::string& reason = "") {
        if (!held_)
            log_->write("store: cannot save to " + location_ + " (" +
                        (reason.empty() ? sqlite3_errmsg(db_) : reason) +
                        "); progress is kept and saved as soon as the file takes writes");
        held_ = true;
    }

    Log* log_;
    sqlite3* db_;
    int lockFd_;
    Statement put_, delete_, clear_;
    std::map<std::string, std::optional<StoreValue>> pending_;  // nullopt: deleted
    bool clearPending_ = false;
    bool held_ = false;
    int together_ = 0;
};

// What opening a file found.
struct Opened {
    enum class Status { Ok, Damaged, Unwritable } status = Status::Ok;
    std::string reason;
    sqlite3* db = nullptr;
    std::map<std::string, StoreValue> values;
    std::vector<std::string> refused;  // keys whose values do not fit their type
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

// Rows whose value does not fit their type (an int of 1e20, a float of 1e300) are left out
// rather than wrapped or cut into some other number; their keys go to `refused`.
void loadValues(sqlite3* db, std::map<std::string, StoreValue>& values, std::vector<std::string>& refused) {
    Statement q(db, "SELECT key, type, value FROM settings");
    while (q.s && sqlite3_step(q.s) == SQLITE_ROW) {
        auto* k = reinterpret_cast<const char*>(sqlite3_column_text(q.s, 0));
        std::string key(k ? k : "", sqlite3_column_bytes(q.s, 0));
        auto* t = reinterpret_cast<const char*>(sqlite3_column_text(q.s, 1));
        auto type = typeNamed(t ? t : "");
        if (!type) continue;  // not a row this store wrote
        const int stored = sqlite3_column_type(q.s, 2);
        switch (*type) {
            case StoreEntry::Type::Int: {
                const double d = sqlite3_column_double(q.s, 2);
                const sqlite3_int64 i = sqlite3_column_int64(q.s, 2);
                const bool fits =
                    stored == SQLITE_INTEGER ? i >= INT_MIN && i <= INT_MAX : d >= INT_MIN && d <= INT_MAX;
                if (!fits) {
                    refused.push_back(key);
                    break;
                }
                values[key] = stored == SQLITE_INTEGER ? static_cast<int>(i) : static_cast<int>(d);
                break;
            }
            case StoreEntry::Type::Float: {
                if (stored == SQLITE_NULL) {
                    values[key] = std::numeric_limits<float>::quiet_NaN();
                    break;
                }
                const double d = sqlite3_column_double(q.s, 2);
                if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max()) {
                    refused.push_back(key);
                    break;
                }
                values[key] = static_cast<float>(d);
                break;
            }
            case StoreEntry::Type::String: {
                auto* v = reinterpret_cast<const char*>(sqlite3_column_text(q.s, 2));
                values[key] = std::string(v ? v : "", sqlite3_column_bytes(q.s, 2));
                break;
            }
        }
    }
}

// The header's write version: 1 and 2 are the formats this library writes; a later one opens
// read-only, which here would mean progress silently never saved again.
bool newerWriteFormat(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    char header[20] = {};
    return in.read(header, sizeof header) &&
           std::string_view(header, 16) == std::string_view("SQLite format 3\0", 16) &&
           static_cast<unsigned char>(header[18]) > 2;
}

// Only what this store makes: the settings table (and the index an older library may keep for
// its key). A trigger or view would run or answer in its place; other tables are not ours.
std::optional<std::string> foreignSchema(sqlite3* db) {
    Statement q(db, "SELECT type, name, tbl_name FROM sqlite_master");
    if (!q.s) return std::string(sqlite3_errmsg(db));
    while (sqlite3_step(q.s) == SQLITE_ROW) {
        auto text = [&](int c) {
            auto* t = reinterpret_cast<const char*>(sqlite3_column_text(q.s, c));
            return std::string(t ? t : "");
        };
        std::string type = text(0), name = text(1), table = text(2);
        if (type == "table" && name == "settings") continue;
        if (type == "index" && table == "settings" && name.rfind("sqlite_autoindex_settings_", 0) == 0)
            continue;
        return "it holds a " + type + " this game did not make";
    }
    return std::nullopt;
}

// Waits this long for another connection's lock before the write is held back for a retry, so
// a short lock costs no save and a long one no frozen frame.
constexpr int kBusyWaitMs = 250;

Opened openDatabase(const std::string& path, int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) return sqliteFailure(db, rc);
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyWaitMs);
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
        if (auto foreign = foreignSchema(db)) return failed(Opened::Status::Damaged, *foreign, db);
    }

    Opened out;
    if (!empty) loadValues(db, out.values, out.refused);
    if (sqlite3_db_readonly(db, "main") == 1 && newerWriteFormat(path))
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

// What can still be read of a file that cannot be written: a copy in memory beats defaults. A
// journal that cannot be opened for reading is left out rather than nothing read at all.
std::map<std::string, StoreValue> readWhatCan(const std::string& path) {
    Opened o = openDatabase(path, SQLITE_OPEN_READONLY);
    if (o.status == Opened::Status::Unwritable && o.values.empty()) {
        std::string uri = "file:";
        for (unsigned char c : path) {
            if (c == '%' || c == '?' || c == '#' || c < 0x20 || c >= 0x7f) {
                char hex[4];
                std::snprintf(hex, sizeof hex, "%%%02X", c);
                uri += hex;
            } else {
                uri += static_cast<char>(c);
            }
        }
        o = openDatabase(uri + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
    }
    sqlite3_close_v2(o.db);
    return std::move(o.values);
}

// One game per file: two writing the same progress would undo each other's purchases. The lock
// goes with the process, so a killed game never leaves it behind. -1: taken by another copy;
// -2: no lock file can be made here (the file itself will say why it cannot be written).
int lockStore(const std::string& path) {
    int fd = ::open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return -2;
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) return fd;
    ::close(fd);
    return -1;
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

    int lock = fs::is_directory(path, ec) ? -2 : lockStore(path);
    if (lock == -1)
        return inMemory(log, "store: " + path + " is in use by another copy of the game; " + kForgetful,
                        readWhatCan(path));
    Opened opened = openDatabase(path);
    if (opened.status == Opened::Status::Damaged) {
        std::string why;
        auto aside = setAside(path, why);
        if (!aside) {
            if (lock >= 0) ::close(lock);
            return inMemory(log,
                            "store: " + path + " is damaged (" + opened.reason +
                                ") and cannot be set aside (" + why + "); " + kForgetful,
                            {});
        }
        log.write("store: " + path + " is damaged (" + opened.reason + "); set it aside as " + *aside +
                  " and started from defaults");
        opened = openDatabase(path);
        if (opened.status != Opened::Status::Ok) {
            if (lock >= 0) ::close(lock);
            return inMemory(log, cannotWrite + opened.reason + "); " + kForgetful, {});
        }
    }
    if (opened.status == Opened::Status::Unwritable) {
        if (lock >= 0) ::close(lock);
        if (opened.values.empty()) opened.values = readWhatCan(path);
        return inMemory(log, cannotWrite + opened.reason + "); " + kForgetful, std::move(opened.values));
    }
    if (!opened.refused.empty()) {
        std::string keys;
        for (std::size_t i = 0; i < opened.refused.size() && i < 5; ++i)
            keys += (i ? ", \"" : "\"") + safeExcerpt(opened.refused[i], 40) + "\"";
        if (opened.refused.size() > 5) keys += ", ...";
        log.write("store: " + path + ": " + std::to_string(opened.refused.size()) +
                  " values beyond the range of their type read as missing (" + keys + ")");
    }
    // A fresh or set-aside file is kept at once, as any write would be.
    flushStoreFile();
    return std::make_unique<FileStore>(path, log, opened.db, lock, std::move(opened.values));
}

}  // namespace gs
