// A settings file can be anything a crash, a full disk or a curious player left behind. Opening
// one must never fail: the store either reads it or sets it aside, and keeps new writes.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/log.h"
#include "platform/store/settings_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string folder = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "grimshot-store-fuzz-XXXXXX").string();
        return std::string(mkdtemp(pattern.data()));
    }();
    for (const auto& e : std::filesystem::directory_iterator(folder)) std::filesystem::remove_all(e.path());
    const std::string path = folder + "/settings.db";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    gs::Log log;
    log.echo = false;
    {
        auto store = gs::openFileStore(path, log);
        if (store->location() != path || log.lines().size() > 1) std::abort();
        (void)store->entries();
        store->setInt("Cash", 77);
    }
    if (gs::openFileStore(path, log)->getInt("Cash") != 77) std::abort();
    return 0;
}
