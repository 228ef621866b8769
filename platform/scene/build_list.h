#pragma once
// The build list: every scene of the game with its name, file and index (0 is the consent
// screen, 1 the main menu). Kept in <assets>/build.json as
//   {"scenes": [{"name": "PrivacyPolicy", "file": "scenes/privacy_policy.json", "index": 0}, ...]}
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace gs {

struct BuildEntry {
    std::string name;
    std::string file;
    int index = -1;
};

struct BuildList {
    std::vector<BuildEntry> scenes;  // in index order

    const BuildEntry* byName(std::string_view name) const;
    const BuildEntry* byIndex(int index) const;
};

// Reads <assets>/build.json. Throws LoadError on a malformed list, a repeated name or index, or a
// file name that leaves the asset folder.
BuildList readBuildList(const std::filesystem::path& assets, const std::string& file = "build.json");

}  // namespace gs
