/*
 * Collects button, key and axis feeds between frames and publishes them once per frame. The feeds
 * change holder lists, axis sources and pending edges; beginFrame() turns these into the state
 * that the queries read. Buttons and keys share hold() and latch(), while axes sum their sources
 * and advance() moves the smoothed value toward the result. Both maps are filled from the control
 * table in the constructor and gain no names later.
 */
#include "platform/input/virtual_controls.h"

#include <algorithm>
#include <cmath>

#include "platform/input/device_events.h"
#include "platform/ui/ui_service.h"

namespace gs {

VirtualControls::VirtualControls(Engine& engine) : engine_(engine) {
    // The map keys are string views and each axis points to its table row, so the table must stay
    // in place as long as the service. Kinds other than Button are kept as axes.
    for (auto& c : controlTable()) {
        if (c.kind == ControlKind::Button)
            buttons_[c.name];
        else
            axes_[c.name].def = &c;
    }
    device_ = std::make_unique<BoundDeviceEvents>(*this);
}

VirtualControls::~VirtualControls() = default;

void VirtualControls::unknown(std::string_view name, const char* what) const {
    // One report per name; without this, a query repeated in each frame would flood the log.
    if (reported_.count(name)) return;
    reported_.emplace(name);
    std::string line = exists(name) ? "Virtual control \"" + std::string(name) + "\" is not " + what
                                    : "Unknown virtual control \"" + std::string(name) + "\"";
    engine_.log(line);
}

const VirtualControls::Edge* VirtualControls::button(std::string_view name) const {
    auto it = buttons_.find(name);
    if (it == buttons_.end()) {
        unknown(name, "a button");
        return nullptr;
    }
    return &it->second;
}

VirtualControls::Axis* VirtualControls::axisState(std::string_view name) {
    auto it = axes_.find(name);
    if (it == axes_.end()) {
        unknown(name, "an axis");
        return nullptr;
    }
    return &it->second;
}

const VirtualControls::Axis* VirtualControls::axisState(std::string_view name) const {
    return const_cast<VirtualControls*>(this)->axisState(name);
}

bool VirtualControls::held(std::string_view name) const {
    auto* b = button(name);
    return b && b->held;
}
bool VirtualControls::pressed(std::string_view name) const {
    auto* b = button(name);
    return b && b->pressed;
}
bool VirtualControls::released(std::string_view name) const {
    auto* b = button(name);
    return b && b->released;
}

float VirtualControls::axis(std::string_view name) const {
    auto* a = axisState(name);
    if (!a) return 0;
    advance(*a, engine_.clock().unscaledTime);
    return a->value;
}

float VirtualControls::axisRaw(std::string_view name) const {
    auto* a = axisState(name);
    return a ? a->raw : 0.0f;
}

namespace {
std::size_t keyIndex(Key k) {
    auto i = static_cast<std::size_t>(k);
    // Out-of-range values, negative ones included, share slot 0 instead of indexing past keys_.
    return i < static_cast<std::size_t>(Key::Count) ? i : 0;
}
}  // namespace

bool VirtualControls::keyHeld(Key key) const {
    return keys_[keyIndex(key)].held;
}
bool VirtualControls::keyPressed(Key key) const {
    return keys_[keyIndex(key)].pressed;
}
bool VirtualControls::keyReleased(Key key) const {
    return keys_[keyIndex(key)].released;
}

// Edges arise only when the holder list turns from empty to filled or back. If A and B press and A
// lets go, there is one down edge, and no up edge until B lets go too. A repeated press by A adds
// nothing.
void VirtualControls::hold(Edge& e, const void* holder, bool down) {
    auto it = std::find(e.holders.begin(), e.holders.end(), holder);
    bool wasDown = !e.holders.empty();
    if (down && it == e.holders.end()) e.holders.push_back(holder);
    if (!down && it != e.holders.end()) e.holders.erase(it);
    bool isDown = !e.holders.empty();
    if (isDown && !wasDown) e.downEdge = true;
    if (!isDown && wasDown) e.upEdge = true;
}

void VirtualControls::latch(Edge& e) {
    e.pressed = e.downEdge;
    e.released = e.upEdge;
    e.held = !e.holders.empty();
    e.downEdge = e.upEdge = false;
}

void VirtualControls::setButton(std::string_view name, bool down, const void* holder) {
    auto it = buttons_.find(name);
    if (it == buttons_.end()) {
        unknown(name, "a button");
        return;
    }
    hold(it->second, holder, down);
}

void VirtualControls::setKey(Key key, bool down) {
    if (key == Key::Unknown) return;
    hold(keys_[keyIndex(key)], nullptr, down);
}

void VirtualControls::setAxis(std::string_view name, float value, const void* holder) {
    Axis* a = axisState(name);
    if (!a) return;
    // NaN would spoil the sum of all sources, so it counts as letting go, just as 0 does.
    if (std::isnan(value)) value = 0;
    auto it = std::find_if(a->sources.begin(), a->sources.end(), [&](auto& s) { return s.first == holder; });
    if (value == 0) {
        if (it != a->sources.end()) a->sources.erase(it);
    } else if (it != a->sources.end()) {
        it->second = value;
    } else {
        a->sources.emplace_back(holder, value);
    }
}

void VirtualControls::addAxisDelta(std::string_view name, float delta) {
    Axis* a = axisState(name);
    if (a && !std::isnan(delta)) a->pendingDelta += delta;
}

void VirtualControls::releaseAll() {
    // Going through hold() raises the up edges, so released() shows in the next frame; merely
    // clearing the lists would lose that.
    for (auto& [name, e] : buttons_)
        while (!e.holders.empty()) hold(e, e.holders.back(), false);
    for (auto& e : keys_)
        while (!e.holders.empty()) hold(e, e.holders.back(), false);
    for (auto& [name, a] : axes_) a.sources.clear();
}

void VirtualControls::advance(const Axis& a, double now) const {
    float dt = static_cast<float>(now - a.time);
    a.time = now;
    const ControlDef& d = *a.def;
    if (d.sensitivity <= 0 || d.kind != ControlKind::Axis) {
        a.value = a.raw;
        return;
    }
    if (dt <= 0) return;
    float target = a.raw;
    // With snap, a value of 0.8 heading for -1 restarts from 0 instead of first running back
    // through the positive side.
    if (d.snap && target != 0 && a.value != 0 && (target > 0) != (a.value > 0)) a.value = 0;
    // gravity sets the speed when the target is nearer to zero than the value, sensitivity
    // otherwise. At sensitivity 3 and a dt of 0.1 the step is 0.3.
    float rate = (std::abs(target) < std::abs(a.value)) ? d.gravity : d.sensitivity;
    a.value = moveTowards(a.value, target, rate * dt);
}

void VirtualControls::beginFrame() {
    // On-screen controls are fed by the UI's pointer dispatch: let it run first.
    if (auto* ui = engine_.service<UiService>()) ui->dispatchPending();
    double now = engine_.clock().unscaledTime;
    for (auto& [name, e] : buttons_) latch(e);
    for (auto& e : keys_) latch(e);
    for (auto& [name, a] : axes_) {
        advance(a, now);  // up to this moment with the old target
        // Sources of 0.7 and 0.6 sum to 1.3, which reads 1 on a plain axis and 1.3 on other kinds.
        // The pending delta is cleared below so that it counts for one frame only.
        float sum = a.pendingDelta;
        for (auto& s : a.sources) sum += s.second;
        a.pendingDelta = 0;
        a.raw = a.def->kind == ControlKind::Axis ? std::clamp(sum, -1.0f, 1.0f) : sum;
        // Unsmoothed axes take the new raw value now; advance() above still gave them the old one.
        if (a.def->kind != ControlKind::Axis || a.def->sensitivity <= 0) a.value = a.raw;
    }
}

}  // namespace gs
