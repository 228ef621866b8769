#include "game/environment/randomwidget.h"

namespace gs {

namespace {
// Entry 0 or 1 with equal chance; later entries are never picked and nothing is hidden.
void showOneOfFirstTwo(const std::vector<Ref<GameObject>>& list, Random& random) {
    auto pick = static_cast<std::size_t>(random.range(0, 2));
    if (pick < list.size())
        if (GameObject* o = list[pick].get()) o->setActive(true);
}
}  // namespace

void randomwidget::start() {
    showOneOfFirstTwo(games1, engine().random());
    showOneOfFirstTwo(games2, engine().random());
}

}  // namespace gs
