/*
 * Copies text byte by byte, escaping control characters and stopping after `max` input bytes;
 * escapes can make the result longer than that.
 */
#include "platform/core/safe_text.h"

#include <algorithm>
#include <cstdio>

namespace gs {

std::string safeExcerpt(std::string_view text, std::size_t max) {
    std::string out;
    out.reserve(std::min(text.size(), max) + 8);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i == max) {
            // Never leave half of a UTF-8 character before the mark.
            while (!out.empty() && (static_cast<unsigned char>(out.back()) & 0xc0) == 0x80) out.pop_back();
            // Drops the lead byte once its continuation bytes are gone: "ab" plus a two-byte
            // character, cut at 3, becomes "ab...".
            if (!out.empty() && static_cast<unsigned char>(out.back()) >= 0xc0) out.pop_back();
            return out + "...";
        }
        auto c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c < 0x20 || c == 0x7f) {
            // An escape takes four characters and a terminator, so byte 0x1b becomes \x1b and
            // fits.
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
    return out;
}

}  // namespace gs
