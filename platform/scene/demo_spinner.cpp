/*
 * Turns its object a little each frame while summing the angle, and logs that sum when the delayed
 * call set up in start comes due. Report then raises its event and may place a copy of a resource.
 */
#include "platform/scene/demo_spinner.h"

#include <cmath>

#include "platform/scene/resources.h"
#include "platform/store/settings_store.h"

namespace gs {

void DemoSpinner::start() {
    log("DemoSpinner: " + gameObject().path() + " started");
    // Counts the runs in the settings store, so a second run shows the first was kept.
    if (auto* store = countRuns ? engine().service<SettingsStore>() : nullptr) {
        int runs = store->getInt("DemoRuns") + 1;
        store->setInt("DemoRuns", runs);
        log("DemoSpinner: run " + std::to_string(runs));
    }
    // The string matches the name under which reflect registers the method.
    invoke("Report", reportAfter);
}

void DemoSpinner::update() {
    // Scaling by frame time keeps the speed independent of frame rate: 90 degrees per second over
    // 0.02 s gives 1.8 degrees.
    float step = degreesPerSecond * time().deltaTime;
    turned_ += step;
    transform().rotate(Vec3{0, step, 0});
}

void DemoSpinner::Report() {
    // The sum is not wrapped at 360, so two full turns read 720.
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
