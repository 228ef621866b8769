#pragma once
// The scene module: scene and prefab files, the scene manager, named resources.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/scene/resources.h"
#include "platform/scene/scene_manager.h"

namespace gs {

class Engine;

// Registers the module's component classes (the demo spinner). Safe to call more than once.
void registerSceneClasses();

// Installs the scene manager and the resource library reading from `assets`. Calling it again
// points the installed services at the new folder instead of installing twice.
// Scene loading has no backend, so `headless` changes nothing.
void installScene(Engine& engine, const std::filesystem::path& assets, bool headless);
// The same with defaultAssetsFolder().
void installScene(Engine& engine, bool headless);

// Loads every scene of the build list, every prefab and every resource, resolving every
// reference and event target. One line per problem; empty when all is well.
std::vector<std::string> checkAssets(Engine& engine, const std::filesystem::path& assets);

}  // namespace gs
