/*
 * Runs a parsed input script against the engine. beginFrame() first lets go of holds that have run
 * out, then executes commands until one has to wait, and takes up that same command again in the
 * next frame. execute() gives the input and waitOver() decides when the script may go on, while a
 * log listener collects the lines that `until` searches. Successful inputs also go to the
 * recorder, stamped with the engine's frame count. Once the status is Finished or Failed,
 * beginFrame() does nothing more.
 */
#include "platform/input/script_player.h"

#include <cmath>
#include <cstdio>
#include <deque>

#include "platform/core/safe_text.h"
#include "platform/input/replay_recorder.h"
#include "platform/input/virtual_controls.h"
#include "platform/ui/ui_script.h"

namespace gs {

// Log lines since the last wait ended: what an `until` may match.
struct ScriptPlayer::Lines {
    // Bounds the memory of a run that logs a lot between waits. The oldest lines go first, so
    // `until` can match only the latest 10000.
    static constexpr std::size_t kKeep = 10000;
    bool alive = true;
    std::deque<std::string> recent;
};

namespace {

using Op = ScriptCommand::Op;

bool isWait(Op op) {
    return op == Op::Wait || op == Op::Frames || op == Op::Until || op == Op::Drag;
}

std::string secondsText(double s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", s);
    return buf;
}

}  // namespace

ScriptPlayer::ScriptPlayer(Engine& engine, InputScript script, ReplayRecorder* recorder)
    : engine_(engine), script_(std::move(script)), recorder_(recorder), lines_(std::make_shared<Lines>()) {
    // The listener stays in the logger after the player is gone, so it holds only a weak pointer:
    // lock() then gives null and the line is ignored.
    std::weak_ptr<Lines> weak = lines_;
    engine_.logger().listeners.push_back([weak](const std::string& line) {
        auto l = weak.lock();
        if (!l) return;
        l->recent.push_back(line);
        if (l->recent.size() > Lines::kKeep) l->recent.pop_front();
    });
}

ScriptPlayer::~ScriptPlayer() = default;

void ScriptPlayer::fail(const ScriptCommand& c, const std::string& problem) {
    status_ = Status::Failed;
    failure_ = script_.file + ":" + std::to_string(c.line) + ": " + problem;
}

// Scripted presses and the releases of expired holds both pass through here, so a recording shows
// a `hold` as a press and a later release.
void ScriptPlayer::button(const std::string& name, bool down) {
    if (auto* controls = engine_.service<VirtualControls>()) controls->setButton(name, down);
    if (recorder_) recorder_->button(engine_.frame(), name, down);
}

bool ScriptPlayer::execute(const ScriptCommand& c) {
    auto* controls = engine_.service<VirtualControls>();
    const bool needsControls =
        c.op == Op::Press || c.op == Op::Release || c.op == Op::Hold || c.op == Op::Axis;
    if (needsControls && !controls) {
        fail(c, "no virtual controls in this run");
        return false;
    }
    switch (c.op) {
        case Op::Press:
            button(c.text, true);
            break;
        case Op::Release:
            // Drops a pending hold, or its own release would still come later and could cut off a
            // newer press.
            std::erase_if(holds_, [&](const Held& h) { return h.name == c.text; });
            button(c.text, false);
            break;
        case Op::Hold:
            // Holding does not stop the script: the release comes by itself.
            std::erase_if(holds_, [&](const Held& h) { return h.name == c.text; });
            button(c.text, true);
            // A new hold replaces the earlier one: 2 s held at time 0 and again at time 1 ends at
            // 3, not at 2.
            holds_.push_back({c.text, engine_.clock().time + c.numbers[0]});
            break;
        case Op::Axis:
            controls->setAxis(c.text, static_cast<float>(c.numbers[0]));
            if (recorder_) recorder_->axis(engine_.frame(), c.text, static_cast<float>(c.numbers[0]));
            break;
        case Op::Click:
            if (!click(engine_, c.text)) {
                fail(c, "click \"" + safeExcerpt(c.text, 60) + "\": no active, interactable object there");
                return false;
            }
            if (recorder_) recorder_->click(engine_.frame(), c.text);
            break;
        case Op::Drag: {
            const Vec2 from{static_cast<float>(c.numbers[0]), static_cast<float>(c.numbers[1])};
            const Vec2 to{static_cast<float>(c.numbers[2]), static_cast<float>(c.numbers[3])};
            if (!drag(engine_, c.text, from, to)) {
                fail(c, "drag \"" + c.text + "\": nothing there takes a drag");
                return false;
            }
            if (recorder_) recorder_->drag(engine_.frame(), c.text, from, to);
            break;
        }
        case Op::Quit:
            engine_.requestQuit();
            break;
        case Op::Wait:
        case Op::Frames:
        case Op::Until:
            break;
    }
    return true;
}

bool ScriptPlayer::waitOver(const ScriptCommand& c) {
    const auto& clock = engine_.clock();
    switch (c.op) {
        case Op::Wait:
        case Op::Drag:
            // The small margin absorbs rounding in the clock. back() is the only number of a
            // `wait` and the fifth of a `drag`, which is the time to let pass after it.
            return clock.time + 1e-6 >= waitStart_ + c.numbers.back();
        case Op::Frames:
            return static_cast<double>(engine_.frame()) >= waitStart_ + c.numbers[0];
        case Op::Until:
            // Lines are searched before the time-out is tested, so a match in the last frame still
            // counts.
            for (auto& line : lines_->recent)
                if (line.find(c.text) != std::string::npos) return true;
            // Real seconds, so a paused game cannot stretch the time-out a hundredfold.
            if (clock.unscaledTime + 1e-6 >= waitStart_ + c.numbers[0])
                fail(c, "until \"" + c.text + "\": not seen within " + secondsText(c.numbers[0]) + " s");
            return false;
        default:
            return true;
    }
}

void ScriptPlayer::beginFrame() {
    if (status_ != Status::Running) return;
    for (std::size_t i = 0; i < holds_.size();) {
        if (engine_.clock().time + 1e-6 >= holds_[i].until) {
            // The name is moved out first because erase() destroys the entry; i stays, since the
            // next hold slides into its place.
            std::string name = std::move(holds_[i].name);
            holds_.erase(holds_.begin() + static_cast<std::ptrdiff_t>(i));
            button(name, false);
        } else {
            ++i;
        }
    }
    while (status_ == Status::Running && next_ < script_.commands.size()) {
        const ScriptCommand& c = script_.commands[next_];
        if (!waiting_) {
            if (!execute(c)) return;
            if (c.op == Op::Quit) {
                // A quit ends the script at once, even with holds still running or commands left.
                status_ = Status::Finished;
                return;
            }
            if (!isWait(c.op)) {
                ++next_;
                continue;
            }
            waiting_ = true;
            waitStart_ = c.op == Op::Frames  ? static_cast<double>(engine_.frame())
                         : c.op == Op::Until ? engine_.clock().unscaledTime
                                             : engine_.clock().time;
        }
        if (!waitOver(c)) return;
        waiting_ = false;
        // Each finished wait forgets its lines, so one line cannot satisfy two `until` commands in
        // a row. A line logged by a click just before an `until` still counts, as no wait ended in
        // between.
        lines_->recent.clear();
        ++next_;
    }
    // Holds still running keep the script going until they let go.
    if (status_ == Status::Running && next_ >= script_.commands.size() && holds_.empty())
        status_ = Status::Finished;
}

}  // namespace gs
