#pragma once
// Breaking an object into pieces. The default hides the object and throws out a few bare debris
// objects that remove themselves; a module with meshes and physics may install a better one.
#include "platform/core/behaviour.h"

namespace gs {

class ShatterService {
public:
    virtual ~ShatterService() = default;
    virtual void shatter(GameObject& object) = 0;
};

// A piece of debris: flies off, falls, spins, and is destroyed after its lifetime.
class ShatterDebris : public Behaviour {
public:
    Vec3 velocity{0, 0, 0};
    Vec3 spin{0, 0, 0};  // degrees per second about each axis
    float gravity = 9.81f;

    static void reflect(Reflect<ShatterDebris>& r) {
        r.field("velocity", &ShatterDebris::velocity);
        r.field("spin", &ShatterDebris::spin);
        r.field("gravity", &ShatterDebris::gravity);
    }
    void update() override;
};

class BasicShatterService : public ShatterService {
public:
    static constexpr int kPieces = 6;
    static constexpr float kLifetime = 3.0f;  // game seconds

    explicit BasicShatterService(Engine& engine) : engine_(&engine) {}
    void shatter(GameObject& object) override;

protected:
    // Gives a fresh piece of `source` (its flight already set) its look; the bare service leaves
    // it without one.
    virtual void dress(GameObject& piece, GameObject& source) {
        (void)piece;
        (void)source;
    }

private:
    Engine* engine_;
};

}  // namespace gs
