/*
 * Judges a web address by its characters alone, without parsing host or port, and escapes text for
 * logging. Device and web code test an address first and log a refused one only in escaped form.
 */
#include "platform/services/address.h"

#include <cstdio>

namespace gs {

namespace {
// Only s is folded, so the prefix must be given in lower case.
bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}
}  // namespace

bool isWebAddress(std::string_view url) {
    std::size_t rest;
    if (startsWithNoCase(url, "https://"))
        rest = 8;
    else if (startsWithNoCase(url, "http://"))
        rest = 7;
    else
        return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c >= 0x7f) return false;
    // A host must follow the scheme ("http:///etc/passwd" has none).
    return rest < url.size() && url[rest] != '/' && url[rest] != '?' && url[rest] != '#';
}

std::string printableAddress(std::string_view url) {
    std::string out;
    out.reserve(url.size());
    for (unsigned char c : url) {
        // The backslash is escaped as well, so a typed \x0a comes out as \x5cx0a and can't be
        // mistaken for a real newline.
        if (c < 0x20 || c >= 0x7f || c == '\\') {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

}  // namespace gs
