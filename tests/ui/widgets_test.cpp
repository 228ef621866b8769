// Buttons, sliders, toggles, images and texts as the menus and the HUD use them.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/fonts.h"
#include "tests/ui/ui_fixture.h"

using namespace gs;

namespace {

// A menu behaviour with operations that authored event lists call.
class Settings : public Behaviour {
public:
    std::vector<float> sensitivities;
    int refreshes = 0;
    float fixed = 0;
    // These names are what "op" in the authored lists refers to. SetSensitivity takes a float and
    // Refresh takes nothing, and the test of authored calls relies on that difference.
    static void reflect(Reflect<Settings>& r) {
        r.operation("SetSensitivity", &Settings::SetSensitivity);
        r.operation("Refresh", &Settings::Refresh);
    }
    void SetSensitivity(float v) { sensitivities.push_back(v); }
    void Refresh() { ++refreshes; }
};

// Supplies the one thing reading needs from outside: how a "target" path becomes an object. Here
// it is looked up among the objects of the running engine, so "Menu" finds the one the test
// spawned.
struct FileContext : ReadContext {
    using ReadContext::ReadContext;
    GameObject* resolveObject(const std::string& path) override { return engine().find(path); }
};

TEST(Slider, DragSetsTheValueAndNotifiesWithIt) {
    test::UiFixture f;
    auto& o = f.element("Sensitivity", {0.5f, 0.5f}, {0, 0}, {400, 40});  // x 440..840
    auto& slider = o.add<Slider>();
    slider.minValue = 1;
    slider.maxValue = 5;
    // 1 is the value at the left edge, where the drag starts. The press at x 440 therefore changes
    // nothing, and the first value heard belongs to the first step of the drag.
    slider.setValueWithoutNotify(1);
    std::vector<float> heard;
    slider.onValueChanged.addListener([&](float v) { heard.push_back(v); });

    // Three steps of 100 pixels each. The end lies 300 of 400 pixels along, giving 1 + 4 * 300 /
    // 400 = 4, while the first step gives 2.
    EXPECT_TRUE(drag(f.e(), "Canvas/Sensitivity", {440, 360}, {740, 360}, 3));
    EXPECT_FLOAT_EQ(slider.value(), 4.0f);
    ASSERT_FALSE(heard.empty());
    EXPECT_FLOAT_EQ(heard.back(), 4.0f);
    EXPECT_FLOAT_EQ(heard.front(), 1.0f + 4.0f * 100 / 400) << "each step of the drag moves it";

    heard.clear();
    slider.setValueWithoutNotify(2);
    EXPECT_FLOAT_EQ(slider.value(), 2.0f);
    EXPECT_TRUE(heard.empty());
    slider.setValue(2);
    EXPECT_TRUE(heard.empty()) << "no change, no event";
    // Listeners hear the clamped 5, not the 9 that was asked for.
    slider.setValue(9);
    EXPECT_EQ(heard, std::vector<float>{5.0f}) << "clamped to the maximum";

    slider.wholeNumbers = true;
    slider.setValue(2.6f);
    EXPECT_FLOAT_EQ(slider.value(), 3.0f);
}

// An authored call without "arg" passes on the slider's new value, one with "arg" passes that
// fixed number, and an operation without a parameter is simply called.
TEST(Slider, AuthoredCallsGetTheNewValueUnlessGivenAnArgument) {
    test::UiFixture f;
    registerUiClasses();
    Registry::global().add<Settings>("Settings");
    auto& menu = f.spawn("Menu").add<Settings>();
    auto& slider = f.element("Zoom", {0.5f, 0.5f}, {0, 0}, {400, 40}).add<Slider>();
    Json fields = Json::parse(R"({"maxValue": 60, "value": 30, "onValueChanged": [
        {"target": "Menu", "op": "SetSensitivity"},
        {"target": "Menu", "op": "SetSensitivity", "arg": 7},
        {"target": "Menu", "op": "Refresh"}]})");
    FileContext ctx(f.e(), "menu.json");
    readFields(*Registry::global().find<Slider>(), &slider, fields, ctx);
    // The event lists are connected in this second step, so the slider must not be changed before
    // it if the menu is to hear of it.
    ctx.runDeferred();
    slider.setValue(45);
    // Exactly two entries: 45 from the first call and 7 from the second. Reading the authored
    // value of 30 has called nothing.
    EXPECT_EQ(menu.sensitivities, (std::vector<float>{45, 7}));
    EXPECT_EQ(menu.refreshes, 1);

    // Refresh takes no parameter, so giving it an argument is an authoring mistake. readFields
    // still returns normally, and the error only surfaces in runDeferred.
    Json bad = Json::parse(R"({"onValueChanged": [{"target": "Menu", "op": "Refresh", "arg": 1}]})");
    FileContext ctx2(f.e(), "menu.json");
    readFields(*Registry::global().find<Slider>(), &slider, bad, ctx2);
    EXPECT_THROW(ctx2.runDeferred(), LoadError);
}

