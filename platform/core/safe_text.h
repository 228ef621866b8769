#pragma once
// Text from outside (a file, a command line, a click path) made fit for one log line.
#include <cstddef>
#include <string>
#include <string_view>

namespace gs {

// Control characters and DEL escaped (\n, \t, \r, \xNN), so the text stays on one line and
// cannot drive a terminal; cut after `max` bytes, with "..." where it was cut.
std::string safeExcerpt(std::string_view text, std::size_t max = 80);

}  // namespace gs
