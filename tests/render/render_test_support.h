/*
 * Lets tests render frames without a screen and inspect the result. The fixture's constructor
 * installs the render service and keeps pointers to it and its backend. Tests then build cameras
 * and models through the helpers, step frames, and read the recorded passes. Comparisons of
 * positions and matrices allow a small tolerance per component.
 */
#pragma once
// A headless engine with the render service on the null backend, and small builders.
#include <gtest/gtest.h>

#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render.h"
#include "platform/render/renderer.h"
#include "tests/support/engine_fixture.h"

namespace gs::test {

inline void expectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

inline void expectNear(const Mat4& a, const Mat4& b, float eps = 1e-4f) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) EXPECT_NEAR(a[c][r], b[c][r], eps) << "column " << c << " row " << r;
}

struct RenderFixture : EngineFixture {
    RenderFixture() {
        installRender(e(), true);
        renderer = e().service<Renderer>();
        // The cast is unchecked: it relies on the install call above having chosen the null
        // backend.
        backend = static_cast<NullRenderBackend*>(&renderer->backend());
        backend->keepPasses = true;
    }
    Camera& camera(std::string name, Vec3 position, Vec3 euler = {0, 0, 0}) {
        auto& o = spawn(std::move(name));
        o.transform().setPosition(position);
        o.transform().setEulerAngles(euler);
        return o.add<Camera>();
    }
    MeshRenderer& model(std::string name, Vec3 position, int layer = 0, std::string mesh = "Cube") {
        auto& o = spawn(std::move(name));
        o.transform().setPosition(position);
        o.setLayer(layer);
        auto& mr = o.add<MeshRenderer>();
        mr.mesh = std::move(mesh);
        return mr;
    }
    // Reads the last frame, so step one first. Names keep draw order, and a camera without a pass
    // gives an empty list.
    std::vector<std::string> drawnBy(const Camera& cam) const {
        std::vector<std::string> out;
        for (auto& p : renderer->lastFrame().passes)
            if (p.camera == &cam)
                for (auto* o : p.drawn) out.push_back(o->name());
        return out;
    }
    Renderer* renderer = nullptr;
    NullRenderBackend* backend = nullptr;
};

}  // namespace gs::test
