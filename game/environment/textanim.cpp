/*
 * Moves the object with one tween and destroys its root on completion; without a tween service
 * neither happens.
 */
#include "game/environment/textanim.h"

#include "platform/services/tween_service.h"

namespace gs {

void textanim::reflect(Reflect<textanim>& r) {
    r.field("xValue", &textanim::xValue);
    r.field("yValue", &textanim::yValue);
    r.operation("onComplete", &textanim::onComplete);
}

void textanim::start() {
    auto* tween = engine().service<TweenService>();
    if (!tween) return;
    // The callback may outlive this object, so it holds a Ref and checks it.
    Ref<textanim> self(this);
    tween->moveBy(gameObject(), {xValue, yValue, 0}, kDuration, [self] {
        if (textanim* t = self.get()) t->onComplete();
    });
}

void textanim::onComplete() {
    destroy(*gameObject().root());
}

}  // namespace gs
