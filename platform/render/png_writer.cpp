#include "platform/render/png_writer.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

#include "platform/core/file_io.h"

namespace gs {

bool writePngBottomUp(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
                      std::string* error) {
    if (width <= 0 || height <= 0 || rgba.size() < std::size_t(width) * height * 4) {
        if (error) *error = "no pixels to write to " + path;
        return false;
    }
    // stb writes the top row first; ours is last. Encoded in memory, so that a short write (a
    // full disk, /dev/full) is seen: stb's own file writer does not check.
    std::string png;
    stbi_flip_vertically_on_write(1);
    int ok = stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            static_cast<std::string*>(context)->append(static_cast<char*>(data), size);
        },
        &png, width, height, 4, rgba.data(), width * 4);
    stbi_flip_vertically_on_write(0);
    std::string why = "the image could not be encoded";
    if (!ok || !writeWholeFile(path, png, why)) {
        if (error) *error = why;
        return false;
    }
    return true;
}

}  // namespace gs
