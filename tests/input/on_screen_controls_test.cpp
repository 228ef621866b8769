// On-screen sticks and buttons: fingers on the canvas feeding the virtual controls.
#include <gtest/gtest.h>

#include "platform/input/input.h"
#include "tests/ui/ui_fixture.h"

using namespace gs;

namespace {

struct TouchFixture : test::UiFixture {
    TouchFixture() : controls(installInput(e())) {
        registerInputClasses();
        // Left half: the move stick area; right bottom: the fire button.
        auto& area = element("MoveArea", {0.25f, 0.5f}, {0, 0}, {640, 720});
        stick = &area.add<VirtualStick>();
        auto& fire = element("FireButton", {1, 0}, {-100, 100}, {120, 120});
        button = &fire.add<VirtualButton>();
    }
    VirtualControls& controls;
    VirtualStick* stick = nullptr;
    VirtualButton* button = nullptr;
};

TEST(VirtualStick, DragGivesAxisValuesAndReturnsToZeroOnRelease) {
    TouchFixture f;
    f.ui->pointerDown(0, {300, 300});
    f.stepFrames(1);
    EXPECT_FLOAT_EQ(f.controls.axisRaw("Joystick Move X"), 0.0f);
    f.ui->pointerMove(0, {350, 280});  // half a range right, a fifth down
    f.stepFrames(1);
    EXPECT_FLOAT_EQ(f.controls.axisRaw("Joystick Move X"), 0.5f);
    EXPECT_FLOAT_EQ(f.controls.axisRaw("Joystick Move Y"), -0.2f);
    EXPECT_GT(f.controls.axis("Joystick Move X"), 0.0f);
    f.ui->pointerMove(0, {300, 600});  // far beyond the range: clamped to the unit circle
    f.stepFrames(1);
    EXPECT_FLOAT_EQ(f.controls.axisRaw("Joystick Move X"), 0.0f);
    EXPECT_FLOAT_EQ(f.controls.axisRaw("Joystick Move Y"), 1.0f);

    f.ui->pointerDown(1, {100, 100});  // a second finger on the area does not take over
    f.ui->pointerMove(1, {50, 100});
    f.stepFrames(1);
    EXPECT_FLOAT_EQ(f.controls.axisRaw("Joystick Move Y"), 1.0f);
    EXPECT_FLOAT_EQ(f.controls.axisRaw("Joystick Move X"), 0.0f);

    f.ui->pointerUp(0, {300, 600});
    f.stepFrames(1);
    EXPECT_FLOAT_EQ(f.controls.axisRaw("Joystick Move X"), 0.0f);
    EXPECT_FLOAT_EQ(f.controls.axisRaw("Joystick Move Y"), 0.0f);
    EXPECT_FALSE(f.stick->isHeld());
}

TEST(VirtualStick, RangeScalesWithTheCanvas) {
    TouchFixture f;
    f.ui->setScreenSize({1920, 1080});
    f.ui->pointerDown(0, {400, 400});
    f.ui->pointerMove(0, {475, 400});  // 75 pixels is half of 100 units at scale 1.5
    f.stepFrames(1);
    EXPECT_FLOAT_EQ(f.controls.axisRaw("Joystick Move X"), 0.5f);
}

TEST(VirtualButton, HeldWhileAnyFingerPressesIt) {
    TouchFixture f;
    Vec2 at = f.button->gameObject().get<UiRect>()->screenRect().center();
    f.ui->pointerDown(0, at);
    f.ui->pointerDown(1, at + Vec2(10, 0));
    f.stepFrames(1);
    EXPECT_TRUE(f.controls.pressed("Fire"));
    f.ui->pointerUp(0, at);
    f.stepFrames(1);
    EXPECT_TRUE(f.controls.held("Fire"));
    EXPECT_FALSE(f.controls.released("Fire"));
    f.ui->pointerUp(1, at);
    f.stepFrames(1);
    EXPECT_TRUE(f.controls.released("Fire"));

    // A tap within one frame still shows as a press, visible in the frame it is dispatched.
    f.ui->pointerDown(2, at);
    f.ui->pointerUp(2, at);
    f.stepFrames(1);
    EXPECT_TRUE(f.controls.pressed("Fire"));
    EXPECT_TRUE(f.controls.released("Fire"));
}

TEST(VirtualButton, LetGoWhenTheEventSystemIsSwitchedOff) {
    TouchFixture f;
    Vec2 at = f.button->gameObject().get<UiRect>()->screenRect().center();
    f.ui->pointerDown(0, at);
    f.stepFrames(1);
    f.events->setActive(false);  // the bullet camera takes over
    f.stepFrames(1);
    EXPECT_TRUE(f.controls.released("Fire"));
    f.ui->pointerUp(0, at);
    f.stepFrames(1);
    EXPECT_FALSE(f.controls.held("Fire"));
}

}  // namespace

namespace {

// The window's events as a desktop player makes them, through the same HUD.
struct DesktopFixture : TouchFixture {
    DesktopFixture() : desktop(controls, ui) {
        auto& pause = element("PauseButton", {0.5f, 1}, {0, -50}, {100, 60});
        pauseButton = &pause.add<Button>();
        pauseButton->onClick.addListener([this] { ++pauses; });
    }
    DesktopInput desktop;
    Button* pauseButton = nullptr;
    int pauses = 0;
};

TEST(DesktopInput, LeftButtonClicksUiButtonsAndFiresElsewhere) {
    DesktopFixture f;
    Vec2 onPause{640, 670};
    f.desktop.mouseButton(MouseKey::Left, true, onPause);
    f.desktop.mouseButton(MouseKey::Left, false, onPause);
    f.stepFrames(1);
    EXPECT_EQ(f.pauses, 1);
    EXPECT_FALSE(f.controls.pressed("Fire"));

    // Over the stick area (the view on a phone) the button fires and the stick stays put.
    f.desktop.mouseButton(MouseKey::Left, true, {300, 300});
    f.desktop.mouseMotion({350, 300}, {50, 0});
    f.stepFrames(1);
    EXPECT_TRUE(f.controls.pressed("Fire"));
    EXPECT_FALSE(f.stick->isHeld());
    EXPECT_FLOAT_EQ(f.controls.axisRaw("Mouse X"), 5.0f);
    f.desktop.mouseButton(MouseKey::Left, false, {350, 300});
    f.stepFrames(1);
    EXPECT_TRUE(f.controls.released("Fire"));
}

TEST(DesktopInput, KeysByWindowNamesFingersToTheUiAndFocusLoss) {
    DesktopFixture f;
    f.desktop.keyDown("W", false);
    f.desktop.keyDown("W", true);  // auto-repeat adds nothing
    f.desktop.keyDown("AC Back", false);
    f.desktop.touchDown(77, {300, 300});
    f.desktop.touchMove(77, {400, 300});
    f.stepFrames(1);
    EXPECT_FLOAT_EQ(f.controls.axisRaw("Joystick Move Y"), 1.0f);
    EXPECT_TRUE(f.controls.keyPressed(kBackKey));
    EXPECT_FLOAT_EQ(f.controls.axisRaw("Joystick Move X"), 1.0f) << "the finger steers the stick";
    f.desktop.focus(false);
    f.stepFrames(1);
    EXPECT_FLOAT_EQ(f.controls.axisRaw("Joystick Move Y"), 0.0f);
    f.desktop.resized(1920, 1080);
    EXPECT_EQ(f.ui->screenSize(), Vec2(1920, 1080));
}

}  // namespace
