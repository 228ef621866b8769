/*
 * Runs onBack when Escape is pressed, at most once per frame across all instances, through the
 * shared statics.
 */
#include "game/menus/back_key.h"

#include "platform/input/virtual_controls.h"

namespace gs {

const Engine* BackKey::handledEngine_ = nullptr;
long BackKey::handledFrame_ = -1;

void BackKey::reflect(Reflect<BackKey>& r) {
    r.field("onBack", &BackKey::onBack);
}

void BackKey::update() {
    auto* controls = engine().service<VirtualControls>();
    if (!controls || !controls->keyPressed(Key::Escape)) return;
    long frame = time().frameCount;
    // The page this press opened waits for the next one.
    if (frame == handledFrame_ && &engine() == handledEngine_) return;
    // Recorded before onBack runs, because the page it opens may update in this same frame.
    handledEngine_ = &engine();
    handledFrame_ = frame;
    onBack.invoke();
}

}  // namespace gs
