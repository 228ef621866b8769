/*
 * Writes the ammunition counts into a Text, skipping the work when neither the counts nor the
 * display mode changed since the last call.
 */
#include "platform/kit/ammo_counter.h"

#include <string>

namespace gs {

void AmmoCounter::reflect(Reflect<AmmoCounter>& r) {
    r.field("text", &AmmoCounter::text);
    r.field("showMagazines", &AmmoCounter::showMagazines);
}

void AmmoCounter::awake() {
    if (!text) text = gameObject().get<Text>();
}

void AmmoCounter::setCounts(int magazine, int reserve) {
    // The stored counts start at -1, so a first call with counts of zero or more gets through.
    if (magazine == magazine_ && reserve == reserve_ && showMagazines == shownMagazines_) return;
    magazine_ = magazine;
    reserve_ = reserve;
    shownMagazines_ = showMagazines;
    Text* t = text.get();
    if (!t) return;
    if (showMagazines)
        t->setText(std::to_string(magazine) + " / " + std::to_string(reserve));
    else
        t->setText(std::to_string(reserve));
}

}  // namespace gs
