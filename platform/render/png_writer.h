#pragma once
// Writes RGBA pixels to a PNG file.
#include <cstdint>
#include <string>
#include <vector>

namespace gs {

// `rgba` holds `height` rows of `width` pixels, the first row at the bottom (as OpenGL reads them).
bool writePngBottomUp(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
                      std::string* error);

}  // namespace gs
