#pragma once
// A small behaviour for the demo scene: turns about Y, reports once after `reportAfter` game
// seconds, and then raises `onReport` and shows a copy of the resource `marker` if it names one.
#include <string>

#include "platform/core/behaviour.h"

namespace gs {

class DemoSpinner : public Behaviour {
public:
    float degreesPerSecond = 90;
    float reportAfter = 1;
    bool countRuns = false;  // counts runs in the settings store ("DemoRuns")
    std::string marker;
    EventList onReport;

    static void reflect(Reflect<DemoSpinner>& r) {
        r.field("degreesPerSecond", &DemoSpinner::degreesPerSecond)
            .field("reportAfter", &DemoSpinner::reportAfter)
            .field("marker", &DemoSpinner::marker)
            .field("countRuns", &DemoSpinner::countRuns)
            .field("onReport", &DemoSpinner::onReport);
        r.operation("Report", &DemoSpinner::Report).operation("Announce", &DemoSpinner::Announce);
    }

    void start() override;
    void update() override;
    void Report();
    void Announce(std::string text);

private:
    float turned_ = 0;
};

}  // namespace gs
