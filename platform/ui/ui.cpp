/*
 * Registers the UI component types under their names and puts the UI service into the engine.
 */
#include "platform/ui/ui.h"

namespace gs {

void registerUiClasses() {
    auto& r = Registry::global();
    r.add<Canvas>("Canvas");
    r.add<UiRect>("UiRect");
    r.add<Graphic>("Graphic");
    r.add<Text>("Text");
    r.add<Image>("Image");
    r.add<Selectable>("Selectable");
    r.add<Button>("Button");
    r.add<Slider>("Slider");
    r.add<Toggle>("Toggle");
    r.add<EventSystem>("EventSystem");
}

UiService& installUi(Engine& engine, bool headless) {
    (void)headless;  // the device backend differs, not the service
    // Runs before the check for an existing service, so registration is repeated on every call.
    registerUiClasses();
    if (auto* existing = engine.service<UiService>()) return *existing;
    return engine.install(std::make_unique<UiService>(engine));
}

}  // namespace gs
