#include "platform/store/store.h"

#include "platform/core/engine.h"

namespace gs {

void registerStoreClasses() {}

void installStore(Engine& engine, std::unique_ptr<SettingsStore> store) {
    engine.install<SettingsStore>(std::move(store));
}

void installStore(Engine& engine, bool headless) {
    installStore(engine, headless ? openMemoryStore() : openFileStore(defaultStorePath(), engine.logger()));
}

}  // namespace gs
