#pragma once
// Plays an input script through the virtual controls and the UI, one step per frame start.
//
// Install it before the input and UI services: subsystems begin their frames in the order they
// were installed, so the script's feeds are then latched in the same frame they are given.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/input/script_reader.h"

namespace gs {

class ReplayRecorder;

class ScriptPlayer : public Subsystem {
public:
    enum class Status { Running, Finished, Failed };

    // `recorder`, when given, must outlive the player; it receives every input the script gives.
    ScriptPlayer(Engine& engine, InputScript script, ReplayRecorder* recorder = nullptr);
    ~ScriptPlayer() override;

    Status status() const { return status_; }
    // One line, "FILE:LINE: problem", once the script has failed.
    const std::string& failure() const { return failure_; }

    void beginFrame() override;

private:
    struct Held {
        std::string name;
        double until;  // game time of the release
    };
    struct Lines;
    bool execute(const ScriptCommand& c);  // false when the command failed
    bool waitOver(const ScriptCommand& c);
    void fail(const ScriptCommand& c, const std::string& problem);
    void button(const std::string& name, bool down);

    Engine& engine_;
    InputScript script_;
    ReplayRecorder* recorder_;
    std::shared_ptr<Lines> lines_;  // shared with the log listener, which may outlive us
    std::vector<Held> holds_;
    std::size_t next_ = 0;
    bool waiting_ = false;
    double waitStart_ = 0;  // game time, real time or frame the wait began, by its kind
    Status status_ = Status::Running;
    std::string failure_;
};

}  // namespace gs
