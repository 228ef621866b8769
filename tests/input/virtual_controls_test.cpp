// The virtual controls as the input mapping polls them: one-frame presses, smoothed axes, names.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/input/input.h"
#include "tests/support/engine_fixture.h"

using namespace gs;

namespace {

// Each fixture owns an engine of its own, so keys held or names logged in one case cannot leak
// into the next. The base is constructed before the members, which is why e() can already be used
// to install the input.
struct ControlsFixture : test::EngineFixture {
    ControlsFixture() : controls(installInput(e())) {}
    VirtualControls& controls;
    struct State {
        bool held, pressed, released;
        // Comparing all three flags at once means an expected state also rules out the edges that
        // should not be there, such as a release during a press.
        bool operator==(const State&) const = default;
    };
    State read(std::string_view name) const {
        return {controls.held(name), controls.pressed(name), controls.released(name)};
    }
};

using State = ControlsFixture::State;

// Input set between frames is gathered and only shows up when a frame is stepped. The same
// sequence runs for a script call, a key and a gamepad button, so all three must share the same
// frame timing.
TEST(VirtualControls, PressAndReleaseLastExactlyOneFrameWhateverTheSource) {
    // Each source presses "Jump", holds it a frame, releases it; then taps it within one frame.
    struct Source {
        const char* what;
        // The fixture comes in as an argument because a new one is made for each source; the
        // lambdas hold no state of their own.
        std::function<void(ControlsFixture&, bool)> set;
    };
    const Source sources[] = {
        {"script", [](ControlsFixture& f, bool down) { f.controls.setButton("Jump", down); }},
        {"keyboard",
         [](ControlsFixture& f, bool down) {
             down ? f.controls.device().keyDown(Key::Space) : f.controls.device().keyUp(Key::Space);
         }},
        {"gamepad", [](ControlsFixture& f, bool down) { f.controls.device().gamepadButton("a", down); }},
    };
    for (const auto& s : sources) {
        SCOPED_TRACE(s.what);
        ControlsFixture f;
        s.set(f, true);
        // Nothing has stepped since the press, so a reader in the current frame still sees the old
        // state, whichever source set it.
        EXPECT_EQ(f.read("Jump"), (State{false, false, false})) << "seen from the next frame";
        f.stepFrames(1);
        EXPECT_EQ(f.read("Jump"), (State{true, true, false}));
        f.stepFrames(1);
        EXPECT_EQ(f.read("Jump"), (State{true, false, false}));
        s.set(f, false);
        f.stepFrames(1);
        EXPECT_EQ(f.read("Jump"), (State{false, false, true}));
        f.stepFrames(1);
        EXPECT_EQ(f.read("Jump"), (State{false, false, false}));

        // A tap leaves the button up at the frame boundary, so comparing only the states at two
        // boundaries would lose it. Both edges are reported together in one frame with held false,
        // and the frame after that is empty again.
        s.set(f, true);  // down and up between two frames
        s.set(f, false);
        f.stepFrames(1);
        EXPECT_EQ(f.read("Jump"), (State{false, true, true}));
        f.stepFrames(1);
        EXPECT_EQ(f.read("Jump"), (State{false, false, false}));
    }
}

// "Fire" is fed by the left mouse button and by a second holder at once. Letting go of the mouse
// gives neither a release nor a second press while the other still holds; the release edge comes
// with the last holder.
TEST(VirtualControls, AButtonHeldByTwoSourcesStaysDownUntilBothLetGo) {
    ControlsFixture f;
    f.controls.device().mouseButton(MouseKey::Left, true);
    // Only the address matters: it identifies this holder and keeps it apart from the mouse. The
    // later release has to pass the same address to let go of the same hold.
    int finger = 0;
    f.controls.setButton("Fire", true, &finger);
    f.stepFrames(1);
    f.controls.device().mouseButton(MouseKey::Left, false);
    f.stepFrames(1);
    EXPECT_EQ(f.read("Fire"), (State{true, false, false}));
    f.controls.setButton("Fire", false, &finger);
    f.stepFrames(1);
    EXPECT_EQ(f.read("Fire"), (State{false, false, true}));
}

// The smoothed axis moves 5 units a second, which is 5/60 or about 0.083 a frame. One frame gives
// 0.083, six give 0.5, and sixteen would give 1.33 but stop at the target of 1. The raw value is
// at the target from the first frame.
TEST(VirtualControls, AxisSmoothsTowardItsTargetWhileRawJumps) {
    ControlsFixture f;  // 60 frames per second
    f.controls.setAxis("Joystick Move X", 1);
    f.stepFrames(1);
    EXPECT_FLOAT_EQ(f.controls.axisRaw("Joystick Move X"), 1.0f);
    EXPECT_NEAR(f.controls.axis("Joystick Move X"), 5.0f / 60, 1e-4f);
    f.stepFrames(5);
    EXPECT_NEAR(f.controls.axis("Joystick Move X"), 0.5f, 1e-4f);
    f.stepFrames(10);
    EXPECT_FLOAT_EQ(f.controls.axis("Joystick Move X"), 1.0f);

    // Reversing snaps through 0 and then eases the other way.
    f.controls.setAxis("Joystick Move X", -1);
    // From 1, easing without the snap would read about 0.917 here. Starting again from 0 gives
    // -0.083 in the same frame.
    f.stepFrames(1);
    EXPECT_FLOAT_EQ(f.controls.axisRaw("Joystick Move X"), -1.0f);
    EXPECT_NEAR(f.controls.axis("Joystick Move X"), -5.0f / 60, 1e-4f);

    // Smoothing runs on real time, so bullet time does not slow the sticks.
    f.e().clock().timeScale = 0.01f;
    // One frame of the reversal has already run, so eleven more make twelve steps of 1/12 and
    // reach -1. On scaled time the eleven would add less than 0.01 between them.
    f.stepFrames(11);
    EXPECT_FLOAT_EQ(f.controls.axis("Joystick Move X"), -1.0f);
}

// Motions within a frame add up before scaling by 0.1: 30 + 20 gives 5.0, -10 gives -1.0, and one
// wheel notch gives 0.1. The smoothed reading equals the raw one, since easing at 5 units a second
// would lag far behind a quick movement.
TEST(VirtualControls, MouseMotionAndWheelLastOneFrameAndAreNotSmoothed) {
    ControlsFixture f;
    f.controls.device().mouseMotion(30, -10);
    f.controls.device().mouseMotion(20, 0);
    f.controls.device().wheel(1);
    f.stepFrames(1);
    EXPECT_FLOAT_EQ(f.controls.axisRaw("Mouse X"), 5.0f);
    EXPECT_FLOAT_EQ(f.controls.axis("Mouse X"), 5.0f);
    EXPECT_FLOAT_EQ(f.controls.axisRaw("Mouse Y"), -1.0f);
    EXPECT_FLOAT_EQ(f.controls.axis("Mouse Scroll Wheel"), 0.1f);
    // With no new motion the sums start again from zero, so a single movement is not counted in
    // two frames.
    f.stepFrames(1);
    EXPECT_FLOAT_EQ(f.controls.axisRaw("Mouse X"), 0.0f);
    EXPECT_FLOAT_EQ(f.controls.axis("Mouse Scroll Wheel"), 0.0f);
}

// Sets and reads back each name in the lists. A misspelt or dropped name would fail its own check,
// with the name printed, and would also leave a line in the log.
TEST(VirtualControls, EveryPolledNameExists) {
    std::vector<std::string> buttons = {"Fire",
                                        "Zoom",
                                        "Fire Mode",
                                        "Jump",
                                        "Crouch",
                                        "Prone",
                                        "Sprint",
                                        "Lean Left",
                                        "Lean Right",
                                        "Use",
                                        "Toggle Camera",
                                        "Throw Grenade",
                                        "Melee Attack",
                                        "Toggle Flashlight",
                                        "Holster Weapon",
                                        "Drop Weapon",
                                        "Bullet Time",
                                        "Toggle Deadzone Aiming",
                                        "Help",
                                        "Main Menu",
                                        "Pause",
                                        "Select Next Weapon",
                                        "Select Previous Weapon",
                                        "Select Next Grenade",
                                        "Left",
                                        "Right",
                                        "Forward",
                                        "Back"};
    // The bound is inclusive: this adds ten names, "Select Weapon 0" to "Select Weapon 9".
    for (int i = 0; i <= 9; ++i) buttons.push_back("Select Weapon " + std::to_string(i));
    const std::vector<std::string> axes = {"Joystick Move X",    "Joystick Move Y", "Joystick Look X",
                                           "Joystick Look Y",    "Mouse X",         "Mouse Y",
                                           "Mouse Scroll Wheel", "Xbox R Trigger",  "Xbox L Trigger",
                                           "Xbox Dpad X",        "Xbox Dpad Y"};
    ControlsFixture f;
    for (auto& b : buttons) {
        // Buttons are never let go here. That does no harm, because each pass looks for the press
        // edge of a different name.
        f.controls.setButton(b, true);
        f.stepFrames(1);
        EXPECT_TRUE(f.controls.pressed(b)) << b;
    }
    for (auto& a : axes) {
        f.controls.setAxis(a, 0.5f);
        f.stepFrames(1);
        EXPECT_FLOAT_EQ(f.controls.axisRaw(a), 0.5f) << a;
    }
    // Unknown names and wrong kinds are written to the log, so an empty log shows that none of the
    // names above was rejected.
    EXPECT_TRUE(f.log().empty());
}

// Misses read as false or 0 and do not throw, and a hundred rounds of polling leave one line per
// name. Setting "Fier" adds nothing to the line its read already caused. An axis asked for as a
// button has its own message, and lines appear in the order of first use.
TEST(VirtualControls, UnknownNamesReadEmptyAndAreLoggedOnce) {
    ControlsFixture f;
    for (int i = 0; i < 100; ++i) {
        EXPECT_FALSE(f.controls.pressed("Fier"));
        EXPECT_FLOAT_EQ(f.controls.axis("Joystick Move Z"), 0.0f);
        f.controls.setButton("Fier", true);
        EXPECT_FALSE(f.controls.held("Joystick Move X"));
        f.stepFrames(1);
    }
    EXPECT_EQ(f.log(), (std::vector<std::string>{"Unknown virtual control \"Fier\"",
                                                 "Unknown virtual control \"Joystick Move Z\"",
                                                 "Virtual control \"Joystick Move X\" is not a button"}));
}

// W drives "Joystick Move Y" and left shift drives "Sprint". No keyUp is sent here, so losing
// focus must itself release the keys; otherwise the player would go on running. The button still
// gets its normal one-frame release edge, so code waiting for a release sees it.
TEST(VirtualControls, FocusLossLetsGoOfEverything) {
    ControlsFixture f;
    f.controls.device().keyDown(Key::W);
    f.controls.device().keyDown(Key::LeftShift);
    f.stepFrames(1);
    f.controls.device().focusLost();
    f.stepFrames(1);
    EXPECT_EQ(f.read("Sprint"), (State{false, false, true}));
    EXPECT_FLOAT_EQ(f.controls.axisRaw("Joystick Move Y"), 0.0f);
    EXPECT_FALSE(f.controls.keyHeld(Key::W));
}

}  // namespace
