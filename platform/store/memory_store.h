#pragma once
// The store's values held in a sorted map. On its own it is the memory store; the file store
// builds on it, keeping the map as its read cache and writing through to disk first.
#include <map>
#include <string>
#include <variant>

#include "platform/store/settings_store.h"

namespace gs {

// Alternatives in the order of StoreEntry::Type.
using StoreValue = std::variant<int, float, std::string>;

class MemoryStore : public SettingsStore {
public:
    explicit MemoryStore(std::string location = "memory") : location_(std::move(location)) {}

    int getInt(const std::string& key, int fallback = 0) const override;
    float getFloat(const std::string& key, float fallback = 0) const override;
    std::string getString(const std::string& key, const std::string& fallback = "") const override;
    bool hasKey(const std::string& key) const override;

    void setInt(const std::string& key, int value) override { put(key, value); }
    void setFloat(const std::string& key, float value) override { put(key, value); }
    void setString(const std::string& key, const std::string& value) override { put(key, value); }
    void deleteKey(const std::string& key) override;
    void deleteAll() override;

    std::vector<StoreEntry> entries() const override;
    const std::string& location() const override { return location_; }

protected:
    // Write-through hooks: the map changes only after these return.
    virtual void persistPut(const std::string& key, const StoreValue& value) {}
    virtual void persistDelete(const std::string& key) {}
    virtual void persistDeleteAll() {}

    std::map<std::string, StoreValue> values_;
    std::string location_;

private:
    void put(const std::string& key, StoreValue value);
};

}  // namespace gs
