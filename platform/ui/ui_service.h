#pragma once
// The UI service: takes pointer input from a device backend (touch or mouse, several pointers at
// once), finds what is under each pointer and delivers pointer, click and drag events at the
// start of the frame.
#include <map>
#include <vector>

#include "platform/core/engine.h"
#include "platform/ui/event_system.h"
#include "platform/ui/pointer_event.h"

namespace gs {

class Canvas;
class EventSystem;

class UiService : public Subsystem {
public:
    explicit UiService(Engine& engine);

    // The screen the canvases scale to, in pixels (the window or the phone's display).
    Vec2 screenSize() const { return screenSize_; }
    void setScreenSize(Vec2 size);

    // Device feed, positions in screen pixels with the origin at the bottom left. Queued and
    // delivered at the start of the next frame, in order.
    void pointerDown(PointerId id, Vec2 position);
    void pointerMove(PointerId id, Vec2 position);
    void pointerUp(PointerId id, Vec2 position);

    // Delivers what was queued. Runs at the start of each frame; later calls in the same frame
    // find nothing left.
    void dispatchPending();
    void beginFrame() override { dispatchPending(); }

    // The topmost raycast target under a screen point: canvases by sort order, then later in
    // the hierarchy on top. Null when there is none.
    GameObject* raycast(Vec2 position) const;
    // Root screen-space canvases from the bottom one to the top one, as they are drawn.
    std::vector<Canvas*> drawOrder() const;
    // The first enabled event system still active; null when there is none.
    EventSystem* currentEventSystem() const;
    void eventSystemEnabled(EventSystem& system, bool enabled);  // kept up by EventSystem itself
    std::size_t pressedPointerCount() const { return pointers_.size(); }

    // Scripted input aimed at an object instead of a screen point, delivered at once. Each
    // returns the component that took the click (or the drag); null when none did.
    Component* clickObject(GameObject& target);
    Component* dragObject(GameObject& target, Vec2 from, Vec2 to, int steps, float frameTime);

private:
    enum class Kind { Down, Move, Up };
    struct Queued {
        Kind kind;
        PointerId id;
        Vec2 position;
    };
    struct Pointer {
        PointerEvent event;
        Ref<GameObject> hit;        // what was under the pointer when it went down
        Ref<GameObject> forcedHit;  // scripted pointers act on this object wherever they are
        Ref<Component> press;       // took the press
        Ref<Component> drag;        // took the drag
        bool eligibleForClick = true;
        float threshold = 0;
    };

    void down(PointerId id, Vec2 position, GameObject* forced);
    void move(PointerId id, Vec2 position);
    Component* up(PointerId id, Vec2 position);
    void cancel(PointerId id);  // releases without a click
    void releaseAll();

    Engine& engine_;
    Vec2 screenSize_{1280, 720};
    std::vector<Queued> queue_;
    std::map<PointerId, Pointer> pointers_;
    std::vector<Ref<EventSystem>> systems_;  // in the order they were enabled
};

}  // namespace gs
