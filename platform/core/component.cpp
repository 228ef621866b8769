/*
 * Reaches engine, scene and transform through the owning game object, which must be set first, and
 * reports changes of the enabled flag to the engine.
 */
#include "platform/core/component.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace gs {

Component::Component() = default;
Component::~Component() = default;

Transform& Component::transform() const { return gameObject_->transform(); }
Engine& Component::engine() const { return gameObject_->engine(); }
Scene& Component::scene() const { return gameObject_->scene(); }
const std::string& Component::name() const { return gameObject_->name(); }

bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_ && gameObject_->activeInHierarchy(); }

void Component::setEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    // On a dormant or inactive object only the flag changes; no enable or disable call is made.
    if (!gameObject_ || gameObject_->dormant() || !gameObject_->activeInHierarchy()) return;
    if (value)
        engine().componentEnabled(*this);
    else
        engine().componentDisabled(*this);
}

}  // namespace gs
