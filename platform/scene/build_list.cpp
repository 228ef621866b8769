/*
 * Turns the build list file into a checked table of scenes and finds entries in it by name or
 * index. readBuildList parses the JSON through readAssetJson, checks an entry completely before
 * adding it, and runs both lookups on the partly filled list to catch repeats. The first problem
 * ends the read with a LoadError, so a caller gets a whole list or none.
 */
#include "platform/scene/build_list.h"

#include <algorithm>

#include "platform/scene/asset_path.h"

namespace gs {

// The pointer leads into the scenes vector, so changing or destroying the list can invalidate it.
const BuildEntry* BuildList::byName(std::string_view name) const {
    for (auto& e : scenes)
        if (e.name == name) return &e;
    return nullptr;
}

const BuildEntry* BuildList::byIndex(int index) const {
    for (auto& e : scenes)
        if (e.index == index) return &e;
    return nullptr;
}

BuildList readBuildList(const std::filesystem::path& assets, const std::string& file) {
    Json doc = readAssetJson(assets, file);
    BuildList list;
    // Always throws, so code after a failed check can rely on what the check established.
    auto fail = [&](const std::string& where, const std::string& what) {
        throw LoadError(file + ": " + where + ": " + what);
    };
    if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array())
        fail("(file)", "a build list is {\"scenes\": [{\"name\", \"file\", \"index\"}, ...]}");
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "scenes") fail("(file)", "unknown key \"" + it.key() + "\"");
    const Json& scenes = doc["scenes"];
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        const Json& s = scenes[i];
        std::string where = "scenes[" + std::to_string(i) + "]";
        if (!s.is_object()) fail(where, "an entry is {\"name\", \"file\", \"index\"}");
        for (auto it = s.begin(); it != s.end(); ++it)
            if (it.key() != "name" && it.key() != "file" && it.key() != "index")
                fail(where, "unknown key \"" + it.key() + "\"");
        if (!s.contains("name") || !s["name"].is_string() || s["name"].get<std::string>().empty())
            fail(where, "\"name\" must be a non-empty string");
        if (!s.contains("file") || !s["file"].is_string()) fail(where, "\"file\" must be a file name");
        // The range is tested on wide integers before the narrowing to int: 4294967296 is refused
        // here, while a direct read as int could yield 0.
        if (!s.contains("index") || !s["index"].is_number_integer() || s["index"].get<long long>() < 0 ||
            s["index"].get<long long>() > 100000 ||
            (s["index"].is_number_unsigned() && s["index"].get<unsigned long long>() > 100000))
            fail(where, "\"index\" must be an int of 0 or more");
        BuildEntry e{s["name"].get<std::string>(), s["file"].get<std::string>(), s["index"].get<int>()};
        std::string why;
        if (!isContainedAssetName(e.file, why))
            fail(where, "refused file name \"" + e.file + "\" (" + why + ")");
        if (list.byName(e.name)) fail(where, "scene name \"" + e.name + "\" listed twice");
        if (list.byIndex(e.index)) fail(where, "build index " + std::to_string(e.index) + " listed twice");
        list.scenes.push_back(std::move(e));
    }
    // Indices are unique by now, so the order is fully determined. Gaps are allowed: 5, 0, 2
    // becomes 0, 2, 5.
    std::sort(list.scenes.begin(), list.scenes.end(),
              [](const BuildEntry& a, const BuildEntry& b) { return a.index < b.index; });
    return list;
}

}  // namespace gs
