// Input scripts come from the command line. Whatever the reader refuses must be one line naming
// the file; whatever it accepts must hold only known commands with the numbers they need.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/input/script_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto script = gs::readInputScript(text, "f.txt", error);
    if (!script) {
        if (error.rfind("f.txt:", 0) != 0 || error.find('\n') != std::string::npos) std::abort();
        return 0;
    }
    for (auto& c : script->commands) {
        if (c.line < 1) std::abort();
        for (double n : c.numbers)
            if (!(n == n) || n > 1e9 || n < -1e6) std::abort();
        // A name survives quoting and reading back.
        if (!c.text.empty()) {
            auto again = gs::readInputScript("click " + gs::quoteScriptText(c.text), "g", error);
            if (!again || again->commands.at(0).text != c.text) std::abort();
        }
    }
    return 0;
}
