#include "platform/kit/damage_indicator.h"

#include <algorithm>
#include <cmath>

#include "platform/kit/first_person_player.h"
#include "platform/ui/image.h"

namespace gs {

void DamageIndicator::reflect(Reflect<DamageIndicator>& r) {
    r.field("player", &DamageIndicator::player);
    r.field("arcs", &DamageIndicator::arcs);
    r.field("fadeTime", &DamageIndicator::fadeTime);
    r.field("arcShare", &DamageIndicator::arcShare);
    r.field("arcAlpha", &DamageIndicator::arcAlpha);
}

float DamageIndicator::turnTo(Vec3 point) const {
    FirstPersonPlayer* p = player.get();
    if (!p) return 0;
    GameObject* view = p->cameraObj.get();
    const Transform& eye = view ? view->transform() : p->transform();
    Vec3 local = eye.inverseTransformDirection(point - eye.position());
    if (std::abs(local.x) < 1e-5f && std::abs(local.z) < 1e-5f) return 0;
    float turn = std::atan2(local.x, local.z) / (2 * glm::pi<float>());
    return turn < 0 ? turn + 1 : turn;
}

void DamageIndicator::update() {
    FirstPersonPlayer* p = player.get();
    if (shown_.size() != arcs.size()) shown_.assign(arcs.size(), Shown{});
    if (p && !shown_.empty()) {
        // A blow since the last frame takes the next arc in turn.
        for (; seen_ < p->blowsTaken(); ++seen_) {
            shown_[next_] = Shown{p->lastBlowFrom(), time().time};
            next_ = (next_ + 1) % shown_.size();
        }
    }
    for (std::size_t i = 0; i < arcs.size(); ++i) {
        Image* arc = arcs[i].get();
        if (!arc) continue;
        const float age = static_cast<float>(time().time - shown_[i].time);
        const bool show = p && !p->dead() && fadeTime > 0 && age >= 0 && age < fadeTime;
        GameObject& o = arc->gameObject();
        if (o.activeSelf() != show) o.setActive(show);
        if (!show) continue;
        float start = turnTo(shown_[i].from) - arcShare * 0.5f;
        arc->fillStart = start < 0 ? start + 1 : start;
        arc->setFillAmount(arcShare);
        // Full for a moment, then gone.
        const float fade = 1 - age / fadeTime;
        arc->color.a = std::min(1.0f, fade * 1.6f) * arcAlpha;
    }
}

}  // namespace gs
