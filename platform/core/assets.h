#pragma once
// The folder the game's assets are read from: scenes, prefabs, resources, sounds, animators and
// models. $GRIMSHOT_ASSETS when set, else the source tree's assets/ folder; the runner's --assets
// flag and tests may set it.
#include <filesystem>
#include <string_view>

namespace gs {

const std::filesystem::path& assetsFolder();
void setAssetsFolder(std::filesystem::path folder);
// assetsFolder() / relative
std::filesystem::path assetPath(std::string_view relative);

}  // namespace gs
