#include "platform/scene/demo_spinner.h"

#include <cmath>

#include "platform/scene/resources.h"

namespace gs {

void DemoSpinner::start() {
    log("DemoSpinner: " + gameObject().path() + " started");
    invoke("Report", reportAfter);
}

void DemoSpinner::update() {
    float step = degreesPerSecond * time().deltaTime;
    turned_ += step;
    transform().rotate(Vec3{0, step, 0});
}

void DemoSpinner::Report() {
    log("DemoSpinner: " + gameObject().path() + " turned " + std::to_string(std::lround(turned_)) +
        " degrees");
    onReport.invoke();
    if (marker.empty()) return;
    if (GameObject* t = Resources::load(engine(), marker)) {
        GameObject& copy = instantiate(*t, t->transform().localPosition(), t->transform().localRotation());
        log("DemoSpinner: showed marker \"" + marker + "\" as " + copy.path());
    }
}

void DemoSpinner::Announce(std::string text) {
    log("DemoSpinner: " + gameObject().path() + " says " + text);
}

}  // namespace gs
