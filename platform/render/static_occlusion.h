#pragma once
// Ambient occlusion baked into the vertices of a level's still geometry, once, when the level is
// switched on: the foot of a wall, the inside of a corner and the ground under a car take less of
// the sky's light. Drawing it costs one multiply per pixel; the work is done at load.
//
// Put `StaticOcclusion` on the object that holds a level's geometry. What it bakes is every
// renderer below it that stays where it is: an object with a behaviour or a rigidbody of its own
// (a barrel that blows up, a pickup, a crate that falls) may move or vanish, so it and everything
// under it neither darkens nor is darkened.
//
// Far scenery (a level's skyline) takes `shade` off: its renderers are only marked still, so that
// the sun's shadow map keeps their depth, with nothing baked. Its shade would not be told at that
// distance, and the baked meshes, with their grid of vertices, would cost more to draw than it
// shows.
#include <cstddef>

#include "platform/core/behaviour.h"

namespace gs {

struct OcclusionBake {
    float radius = 2.5f;  // metres a ray looks for something in the way
    int rays = 20;        // per vertex, over the hemisphere about its normal
    float cell = 0.9f;    // largest spacing of the vertices laid on a box's face
    int maxCells = 48;    // per side of a face, however large it is
    // Most the shade may stray from the full grid where a face's lines are thinned (0: every line
    // is kept). A twentieth of the sky's light cannot be told on screen; each vertex costs a frame.
    float tolerance = 0.05f;
    float strength = 1;   // 1: a vertex that sees nothing of the sky goes black
    bool shade = true;    // false: the still renderers are marked still, with no shade baked
};

struct OcclusionBakeReport {
    std::size_t renderers = 0;  // renderers that were given baked parts (or only marked still)
    std::size_t vertices = 0;   // vertices that were baked
};

// Bakes the still renderers under `root` (itself included) against each other. Each baked part
// gets a mesh of its own (a box's faces laid as a grid of vertices where something stands near),
// kept by its renderer; a second bake replaces the first.
OcclusionBakeReport bakeStaticOcclusion(GameObject& root, const OcclusionBake& settings = {});

class StaticOcclusion : public Component {
public:
    bool shade = true;  // false: only keeps the renderers' shadow depth (far scenery)

    static void reflect(Reflect<StaticOcclusion>& r) { r.field("shade", &StaticOcclusion::shade); }

    // Bakes the first time the geometry is shown, when something will draw it: a headless run has
    // no use for the light.
    void onEnable() override;

private:
    bool baked_ = false;
};

}  // namespace gs
