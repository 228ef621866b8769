#pragma once
// Keeps exactly one of a set of highlight images visible.
#include <vector>

#include "platform/core/behaviour.h"

namespace gs {

class Highlighimages : public Behaviour {
public:
    std::vector<Ref<GameObject>> images;

    static void reflect(Reflect<Highlighimages>& r);
    void start() override;

    void Click(int i);
};

}  // namespace gs
