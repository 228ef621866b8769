#include "platform/scene/asset_path.h"

#include "platform/core/assets.h"

#include <cstdlib>

#include "platform/core/file_io.h"
#include "platform/core/safe_text.h"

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

// Where the text first nests deeper than `limit` arrays and objects (outside strings), or npos.
// One pass, no recursion: a file of a million brackets is refused as fast as it is read.
std::size_t tooDeep(const std::string& text, int limit) {
    int depth = 0;
    bool inString = false, escaped = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::string::npos;
}

std::string lineAndColumn(const std::string& text, std::size_t end) {
    int line = 1, column = 1;
    for (std::size_t i = 0; i < end && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

Json parseAssetJson(const std::string& text, const std::string& file) {
    if (std::size_t at = tooDeep(text, kMaxJsonNesting); at != std::string::npos)
        fileFail(file, "nested deeper than " + std::to_string(kMaxJsonNesting) + " levels at " +
                           lineAndColumn(text, at));
    try {
        return Json::parse(text);
    } catch (const Json::parse_error& e) {
        // Count lines ourselves: the byte offset is exact, the library's text is not ours to keep.
        std::size_t end = e.byte == 0 ? 0 : std::min<std::size_t>(e.byte - 1, text.size());
        std::string detail = e.what();
        if (auto colon = detail.find(": "); colon != std::string::npos) detail = detail.substr(colon + 2);
        fileFail(file, "bad JSON at " + lineAndColumn(text, end) + ": " + safeExcerpt(detail, 120));
    } catch (const Json::out_of_range& e) {
        // A number too large for a double is refused without a position.
        std::string detail = e.what();
        fileFail(file, "bad JSON: " + safeExcerpt(detail.substr(detail.find("] ") + 2), 120));
    }
}

// A name inside the folder may still lead out of it through a symbolic link: the real path
// decides, as ".." does for the name.
bool staysInside(const std::filesystem::path& folder, const std::filesystem::path& file) {
    std::error_code ec;
    auto root = std::filesystem::weakly_canonical(folder, ec);
    if (ec) return false;
    auto real = std::filesystem::weakly_canonical(file, ec);
    if (ec) return false;
    auto r = root.begin(), f = real.begin();
    for (; r != root.end(); ++r, ++f)
        if (f == real.end() || *r != *f) return false;
    return true;
}

Json readAssetJson(const std::filesystem::path& folder, const std::string& file) {
    std::string why;
    if (!isContainedAssetName(file, why)) fileFail(file, "refused file name (" + why + ")");
    if (!staysInside(folder, folder / file))
        fileFail(file, "refused file name (a link leading out of the assets folder)");
    std::string text;
    if (!readWholeFile(folder / file, kMaxAssetFileBytes, text, why))
        fileFail(file, "cannot read " + safeExcerpt((folder / file).string(), 200) + " (" + why + ")");
    return parseAssetJson(text, file);
}

std::filesystem::path defaultAssetsFolder() {
    return assetsFolder();
}

}  // namespace gs
