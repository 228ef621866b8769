#pragma once
// The persistent key-value store behind everything the game remembers between runs: cash,
// unlocks, upgrades, a few settings and flags. Keys are case-sensitive; each holds one value.
#include <memory>
#include <string>
#include <vector>

namespace gs {

class Engine;
class Log;

struct StoreEntry {
    std::string key;
    enum class Type { Int, Float, String } type;
    std::string value;  // decimal int, float with a point, or the raw text
};

class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    // A missing key, or one holding another type, yields the fallback.
    virtual int getInt(const std::string& key, int fallback = 0) const = 0;
    virtual float getFloat(const std::string& key, float fallback = 0) const = 0;
    virtual std::string getString(const std::string& key, const std::string& fallback = "") const = 0;
    virtual bool hasKey(const std::string& key) const = 0;

    // Each write is kept on its own; there is no flush to call.
    virtual void setInt(const std::string& key, int value) = 0;
    virtual void setFloat(const std::string& key, float value) = 0;
    virtual void setString(const std::string& key, const std::string& value) = 0;
    virtual void deleteKey(const std::string& key) = 0;
    virtual void deleteAll() = 0;

    // Every key, sorted.
    virtual std::vector<StoreEntry> entries() const = 0;
    // "memory", or the path of the file the values are kept in.
    virtual const std::string& location() const = 0;

    // Whether every value written is on disk. A write the file refuses is kept (and read back)
    // and goes to the file with the rest at the next write or retry.
    enum class SaveState { Saved, Held };
    virtual SaveState saveState() const { return SaveState::Saved; }
    // Writes whatever is still held back; the engine calls it every few seconds while held.
    virtual void retryPending() {}

protected:
    friend class SaveTogether;
    // Writes made in between reach the file in one transaction, or none of them does yet.
    virtual void beginTogether() {}
    virtual void endTogether() {}
};

// Keeps the writes of its lifetime together: cash and the item it bought are saved as one.
class SaveTogether {
public:
    explicit SaveTogether(SettingsStore* store) : store_(store) {
        if (store_) store_->beginTogether();
    }
    ~SaveTogether() {
        if (store_) store_->endTogether();
    }
    SaveTogether(const SaveTogether&) = delete;
    SaveTogether& operator=(const SaveTogether&) = delete;

private:
    SettingsStore* store_;
};

// Values live only as long as the store: for tests and headless runs.
std::unique_ptr<SettingsStore> openMemoryStore();

// A store kept in an SQLite file. Never fails: a damaged file is set aside and play starts from
// defaults; a location that cannot be written, or a file another copy of the game holds, leaves
// a store in memory with whatever could be read. Each says so on `log`, which must outlive the
// store.
std::unique_ptr<SettingsStore> openFileStore(const std::string& path, Log& log);

// $XDG_DATA_HOME/grimshot/settings.db, else ~/.local/share/grimshot/settings.db.
std::string defaultStorePath();

// Makes the store file's last write last where the file system alone does not: the browser
// keeps files in memory until they are copied to its IndexedDB. Does nothing on the desktop.
void flushStoreFile();

// One line per key, sorted: `Cash (int) = 5`, `Sensitivity (float) = 0.5`, `Grenade (string) = "unlocked"`.
std::string formatStoreDump(const SettingsStore& store);

// Applies `KEY=VALUE` from the command line: VALUE is an int, a float with a point, or a quoted
// "text". On anything else returns false, writes nothing and leaves in `error` one line saying
// why (without the argument, which the caller shows as it stands).
bool applyStoreAssignment(SettingsStore& store, const std::string& keyEqualsValue, std::string& error);

void installStore(Engine& engine, std::unique_ptr<SettingsStore> store);

}  // namespace gs
