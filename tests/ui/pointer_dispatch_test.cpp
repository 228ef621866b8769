// Pointer dispatch: what gets the pointer, bubbling, clicks, drags and the event system switch.
#include <gtest/gtest.h>

#include "tests/ui/ui_fixture.h"

using namespace gs;

namespace {

// Writes down every pointer event it takes.
class Recorder : public Component, public PointerHandler {
public:
    // With `takes` false it refuses every event it is offered, which lets a test watch an event
    // climb past it to the parent.
    explicit Recorder(bool takes = true) : takes(takes) {}
    bool takes;
    std::vector<std::string> seen;
    std::vector<Vec2> deltas;
    // The event is written down before the answer is given, so a handler that declines still shows
    // what it was offered. `seen` and `deltas` grow together: the same index in both means the
    // same event.
    bool note(const char* what, const PointerEvent& e) {
        seen.push_back(what);
        deltas.push_back(e.delta);
        return takes;
    }
    bool onPointerDown(const PointerEvent& e) override { return note("down", e); }
    bool onPointerUp(const PointerEvent& e) override { return note("up", e); }
    bool onPointerClick(const PointerEvent& e) override { return note("click", e); }
    bool onBeginDrag(const PointerEvent& e) override { return note("begin", e); }
    bool onDrag(const PointerEvent& e) override { return note("drag", e); }
    bool onEndDrag(const PointerEvent& e) override { return note("end", e); }
};

using Seen = std::vector<std::string>;

// Front and Back are siblings and Panel is the parent of both. An event that Front declines
// therefore climbs to Panel and never reaches Back, although Back also lies under the finger.
TEST(PointerDispatch, TopmostTargetGetsItAndItBubblesToAParentHandler) {
    test::UiFixture f;
    auto& panel = f.element("Panel", {0.5f, 0.5f}, {0, 0}, {400, 400});
    auto& back = f.element("Back", {0.5f, 0.5f}, {0, 0}, {200, 200}, &panel);
    auto& front = f.element("Front", {0.5f, 0.5f}, {0, 0}, {100, 100}, &panel);  // later sibling: on top
    auto& panelHandler = panel.add<Recorder>();
    auto& backHandler = back.add<Recorder>();
    auto& passThrough = front.add<Recorder>(false);  // sees it but does not take it

    // (640, 360) is the centre of the 1280 by 720 screen, where all three elements overlap.
    f.tap({640, 360});
    // There is no "up" here: Front declined the press, so the release goes straight to Panel. The
    // click is offered from the top again, so Front sees that one.
    EXPECT_EQ(passThrough.seen, (Seen{"down", "click"})) << "offered each event, takes none";
    EXPECT_EQ(panelHandler.seen, (Seen{"down", "up", "click"})) << "the release goes to who took the press";
    EXPECT_TRUE(backHandler.seen.empty()) << "Back lies under Front";

    // Outside Front but inside Back: Back takes it and it stops there.
    panelHandler.seen.clear();
    // x is 720 here: Front spans 590 to 690 and Back 540 to 740, so only Back and Panel are under
    // the finger.
    f.tap({640 + 80, 360});
    EXPECT_EQ(backHandler.seen, (Seen{"down", "up", "click"}));
    EXPECT_TRUE(panelHandler.seen.empty());

    // An image that does not catch the pointer lets it through to what is below.
    backHandler.seen.clear();
    passThrough.seen.clear();
    front.get<Image>()->raycastTarget = false;
    f.tap({640, 360});
    EXPECT_TRUE(passThrough.seen.empty());
    EXPECT_EQ(backHandler.seen, (Seen{"down", "up", "click"}));
}

// Both elements cover the same 100 by 100 pixels, so the canvas order alone decides who gets the
// tap. Overlay is created last, which shows that sortOrder outranks creation order.
TEST(PointerDispatch, HigherSortOrderCanvasIsOnTop) {
    test::UiFixture f;
    auto& under = f.element("Under", {0.5f, 0.5f}, {0, 0}, {100, 100});
    auto& overlayObject = f.spawn("Overlay");
    overlayObject.add<Canvas>().sortOrder = -1;
    overlayObject.add<UiRect>();
    auto& over = f.element("Over", {0.5f, 0.5f}, {0, 0}, {100, 100}, &overlayObject);
    auto& a = under.add<Recorder>();
    auto& b = over.add<Recorder>();
    f.tap({640, 360});
    EXPECT_EQ(a.seen.size(), 3u) << "the later canvas has the lower sort order";
    EXPECT_TRUE(b.seen.empty());
    // The order is changed on a live canvas and must count from the next tap, with nothing rebuilt
    // by hand.
    overlayObject.get<Canvas>()->sortOrder = 5;
    f.tap({640, 360});
    EXPECT_EQ(b.seen.size(), 3u);
    // drawOrder runs from back to front: the canvas that now wins the pointer comes last.
    EXPECT_EQ(f.ui->drawOrder(), (std::vector<Canvas*>{f.canvas, overlayObject.get<Canvas>()}));
}

// UiFixture installs the service first and then adds the event system. This test needs the
// opposite order, so it starts from the plain EngineFixture: installUi has to find an EventSystem
// that already exists.
TEST(PointerDispatch, EventSystemFromBeforeTheServiceCounts) {
    test::EngineFixture f;
    registerUiClasses();
    f.spawn("EventSystem").add<EventSystem>();
    auto& ui = installUi(f.e());
    EXPECT_NE(ui.currentEventSystem(), nullptr);
}

TEST(PointerDispatch, ReleaseAwayFromThePressGivesNoClick) {
    test::UiFixture f;
    auto& button = f.element("Button", {0.5f, 0.5f}, {0, 0}, {100, 100});
    auto& rec = button.add<Recorder>();
    f.ui->pointerDown(3, {640, 360});
    f.stepFrames(1);
    f.ui->pointerMove(3, {641, 360});  // within the drag threshold: still a press
    // The button spans x 590 to 690 and y 310 to 410, so this point is well outside. The long jump
    // arrives with the release itself and starts no drag, which is why neither "begin" nor "end"
    // is expected.
    f.ui->pointerUp(3, {900, 100});
    f.stepFrames(1);
    EXPECT_EQ(rec.seen, (Seen{"down", "up"}));
}

TEST(PointerDispatch, DragEventsCarryTheMovementSinceThePreviousOne) {
    test::UiFixture f;
    // The area covers x 340 to 940 and y 60 to 660, so pointer 1 stays inside it throughout.
    auto& area = f.element("Turntable", {0.5f, 0.5f}, {0, 0}, {600, 600});
    auto& rec = area.add<Recorder>();
    f.ui->pointerDown(1, {640, 360});
    f.stepFrames(1);
    f.ui->pointerMove(1, {660, 360});
    // (100, 100) is left of the area. This press must add nothing to the record and must not
    // disturb the movement counted for pointer 1.
    f.ui->pointerDown(2, {100, 100});  // another finger elsewhere
    f.ui->pointerMove(1, {670, 364});  // moves within one frame arrive as one step
    f.stepFrames(1);
    f.ui->pointerMove(1, {675, 360});
    f.stepFrames(1);
    f.ui->pointerUp(1, {675, 360});
    f.stepFrames(1);
    // Released over what it pressed, so the click comes too, before the end of the drag.
    EXPECT_EQ(rec.seen, (Seen{"down", "begin", "drag", "drag", "up", "click", "end"}));
    ASSERT_EQ(rec.deltas.size(), 7u);
    // From (640, 360) to (670, 364), with the stop at (660, 360) merged in. "begin" and the first
    // "drag" come from the same frame and carry the same step, so adding up both would count it
    // twice.
    EXPECT_EQ(rec.deltas[1], Vec2(30, 4));
    EXPECT_EQ(rec.deltas[2], Vec2(30, 4));
    // Measured from the last delivered point: 675 - 670 = 5 and 360 - 364 = -4.
    EXPECT_EQ(rec.deltas[3], Vec2(5, -4));
    // The release came where the last move ended, so no movement is left for "end".
    EXPECT_EQ(rec.deltas[6], Vec2(0, 0));
}

// Each case gets a fresh fixture and is tried twice, first through the click() helper and then
// with a real tap, so that the helper cannot press what a finger could not.
TEST(PointerDispatch, ClickHelperHonoursButtonAndEventSystemState) {
    enum class Setup {
        Active,
        NotInteractable,
        ButtonHidden,
        EventSystemOff,
        EventSystemMissing,
        LocksWhenPressed
    };
    struct Case {
        const char* what;
        Setup setup;
        bool clicks;
    };
    const Case cases[] = {
        {"active button", Setup::Active, true},
        {"not interactable", Setup::NotInteractable, false},
        {"button hidden", Setup::ButtonHidden, false},
        {"event system off", Setup::EventSystemOff, false},
        {"no event system", Setup::EventSystemMissing, false},
        {"locks itself when pressed", Setup::LocksWhenPressed, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::UiFixture f;
        auto& panel = f.element("Panel", {0.5f, 0.5f}, {0, 0}, {400, 400});
        auto& play = f.element("PlayButton", {0.5f, 0.5f}, {0, 0}, {100, 50}, &panel);
        auto& button = play.add<Button>();
        int clicks = 0;
        // This listener is added before the one that locks the button, and it counts the click in
        // that case too.
        button.onClick.addListener([&] { ++clicks; });
        switch (c.setup) {
            case Setup::Active:
                break;
            case Setup::NotInteractable:
                button.interactable = false;
                break;
            case Setup::ButtonHidden:
                play.setActive(false);
                break;
            case Setup::EventSystemOff:
                f.events->setActive(false);
                break;
            case Setup::EventSystemMissing:
                // The object is gone at once, without a frame being stepped, so `f.events` must
                // not be used after this.
                f.e().destroyImmediate(*f.events);
                break;
            case Setup::LocksWhenPressed:
                // Locking from inside the click must not undo that click: click() still reports
                // true, and only later presses are refused.
                button.onClick.addListener([&] { button.interactable = false; });
                break;
        }
        EXPECT_EQ(click(f.e(), "Canvas/Panel/PlayButton"), c.clicks);
        EXPECT_EQ(clicks, c.clicks ? 1 : 0);
        // A finger on the button behaves the same (a locked one no longer answers).
        f.tap({640, 360});
        // Totals include the helper's click: a working button reaches 2, the one that locked
        // itself stays at 1, and the others stay at 0.
        EXPECT_EQ(clicks, !c.clicks ? 0 : c.setup == Setup::LocksWhenPressed ? 1 : 2);
    }
}

// A press held when input is switched off has to end, or the handler would wait for a release that
// never comes.
TEST(PointerDispatch, SwitchingTheEventSystemOffLetsGoOfHeldPresses) {
    test::UiFixture f;
    auto& run = f.element("Run", {0.5f, 0.5f}, {0, 0}, {100, 100});
    auto& rec = run.add<Recorder>();
    f.ui->pointerDown(0, {640, 360});
    f.stepFrames(1);
    f.events->setActive(false);
    // The real release arrives while the system is off. It must add neither a click nor a second
    // "up".
    f.ui->pointerUp(0, {640, 360});
    f.stepFrames(1);
    EXPECT_EQ(rec.seen, (Seen{"down", "up"})) << "released without a click";
    // The service has to forget the pointer as well, not just tell the handler.
    EXPECT_EQ(f.ui->pressedPointerCount(), 0u);
    f.events->setActive(true);
    f.tap({640, 360});
    // The two earlier events plus "down", "up" and "click" from the new tap.
    EXPECT_EQ(rec.seen.size(), 5u) << "input flows again once it is back";
}

}  // namespace
