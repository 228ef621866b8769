#pragma once
// The engine log: single plain-text lines, echoed to standard error and kept for tests.
#include <functional>
#include <string>
#include <vector>

namespace gs {

class Log {
public:
    void write(std::string line);
    const std::vector<std::string>& lines() const { return lines_; }
    void clear() { lines_.clear(); }
    bool contains(const std::string& line) const;
    // Lines are echoed to stderr unless switched off (tests capture silently).
    bool echo = true;
    // Keeps at most this many lines in memory (the oldest go first); 0 keeps all.
    std::size_t keep = 0;
    // Called for every line, after it is stored (used by --until and recorders).
    std::vector<std::function<void(const std::string&)>> listeners;

private:
    std::vector<std::string> lines_;
};

}  // namespace gs
