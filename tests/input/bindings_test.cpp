// The desktop binding table, checked through the device feed the window backend calls.
#include <gtest/gtest.h>

#include "platform/input/input.h"
#include "tests/support/engine_fixture.h"

using namespace gs;

namespace {

// A Case pairs a key with the control it should drive, and an axis of 0 marks the control as a
// button. A row therefore cannot ask for an axis that rests at 0.
TEST(Bindings, KeysMapToTheirControls) {
    struct Case {
        Key key;
        const char* control;
        float axis;  // 0: a button
    };
    const Case cases[] = {
        {Key::W, "Joystick Move Y", 1},
        {Key::S, "Joystick Move Y", -1},
        {Key::A, "Joystick Move X", -1},
        {Key::D, "Joystick Move X", 1},
        {Key::Space, "Jump", 0},
        {Key::LeftShift, "Sprint", 0},
        {Key::C, "Crouch", 0},
        {Key::R, "Reload", 0},
        {Key::Num1, "Select Weapon 1", 0},
        {Key::Num9, "Select Weapon 9", 0},
        {Key::Escape, "Pause", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(keyName(c.key));
        // A fresh engine for each row keeps an earlier key from leaking in. W is never let go
        // here, so with a shared engine the S row would read 1 - 1 = 0 in place of -1.
        test::EngineFixture f;
        auto& controls = installInput(f.e());
        controls.device().keyDown(c.key);
        f.stepFrames(1);
        if (c.axis != 0)
            EXPECT_FLOAT_EQ(controls.axisRaw(c.control), c.axis);
        else
            EXPECT_TRUE(controls.pressed(c.control));
        EXPECT_TRUE(controls.keyPressed(c.key));
        EXPECT_TRUE(f.log().empty()) << "every bound name is a control of the table";
    }
}

TEST(Bindings, EscapeIsTheBackKeyAndDeleteIsPolledAsAKey) {
    test::EngineFixture f;
    auto& controls = installInput(f.e());
    EXPECT_EQ(kBackKey, Key::Escape);
    controls.device().keyDown(Key::Escape);
    controls.device().keyDown(Key::Delete);
    f.stepFrames(1);
    EXPECT_TRUE(controls.keyPressed(kBackKey));
    EXPECT_TRUE(controls.keyPressed(Key::Delete));
    // No event is fed before this step, so the press edge ends while the key, which got no key-up,
    // stays held.
    f.stepFrames(1);
    EXPECT_FALSE(controls.keyPressed(kBackKey)) << "one frame only";
    EXPECT_TRUE(controls.keyHeld(kBackKey));
}

TEST(Bindings, OpposingKeysCancelAndPadAxesPointTheGameWay) {
    test::EngineFixture f;
    auto& controls = installInput(f.e());
    controls.device().keyDown(Key::W);
    controls.device().keyDown(Key::S);
    controls.device().gamepadAxis("righty", 0.5f);  // pushed up
    controls.device().gamepadAxis("righttrigger", 0.75f);
    controls.device().gamepadButton("dpleft", true);
    f.stepFrames(1);
    // W adds 1 and S adds -1 to the same axis, so the two held keys sum to 0.
    EXPECT_FLOAT_EQ(controls.axisRaw("Joystick Move Y"), 0.0f);
    EXPECT_FLOAT_EQ(controls.axisRaw("Joystick Look Y"), 0.5f);
    EXPECT_FLOAT_EQ(controls.axisRaw("Xbox R Trigger"), 0.75f);
    EXPECT_FLOAT_EQ(controls.axisRaw("Xbox Dpad X"), -1.0f);
    controls.device().gamepadButton("dpleft", false);
    f.stepFrames(1);
    // This reads axis where the lines above read axisRaw, so one frame after the release no
    // remainder may be left there either.
    EXPECT_FLOAT_EQ(controls.axis("Xbox Dpad X"), 0.0f) << "the d-pad returns to exactly 0";
}

TEST(Bindings, KeyNamesRoundTrip) {
    // Value 0 is skipped and Count ends the range, so a key added before Count is covered without
    // a change here. Two keys sharing a name would fail, since keyFromName can return just one of
    // them.
    for (int i = 1; i < static_cast<int>(Key::Count); ++i) {
        Key k = static_cast<Key>(i);
        EXPECT_EQ(keyFromName(keyName(k)), k) << keyName(k);
    }
    EXPECT_EQ(keyFromName("NoSuchKey"), Key::Unknown);
    EXPECT_EQ(keyFromName("AC Back"), kBackKey) << "the phone's back key";
}

}  // namespace
