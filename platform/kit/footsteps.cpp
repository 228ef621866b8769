#include "platform/kit/footsteps.h"

#include <cmath>

#include "platform/anim/animator.h"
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
}

ClipRef Footsteps::clipFor(Surface s) const {
    const ClipRef* clip = nullptr;
    switch (s) {
        case Surface::Stone: clip = &stoneStep; break;
        case Surface::Wood: clip = &woodStep; break;
        case Surface::Gravel: clip = &gravelStep; break;
        case Surface::Grass: clip = &grassStep; break;
        case Surface::Metal: clip = &metalStep; break;
        case Surface::Water: clip = &waterStep; break;
        case Surface::Soft: clip = &softStep; break;
        default: break;
    }
    return clip && *clip ? *clip : dirtStep;
}

Surface Footsteps::ground() const {
    const PlayerMotor* m = motor.get();
    const GameObject& body = m ? m->gameObject() : gameObject();
    if (m && m->inWater) return Surface::Water;
    // From the middle of the body straight down, past the feet; the player's own capsule is not
    // the ground.
    const LayerMask notSelf = kAllLayers & ~layerBit(body.layer());
    return surfaceBelow(engine(), body.transform().position(), 2.5f, notSelf);
}

void Footsteps::update() {
    PlayerMotor* m = motor.get();
    if (!m) return;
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
    const AnimatorStateInfo state = a && a->layerCount() > 0 ? a->getCurrentStateInfo(0) : AnimatorStateInfo{};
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
