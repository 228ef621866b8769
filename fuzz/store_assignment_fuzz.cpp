// `--set KEY=VALUE` takes whatever the command line holds. Whatever it accepts must dump and
// set back to the same value; whatever it refuses must leave one line and the store untouched.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/store/settings_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string arg(reinterpret_cast<const char*>(data), size);
    auto store = gs::openMemoryStore();
    std::string error;
    if (!gs::applyStoreAssignment(*store, arg, error)) {
        if (error.empty() || error.find('\n') != std::string::npos || !store->entries().empty()) std::abort();
        return 0;
    }
    const std::string dump = gs::formatStoreDump(*store);
    const gs::StoreEntry e = store->entries().at(0);
    // The dump line is "KEY (type) = VALUE\n"; the value starts after the first ") = " past the key.
    const std::size_t at = dump.find(") = ", e.key.size()) + 4;
    auto copy = gs::openMemoryStore();
    if (!gs::applyStoreAssignment(*copy, e.key + "=" + dump.substr(at, dump.size() - at - 1), error))
        std::abort();
    if (gs::formatStoreDump(*copy) != dump) std::abort();
    return 0;
}
