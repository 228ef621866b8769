#include "platform/services/shake_service.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace gs {

namespace {
// Noise cells crossed per second for each unit of roughness: 1.5 gives a firm, quick shudder.
constexpr float kCellsPerRoughness = 8.0f;

// A gradient in [-1, 1] for each lattice point, from an integer hash.
float latticeGradient(std::int32_t i) {
    auto h = static_cast<std::uint32_t>(i) * 0x9E3779B1u;
    h ^= h >> 15;
    h *= 0x85EBCA77u;
    h ^= h >> 13;
    return static_cast<float>(h & 0xFFFF) / 32767.5f - 1.0f;
}
}  // namespace

float gradientNoise(float x) {
    float cell = std::floor(x);
    float f = x - cell;
    auto i = static_cast<std::int32_t>(cell);
    float u = f * f * f * (f * (f * 6 - 15) + 10);
    float a = latticeGradient(i) * f;
    float b = latticeGradient(i + 1) * (f - 1);
    return std::clamp(2.0f * (a + (b - a) * u), -1.0f, 1.0f);
}

void ShakeService::shakeOnce(float magnitude, float roughness, float fadeIn, float fadeOut,
                             Vec3 positionInfluence, Vec3 rotationInfluence) {
    shakes_.push_back({magnitude, roughness, std::max(fadeIn, 0.0f), std::max(fadeOut, 0.0f),
                       positionInfluence, rotationInfluence, engine_->random().range(0.0f, 1000.0f)});
}

void ShakeService::afterUpdate() {
    // Frame times summed in floating point land a hair off the exact end; that hair is no shake.
    constexpr double kSlack = 1e-5;
    float dt = engine_->clock().deltaTime;
    ShakeOffset sum;
    for (auto& s : shakes_) {
        s.elapsed += dt;
        float fade;
        if (s.elapsed < s.fadeIn - kSlack) {
            fade = static_cast<float>(s.elapsed / s.fadeIn);
        } else if (s.elapsed < s.fadeIn + s.fadeOut - kSlack) {
            fade = s.fadeOut > 0 ? 1.0f - static_cast<float>((s.elapsed - s.fadeIn) / s.fadeOut) : 0.0f;
        } else {
            s.done = true;
            continue;
        }
        s.noiseTime += dt * s.roughness * kCellsPerRoughness;
        float t = s.noiseTime;
        // Three far-apart stretches of the noise, one per axis.
        Vec3 n{gradientNoise(t), gradientNoise(t + 137.3f), gradientNoise(t + 291.7f)};
        float strength = s.magnitude * std::clamp(fade, 0.0f, 1.0f);
        sum.position += n * strength * s.positionInfluence;
        sum.rotation += n * strength * s.rotationInfluence;
    }
    std::erase_if(shakes_, [](const Shake& s) { return s.done; });
    offset_ = sum;
}

}  // namespace gs
