/*
 * Turns script text into commands, line by line, and stops at the first problem. readInputScript()
 * cuts the text into lines, tokenize() splits a line into words and quoted strings, and
 * parseLine() matches them against kForms and checks counts, ranges and control names. Because the
 * counts are checked here, the player can index a command's numbers without testing them.
 * quoteScriptText() is the writing side and must stay in step with tokenize().
 */
#include "platform/input/script_reader.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/core/file_io.h"
#include "platform/core/safe_text.h"
#include "platform/input/control_table.h"

namespace gs {

namespace {

// `quoted` keeps `"press"` from passing as a command and `"5"` from passing as a number.
struct Token {
    bool quoted = false;
    std::string text;
};

// Splits one line into words and quoted strings; stops at a `#` outside quotes.
bool tokenize(std::string_view line, std::vector<Token>& out, std::string& problem) {
    std::size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        // Carriage return counts as blank, so files with CRLF line ends read the same.
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (c == '#') {
            break;
        } else if (c == '"') {
            Token t{true, {}};
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char d = line[i++];
                if (d == '"') {
                    closed = true;
                    break;
                }
                // A backslash is dropped only before a quote or another backslash; before other
                // characters it stays in the text.
                if (d == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) d = line[i++];
                t.text.push_back(d);
            }
            if (!closed) {
                problem = "missing closing quote";
                return false;
            }
            out.push_back(std::move(t));
        } else {
            Token t;
            // A `#` also ends a word, so `wait 2#pause` gives `wait` and `2`.
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' &&
                   line[i] != '#') {
                if (line[i] == '"') {
                    problem = "stray quote in \"" + safeExcerpt(line.substr(i), 60) + "\"";
                    return false;
                }
                t.text.push_back(line[i++]);
            }
            out.push_back(std::move(t));
        }
    }
    return true;
}

// Printable form of a word for a message, so control characters cannot garble the one line.
std::string shown(std::string_view s) {
    return safeExcerpt(s, 60);
}

// Reads one unquoted number and checks it against lo..hi, both ends allowed. The whole word must
// be consumed, so `1.5x` fails, and so do `inf`, `nan` and an overflowing `1e999`. With `whole`
// set, 2.5 is refused but 2.0 passes.
bool number(const Token& t, double lo, double hi, bool whole, double& out, std::string& problem) {
    char* end = nullptr;
    out = t.quoted || t.text.empty() ? 0 : std::strtod(t.text.c_str(), &end);
    if (t.quoted || t.text.empty() || *end != '\0' || !std::isfinite(out)) {
        problem = "bad number \"" + shown(t.text) + "\"";
        return false;
    }
    if (out < lo || out > hi || (whole && out != std::floor(out))) {
        std::ostringstream s;
        s << "number " << shown(t.text) << " out of range (" << (whole ? "a whole number " : "") << lo
          << " to " << hi << ")";
        problem = s.str();
        return false;
    }
    return true;
}

struct Form {
    const char* word;
    ScriptCommand::Op op;
    int numbers;  // how many numbers follow the quoted text (or stand alone)
    bool text;    // takes a quoted text first
};

const Form kForms[] = {
    {"press", ScriptCommand::Op::Press, 0, true}, {"release", ScriptCommand::Op::Release, 0, true},
    {"hold", ScriptCommand::Op::Hold, 1, true},   {"axis", ScriptCommand::Op::Axis, 1, true},
    {"click", ScriptCommand::Op::Click, 0, true}, {"drag", ScriptCommand::Op::Drag, 5, true},
    {"wait", ScriptCommand::Op::Wait, 1, false},  {"frames", ScriptCommand::Op::Frames, 1, false},
    {"until", ScriptCommand::Op::Until, 1, true}, {"quit", ScriptCommand::Op::Quit, 0, false},
};

constexpr double kMaxSeconds = 1e7;
constexpr double kMaxFrames = 1e9;
constexpr double kMaxPixels = 1e6;

