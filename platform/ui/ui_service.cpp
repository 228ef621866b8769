#include "platform/ui/ui_service.h"

#include <algorithm>

#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_rect.h"

namespace gs {

namespace {

// Offers the event to the handlers of `from` and then of its parents, until one takes it.
// `accepts` may skip an object (its handlers are not offered the event).
template <class Call, class Accepts>
Component* bubble(GameObject* from, Call&& call, Accepts&& accepts) {
    for (GameObject* o = from; o; o = o->parent()) {
        if (!accepts(*o)) continue;
        std::vector<Component*> parts;  // a handler may add or remove components
        for (auto& c : o->components()) parts.push_back(c.get());
        for (Component* c : parts) {
            if (!c->isActiveAndEnabled()) continue;
            if (auto* h = dynamic_cast<PointerHandler*>(c); h && call(*h)) return c;
        }
    }
    return nullptr;
}

template <class Call>
Component* bubble(GameObject* from, Call&& call) {
    return bubble(from, std::forward<Call>(call), [](GameObject&) { return true; });
}

PointerHandler* handlerOf(const Ref<Component>& ref) {
    Component* c = ref.get();
    if (!c || !c->isActiveAndEnabled()) return nullptr;
    return dynamic_cast<PointerHandler*>(c);
}

// Depth first in hierarchy order, so the last hit found is the one drawn on top. Rects are laid
// out on the way down instead of climbing back up for each element.
void lastHitIn(GameObject& o, Vec2 p, const ScreenRect& parentRect, float scale, GameObject*& hit) {
    if (!o.activeInHierarchy()) return;
    ScreenRect rect = parentRect;
    if (auto* r = o.get<UiRect>()) {
        rect = r->rectIn(parentRect, scale);
        if (rect.contains(p))
            for (auto& c : o.components()) {
                auto* g = dynamic_cast<Graphic*>(c.get());
                if (g && g->raycastTarget && g->isActiveAndEnabled()) {
                    hit = &o;
                    break;
                }
            }
    }
    for (auto* child : o.children()) lastHitIn(*child, p, rect, scale, hit);
}

}  // namespace

UiService::UiService(Engine& engine) : engine_(engine) {
    // Event systems already enabled before the service arrived.
    for (auto* es : engine.findObjectsOfType<EventSystem>())
        if (es->enabled()) systems_.emplace_back(es);
}

void UiService::setScreenSize(Vec2 size) {
    if (size.x > 0 && size.y > 0) screenSize_ = size;
}

void UiService::pointerDown(PointerId id, Vec2 position) {
    queue_.push_back({Kind::Down, id, position});
}

void UiService::pointerMove(PointerId id, Vec2 position) {
    // Moves of one pointer within a frame arrive as one step, as a finger is sampled per frame.
    // Other fingers' events in between do not matter; this finger's own press or release does.
    for (auto it = queue_.rbegin(); it != queue_.rend(); ++it) {
        if (it->id != id) continue;
        if (it->kind == Kind::Move) {
            it->position = position;
            return;
        }
        break;
    }
    queue_.push_back({Kind::Move, id, position});
}

void UiService::pointerUp(PointerId id, Vec2 position) {
    queue_.push_back({Kind::Up, id, position});
}

EventSystem* UiService::currentEventSystem() const {
    for (auto& s : systems_)
        if (auto* es = s.get(); es && es->isActiveAndEnabled()) return es;
    return nullptr;
}

void UiService::eventSystemEnabled(EventSystem& system, bool enabled) {
    std::erase_if(systems_, [&](const Ref<EventSystem>& s) { return !s || s.get() == &system; });
    if (enabled) systems_.emplace_back(&system);
}

void UiService::dispatchPending() {
    auto events = std::move(queue_);
    queue_.clear();
    if (!currentEventSystem()) {
        // Pointer input is ignored; whatever was held is let go, so no button stays down.
        releaseAll();
        return;
    }
    for (auto& q : events) {
        switch (q.kind) {
            case Kind::Down:
                down(q.id, q.position, nullptr);
                break;
            case Kind::Move:
                move(q.id, q.position);
                break;
            case Kind::Up:
                up(q.id, q.position);
                break;
        }
    }
}

std::vector<Canvas*> UiService::drawOrder() const {
    std::vector<Canvas*> roots;
    for (auto* c : engine_.findObjectsOfType<Canvas>())
        if (c->enabled() && c->isScreenSpace() && c->rootCanvas() == c) roots.push_back(c);
    // Lower sort order first; among equals the later canvas is drawn later, on top.
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    return roots;
}

GameObject* UiService::raycast(Vec2 position) const {
    auto roots = drawOrder();
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
        GameObject* hit = nullptr;
        GameObject& root = (*it)->gameObject();
        ScreenRect rect = (*it)->screenRect();
        float scale = (*it)->scaleFactor();
        if (auto* g = root.get<Graphic>(); g && g->isRaycastTarget() && rect.contains(position)) hit = &root;
        for (auto* child : root.children()) lastHitIn(*child, position, rect, scale, hit);
        if (hit) return hit;
    }
    return nullptr;
}

