#pragma once
// A fresh headless engine per test, stepped with a fixed frame time, its log captured.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "platform/core/behaviour.h"

namespace gs::test {

class EngineFixture {
public:
    explicit EngineFixture(float frameTime = 1.0f / 60.0f) : frameTime_(frameTime) {
        EngineOptions o;
        o.echoLog = false;
        engine = std::make_unique<Engine>(o);
    }

    Engine& e() { return *engine; }
    Scene& scene() { return engine->activeScene(); }
    GameObject& spawn(std::string name, GameObject* parent = nullptr) { return scene().create(std::move(name), parent); }

    void stepFrames(int n) {
        for (int i = 0; i < n; ++i) engine->step(frameTime_);
    }
    // Steps whole frames covering `s` real seconds.
    void stepSeconds(double s) { stepFrames(static_cast<int>(std::lround(s / frameTime_))); }
    const std::vector<std::string>& log() const { return engine->logger().lines(); }
    bool logged(const std::string& line) const { return engine->logger().contains(line); }
    float frameTime() const { return frameTime_; }

    std::unique_ptr<Engine> engine;

private:
    float frameTime_;
};

}  // namespace gs::test
