/*
 * Answers typed reads from a map of variants and passes each put or delete to a persist hook
 * before touching the map, so a hook that throws leaves the map as it was. The getters share one
 * lookup, in which a value of another type counts as missing.
 */
#include "platform/store/memory_store.h"

#include "platform/store/store_text.h"

namespace gs {

namespace {

template <class T>
const T* lookup(const std::map<std::string, StoreValue>& values, const std::string& key) {
    auto it = values.find(key);
    return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}

}  // namespace

int MemoryStore::getInt(const std::string& key, int fallback) const {
    const int* v = lookup<int>(values_, key);
    return v ? *v : fallback;
}

float MemoryStore::getFloat(const std::string& key, float fallback) const {
    const float* v = lookup<float>(values_, key);
    return v ? *v : fallback;
}

std::string MemoryStore::getString(const std::string& key, const std::string& fallback) const {
    const std::string* v = lookup<std::string>(values_, key);
    return v ? *v : fallback;
}

bool MemoryStore::hasKey(const std::string& key) const {
    return values_.count(key) != 0;
}

void MemoryStore::put(const std::string& key, StoreValue value) {
    // The hook has to run before the move below, which may leave a string value emptied.
    persistPut(key, value);
    values_[key] = std::move(value);
}

void MemoryStore::deleteKey(const std::string& key) {
    // An absent key stops here, so persistDelete is not called for it.
    if (!hasKey(key)) return;
    persistDelete(key);
    values_.erase(key);
}

void MemoryStore::deleteAll() {
    persistDeleteAll();
    values_.clear();
}

std::vector<StoreEntry> MemoryStore::entries() const {
    std::vector<StoreEntry> out;
    out.reserve(values_.size());
    for (const auto& [key, value] : values_) {
        // The cast relies on StoreValue and StoreEntry::Type sharing one order: index 1 is float
        // in both.
        auto type = static_cast<StoreEntry::Type>(value.index());
        out.push_back({key, type, storeValueText(value)});
    }
    return out;
}

std::unique_ptr<SettingsStore> openMemoryStore() {
    return std::make_unique<MemoryStore>();
}

}  // namespace gs
