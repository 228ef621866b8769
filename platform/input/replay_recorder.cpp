/*
 * Builds an input script as text while a run goes on. Each input first passes through at(), which
 * writes the gap since the last input as a `frames` line, so calls must come in frame order.
 * text() adds the closing wait and `quit` to a copy, so recording can go on after a save().
 */
#include "platform/input/replay_recorder.h"

#include <cstdio>

#include "platform/core/file_io.h"
#include "platform/input/script_reader.h"

namespace gs {

namespace {

// Nine significant digits bring every float back bit for bit.
std::string exact(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
    return buf;
}

}  // namespace

void ReplayRecorder::at(long frame) {
    // Inputs of one frame share one position: inputs at frames 12, 12 and 30 give `frames 12`, two
    // commands, `frames 18`, then the third.
    if (frame > frame_) {
        body_ += "frames " + std::to_string(frame - frame_) + "\n";
        frame_ = frame;
    }
}

void ReplayRecorder::button(long frame, std::string_view name, bool down) {
    at(frame);
    body_ += std::string(down ? "press " : "release ") + quoteScriptText(name) + "\n";
}

void ReplayRecorder::axis(long frame, std::string_view name, float value) {
    at(frame);
    body_ += "axis " + quoteScriptText(name) + " " + exact(value) + "\n";
}

void ReplayRecorder::click(long frame, std::string_view path) {
    at(frame);
    body_ += "click " + quoteScriptText(path) + "\n";
}

void ReplayRecorder::drag(long frame, std::string_view path, Vec2 from, Vec2 to) {
    at(frame);
    // The closing 0 is the wait after the drag; the gap written before the next input already
    // carries the time.
    body_ += "drag " + quoteScriptText(path) + " " + exact(from.x) + " " + exact(from.y) + " " + exact(to.x) +
             " " + exact(to.y) + " 0\n";
}

std::string ReplayRecorder::text(long framesRun) const {
    std::string out = "# recorded input: replay with --replay FILE\n" + body_;
    // A quit given before a frame ends the run after that frame.
    if (framesRun - 1 > frame_) out += "frames " + std::to_string(framesRun - 1 - frame_) + "\n";
    return out + "quit\n";
}

bool ReplayRecorder::save(const std::string& path, long framesRun, std::string& error) const {
    std::string why;
    if (!writeWholeFile(path, text(framesRun), why)) {
        error = "could not write the recording " + path + " (" + why + ")";
        return false;
    }
    return true;
}

}  // namespace gs
