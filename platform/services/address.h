#pragma once
// Web addresses the game may hand to the outside world (the desktop's opener, the web request).
#include <string>
#include <string_view>

namespace gs {

// True for an http or https address with a host and no spaces or control characters, the only
// kind we ever pass on: anything else could make the opener run a file or a script.
bool isWebAddress(std::string_view url);

// The address made printable on one log line (control characters and bytes past ASCII as \xNN).
std::string printableAddress(std::string_view url);

}  // namespace gs
