#pragma once
// The settings store module: registration and installation into an engine.
#include "platform/store/settings_store.h"

namespace gs {

// The store has no component classes; kept so every module registers the same way.
void registerStoreClasses();

// Headless engines get a memory store, others the file at defaultStorePath(). A runner given
// `--store PATH` opens that file itself and calls installStore(engine, store).
void installStore(Engine& engine, bool headless);

// While the store holds writes back it tries again this often (real seconds), and the screen
// says so until they are saved.
constexpr double kStoreRetrySeconds = 3;
inline constexpr const char* kStoreHeldNotice = "Progress cannot be saved right now";
inline constexpr const char* kStoreSavedNotice = "Progress saved";

}  // namespace gs
