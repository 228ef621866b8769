#include "platform/render/png_writer.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace gs {

bool writePngBottomUp(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
                      std::string* error) {
    if (width <= 0 || height <= 0 || rgba.size() < std::size_t(width) * height * 4) {
        if (error) *error = "no pixels to write to " + path;
        return false;
    }
    // stb writes the top row first; ours is last.
    stbi_flip_vertically_on_write(1);
    int ok = stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4);
    stbi_flip_vertically_on_write(0);
    if (!ok) {
        if (error) *error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace gs
