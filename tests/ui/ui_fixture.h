#pragma once
// A headless engine with the UI service, an event system and a 1280 by 720 overlay canvas.
#include "platform/ui/ui.h"
#include "tests/support/engine_fixture.h"

namespace gs::test {

class UiFixture : public EngineFixture {
public:
    UiFixture() {
        registerUiClasses();
        ui = &installUi(e());
        events = &spawn("EventSystem");
        events->add<EventSystem>();
        canvasObject = &spawn("Canvas");
        canvas = &canvasObject->add<Canvas>();
        canvasObject->add<UiRect>();
    }

    // A laid-out image under `parent` (the canvas by default).
    GameObject& element(std::string name, Vec2 anchor, Vec2 position, Vec2 size,
                        GameObject* parent = nullptr) {
        auto& o = spawn(std::move(name), parent ? parent : canvasObject);
        auto& r = o.add<UiRect>();
        r.anchorMin = r.anchorMax = anchor;
        r.anchoredPosition = position;
        r.sizeDelta = size;
        o.add<Image>();
        return o;
    }

    // A press and a release at one screen point, delivered on the next frame.
    void tap(Vec2 at, PointerId pointer = 0) {
        ui->pointerDown(pointer, at);
        ui->pointerUp(pointer, at);
        stepFrames(1);
    }

    UiService* ui = nullptr;
    GameObject* events = nullptr;
    GameObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
};

}  // namespace gs::test
