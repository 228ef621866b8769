#pragma once
// A mark on the level map (the bomb, an objective). The map draws only active markers.
#include "platform/core/behaviour.h"

namespace gs {

class MapMarker : public Component {
public:
    bool isActive = true;

    static void reflect(Reflect<MapMarker>& r) { r.field("isActive", &MapMarker::isActive); }
};

}  // namespace gs
