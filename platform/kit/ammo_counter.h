#pragma once
// The ammunition HUD text: "magazine / reserve", or only the reserve for weapons that carry no
// magazines. The text is rewritten only when a count changes.
#include "platform/core/behaviour.h"
#include "platform/ui/text.h"

namespace gs {

class AmmoCounter : public Behaviour {
public:
    Ref<Text> text;             // authored; defaults to the Text on this object
    bool showMagazines = true;  // false: only the reserve is shown

    static void reflect(Reflect<AmmoCounter>& r);

    void awake() override;
    void setCounts(int magazine, int reserve);
    int magazine() const { return magazine_; }
    int reserve() const { return reserve_; }

private:
    int magazine_ = -1, reserve_ = -1;
    bool shownMagazines_ = true;
};

}  // namespace gs
