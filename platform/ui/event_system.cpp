/*
 * Tells the UI service whenever an event system is switched on or off, and answers which one is in
 * charge, searching the scenes itself when no service is installed.
 */
#include "platform/ui/event_system.h"

#include "platform/ui/ui_service.h"

namespace gs {

void EventSystem::reflect(Reflect<EventSystem>& r) {
    r.field("dragThreshold", &EventSystem::dragThreshold);
}

void EventSystem::onEnable() {
    if (auto* ui = engine().service<UiService>()) ui->eventSystemEnabled(*this, true);
}

void EventSystem::onDisable() {
    if (auto* ui = engine().service<UiService>()) ui->eventSystemEnabled(*this, false);
}

EventSystem* EventSystem::current(const Engine& engine) {
    if (auto* ui = engine.service<UiService>()) return ui->currentEventSystem();
    for (auto* es : engine.findObjectsOfType<EventSystem>())
        if (es->enabled()) return es;
    return nullptr;
}

}  // namespace gs
