#pragma once
// The touch-controls service: virtual buttons and axes by name, fed by on-screen controls,
// device bindings and scripts, read by the game once per frame.
//
// Every feed is latched at the start of a frame, so all readers of one frame see the same
// state, and a press or release shows for exactly one frame, even when the button went down and
// up between two frames.
#include <array>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/engine.h"
#include "platform/input/control_table.h"
#include "platform/input/key.h"

namespace gs {

class DeviceEvents;

class VirtualControls : public Subsystem {
public:
    explicit VirtualControls(Engine& engine);
    ~VirtualControls() override;

    // Queries of this frame. An unknown name reads 0 / false and is logged once.
    bool held(std::string_view button) const;
    bool pressed(std::string_view button) const;
    bool released(std::string_view button) const;
    float axis(std::string_view name) const;  // smoothed toward the raw value, on real time
    float axisRaw(std::string_view name) const;
    bool keyHeld(Key key) const;
    bool keyPressed(Key key) const;
    bool keyReleased(Key key) const;
    bool exists(std::string_view name) const { return findControl(name) != nullptr; }

    // Feeds, seen from the start of the next frame. A control is held while any holder holds
    // it; an axis reads the sum of its holders' values (clamped to -1..1 for plain axes).
    // Scripts may leave `holder` null: they then act as one holder of their own.
    void setButton(std::string_view button, bool down, const void* holder = nullptr);
    void setAxis(std::string_view name, float value, const void* holder = nullptr);
    // A movement that lasts one frame (mouse motion, the wheel).
    void addAxisDelta(std::string_view name, float delta);
    void setKey(Key key, bool down);
    // Lets go of everything every holder holds (the window lost focus, the game paused).
    void releaseAll();
    // Play asks for the mouse to steer the view: the window then hides and holds the pointer and
    // reports only its motion, and the left button fires instead of pressing the UI. Menus,
    // dialogs and pause leave it free.
    void setPointerCaptured(bool captured) { pointerCaptured_ = captured; }
    bool pointerCaptured() const { return pointerCaptured_; }

    // The desktop feed: keys, mouse and gamepad through the binding table.
    DeviceEvents& device() { return *device_; }

    void beginFrame() override;

private:
    struct Edge {
        std::vector<const void*> holders;
        bool downEdge = false, upEdge = false;                 // since the last latch
        bool held = false, pressed = false, released = false;  // this frame
    };
    struct Axis {
        const ControlDef* def = nullptr;
        std::vector<std::pair<const void*, float>> sources;
        float pendingDelta = 0;
        float raw = 0;
        mutable float value = 0;
        mutable double time = 0;  // real time `value` was advanced to
    };
    static void hold(Edge& e, const void* holder, bool down);
    static void latch(Edge& e);
    void advance(const Axis& a, double now) const;
    const Edge* button(std::string_view name) const;
    Axis* axisState(std::string_view name);
    const Axis* axisState(std::string_view name) const;
    void unknown(std::string_view name, const char* what) const;

    Engine& engine_;
    std::unordered_map<std::string_view, Edge> buttons_;
    std::unordered_map<std::string_view, Axis> axes_;
    std::array<Edge, static_cast<std::size_t>(Key::Count)> keys_;
    mutable std::set<std::string, std::less<>> reported_;
    std::unique_ptr<DeviceEvents> device_;
    bool pointerCaptured_ = false;
};

}  // namespace gs
