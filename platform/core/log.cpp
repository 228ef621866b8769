/*
 * Stores lines, echoes them to stderr if asked and passes them to listeners.
 */
#include "platform/core/log.h"

#include <algorithm>
#include <cstdio>

namespace gs {

void Log::write(std::string line) {
    if (echo) {
        std::fputs(line.c_str(), stderr);
        std::fputc('\n', stderr);
    }
    lines_.push_back(std::move(line));
    if (keep && lines_.size() > keep * 2) lines_.erase(lines_.begin(), lines_.end() - static_cast<long>(keep));
    for (auto& l : listeners) l(lines_.back());
}

bool Log::contains(const std::string& line) const {
    return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
}

}  // namespace gs