// Needs at least one token, which the caller ensures by skipping blank lines. cmd may be partly
// filled when this returns false.
bool parseLine(const std::vector<Token>& tokens, ScriptCommand& cmd, std::string& problem) {
    const Token& head = tokens[0];
    const Form* form = nullptr;
    for (auto& f : kForms)
        if (!head.quoted && head.text == f.word) form = &f;
    if (!form) {
        problem = "unknown command \"" + shown(head.text) + "\"";
        return false;
    }
    cmd.op = form->op;
    std::size_t at = 1;
    // Counts the command word too: a drag wants 1 + 1 + 5 = 7 tokens, and its message says 6.
    const std::size_t wanted = 1 + (form->text ? 1 : 0) + form->numbers;
    if (form->text) {
        if (tokens.size() < 2 || !tokens[1].quoted) {
            problem = std::string(form->word) + " needs a quoted name first";
            return false;
        }
        cmd.text = tokens[1].text;
        at = 2;
    }
    if (tokens.size() != wanted) {
        problem = std::string(form->word) + (tokens.size() < wanted ? " is missing " : " has too many ") +
                  "arguments (wants " + std::to_string(wanted - 1) + ")";
        return false;
    }
    for (int n = 0; n < form->numbers; ++n) {
        const Token& t = tokens[at + n];
        // Seconds are the default range, which also serves the fifth number of a drag, the wait
        // after it.
        double lo = 0, hi = kMaxSeconds;
        bool whole = false;
        if (cmd.op == ScriptCommand::Op::Axis) lo = -kMaxPixels, hi = kMaxPixels;
        if (cmd.op == ScriptCommand::Op::Drag && n < 4) lo = -kMaxPixels, hi = kMaxPixels;
        if (cmd.op == ScriptCommand::Op::Frames) hi = kMaxFrames, whole = true;
        double v = 0;
        if (!number(t, lo, hi, whole, v, problem)) return false;
        cmd.numbers.push_back(v);
    }
    using Op = ScriptCommand::Op;
    if (cmd.op == Op::Press || cmd.op == Op::Release || cmd.op == Op::Hold || cmd.op == Op::Axis) {
        const ControlDef* def = findControl(cmd.text);
        if (!def) {
            problem = "unknown control \"" + shown(cmd.text) + "\"";
            return false;
        }
        const bool isButton = def->kind == ControlKind::Button;
        // Axis wants a control that is no button, the other three want a button. `press` on an
        // axis compares false with true and is refused; on a button both sides are true and it
        // passes.
        if (isButton != (cmd.op != Op::Axis)) {
            problem = "\"" + shown(cmd.text) + "\" is " +
                      (isButton ? "a button, not an axis" : "an axis, not a button");
            return false;
        }
    }
    // An empty `until` text would be found in any log line, so the wait would end on the first
    // one.
    if ((cmd.op == Op::Click || cmd.op == Op::Drag || cmd.op == Op::Until) && cmd.text.empty()) {
        problem = std::string(form->word) + " needs a name that is not empty";
        return false;
    }
    return true;
}

}  // namespace

std::optional<InputScript> readInputScript(std::string_view text, std::string_view file, std::string& error) {
    InputScript script;
    script.file = std::string(file);
    int lineNo = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        // Steps over the newline, so a final newline adds no extra line. Empty text gives a script
        // without commands.
        pos = end + 1;
        ++lineNo;
        std::vector<Token> tokens;
        std::string problem;
        ScriptCommand cmd;
        cmd.line = lineNo;
        // number() parses through c_str(), which would stop at a NUL and accept only the front of
        // the word.
        if (line.find('\0') != std::string_view::npos) problem = "a NUL byte in the line";
        // A problem found in one step skips the later ones and falls through to the error; only
        // blank and parsed lines continue.
        if (problem.empty() && tokenize(line, tokens, problem) && tokens.empty()) continue;
        if (problem.empty() && parseLine(tokens, cmd, problem)) {
            script.commands.push_back(std::move(cmd));
            continue;
        }
        error = safeExcerpt(file, 160) + ":" + std::to_string(lineNo) + ": " + problem;
        return std::nullopt;
    }
    return script;
}

std::optional<InputScript> loadInputScript(const std::string& path, std::string& error) {
    std::string text, why;
    if (!readWholeFile(path, kMaxScriptFileBytes, text, why)) {
        error = safeExcerpt(path, 160) + ":0: cannot be read (" + why + ")";
        return std::nullopt;
    }
    return readInputScript(text, path, error);
}

std::string quoteScriptText(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        // `a"b\c` comes out as `"a\"b\\c"`, which tokenize() reads back as the same text.
        if (c == '"' || c == '\\') out.push_back('\\');
        out.push_back(c);
    }
    return out + "\"";
}

}  // namespace gs
