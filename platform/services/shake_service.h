#pragma once
// Camera shakes: each one fades in, then out, and ends by itself. The camera adds the summed
// offset of all running shakes to its pose each frame.
#include <vector>

#include "platform/core/engine.h"

namespace gs {

// Smooth noise in about [-1, 1], the same for the same input.
float gradientNoise(float x);

struct ShakeOffset {
    Vec3 position{0, 0, 0};  // local units
    Vec3 rotation{0, 0, 0};  // Euler degrees
};

class ShakeService : public Subsystem {
public:
    static constexpr Vec3 kPositionInfluence{0.15f, 0.15f, 0.15f};
    static constexpr Vec3 kRotationInfluence{1, 1, 1};

    explicit ShakeService(Engine& engine) : engine_(&engine) {}

    // One shake of `magnitude` (degrees of rotation at full strength; position moves by the
    // influence times that), `roughness` (how fast it jitters), fading in over `fadeIn` and out
    // over `fadeOut` game seconds.
    void shakeOnce(float magnitude, float roughness, float fadeIn, float fadeOut,
                   Vec3 positionInfluence = kPositionInfluence, Vec3 rotationInfluence = kRotationInfluence);

    ShakeOffset currentOffset() const { return offset_; }
    std::size_t activeCount() const { return shakes_.size(); }

    void afterUpdate() override;

private:
    struct Shake {
        float magnitude, roughness, fadeIn, fadeOut;
        Vec3 positionInfluence, rotationInfluence;
        float noiseTime;
        double elapsed = 0;  // game seconds since the shake began
        bool done = false;
    };
    Engine* engine_;
    std::vector<Shake> shakes_;
    ShakeOffset offset_;
};

}  // namespace gs
