#pragma once
// Image textures: PNG files in assets/textures/, read through stb_image. A material that names a
// texture checks it when it loads (a missing or unreadable file is an error then, not a grey
// surface later); the pixels are decoded only when a backend first draws with it.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace gs {

struct Texture {
    std::string name;
    std::filesystem::path path;
    int width = 0, height = 0;

    // RGBA, top row first; empty with `error` filled when the file cannot be read.
    std::vector<std::uint8_t> decode(std::string* error = nullptr) const;

    // The backend's GPU texture, made on first draw.
    struct GpuHandle {
        virtual ~GpuHandle() = default;
    };
    mutable std::unique_ptr<GpuHandle> gpu;
};

using TextureRef = std::shared_ptr<const Texture>;

// Textures by name (the file name without ".png"), checked once per process and shared.
class TextureLibrary {
public:
    static TextureLibrary& global();
    // Null with `error` filled when the name is bad or the file missing or not a readable image.
    TextureRef load(std::string_view name, std::string* error = nullptr);
    void clear() { cache_.clear(); }

private:
    std::map<std::string, TextureRef, std::less<>> cache_;
};

}  // namespace gs
