#pragma once
// A prop from the destructible-prop package that crumbles into chunks when crushed: through the
// shatter service when one is installed, else it hides itself and leaves a debris copy.
#include "platform/audio/clip_ref.h"
#include "platform/core/behaviour.h"

namespace gs {

class CrumbleProp : public Behaviour {
public:
    // Authored.
    Ref<GameObject> debris;  // used when there is no shatter service
    float debrisLifetime = 6;
    ClipRef crushSound;  // heard where it stood

    static void reflect(Reflect<CrumbleProp>& r);

    void crush();
    bool crushed() const { return crushed_; }

private:
    bool crushed_ = false;
};

}  // namespace gs
