#include "platform/scene/asset_path.h"

#include "platform/core/assets.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace gs {

bool isContainedAssetName(std::string_view name, std::string& why) {
    if (name.empty()) {
        why = "empty name";
        return false;
    }
    if (name.find('\0') != std::string_view::npos) {
        why = "NUL in name";
        return false;
    }
    if (name.find('\\') != std::string_view::npos) {
        why = "backslash in name";
        return false;
    }
    if (name.front() == '/' || (name.size() > 1 && name[1] == ':')) {
        why = "absolute path";
        return false;
    }
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t slash = name.find('/', start);
        std::string_view part =
            name.substr(start, slash == std::string_view::npos ? name.npos : slash - start);
        if (part == "..") {
            why = "\"..\" in path";
            return false;
        }
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

namespace {
[[noreturn]] void fileFail(const std::string& file, const std::string& problem) {
    throw LoadError(file + ": (file): " + problem);
}
}  // namespace

Json parseAssetJson(const std::string& text, const std::string& file) {
    try {
        return Json::parse(text);
    } catch (const Json::parse_error& e) {
        // Count lines ourselves: the byte offset is exact, the library's text is not ours to keep.
        std::size_t end = e.byte == 0 ? 0 : std::min<std::size_t>(e.byte - 1, text.size());
        int line = 1, column = 1;
        for (std::size_t i = 0; i < end; ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        std::string detail = e.what();
        if (auto colon = detail.find(": "); colon != std::string::npos) detail = detail.substr(colon + 2);
        fileFail(file, "bad JSON at line " + std::to_string(line) + ", column " + std::to_string(column) +
                           ": " + detail);
    } catch (const Json::out_of_range& e) {
        // A number too large for a double is refused without a position.
        std::string detail = e.what();
        fileFail(file, "bad JSON: " + detail.substr(detail.find("] ") + 2));
    }
}

Json readAssetJson(const std::filesystem::path& folder, const std::string& file) {
    std::string why;
    if (!isContainedAssetName(file, why)) fileFail(file, "refused file name (" + why + ")");
    std::ifstream in(folder / file, std::ios::binary);
    if (!in) fileFail(file, "cannot read " + (folder / file).string());
    std::ostringstream text;
    text << in.rdbuf();
    return parseAssetJson(text.str(), file);
}

std::filesystem::path defaultAssetsFolder() { return assetsFolder(); }

}  // namespace gs
