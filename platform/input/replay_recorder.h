#pragma once
// Records a run's scripted inputs, stamped with the frame they landed in, as an input script
// that plays them back on the same frames (`--record FILE`, replayed with `--replay FILE`).
#include <string>
#include <string_view>

#include "platform/core/math.h"

namespace gs {

class ReplayRecorder {
public:
    // `frame` is the number of frames the engine had finished when the input was given.
    void button(long frame, std::string_view name, bool down);
    void axis(long frame, std::string_view name, float value);
    void click(long frame, std::string_view path);
    void drag(long frame, std::string_view path, Vec2 from, Vec2 to);

    // The script so far, ending with a quit after `framesRun` frames so the replay stops where
    // the recorded run stopped.
    std::string text(long framesRun) const;
    // Writes text(framesRun) to `path`; false with `error` set when the file cannot be written.
    bool save(const std::string& path, long framesRun, std::string& error) const;

private:
    void at(long frame);
    std::string body_;
    long frame_ = 0;  // frame the body has reached
};

}  // namespace gs
