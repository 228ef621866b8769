// Linked into every program of the sanitizer build. AddressSanitizer cannot suppress an
// allocator report (alloc-dealloc-mismatch, double free...) by name; this gives it that, for
// faults inside system libraries that are not ours to mend. scripts/sanitize.sh runs with
// halt_on_error=0 and names the file of rules in GS_ASAN_REPORT_SUPPRESSIONS (never set the one
// without the other); each rule is
//     KIND:NAME
// KIND is the report's kind as ASan prints it after "ERROR: AddressSanitizer: " (e.g.
// "alloc-dealloc-mismatch"), NAME a text that the faulting frame must contain (the first frame of
// the report's first stack outside the sanitizer: the code that called free), e.g. a library. A report no rule names ends the
// process at once, as it would have without halt_on_error=0; a suppressed one prints one line.
#include <sanitizer/asan_interface.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Named by the link line so that the linker takes this file from its archive.
extern "C" {
int gs_sanitizer_report_filter_anchor = 0;
}

namespace {

std::vector<std::pair<std::string, std::string>>& rules() {
    static std::vector<std::pair<std::string, std::string>> r;
    return r;
}

// The report's kind.
std::string_view kindOf(std::string_view report) {
    constexpr std::string_view tag = "ERROR: AddressSanitizer: ";
    auto at = report.find(tag);
    if (at == std::string_view::npos) return {};
    report.remove_prefix(at + tag.size());
    return report.substr(0, report.find_first_of(" \n"));
}

// The first frame of the report's first stack that is not the sanitizer's own: the code that
// made the faulty call (for a mismatch, the one that called free or delete).
std::string_view faultingFrame(std::string_view report) {
    auto at = report.find("    #0 ");
    if (at == std::string_view::npos) return {};
    report.remove_prefix(at);
    while (report.substr(0, 5) == "    #") {
        auto end = report.find('\n');
        auto frame = report.substr(0, end);
        bool own = frame.find("libsanitizer") != std::string_view::npos ||
                   frame.find("__interceptor_") != std::string_view::npos ||
                   frame.find("libasan") != std::string_view::npos;
        if (!own) return frame;
        if (end == std::string_view::npos) break;
        report.remove_prefix(end + 1);
    }
    return {};
}

void onReport(const char* text) {
    std::string_view report = text ? text : "";
    auto kind = kindOf(report);
    auto frame = faultingFrame(report);
    for (auto& [k, name] : rules()) {
        if (k == kind && frame.find(name) != std::string_view::npos) {
            std::fprintf(stderr, "sanitizer: %.*s suppressed by rule %s:%s\n", int(kind.size()),
                         kind.data(), k.c_str(), name.c_str());
            return;
        }
    }
    _exit(1);
}

struct Install {
    Install() {
        // Without the rules (a fuzzer, a program run by hand) ASan halts on every report itself.
        const char* path = std::getenv("GS_ASAN_REPORT_SUPPRESSIONS");
        if (!path || !*path) return;
        {
            std::ifstream in(path);
            if (!in) {
                std::fprintf(stderr, "sanitizer: cannot read the rules in %s\n", path);
                _exit(1);
            }
            for (std::string line; std::getline(in, line);) {
                if (line.empty() || line[0] == '#') continue;
                auto colon = line.find(':');
                if (colon == std::string::npos || colon == 0 || colon + 1 == line.size()) {
                    std::fprintf(stderr, "sanitizer: a rule is KIND:NAME, not \"%s\"\n", line.c_str());
                    _exit(1);
                }
                rules().emplace_back(line.substr(0, colon), line.substr(colon + 1));
            }
        }
        __asan_set_error_report_callback(onReport);
    }
} install;

}  // namespace
