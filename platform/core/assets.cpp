/*
 * Holds one process-wide assets folder, picked on first use from GRIMSHOT_ASSETS or the
 * compiled-in GS_ASSETS_DIR and replaceable afterwards.
 */
#include "platform/core/assets.h"

#include <cstdlib>

#ifndef GS_ASSETS_DIR
#define GS_ASSETS_DIR "assets"
#endif

namespace gs {

namespace {
std::filesystem::path& folder() {
    static std::filesystem::path f = [] {
        // An empty variable counts as unset.
        if (const char* env = std::getenv("GRIMSHOT_ASSETS"); env && *env) return std::filesystem::path(env);
        return std::filesystem::path(GS_ASSETS_DIR);
    }();
    return f;
}
}  // namespace

const std::filesystem::path& assetsFolder() { return folder(); }
void setAssetsFolder(std::filesystem::path f) { folder() = std::move(f); }
// An absolute argument replaces the folder, as operator/ of std::filesystem does.
std::filesystem::path assetPath(std::string_view relative) { return folder() / std::filesystem::path(relative); }

}  // namespace gs
