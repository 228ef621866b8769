/*
 * Draws the nav mesh and the agents' current paths as line objects under one root in the active
 * scene. While shown, mesh lines are rebuilt only when the geometry hash or bake count differs
 * from what was last drawn, but path lines are rewritten each frame. Line objects are pooled by
 * index and reused.
 */
#include "platform/nav/nav_debug_view.h"

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/nav/nav_mesh.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/render/line_renderer.h"

namespace gs {

namespace {
constexpr float kLift = 0.05f;  // above the floor, so the lines are not lost in it
const Color kMeshColor{0.2f, 0.85f, 1.0f, 1.0f};
const Color kLinkColor{1.0f, 0.5f, 0.1f, 1.0f};
const Color kPathColor{1.0f, 0.9f, 0.2f, 1.0f};
}  // namespace

void NavDebugView::setShown(bool shown) {
    shown_ = shown;
    if (GameObject* root = root_.get()) root->setActive(shown);
    engine_->log(shown ? "Nav view: on" : "Nav view: off");
}

// Grows the pool to fit the index and creates a line only where the slot's reference is empty.
// Parenting to root_ lets setShown hide them together.
LineRenderer& NavDebugView::line(std::size_t index, std::vector<Ref<LineRenderer>>& pool, const char* name) {
    if (index >= pool.size()) pool.resize(index + 1);
    if (LineRenderer* l = pool[index].get()) return *l;
    GameObject& o = engine_->activeScene().create(name, root_.get());
    auto& l = o.add<LineRenderer>();
    l.useWorldSpace = true;
    pool[index] = &l;
    return l;
}

void NavDebugView::afterUpdate() {
    if (!shown_) return;
    auto* nav = engine_->service<NavMesh>();
    if (!nav) return;
    if (!root_.get()) {
        // A new scene: the lines of the last one went with it.
        root_ = &engine_->activeScene().create("NavDebugView");
        meshLines_.clear();
        pathLines_.clear();
        // Bake counts start at 0, so -1 forces the mesh to be redrawn in the new scene even if its
        // geometry is unchanged.
        drawnBakes_ = -1;
    }
    nav->refresh();
    if (nav->geometryHash() != drawnFor_ || nav->bakes() != drawnBakes_) {
        drawnFor_ = nav->geometryHash();
        drawnBakes_ = nav->bakes();
        std::vector<std::vector<Vec3>> outlines;
        nav->outlines(outlines);
        for (std::size_t i = 0; i < std::max(outlines.size(), meshLines_.size()); ++i) {
            LineRenderer& l = line(i, meshLines_, "Polygon");
            l.positions.clear();
            if (i >= outlines.size()) continue;
            for (Vec3 p : outlines[i]) l.positions.push_back(p + Vec3(0, kLift, 0));
            // A closed polygon repeats its first point, so only a link has exactly two.
            bool link = outlines[i].size() == 2;
            l.color = link ? kLinkColor : kMeshColor;
            l.width = link ? 0.08f : 0.03f;
        }
    }
    const auto& agents = nav->agents();
    for (std::size_t i = 0; i < std::max(agents.size(), pathLines_.size()); ++i) {
        LineRenderer& l = line(i, pathLines_, "Path");
        l.positions.clear();
        if (i >= agents.size() || !agents[i]->hasPath()) continue;
        l.positions.push_back(agents[i]->transform().position() + Vec3(0, kLift * 2, 0));
        for (Vec3 p : agents[i]->corners()) l.positions.push_back(p + Vec3(0, kLift * 2, 0));
        l.color = kPathColor;
        l.width = 0.06f;
    }
}

}  // namespace gs
