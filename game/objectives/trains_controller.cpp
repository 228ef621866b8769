/*
 * Repeats one cycle over the whole set: after `wait1` seconds the objects go off, after `wait2`
 * more they come back. The defaults give a 15-second cycle that begins with the objects left as
 * they are.
 */
#include "game/objectives/trains_controller.h"

#include "game/objectives/show_object.h"

namespace gs {

void TrainsController::reflect(Reflect<TrainsController>& r) {
    r.field("wait1", &TrainsController::wait1);
    r.field("wait2", &TrainsController::wait2);
    r.field("objects", &TrainsController::objects);
    r.operation("Doit", &TrainsController::Doit);
}

void TrainsController::Doit() {
    startRoutine("wait", wait());
}

void TrainsController::showAll(bool shown) {
    for (auto& o : objects) showObject(o, shown);
}

Routine TrainsController::wait() {
    for (;;) {
        co_await seconds(wait1);
        showAll(false);
        co_await seconds(wait2);
        showAll(true);
    }
}

}  // namespace gs
