#pragma once
// A polyline drawn as a flat ribbon facing the camera (tracers, lasers).
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/render/material.h"

namespace gs {

class LineRenderer : public Component {
public:
    std::vector<Vec3> positions;
    float width = 0.05f;
    Color color{};
    bool useWorldSpace = true;  // otherwise positions are local to the object
    MaterialRef material;       // optional; its "_Color" or "_TintColor" multiplies `color`

    static void reflect(Reflect<LineRenderer>& r) {
        r.field("positions", &LineRenderer::positions);
        r.field("width", &LineRenderer::width);
        r.field("color", &LineRenderer::color);
        r.field("useWorldSpace", &LineRenderer::useWorldSpace);
        r.field("material", &LineRenderer::material);
    }

    int positionCount() const { return static_cast<int>(positions.size()); }
    void setPositionCount(int n) { positions.resize(n < 0 ? 0 : static_cast<std::size_t>(n)); }
    // Out-of-range indices are ignored.
    void setPosition(int index, Vec3 p) {
        if (index >= 0 && index < positionCount()) positions[index] = p;
    }
    Vec3 worldPosition(int index) const {
        Vec3 p = positions.at(index);
        return useWorldSpace ? p : transform().transformPoint(p);
    }
};

}  // namespace gs
