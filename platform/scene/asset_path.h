#pragma once
// Files under the asset folder: names checked so they cannot leave it, JSON read with the
// line and column of any syntax error.
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/core/reflect.h"

namespace gs {

// True when `name` is a relative path that stays inside its folder: not empty, not absolute,
// no ".." part, no backslash and no NUL. Otherwise `why` says what is wrong.
bool isContainedAssetName(std::string_view name, std::string& why);

// Reads `<folder>/<file>` and parses it. Throws LoadError "file: (file): problem" when the
// name or a link on the way escapes the folder, the file is not a regular one, is larger than
// kMaxAssetFileBytes, cannot be read, or the JSON is malformed (with line, column).
Json readAssetJson(const std::filesystem::path& folder, const std::string& file);

// Arrays and objects nest at most this deep in a scene, prefab or resource file.
inline constexpr int kMaxJsonNesting = 64;

// Parses JSON text; a syntax error becomes a LoadError naming `file`, the line and the column,
// and so does nesting deeper than kMaxJsonNesting.
Json parseAssetJson(const std::string& text, const std::string& file);

// The engine-wide assets folder (platform/core/assets.h).
std::filesystem::path defaultAssetsFolder();

}  // namespace gs
