/*
 * Hides the whole image set at start, then on each click hides it again before showing the entry
 * at the clicked index.
 */
#include "game/menus/highlighimages.h"

#include "game/menus/menu_helpers.h"

namespace gs {

void Highlighimages::reflect(Reflect<Highlighimages>& r) {
    r.field("images", &Highlighimages::images);
    r.operation("Click", &Highlighimages::Click);
}

void Highlighimages::start() {
    menus::showAll(images, false);
}

void Highlighimages::Click(int i) {
    menus::showAll(images, false);
    menus::showEntry(images, i, true);
}

}  // namespace gs