// A new toggle starts out on, so the first click turns it off and the first state heard is false.
TEST(Toggle, ClickFlipsAndNotifiesWithTheState) {
    test::UiFixture f;
    auto& o = f.element("Sound", {0.5f, 0.5f}, {0, 0}, {60, 60});
    auto& check = f.element("Check", {0.5f, 0.5f}, {0, 0}, {40, 40}, &o);
    auto& toggle = o.add<Toggle>();
    toggle.graphic = check.get<Image>();
    std::vector<bool> heard;
    toggle.onValueChanged.addListener([&](bool on) { heard.push_back(on); });
    EXPECT_TRUE(click(f.e(), "Canvas/Sound"));
    EXPECT_FALSE(toggle.isOn());
    // The graphic is hidden through its enabled flag, and its object stays active.
    EXPECT_FALSE(check.get<Image>()->enabled());
    f.tap({640, 360});  // on the check mark, which climbs to the toggle
    EXPECT_TRUE(toggle.isOn());
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
    toggle.setIsOnWithoutNotify(false);
    EXPECT_EQ(heard.size(), 2u);
}

// Whatever happens between press and release, each press must be matched by exactly one release,
// or an action bound to holding the button would stay on.
TEST(Button, PressAndReleaseListsPairUpAndLooksFollowTheState) {
    test::UiFixture f;
    auto& o = f.element("Run", {0.5f, 0.5f}, {0, 0}, {100, 100});
    auto& button = o.add<Button>();
    int downs = 0, ups = 0;
    button.pressCalls.addListener([&] { ++downs; });
    button.releaseCalls.addListener([&] { ++ups; });
    f.ui->pointerDown(0, {640, 360});
    f.stepFrames(1);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(button.currentColor(), button.pressedColor);
    button.interactable = false;  // made unusable while held: the release still comes
    // The disabled colour wins over the pressed one even while the finger is still down, and it
    // shows without a frame being stepped.
    EXPECT_EQ(button.currentColor(), button.disabledColor);
    f.ui->pointerUp(0, {640, 360});
    f.stepFrames(1);
    EXPECT_EQ(ups, 1);
    f.tap({640, 360});
    EXPECT_EQ(downs, 1) << "no press while not interactable";
    EXPECT_EQ(ups, 1) << "and so no release";

    // Hidden while held (the HUD switching its buttons off): the release comes at once.
    button.interactable = true;
    f.ui->pointerDown(0, {640, 360});
    f.stepFrames(1);
    o.setActive(false);
    // No frame is stepped before this check: the release has to come from the hiding itself. It is
    // the second one, matching the second press.
    EXPECT_EQ(ups, 2);
    f.ui->pointerUp(0, {640, 360});
    f.stepFrames(1);
    EXPECT_EQ(ups, 2) << "and only once";
}

TEST(Image, FillAmountClampsToZeroOne) {
    // NaN needs its own case because every comparison with it is false, so a plain clamp would let
    // it through. It has to end up as 0.
    const std::pair<float, float> cases[] = {{-0.5f, 0}, {0.25f, 0.25f}, {1.7f, 1}, {std::nanf(""), 0}};
    test::UiFixture f;
    auto& image = *f.element("CircleOfRevive", {0.5f, 0.5f}, {0, 0}, {100, 100}).get<Image>();
    image.type = ImageType::Filled;
    for (auto [in, out] : cases) {
        image.setFillAmount(in);
        EXPECT_FLOAT_EQ(image.fillAmount(), out) << in;
    }
    // A radial timer counting down never goes below empty.
    image.setFillAmount(0.01f);
    // 0.01 - 0.05 gives -0.04, which must be stored as 0.
    image.setFillAmount(image.fillAmount() - 0.05f);
    EXPECT_FLOAT_EQ(image.fillAmount(), 0.0f);
}

TEST(Text, ChangeCounterMovesOnlyOnARealChange) {
    test::UiFixture f;
    auto& text = f.spawn("Cash", f.canvasObject).add<Text>();
    text.setText("100");
    // Read after the first setText and compared only with later readings, so the test does not
    // depend on where the counter starts.
    auto seen = text.changeCount();
    text.setText("100");
    EXPECT_EQ(text.changeCount(), seen);
    text.setText("150");
    EXPECT_EQ(text.text(), "150");
    EXPECT_EQ(text.changeCount(), seen + 1);
}

}  // namespace

// A text names its face; a face that is unknown or not installed is one clear line for
// --check-scenes, and no line at all when it reads.
TEST(Text, AFaceThatCannotBeDrawnIsNamedWithWhatToDo) {
    Text named;
    // The two named faces must be readable on the machine running this, or the test fails. An
    // empty name also counts as no problem.
    for (const char* face : {"", "text", "display"}) {
        named.font = face;
        EXPECT_EQ(named.assetProblem(), "") << face;
    }
    named.font = "titles";
    // Compared word for word, including the list of known fonts.
    EXPECT_EQ(named.assetProblem(), "font: unknown font \"titles\" (the fonts are \"text\" and \"display\")");
    // A face made by hand with a path that does not exist gives the "cannot be read" message
    // whatever fonts are installed.
    const FontFace missing{"display", "/nonexistent/BebasNeue-Bold.otf", "fonts-bebas-neue", 64};
    EXPECT_EQ(fontProblem(missing),
              "font: \"display\" cannot be read from /nonexistent/BebasNeue-Bold.otf (install the Debian package "
              "fonts-bebas-neue)");
}
