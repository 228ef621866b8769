#pragma once
// Decoration variety: shows one of the first two entries of each list, picked at random.
#include <vector>

#include "platform/core/behaviour.h"

namespace gs {

class randomwidget : public Behaviour {
public:
    std::vector<Ref<GameObject>> games1;
    std::vector<Ref<GameObject>> games2;

    static void reflect(Reflect<randomwidget>& r) {
        r.field("games1", &randomwidget::games1);
        r.field("games2", &randomwidget::games2);
    }

    void start() override;
};

}  // namespace gs
