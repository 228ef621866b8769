#pragma once
// Input scripts: timed input for headless runs, one command per line, `#` starts a comment.
// The format is described in docs/input_scripts.md.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gs {

struct ScriptCommand {
    enum class Op { Press, Release, Hold, Axis, Click, Drag, Wait, Frames, Until, Quit };
    Op op = Op::Quit;
    int line = 0;                 // 1-based line in the file, for messages
    std::string text;             // control name, object path or log text
    std::vector<double> numbers;  // the command's numbers, in the order written
};

struct InputScript {
    std::string file;  // as named on the command line; prefixes every message
    std::vector<ScriptCommand> commands;
};

// Reads a whole script. On the first problem returns nullopt with `error` set to one line,
// "FILE:LINE: problem".
std::optional<InputScript> readInputScript(std::string_view text, std::string_view file, std::string& error);
// Reads the file at `path` (a missing or unreadable file is an error like any other).
std::optional<InputScript> loadInputScript(const std::string& path, std::string& error);

// A quoted script string: backslash escapes quote and backslash, so any name can be written.
std::string quoteScriptText(std::string_view text);

}  // namespace gs
