/*
 * Converts store values to text and back, using the text's shape to carry the type. A leading
 * quote means a string, a point means a float, and anything else has to be an int. The formatting
 * side therefore makes sure a finite float shows a point, and the quoting side escapes what
 * parseQuoted later undoes. Parsing accepts a value only if the whole text is consumed, and
 * otherwise fills `why`.
 */
#include "platform/store/store_text.h"

#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace gs {

namespace {
// from_chars for a float; the browser build's library lacks it, so strtof stands in there with
// from_chars' rules: no leading space, '+' or hexadecimal.
std::from_chars_result readFloat(const char* first, const char* last, float& out) {
#ifndef __EMSCRIPTEN__
    return std::from_chars(first, last, out);
#else
    // strtof needs a terminated string, which the range given here need not be, so it works on a
    // copy.
    std::string text(first, last);
    bool plain = !text.empty() && (text[0] == '-' || text[0] == '.' || (text[0] >= '0' && text[0] <= '9')) &&
                 text.find_first_of("xX") == std::string::npos;
    if (!plain) return {first, std::errc::invalid_argument};
    char* end = nullptr;
    errno = 0;
    float f = std::strtof(text.c_str(), &end);
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    // Carries the stop position from the copy back to the caller's buffer, where parseStoreValue
    // compares it with its own `last`.
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE) return {stop, std::errc::result_out_of_range};
    out = f;
    return {stop, std::errc()};
#endif
}
}  // namespace

std::string formatStoreFloat(float value) {
    char buf[64];
#ifndef __EMSCRIPTEN__
    // to_chars writes no terminator, so the string is built from the returned end.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    std::string s(buf, ec == std::errc() ? end : buf);
#else
    // The browser build's library has no float to_chars: find the shortest text that reads back
    // as the same float, as to_chars would.
    std::string s;
    // Nine significant digits are enough to tell any two floats apart. 0.5 stops after one digit,
    // while 16777216 needs eight because seven give 16777220.
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(value));
        s = buf;
        if (std::strtof(buf, nullptr) == value || !std::isfinite(value)) break;
    }
    if (!std::isfinite(value)) s = std::isnan(value) ? "nan" : (value < 0 ? "-inf" : "inf");
#endif
    if (!std::isfinite(value) || s.find('.') != std::string::npos) return s;
    // The point goes before an exponent, or at the end if there is none: 1e+20 becomes 1.0e+20 and
    // 5 becomes 5.0. Left as 5, it would parse back as an int, and getFloat would then return its
    // fallback.
    auto e = s.find('e');
    s.insert(e == std::string::npos ? s.size() : e, ".0");
    return s;
}

std::string storeValueText(const StoreValue& value) {
    switch (value.index()) {
        case 0:
            return std::to_string(std::get<int>(value));
        case 1:
            return formatStoreFloat(std::get<float>(value));
        default:
            return std::get<std::string>(value);
    }
}

std::string quoteStoreText(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        // Unsigned, so that bytes from 0x80 up fail the control test below and UTF-8 text passes
        // through unchanged.
        auto u = static_cast<unsigned char>(c);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (u < 0x20 || u == 0x7f) {
                    // Room for the backslash, the x, two digits and the terminator; byte 0x1b
                    // becomes \x1b.
                    char hex[5];
                    std::snprintf(hex, sizeof hex, "\\x%02x", u);
                    out += hex;
                } else {
                    out += c;
                }
        }
    }
    return out + "\"";
}

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Takes the text between the outer quotes. Each escape consumes the characters after its
// backslash, so a quote met at the top of the loop is always an unescaped one.
std::optional<StoreValue> parseQuoted(std::string_view body, std::string& why) {
    std::string out;
    for (std::size_t i = 0; i < body.size(); ++i) {
        char c = body[i];
        if (c == '"') {
            why = "a quote inside the text must be written \\\"";
            return std::nullopt;
        }
        if (c != '\\') {
            out += c;
            continue;
        }
        // Steps onto the escaped character. For `"abc\"` the caller has already taken the last
        // quote as the closing one, so the body ends in the backslash and fails here.
        if (++i == body.size()) {
            why = "the text ends in a lone backslash";
            return std::nullopt;
        }
        switch (body[i]) {
            case '"':
                out += '"';
                break;
            case '\\':
                out += '\\';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'x': {
                // Both positions are checked against the end before reading. For \x41 the digits 4
                // and 1 give 65, the letter A, and `i` then skips them.
                int hi = i + 1 < body.size() ? hexDigit(body[i + 1]) : -1;
                int lo = i + 2 < body.size() ? hexDigit(body[i + 2]) : -1;
                if (hi < 0 || lo < 0) {
                    why = "\\x must be followed by two hex digits";
                    return std::nullopt;
                }
                out += static_cast<char>(hi * 16 + lo);
                i += 2;
                break;
            }
            default:
                // Quoted again, so an odd byte after the backslash cannot break the line.
                why = "unknown escape " + quoteStoreText(body.substr(i - 1, 2));
                return std::nullopt;
        }
    }
    return out;
}

}  // namespace

std::optional<StoreValue> parseStoreValue(std::string_view text, std::string& why) {
    if (!text.empty() && text.front() == '"') {
        // A single quote character is both front and back; without the size test, size() - 2 below
        // would wrap around.
        if (text.size() < 2 || text.back() != '"') {
            why = "the text has no closing quote";
            return std::nullopt;
        }
        return parseQuoted(text.substr(1, text.size() - 2), why);
    }
    const char* first = text.data();
    const char* last = first + text.size();
    // from_chars takes no leading '+', and neither do we; a leading '-' is fine.
    if (text.find('.') == std::string_view::npos) {
        // 1e5 has no point and so comes here: from_chars stops at the e, `end` falls short of
        // `last`, and the value is refused. Empty text also ends at the general message.
        int i = 0;
        auto [end, ec] = std::from_chars(first, last, i);
        if (ec == std::errc() && end == last) return i;
        // Only a complete number gets the range message: 2147483648 does where int has 32 bits,
        // but 2147483648x gets the general one.
        if (ec == std::errc::result_out_of_range && end == last) {
            why = "the int is out of range";
            return std::nullopt;
        }
    } else {
        float f = 0;
        auto [end, ec] = readFloat(first, last, f);
        if (ec == std::errc() && end == last && std::isfinite(f)) return f;
        if (ec == std::errc::result_out_of_range && end == last) {
            why = "the float is out of range";
            return std::nullopt;
        }
    }
    why = "the value must be an int, a float with a point, or a quoted \"text\"";
    return std::nullopt;
}

}  // namespace gs
