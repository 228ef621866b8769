#pragma once
// The engine's frame clock. Frame time = real frame time x time scale.

namespace gs {

struct FrameClock {
    float deltaTime = 0;          // game seconds of this frame (scaled)
    float unscaledDeltaTime = 0;  // real seconds of this frame
    float smoothDeltaTime = 0;    // smoothed game frame time
    double time = 0;              // game seconds since start
    double unscaledTime = 0;      // real seconds since start
    double fixedTime = 0;         // game time of the current fixed step
    double levelLoadTime = 0;     // game time when the active scene was loaded
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;   // game seconds per physics step
    float maximumDeltaTime = 0.3333f;  // longest game frame that physics catches up on
    float maximumRealFrame = 0.25f;    // a longer real frame is clamped to this
    long frameCount = 0;
    bool inFixedStep = false;

    double timeSinceLevelLoad() const { return time - levelLoadTime; }
    // The frame time as seen by the running code: the fixed step inside fixedUpdate.
    float frameDelta() const { return inFixedStep ? fixedDeltaTime : deltaTime; }
};

}  // namespace gs
