#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/store/settings_store.h"

namespace gs {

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

}  // namespace gs
