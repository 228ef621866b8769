/*
 * Breaks an object by switching it off and throwing out short-lived debris from its centre. Each
 * piece then moves itself every frame until its delayed destroy comes due.
 */
#include "platform/services/shatter_service.h"

namespace gs {

void ShatterDebris::update() {
    float dt = time().deltaTime;
    velocity.y -= gravity * dt;
    transform().setPosition(transform().position() + velocity * dt);
    transform().rotate(spin * dt);
}

void BasicShatterService::shatter(GameObject& object) {
    if (!object.alive() || !object.activeInHierarchy()) return;  // nothing left to break
    Vec3 centre = object.transform().position();
    Vec3 size = object.transform().lossyScale() * 0.3f;
    Random& random = engine_->random();
    Scene& scene = object.scene();
    // Switched off, not destroyed: the loop below still reads its name and layer and hands it to
    // dress().
    object.setActive(false);
    for (int i = 0; i < kPieces; ++i) {
        GameObject& piece = scene.create(object.name() + " Debris " + std::to_string(i));
        piece.setLayer(object.layer());
        Vec3 out = random.insideUnitSphere();
        piece.transform().setPosition(centre + out * 0.25f);
        piece.transform().setLocalScale(size);
        auto& debris = piece.add<ShatterDebris>();
        // The direction that offset the piece also drives it, so pieces fly outwards: out (1, 0,
        // 0) with draws 4 and 2 gives (4, 2, 0).
        debris.velocity = out * random.range(2.0f, 5.0f) + Vec3{0, random.range(1.0f, 3.0f), 0};
        debris.spin = random.insideUnitSphere() * 360.0f;
        dress(piece, object);
        engine_->destroy(piece, kLifetime);
    }
}

}  // namespace gs
