#pragma once
// A UI font rasterised once into a single-channel atlas, with the metrics to lay text out in
// pixels. One atlas per face of platform/ui/fonts.h, baked on first use.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/ui_draw_list.h"

namespace gs {

class FontAtlas {
public:
    // The process-wide atlas of the text face; empty (width 0) when the font is missing.
    static const FontAtlas& shared();
    // The atlas of the face a text's `font` names; the text face for an empty or unknown name.
    static const FontAtlas& forFont(std::string_view name);
    // Bakes `ttfPath` at `bakePixels` per em into a `size` x `size` atlas.
    FontAtlas(const std::string& ttfPath, float bakePixels = 48, int size = 1024);

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    bool loaded() const { return width_ > 0; }
    const std::string& error() const { return error_; }

    // Width in pixels of one line of `text` at `pixelSize`.
    float measure(std::string_view text, float pixelSize) const;
    // Quads for one line with its baseline starting at `origin` (pixels from the bottom left).
    void layout(std::string_view text, Vec2 origin, float pixelSize, Color color,
                std::vector<UiQuad>& out) const;
    // Distance from the baseline to the top of capitals, and the line height, at `pixelSize`.
    float ascent(float pixelSize) const { return ascent_ * pixelSize / bakePixels_; }
    float lineHeight(float pixelSize) const { return lineGap_ * pixelSize / bakePixels_; }

private:
    struct Glyph {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;            // atlas pixels
        float xoff = 0, yoff = 0, xoff2 = 0, yoff2 = 0;  // pixels from the pen, y down
        float advance = 0;
    };
    const Glyph* glyph(std::uint32_t codepoint) const;
    static constexpr std::uint32_t kFirst = 32, kCount = 224;  // printable ASCII and Latin-1
    int width_ = 0, height_ = 0;
    float bakePixels_ = 48, ascent_ = 0, lineGap_ = 0;
    std::vector<std::uint8_t> pixels_;
    std::vector<Glyph> glyphs_;
    std::string error_;
};

}  // namespace gs
