#include "platform/kit/crumble_prop.h"

#include "platform/kit/blast.h"
#include "platform/kit/kit_sound.h"
#include "platform/services/shatter_service.h"

namespace gs {

void CrumbleProp::reflect(Reflect<CrumbleProp>& r) {
    r.field("debris", &CrumbleProp::debris);
    r.field("debrisLifetime", &CrumbleProp::debrisLifetime);
    r.field("crushSound", &CrumbleProp::crushSound);
    r.operation("crush", &CrumbleProp::crush);
}

void CrumbleProp::crush() {
    if (crushed_) return;
    crushed_ = true;
    playAtPoint(engine(), crushSound, transform().position());
    if (auto* shatter = engine().service<ShatterService>()) {
        shatter->shatter(gameObject());
        if (gameObject().activeSelf()) gameObject().setActive(false);
        return;
    }
    if (GameObject* d = debris.get())
        spawnCopy(engine(), *d, transform().position(), transform().rotation(), debrisLifetime);
    gameObject().setActive(false);
}

}  // namespace gs
