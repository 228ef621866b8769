/*
 * Bakes a font file into a one-channel bitmap and turns UTF-8 text into textured quads from it.
 * Atlases are made on demand and kept per face; measure() and layout() decode text the same way
 * and scale the baked metrics by the requested size over the baked one, so widths and quads agree.
 * An atlas that failed to bake measures 0 and lays out nothing.
 */
#include "platform/render/font_atlas.h"

#include <fstream>
#include <iterator>
#include <map>
#include <memory>

#include "platform/ui/fonts.h"

#define STB_TRUETYPE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_truetype.h>
#pragma GCC diagnostic pop

namespace gs {

namespace {
// Decodes one UTF-8 sequence; malformed bytes read as '?'.
std::uint32_t nextCodepoint(std::string_view s, std::size_t& i) {
    auto b = static_cast<unsigned char>(s[i++]);
    if (b < 0x80) return b;
    int extra = (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0) return '?';
    // The shift leaves just the payload bits of the lead byte. For C3 A9, extra is 1 and cp starts
    // at 3, then becomes 3 * 64 + 41 = 233.
    std::uint32_t cp = b & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // The offending byte is not consumed, so the next call starts on it and a good character
        // after a broken one survives.
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return '?';
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return cp;
}
}  // namespace

const FontAtlas& FontAtlas::shared() { return forFont(""); }

const FontAtlas& FontAtlas::forFont(std::string_view name) {
    const FontFace* face = fontFace(name);
    if (!face) face = fontFace("");
    // Faces are few and baked once each; the atlas lives for the process.
    static std::map<std::string_view, std::unique_ptr<FontAtlas>> atlases;
    // Filed under the face's own name, so unknown names share the default face's atlas. The key is
    // a view, so the name's storage must outlive the map. A failed bake keeps its slot too and is
    // not retried.
    auto& slot = atlases[face->name];
    if (!slot) slot = std::make_unique<FontAtlas>(std::string(face->file), face->bakePixels);
    return *slot;
}

FontAtlas::FontAtlas(const std::string& ttfPath, float bakePixels, int size) : bakePixels_(bakePixels) {
    std::ifstream in(ttfPath, std::ios::binary);
    std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    if (ttf.empty() || !stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
        error_ = "cannot read font " + ttfPath;
        return;
    }
    std::vector<stbtt_bakedchar> baked(kCount);
    std::vector<std::uint8_t> pixels(std::size_t(size) * size);
    if (stbtt_BakeFontBitmap(ttf.data(), 0, bakePixels, pixels.data(), size, size, kFirst, kCount,
                             baked.data()) == 0) {
        error_ = "font atlas too small for " + ttfPath;
        return;
    }
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    float scale = stbtt_ScaleForPixelHeight(&info, bakePixels);
    ascent_ = ascent * scale;
    // Descent is negative below the baseline, hence the subtraction. Ascent 1900, descent -500 and
    // gap 0 baked at 48 give scale 0.02, ascent 38 and line height 48.
    lineGap_ = (ascent - descent + gap) * scale;
    for (auto& b : baked)
        glyphs_.push_back({float(b.x0), float(b.y0), float(b.x1), float(b.y1), b.xoff, b.yoff,
                           b.xoff + (b.x1 - b.x0), b.yoff + (b.y1 - b.y0), b.xadvance});
    pixels_ = std::move(pixels);
    // Set last because loaded() tests the width: an early return above leaves the atlas unloaded.
    width_ = height_ = size;
}

const FontAtlas::Glyph* FontAtlas::glyph(std::uint32_t cp) const {
    if (cp >= kFirst && cp < kFirst + kCount) return &glyphs_[cp - kFirst];
    // Characters outside the baked range are drawn as '?'.
    return glyphs_.empty() ? nullptr : &glyphs_['?' - kFirst];
}

float FontAtlas::measure(std::string_view text, float pixelSize) const {
    if (!loaded()) return 0;
    float s = pixelSize / bakePixels_, w = 0;
    for (std::size_t i = 0; i < text.size();)
        if (const Glyph* g = glyph(nextCodepoint(text, i))) w += g->advance * s;
    return w;
}

void FontAtlas::layout(std::string_view text, Vec2 origin, float pixelSize, Color color,
                       std::vector<UiQuad>& out) const {
    if (!loaded()) return;
    float s = pixelSize / bakePixels_;
    float pen = origin.x;
    for (std::size_t i = 0; i < text.size();) {
        std::uint32_t cp = nextCodepoint(text, i);
        const Glyph* g = glyph(cp);
        if (!g) continue;
        if (cp != ' ') {
            UiQuad q;
            // Glyph offsets run down and the screen runs up, so the lower edge comes from yoff2.
            // With origin.y 100, s 0.5, yoff -30 and yoff2 2, the quad spans 99 to 115. The uvs
            // keep the atlas's direction, so uvMin.y belongs with max.y.
            q.min = {pen + g->xoff * s, origin.y - g->yoff2 * s};
            q.max = {pen + g->xoff2 * s, origin.y - g->yoff * s};
            q.uvMin = {g->x0 / width_, g->y0 / height_};
            q.uvMax = {g->x1 / width_, g->y1 / height_};
            q.color = color;
            q.textured = true;
            out.push_back(q);
        }
        // Spaces add no quad but still move the pen.
        pen += g->advance * s;
    }
}

}  // namespace gs