void UiService::down(PointerId id, Vec2 position, GameObject* forced) {
    if (pointers_.count(id)) cancel(id);  // a lost release: let the old press go first
    Pointer& p = pointers_[id];
    p.event = PointerEvent{id, position, position, {0, 0}, false};
    p.forcedHit = forced;
    GameObject* hit = forced ? forced : raycast(position);
    p.hit = hit;
    if (!hit) return;
    const PointerEvent ev = p.event;
    Component* taker = bubble(hit, [&](PointerHandler& h) { return h.onPointerDown(ev); });
    auto it = pointers_.find(id);  // a handler may have fed more pointer input
    if (it == pointers_.end()) return;
    it->second.press = taker;
    auto* es = currentEventSystem();
    auto* h = dynamic_cast<PointerHandler*>(taker);
    it->second.threshold = (h && !h->useDragThreshold()) ? 0.0f : (es ? es->dragThreshold : 10.0f);
}

void UiService::move(PointerId id, Vec2 position) {
    auto it = pointers_.find(id);
    if (it == pointers_.end()) return;
    Pointer& p = it->second;
    p.event.delta = position - p.event.position;
    p.event.position = position;
    if (p.event.delta == Vec2(0, 0)) return;
    PointerEvent ev = p.event;
    if (!p.event.dragging) {
        if (glm::length(position - p.event.pressPosition) < std::max(p.threshold, 0.0001f)) return;
        p.event.dragging = true;
        ev.dragging = true;
        GameObject* hit = p.hit.get();
        Component* taker = hit ? bubble(hit, [&](PointerHandler& h) { return h.onBeginDrag(ev); }) : nullptr;
        bool draggedAlready = false;
        if (!taker && hit) {  // a handler of drags alone
            taker = bubble(hit, [&](PointerHandler& h) { return h.onDrag(ev); });
            draggedAlready = true;
        }
        it = pointers_.find(id);
        if (it == pointers_.end()) return;
        Pointer& q = it->second;
        q.drag = taker;
        if (taker && q.press.get() && q.press.get() != taker) {
            // Something else took the drag: the press ends without a click.
            if (auto* h = handlerOf(q.press)) h->onPointerUp(ev);
            q.press = nullptr;
            q.eligibleForClick = false;
        }
        if (draggedAlready) return;
    }
    auto again = pointers_.find(id);
    if (again == pointers_.end()) return;
    if (auto* h = handlerOf(again->second.drag)) h->onDrag(ev);
}

Component* UiService::up(PointerId id, Vec2 position) {
    auto it = pointers_.find(id);
    if (it == pointers_.end()) return nullptr;
    Pointer p = it->second;
    pointers_.erase(it);
    p.event.delta = position - p.event.position;
    p.event.position = position;
    const PointerEvent ev = p.event;
    if (auto* h = handlerOf(p.press)) h->onPointerUp(ev);
    Component* clicked = nullptr;
    GameObject* pressedOn = p.hit.get();
    if (p.eligibleForClick && pressedOn) {
        GameObject* over = p.forcedHit ? p.forcedHit.get() : raycast(position);
        // A click needs the release over what was pressed (or inside it).
        if (over)
            clicked = bubble(
                pressedOn, [&](PointerHandler& h) { return h.onPointerClick(ev); },
                [&](GameObject& o) { return over->isChildOf(o); });
    }
    if (p.event.dragging)
        if (auto* h = handlerOf(p.drag)) h->onEndDrag(ev);
    return clicked;
}

void UiService::cancel(PointerId id) {
    auto it = pointers_.find(id);
    if (it == pointers_.end()) return;
    Pointer p = it->second;
    pointers_.erase(it);
    if (auto* h = handlerOf(p.press)) h->onPointerUp(p.event);
    if (p.event.dragging)
        if (auto* h = handlerOf(p.drag)) h->onEndDrag(p.event);
}

void UiService::releaseAll() {
    while (!pointers_.empty()) cancel(pointers_.begin()->first);
}

// Scripted pointers use ids of their own, below any a device hands out.
namespace {
constexpr PointerId kScriptPointer = -1000;
}

Component* UiService::clickObject(GameObject& target) {
    if (!target.activeInHierarchy() || !currentEventSystem()) return nullptr;
    Vec2 at{0, 0};
    if (auto* r = target.get<UiRect>()) at = r->screenRect().center();
    // A button that locks itself when pressed was pressed all the same: judge it as it stood.
    Selectable* own = target.get<Selectable>();
    const bool ownUsable = own && own->interactable;
    down(kScriptPointer, at, &target);
    Component* taker = up(kScriptPointer, at);
    if (auto* s = dynamic_cast<Selectable*>(taker); s && !s->interactable && !(s == own && ownUsable))
        return nullptr;
    return taker;
}

Component* UiService::dragObject(GameObject& target, Vec2 from, Vec2 to, int steps, float frameTime) {
    if (!target.activeInHierarchy() || !currentEventSystem()) return nullptr;
    steps = std::max(steps, 1);
    Ref<GameObject> keep(&target);
    down(kScriptPointer, from, &target);
    Component* taker = nullptr;
    for (int i = 1; i <= steps; ++i) {
        if (frameTime > 0) engine_.step(frameTime);
        if (!keep || !currentEventSystem()) break;
        float t = static_cast<float>(i) / static_cast<float>(steps);
        move(kScriptPointer, from + (to - from) * t);
        auto it = pointers_.find(kScriptPointer);
        if (it != pointers_.end() && it->second.drag) taker = it->second.drag.get();
    }
    if (frameTime > 0) engine_.step(frameTime);
    up(kScriptPointer, to);
    return taker;
}

}  // namespace gs
