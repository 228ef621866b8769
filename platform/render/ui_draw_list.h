#pragma once
// Flat UI geometry in screen pixels (origin bottom left), drawn after every camera.
#include <vector>

#include "platform/core/math.h"

namespace gs {

class FontAtlas;
class RenderTexture;

struct UiQuad {
    Vec2 min{0, 0}, max{0, 0};
    Vec2 uvMin{0, 0}, uvMax{0, 0};
    Color color{};
    bool textured = false;  // samples the font atlas (alpha) when set
    const FontAtlas* font = nullptr;  // which atlas a textured quad samples; null: the text face
    // A camera's picture: the quad shows this target's colours (uv within it) instead.
    RenderTexture* picture = nullptr;
    // Radial fill: only the share `radialFill` of a turn shows, measured from `radialStart` (turns
    // clockwise from the top: 0 top, 0.25 right, 0.5 bottom, 0.75 left) in the fill's direction.
    float radialFill = 1;
    float radialStart = 0;
    bool radialClockwise = true;
    bool radial = false;
    // Drawn within the quad: 0 fills it, 1 a disc, 2 a ring, 3 a vignette, 4 a hurt arc, 5 a
    // scope, 6 a weapon slot's plate, 11 and up one of the icons (UiPainter names them).
    int shape = 0;
};

struct UiDrawList {
    std::vector<UiQuad> quads;
    void clear() { quads.clear(); }
};

}  // namespace gs
