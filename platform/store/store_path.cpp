#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/store/settings_store.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace gs {

#ifdef __EMSCRIPTEN__
// The page mounts its IndexedDB-backed folder /save before the game starts (web/pre.js).
std::string defaultStorePath() {
    return "/save/settings.db";
}

void flushStoreFile() {
    EM_ASM({
        if (Module.flushStore) Module.flushStore();
    });
}
#else
void flushStoreFile() {}

std::string defaultStorePath() {
    // Only an absolute data folder counts; a relative one would follow the working directory.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/grimshot/settings.db";
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        const passwd* pw = getpwuid(getuid());
        home = pw && pw->pw_dir ? pw->pw_dir : ".";
    }
    return std::string(home) + "/.local/share/grimshot/settings.db";
}

#endif

}  // namespace gs
