#pragma once
// Turns the screen-space canvases of the running scenes into flat quads: panels and images
// (with their fill), texts in the UI font, tinted by the state of the button, slider or toggle
// that targets them.
#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/ui_draw_list.h"

namespace gs {

class Engine;
class FontAtlas;
class Canvas;
class Selectable;
class Graphic;
class GameObject;

// Keeps its working lists between frames, so painting a steady screen does not touch the heap.
class UiPainter {
public:
    // `canvases` and `selectables`: those on objects active in the hierarchy, in scene order
    // (the renderer gathers them on its own walk of the scene).
    void paint(const std::vector<Canvas*>& canvases, const std::vector<Selectable*>& selectables,
               UiDrawList& out);

private:
    struct Root {
        Canvas* canvas;
        int order;
    };
    std::vector<Root> roots_;
    struct Tint {
        const Graphic* graphic;
        std::size_t seq;
        Color color;
    };
    std::vector<Tint> tints_;  // sorted by graphic, then in the order found
    struct Visit {
        GameObject* object;
        Vec2 pressCentre;  // a pressed control draws shrunk towards its centre, with what it holds
        float pressScale;
    };
    std::vector<Visit> stack_;
    std::vector<std::string_view> lines_;
};

// Paints with a walk of the scenes of its own (for tools and tests).
void paintUi(const Engine& engine, UiDrawList& out);

}  // namespace gs
