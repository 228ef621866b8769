#pragma once
// A look at the navigation in the window: the nav mesh's polygons and links, and the path each
// agent is walking, drawn as lines over the level. Off until toggled (the window's F4 key).
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/object.h"

namespace gs {

class GameObject;
class LineRenderer;

class NavDebugView : public Subsystem {
public:
    explicit NavDebugView(Engine& engine) : engine_(&engine) {}

    bool shown() const { return shown_; }
    void setShown(bool shown);
    void toggle() { setShown(!shown_); }

    // Follows the mesh and the agents, after the crowd has moved them.
    void afterUpdate() override;

private:
    LineRenderer& line(std::size_t index, std::vector<Ref<LineRenderer>>& pool, const char* name);

    Engine* engine_;
    bool shown_ = false;
    Ref<GameObject> root_;
    std::uint64_t drawnFor_ = 0;  // the level geometry the mesh lines show
    long drawnBakes_ = -1;
    std::vector<Ref<LineRenderer>> meshLines_, pathLines_;
};

}  // namespace gs
