/*
 * Looks up PNG textures by name in two stages. TextureLibrary::load() checks the name, finds the
 * file and reads its size, then keeps the entry in a cache that later calls for the same name
 * share. Texture::decode() opens the file again on each call and hands back the pixels without
 * storing them. A failed load leaves nothing in the cache, so the next call for that name tries
 * the disk afresh.
 */
#include "platform/render/texture.h"

#include <cctype>

// Static, so the tests that read screenshots back can keep their own copy of the reader.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image.h>
#pragma GCC diagnostic pop

#include "platform/render/asset_path.h"

namespace gs {

namespace {
// The name becomes a file name in the textures folder. With separators and dots refused it cannot
// point to another folder, and "wall" passes where "wall.png" does not.
bool safeName(std::string_view n) {
    if (n.empty() || n.size() > 128 || n.find("..") != std::string_view::npos) return false;
    for (char c : n)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return false;
    return true;
}
}  // namespace

std::vector<std::uint8_t> Texture::decode(std::string* error) const {
    int w = 0, h = 0, channels = 0;
    // The last argument asks for four channels whatever the file holds; `channels` receives the
    // file's own count, so the size below uses 4.
    stbi_uc* px = stbi_load(path.string().c_str(), &w, &h, &channels, 4);
    if (!px) {
        if (error) *error = "cannot read texture " + path.string() + " (" + stbi_failure_reason() + ")";
        return {};
    }
    std::vector<std::uint8_t> out(px, px + std::size_t(w) * h * 4);
    stbi_image_free(px);
    return out;
}

TextureLibrary& TextureLibrary::global() {
    static TextureLibrary lib;
    return lib;
}

TextureRef TextureLibrary::load(std::string_view name, std::string* error) {
    if (auto it = cache_.find(name); it != cache_.end()) return it->second;
    auto fail = [&](std::string why) -> TextureRef {
        if (error) *error = std::move(why);
        return nullptr;
    };
    if (!safeName(name)) return fail("bad texture name \"" + std::string(name) + "\"");
    auto folder = findRenderAssetFolder("textures");
    if (folder.empty()) return fail("no assets/textures folder for texture \"" + std::string(name) + "\"");
    auto t = std::make_shared<Texture>();
    t->name = std::string(name);
    t->path = folder / (t->name + ".png");
    std::error_code ec;
    if (!std::filesystem::is_regular_file(t->path, ec))
        return fail("no texture \"" + t->name + "\" (" + t->path.string() + ")");
    int channels = 0;
    // Reads the dimensions without decoding, so damage further into the file first shows in
    // decode().
    if (!stbi_info(t->path.string().c_str(), &t->width, &t->height, &channels))
        return fail("texture \"" + t->name + "\" is not a readable PNG (" + t->path.string() + ")");
    cache_.emplace(t->name, t);
    return t;
}

}  // namespace gs
