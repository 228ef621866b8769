#include "platform/kit/footsteps.h"

#include <cmath>

#include "platform/anim/animator.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_system.h"
#include "platform/kit/enemy_agent.h"
#include "platform/kit/player_motor.h"
#include "platform/kit/surface.h"

namespace gs {

void Footsteps::reflect(Reflect<Footsteps>& r) {
    r.field("stoneStep", &Footsteps::stoneStep);
    r.field("woodStep", &Footsteps::woodStep);
    r.field("gravelStep", &Footsteps::gravelStep);
    r.field("dirtStep", &Footsteps::dirtStep);
    r.field("grassStep", &Footsteps::grassStep);
    r.field("metalStep", &Footsteps::metalStep);
    r.field("waterStep", &Footsteps::waterStep);
    r.field("softStep", &Footsteps::softStep);
    r.field("walkVolume", &Footsteps::walkVolume);
    r.field("sprintVolume", &Footsteps::sprintVolume);
    r.field("crouchVolume", &Footsteps::crouchVolume);
    r.field("landVolume", &Footsteps::landVolume);
    r.field("minFall", &Footsteps::minFall);
    r.field("stride", &Footsteps::stride);
    r.field("hearingRange", &Footsteps::hearingRange);
    r.field("motor", &Footsteps::motor);
    r.field("bob", &Footsteps::bob);
    r.field("source", &Footsteps::source);
}

void Footsteps::start() {
    if (!motor) motor = gameObject().getInParent<PlayerMotor>();
    if (!bob)
        if (PlayerMotor* m = motor.get())
            if (GameObject* cam = m->cameraObj.get()) bob = cam->get<Animator>();
    if (!source) source = gameObject().get<AudioSource>();
    agent_ = gameObject().getInParent<EnemyAgent>();
    lastPosition_ = transform().position();
}

ClipRef Footsteps::clipFor(Surface s) const {
    const ClipRef* clip = nullptr;
    switch (s) {
        case Surface::Stone:
            clip = &stoneStep;
            break;
        case Surface::Wood:
            clip = &woodStep;
            break;
        case Surface::Gravel:
            clip = &gravelStep;
            break;
        case Surface::Grass:
            clip = &grassStep;
            break;
        case Surface::Metal:
            clip = &metalStep;
            break;
        case Surface::Water:
            clip = &waterStep;
            break;
        case Surface::Soft:
            clip = &softStep;
            break;
        default:
            break;
    }
    return clip && *clip ? *clip : dirtStep;
}

Surface Footsteps::ground() const {
    const PlayerMotor* m = motor.get();
    if (m && m->inWater) return Surface::Water;
    // From the middle of the body straight down, past the feet; the walker's own capsule (on the
    // layer of the player or of the zombies) is not the ground.
    const Component* body = m ? static_cast<const Component*>(m) : agent_.get();
    const LayerMask notSelf = body ? kAllLayers & ~layerBit(body->gameObject().layer()) : kAllLayers;
    const Vec3 from = body ? body->transform().position() + Vec3(0, 0.3f, 0) : transform().position();
    return surfaceBelow(engine(), from, 2.5f, notSelf);
}

void Footsteps::update() {
    PlayerMotor* m = motor.get();
    if (!m) return walkerUpdate();
    // A landing: the feet meet the ground hard once the fall was more than a hop.
    if (!m->grounded) {
        if (wasGrounded_) fallStartY_ = m->transform().position().y;
        fallStartY_ = std::max(fallStartY_, m->transform().position().y);
    } else if (!wasGrounded_ && fallStartY_ - m->transform().position().y >= minFall) {
        step(landVolume);
    }
    wasGrounded_ = m->grounded;

    // Steps: a foot goes down at a quarter and at three quarters of the bob's walk cycle, where
    // the camera is lowest.
    Animator* a = bob.get();
    const AnimatorStateInfo state =
        a && a->layerCount() > 0 ? a->getCurrentStateInfo(0) : AnimatorStateInfo{};
    const bool walking = state.isName("Walking") || state.isName("Sprinting");
    if (!m->grounded || !m->moving || !walking) {
        lastHalf_ = -1;
        return;
    }
    const int half = static_cast<int>(std::floor(state.normalizedTime * 2 + 0.5f));
    if (lastHalf_ >= 0 && half > lastHalf_)
        step(m->sprintActive ? sprintVolume : (m->crouched || m->prone) ? crouchVolume : walkVolume);
    lastHalf_ = half;
}

// A walker without a motor: a step every stride over the ground, while it is alive and near
// enough to be heard.
void Footsteps::walkerUpdate() {
    const Vec3 at = transform().position();
    Vec3 moved = at - lastPosition_;
    moved.y = 0;
    lastPosition_ = at;
    if (EnemyAgent* a = agent_.get(); a && a->dead()) return;
    walked_ += glm::length(moved);
    if (walked_ < std::max(stride, 0.1f)) return;
    walked_ = 0;
    if (heard()) step(walkVolume);
}

bool Footsteps::heard() const {
    if (hearingRange <= 0) return true;
    const auto* audio = engine().service<AudioSystem>();
    const AudioListener* ear = audio ? audio->activeListener() : nullptr;
    return ear && glm::length(ear->transform().position() - transform().position()) <= hearingRange;
}

void Footsteps::step(float volume) {
    AudioSource* s = source.get();
    ClipRef clip = clipFor(ground());
    if (!s || !clip) return;
    Random& dice = engine().effectsRandom();
    // No two steps alike, left and right a touch apart.
    s->pitch = dice.range(0.92f, 1.08f);
    s->panStereo = (steps_ % 2 ? 0.12f : -0.12f);
    s->playOneShot(clip, volume * dice.range(0.85f, 1.0f));
    ++steps_;
}

}  // namespace gs
