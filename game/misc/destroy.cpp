#include "game/misc/destroy.h"

namespace gs {

// The class name hides the inherited helper, so it is named in full.
void destroy::start() {
    Behaviour::destroy(gameObject(), kLifetime);
}

}  // namespace gs
