/*
 * Checks a model turned by dragging over a screen area, and a list of images of which a click
 * leaves one visible. Turntable stretches a drag area over the canvas and points its
 * Drage_RotateObj at a separate model. Pointer input goes through the UI service and the event
 * system to that component, and turned() then reads how far the model is from its unrotated pose.
 */
#include <gtest/gtest.h>

#include "game/menus/drage_rotate_obj.h"
#include "game/menus/highlighimages.h"
#include "tests/game/menus/menu_fixture.h"

using namespace gs;
using namespace gs::test;

namespace {

// A full-screen drag area over a model, with the event system that delivers the drags.
struct Turntable : MenuFixture {
    Turntable(DragType drag, DirectionType direction) {
        installUi(fx.e(), true);
        obj("EventSystem").add<EventSystem>();
        auto& canvas = obj("Canvas");
        canvas.add<Canvas>();
        auto& area = obj("DragArea", &canvas);
        auto& rect = area.add<UiRect>();
        rect.anchorMin = {0, 0};
        rect.anchorMax = {1, 1};
        rect.sizeDelta = {0, 0};
        // Alpha 0 keeps the area invisible while it still covers the canvas for the pointer.
        area.add<Image>().color = {1, 1, 1, 0};
        model = &obj("Model");
        turner = &area.add<Drage_RotateObj>();
        turner->dragType = drag;
        turner->directionType = direction;
        turner->objectToRotate = model;
        fx.stepFrames(1);
    }
    // The angle has no sign, so the direction of a turn has to be checked separately through the
    // forward vector.
    float turned() const { return angleBetween(model->transform().rotation(), identityQuat()); }

    GameObject* model = nullptr;
    Drage_RotateObj* turner = nullptr;
};

}  // namespace

TEST(Drage_RotateObj, DragTurnsAboutTheOwnUpAxisAndEasesBack) {
    Turntable t(DragType::LeftRight, DirectionType::Up);
    UiService& ui = *t.fx.e().service<UiService>();
    ui.pointerDown(1, {600, 300});
    ui.pointerMove(1, {640, 300});
    t.fx.stepFrames(1);
    ASSERT_TRUE(t.turner->isDrag);
    float step = t.turner->eventData.x;
    EXPECT_GT(step, 0);
    EXPECT_EQ(t.turner->eventData.y, 0);
    // Between drag events the last step keeps turning: step x 5 x dt degrees a frame.
    float before = t.turned();
    t.fx.stepFrames(6);
    // For example, a step of 2 with frames of 0.02 s gives 2 x 5 x 0.02 = 0.2 degrees a frame, or
    // 1.2 degrees over the six frames.
    float perFrame = step * 5 * t.fx.frameTime();
    EXPECT_NEAR(t.turned() - before, 6 * perFrame, 0.05f);
    Vec3 forward = t.model->transform().forward();
    EXPECT_NEAR(forward.y, 0, 1e-4f) << "a turn about the up axis keeps the model level";
    EXPECT_GT(forward.x, 0) << "a drag to the right turns the front to the right";

    ui.pointerUp(1, {640, 300});
    t.fx.stepFrames(1);
    EXPECT_FALSE(t.turner->isDrag);
    // Sampled after the release has been handled, so the comparison below spans exactly one frame
    // of easing.
    float released = t.turned();
    t.fx.stepFrames(1);
    EXPECT_NEAR(t.turned(), released * (1 - t.fx.frameTime() / 5), 0.01f)
        << "each frame takes dt / 5 of the rest";
    // Taking dt / 5 of the rest each frame leaves about e^-6, or 0.0025, after 30 seconds, so even
    // 180 degrees would shrink to about 0.45.
    t.fx.stepSeconds(30);
    EXPECT_LT(t.turned(), 0.5f);
}

TEST(Drage_RotateObj, AxisOfAllOrNoneNeverTurnsButStillReturns) {
    for (auto direction : {DirectionType::All, DirectionType::None}) {
        Turntable t(DragType::Both, direction);
        t.model->transform().setRotation(angleAxis(40, vec3::up));
        // With a zero axis the drag adds no turn, so any angle below the initial 40 degrees comes
        // from easing towards this rotation.
        t.turner->startRotation = identityQuat();
        EXPECT_TRUE(drag(t.fx.e(), "Canvas/DragArea", {600, 300}, {700, 350}, 4, t.fx.frameTime()));
        EXPECT_LT(t.turned(), 40.0f);
        EXPECT_EQ(axisOf(direction), vec3::zero);
    }
}

TEST(Highlighimages, ClickLeavesOnlyThatImage) {
    MenuFixture f;
    auto& h = f.obj("Highlights").add<Highlighimages>();
    h.images = f.objs("Image", 5);
    // The first frame hides the whole list, which gives the click a known starting state.
    f.fx.stepFrames(1);
    for (auto& i : h.images) EXPECT_FALSE(i->activeSelf());
    h.Click(2);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(h.images[i]->activeSelf(), i == 2);
}
