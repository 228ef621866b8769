#pragma once
// Where shipped render assets (models, materials) live: $GRIMSHOT_ASSETS when set, else the first
// "assets/<sub>" found walking up from the working folder, then from the executable's folder.
#include <filesystem>
#include <string>

namespace gs {

std::filesystem::path findRenderAssetFolder(const std::string& sub);

}  // namespace gs
