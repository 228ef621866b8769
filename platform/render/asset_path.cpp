#include "platform/render/asset_path.h"

#include <system_error>

#include "platform/core/assets.h"

namespace gs {

namespace {
std::filesystem::path searchUp(std::filesystem::path from, const std::string& sub) {
    std::error_code ec;
    for (int depth = 0; depth < 8 && !from.empty(); ++depth) {
        auto candidate = from / "assets" / sub;
        if (std::filesystem::is_directory(candidate, ec)) return candidate;
        auto parent = from.parent_path();
        if (parent == from) break;
        from = parent;
    }
    return {};
}
}  // namespace

std::filesystem::path findRenderAssetFolder(const std::string& sub) {
    std::error_code ec;
    // The game's one assets folder (--assets, $GRIMSHOT_ASSETS or the built-in one) first, so a
    // run from any working directory finds its materials and models.
    if (auto own = assetsFolder() / sub; std::filesystem::is_directory(own, ec)) return own;
    if (auto p = searchUp(std::filesystem::current_path(ec), sub); !p.empty()) return p;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) return searchUp(exe.parent_path(), sub);
    return {};
}

}  // namespace gs
