/*
 * Reads sprite colours from a JSON file into a table on first use and answers lookups from it.
 * Each assets folder gets its own table, kept for the life of the program.
 */
#include "platform/ui/sprite_looks.h"

#include <fstream>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/assets.h"

namespace gs {

namespace {
using Looks = std::map<std::string, Color, std::less<>>;

Looks readLooks(const std::filesystem::path& file) {
    Looks looks;
    std::ifstream in(file);
    if (!in) return looks;
    // Exceptions are off, so bad syntax yields a discarded value, which the is_object check below
    // rejects.
    auto j = nlohmann::json::parse(in, nullptr, false);
    if (!j.is_object() || !j.contains("sprites") || !j["sprites"].is_object()) return looks;
    for (auto& [name, c] : j["sprites"].items()) {
        // A malformed entry is skipped on its own and the remaining sprites still load.
        if (!c.is_array() || c.size() != 4) continue;
        bool numbers = true;
        for (auto& v : c) numbers = numbers && v.is_number();
        if (numbers)
            looks[name] = Color{c[0].get<float>(), c[1].get<float>(), c[2].get<float>(), c[3].get<float>()};
    }
    return looks;
}
}  // namespace

std::optional<Color> spriteLook(std::string_view name) {
    if (name.empty()) return std::nullopt;
    // One table per assets folder: tests switch folders.
    static std::map<std::filesystem::path, Looks> byFolder;
    auto folder = assetsFolder();
    auto it = byFolder.find(folder);
    // An empty table is stored too, so a missing file is not looked for again on each call.
    if (it == byFolder.end()) it = byFolder.emplace(folder, readLooks(folder / "ui" / "sprites.json")).first;
    auto found = it->second.find(name);
    if (found == it->second.end()) return std::nullopt;
    return found->second;
}

}  // namespace gs
