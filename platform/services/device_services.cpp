/*
 * Answers the game's questions to the device and hands web addresses to whichever launcher the
 * build uses. An address passes one check in the base class and then goes to the virtual launch,
 * which starts a desktop program or merely records the request. Network state and local time are
 * read from the system here, for use when no override is set.
 */
#include "platform/services/device_services.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>
#endif
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <thread>

#include "platform/core/engine.h"
#include "platform/services/address.h"

extern char** environ;

namespace gs {

DeviceServices::DeviceServices(Engine& engine, DeviceSettings settings)
    : engine_(&engine), settings_(std::move(settings)) {}

// Launchers rely on this check and don't repeat it. A refused address may hold control characters,
// so it is escaped before logging.
bool DeviceServices::openAddress(const std::string& url) {
    if (!isWebAddress(url)) {
        engine_->log("refused to open address \"" + printableAddress(url) + "\"");
        return false;
    }
    return launch(url);
}

void DeviceServices::quit() {
    engine_->requestQuit();
}

bool DeviceServices::systemNetworkReachable() {
#ifdef __EMSCRIPTEN__
    // The page cannot list interfaces; the browser says whether it is online.
    return EM_ASM_INT({ return typeof navigator === "object" && navigator.onLine === false ? 0 : 1; }) != 0;
#else
    ifaddrs* list = nullptr;
    // A failed listing counts as offline.
    if (getifaddrs(&list) != 0) return false;
    bool up = false;
    for (ifaddrs* a = list; a && !up; a = a->ifa_next) {
        // An interface without an address has a null pointer here, so this test must come before
        // the family is read.
        if (!a->ifa_addr) continue;
        int family = a->ifa_addr->sa_family;
        if (family != AF_INET && family != AF_INET6) continue;
        unsigned flags = a->ifa_flags;
        up = (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
    }
    // The loop stops through its condition rather than a return, so the list is freed whether or
    // not an interface was found.
    freeifaddrs(list);
    return up;
#endif
}

ClockTime DeviceServices::systemLocalTime() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_hour, local.tm_min, local.tm_sec};
}

DesktopDeviceServices::DesktopDeviceServices(Engine& engine, DeviceSettings settings, std::string opener)
    : DeviceServices(engine, std::move(settings)), opener_(std::move(opener)) {}

bool DesktopDeviceServices::launch(const std::string& url) {
    // The address is one argument of the opener: no shell ever sees it.
    std::string program = opener_;
    // argv takes writable char pointers, hence the local copies; they have to stay alive until the
    // spawn call returns.
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // The error comes back as the return value, not in errno. Zero means the opener started, not
    // that a page appeared.
    int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
        engine().log("could not open address \"" + printableAddress(url) + "\": " + std::strerror(rc));
        return false;
    }
    // The opener returns quickly; reap it off the frame loop so it leaves no zombie behind.
    std::thread([pid] {
        // The thread captures pid by value because launch returns without waiting for it. A wait
        // interrupted by a signal is retried.
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

HeadlessDeviceServices::HeadlessDeviceServices(Engine& engine, DeviceSettings settings)
    : DeviceServices(engine, std::move(settings)) {
    setNetworkReachable(true);
}

bool HeadlessDeviceServices::launch(const std::string& url) {
    engine().log("open address " + url);
    opened_.push_back(url);
    return true;
}

}  // namespace gs
