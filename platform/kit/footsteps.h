#pragma once
// Feet: a step on the sound of the ground underfoot (platform/kit/surface.h): asphalt and stone,
// wood, gravel, dirt, grass, metal or water. The player's come each time the walk bob puts a foot
// down (twice a bob cycle, walking or sprinting), and a landing after a fall is a heavier step;
// a walker without a motor (a zombie) steps every `stride` metres, heard only near the listener.
#include "platform/audio/audio_source.h"
#include "platform/core/behaviour.h"
#include "platform/physics/surface_kind.h"

namespace gs {

class Animator;
class EnemyAgent;
class PlayerMotor;

class Footsteps : public Behaviour {
public:
    // One clip per kind of ground; a kind without one falls back to `dirtStep`.
    ClipRef stoneStep, woodStep, gravelStep, dirtStep, grassStep, metalStep, waterStep, softStep;
    float walkVolume = 0.5f, sprintVolume = 0.8f, crouchVolume = 0.25f, landVolume = 0.9f;
    float minFall = 0.4f;     // metres of fall that land with a step
    float stride = 0.7f;      // metres a step, for a walker without a motor
    float hearingRange = 0;   // metres from the listener beyond which no step sounds; 0: any
    Ref<PlayerMotor> motor;   // the player's; found in the parents by default
    Ref<Animator> bob;        // the camera's bob animator; found under the motor by default
    Ref<AudioSource> source;  // the feet's; the one on this object by default

    static void reflect(Reflect<Footsteps>& r);

    ClipRef clipFor(Surface ground) const;
    Surface ground() const;  // under the player now
    int steps() const { return steps_; }

    void start() override;
    void update() override;

private:
    void step(float volume);
    void walkerUpdate();
    bool heard() const;

    int lastHalf_ = -1;  // half bob cycles completed in the current walk state; -1 when still
    bool wasGrounded_ = true;
    float fallStartY_ = 0;
    int steps_ = 0;
    Vec3 lastPosition_{0, 0, 0};
    float walked_ = 0;
    Ref<EnemyAgent> agent_;
};

}  // namespace gs
