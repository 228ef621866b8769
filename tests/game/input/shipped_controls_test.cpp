// The controls of both shipped gameplay scenes as a player meets them: keys, the pad, the mouse
// and fingers on the on-screen controls, from the start of play.
#include <gtest/gtest.h>

#include <vector>

#include "game/input/input_control.h"
#include "game/level/level_controller.h"
#include "game/weapons/weapon_behavior.h"
#include "platform/input/device_events.h"
#include "platform/input/touch_look_pad.h"
#include "platform/input/virtual_button.h"
#include "platform/input/virtual_controls.h"
#include "platform/input/virtual_stick.h"
#include "platform/kit/first_person_player.h"
#include "platform/kit/player_arsenal.h"
#include "platform/render/render_backend.h"
#include "platform/render/renderer.h"
#include "platform/render/ui_painter.h"
#include "platform/store/settings_store.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_script.h"
#include "platform/ui/ui_service.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/game_fixture.h"

using namespace gs;
using namespace gs::test;

namespace {

// Path of the parent of the on-screen controls; the tests append child names to it.
const char* const kHud = "Canvas/HUD";

// One complete running game per instance: it installs the whole game, starts the given scene and
// gives it 30 frames to settle. Tests that compare settings or input devices create a new Play for
// each, so neither ammunition nor view angle carries over.
struct Play {
    EngineFixture fx;
    Engine& e = fx.e();
    LevelController* level = nullptr;
    VirtualControls* controls = nullptr;

    explicit Play(const char* scene, float sensitivity = 0) {
        installWholeGame(e);
        // The setting is stored before the scene starts, so it is already in place for anything
        // that reads it at start-up. The default of 0 means leaving the stored value alone.
        if (sensitivity > 0) e.service<SettingsStore>()->setFloat("Sensitivity", sensitivity);
        level = startGameplay(fx, scene);
        controls = e.service<VirtualControls>();
        fx.stepFrames(30);
    }
    // A tap takes two frames, one with the key down and one with it up. Without a frame between
    // the two events, code that polls once per frame could miss the press. The pad helper follows
    // the same pattern.
    void key(Key k) {
        controls->device().keyDown(k);
        fx.stepFrames(1);
        controls->device().keyUp(k);
        fx.stepFrames(1);
    }
    void pad(const char* button) {
        controls->device().gamepadButton(button, true);
        fx.stepFrames(1);
        controls->device().gamepadButton(button, false);
        fx.stepFrames(1);
    }
    // A path that finds nothing counts as not shown, and so does an object whose parent is hidden.
    // A check for false therefore does not prove that the object exists.
    bool shown(const std::string& path) {
        GameObject* o = e.activeScene().find(path);
        return o && o->activeInHierarchy();
    }
    GameObject* player() { return e.activeScene().find("Player"); }
    // Returns null when there is no Arsenal under the player or when the current weapon is of
    // another class, so callers assert on the result first.
    WeaponBehavior* gun() {
        auto* arsenal =
            player()->findDeep("Arsenal") ? player()->findDeep("Arsenal")->get<PlayerArsenal>() : nullptr;
        return arsenal ? dynamic_cast<WeaponBehavior*>(arsenal->current()) : nullptr;
    }
};

// Every on-screen control of the HUD that is up now, with its rectangle.
std::vector<std::pair<std::string, ScreenRect>> hudControls(Engine& e) {
    std::vector<std::pair<std::string, ScreenRect>> out;
    GameObject* hud = e.activeScene().find(kHud);
    // Depth-first walk with its own stack. A missing HUD puts a null on it, which the loop skips,
    // and the result is an empty list.
    std::vector<GameObject*> stack{hud};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        // Skipping an inactive object also skips its children, as they are never pushed.
        if (!o || !o->activeInHierarchy()) continue;
        if ((o->get<Button>() || o->get<VirtualButton>()) && o->get<UiRect>())
            out.emplace_back(o->path(), o->get<UiRect>()->screenRect());
        for (GameObject* c : o->children()) stack.push_back(c);
    }
    return out;
}

bool overlap(const ScreenRect& a, const ScreenRect& b) {
    // The comparisons are strict, so rectangles that merely share an edge do not overlap: x from 0
    // to 10 beside x from 10 to 20 gives 10 < 10, which is false.
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// The parameter is the name of the scene to start.
class Controls : public ::testing::TestWithParam<const char*> {};

}  // namespace

// All four cases run in the same game, so each one has to leave the level resumed and the pointer
// captured for the next.
TEST_P(Controls, EscapeAndStartPauseAndResumeTabAndBackOpenThePauseMenu) {
    Play p(GetParam());
    ASSERT_NE(p.level, nullptr);
    EXPECT_TRUE(p.controls->pointerCaptured()) << "in play the mouse steers the view";
    // Opening and closing are separate actions because they are not always the same key: Tab keeps
    // the menu open and needs Escape to leave it, and the menu opened with Back is closed with
    // Start.
    struct Case {
        const char* what;
        std::function<void()> open, close;
    } cases[] = {
        {"Escape", [&] { p.key(Key::Escape); }, [&] { p.key(Key::Escape); }},
        {"Start", [&] { p.pad("start"); }, [&] { p.pad("start"); }},
        {"Tab", [&] { p.key(Key::Tab); }, [&] { p.key(Key::Escape); }},
        {"Back", [&] { p.pad("back"); }, [&] { p.pad("start"); }},
    };
    for (auto& c : cases) {
        c.open();
        EXPECT_TRUE(p.level->paused()) << c.what;
        // Game time slows to a hundredth instead of stopping.
        EXPECT_FLOAT_EQ(p.e.clock().timeScale, 0.01f) << c.what;
        EXPECT_FALSE(p.shown(kHud)) << c.what << ": no on-screen control under the pause dialog";
        EXPECT_FALSE(p.controls->pointerCaptured()) << c.what << ": the mouse is free on the dialog";
        // Only the Tab case gets the extra press, made while the menu is still open.
        if (std::string(c.what) == "Tab") {
            p.key(Key::Tab);
            EXPECT_TRUE(p.level->paused()) << "Tab again keeps the menu up";
        }
        c.close();
        EXPECT_FALSE(p.level->paused()) << c.what;
        EXPECT_FLOAT_EQ(p.e.clock().timeScale, 1.0f) << c.what;
        EXPECT_TRUE(p.shown(kHud)) << c.what;
        EXPECT_TRUE(p.controls->pointerCaptured()) << c.what;
    }
}

TEST_P(Controls, TheKeyboardAndThePadReloadLikeTheOnScreenButton) {
    for (bool pad : {false, true}) {
        Play p(GetParam());
        ASSERT_NE(p.level, nullptr);
        WeaponBehavior* gun = p.gun();
        ASSERT_NE(gun, nullptr);
        // Taken before the first shot, this is the count the reload must bring back.
        const int full = gun->bulletsLeft;
        Vec2 fire = p.e.activeScene()
                        .find(std::string(kHud) + "/TouchControls/FireButton")
                        ->get<UiRect>()
                        ->screenRect()
                        .center();
        // The start and end points are the same, so this drag is a finger held on the fire button.
        // Rounds must be spent first, or the final check for a full magazine would pass without a
        // reload.
        drag(p.e, std::string(kHud) + "/TouchControls/FireButton", fire, fire, 20, 1.0f / 60);
        ASSERT_LT(gun->bulletsLeft, full);
        if (pad)
            p.pad("x");
        else
            p.key(Key::R);
        auto* input = p.player()->get<InputControl>();
        // After the two frames of the tap the request may still be waiting or the gun may already
        // be reloading, so either state is accepted.
        EXPECT_TRUE(input->reloadPress || gun->reloading()) << (pad ? "X" : "R") << " asks for a reload";
        p.fx.stepSeconds(5);
        EXPECT_EQ(gun->bulletsLeft, full) << (pad ? "X" : "R") << " refills the magazine";
    }
}

// The same 200-unit swipe is made in two separate games that differ only in sensitivity, and the
// two turns are then compared.
TEST_P(Controls, ASwipeOnTheRightHalfTurnsTheViewByItsLengthTimesSensitivity) {
    float turned[2] = {0, 0};
    const float sensitivities[2] = {1, 2};
    for (int i = 0; i < 2; ++i) {
        Play p(GetParam(), sensitivities[i]);
        ASSERT_NE(p.level, nullptr);
        GameObject* pad = p.e.activeScene().find(std::string(kHud) + "/TouchControls/LookPad");
        ASSERT_NE(pad, nullptr);
        ASSERT_NE(pad->get<TouchLookPad>(), nullptr);
        auto* ui = p.e.service<UiService>();
        Vec2 from{760, 470};  // a free spot right of the middle, clear of every button
        // If a layout change puts a button over this point, the test stops here with a clear
        // reason instead of reporting a wrong turn below.
        ASSERT_EQ(ui->raycast(from), pad) << "the look pad is the free right half";
        float before = p.player()->transform().eulerAngles().y;
        drag(p.e, std::string(kHud) + "/TouchControls/LookPad", from, from + Vec2(200, 0), 8, 1.0f / 60);
        float after = p.player()->transform().eulerAngles().y;
        // Brings the difference into the range from -180 to 180, so crossing north does no harm.
        // From 350 to 20 degrees: -330 + 540 = 210, then 210 - 180 = 30. It holds for turns of
        // less than half a circle.
        turned[i] = std::fmod(after - before + 540.0f, 360.0f) - 180.0f;
    }
    EXPECT_GT(turned[0], 10) << "a swipe to the right turns right";
    EXPECT_NEAR(turned[1], 2 * turned[0], 0.1f * turned[0]) << "twice the sensitivity, twice the turn";
}

TEST_P(Controls, OnScreenButtonsNeverOverlapAndTheStickShowsTheThumb) {
    Play p(GetParam());
    ASSERT_NE(p.level, nullptr);
    auto controls = hudControls(p.e);
    // Without a minimum count, an empty list would pass the pair check below without testing
    // anything.
    ASSERT_GE(controls.size(), 8u);
    for (std::size_t i = 0; i < controls.size(); ++i)
        for (std::size_t j = i + 1; j < controls.size(); ++j)
            EXPECT_FALSE(overlap(controls[i].second, controls[j].second))
                << controls[i].first << " overlaps " << controls[j].first;

    const std::string stickPath = std::string(kHud) + "/TouchControls/MoveStick";
    GameObject* stick = p.e.activeScene().find(stickPath);
    auto* knob = stick->find("Knob")->get<UiRect>();
    auto* ring = stick->find("Ring")->get<UiRect>();
    // The resting place is read before the touch, since the knob has to return there at the end.
    const Vec2 rest = knob->screenRect().center();
    auto* ui = p.e.service<UiService>();
    Vec2 thumb{300, 200};
    // The pointer number ties the press, the move and the release to one finger, so it must be the
    // same in all three calls.
    ui->pointerDown(7, thumb);
    p.fx.stepFrames(1);
    // The move is 50 units long (40 across, 30 up), a distance the knob has to cover in full to
    // stay under the thumb.
    ui->pointerMove(7, thumb + Vec2(40, 30));
    p.fx.stepFrames(1);
    EXPECT_LT(glm::length(ring->screenRect().center() - thumb), 1.5f) << "the ring comes under the thumb";
    EXPECT_LT(glm::length(knob->screenRect().center() - (thumb + Vec2(40, 30))), 1.5f)
        << "the knob follows it";
    ui->pointerUp(7, thumb + Vec2(40, 30));
    p.fx.stepFrames(1);
    EXPECT_LT(glm::length(knob->screenRect().center() - rest), 0.01f) << "and goes home when it lifts";
}

// The suffix depends on the index: 0 is Day and anything else is Night. A third scene would need
// its own name, because the test framework requires unique ones.
INSTANTIATE_TEST_SUITE_P(GameplayScenes, Controls, ::testing::Values("GamePlay", "GamePlay NightMode"),
                         [](const auto& info) { return info.index == 0 ? "Day" : "Night"; });

// On a 16:9, a tall 19.5:9 and a 4:3 phone every on-screen button stays on the screen, clear of
// the others, and draws as a round face with an icon on it.
TEST_P(Controls, EveryButtonIsARoundFaceWithAnIconOnEveryScreenShape) {
    Play p(GetParam());
    ASSERT_NE(p.level, nullptr);
    // The headless backend lets the test choose the screen size. Another kind of backend makes the
    // cast return null, which the next line catches.
    auto* window = dynamic_cast<NullRenderBackend*>(&p.e.service<Renderer>()->backend());
    ASSERT_NE(window, nullptr);
    // The size changes while the same game keeps running, so the layout has to adapt without a
    // restart. The two frames after each change give it time to do so.
    for (Vec2 screen : {Vec2(1280, 720), Vec2(2340, 1080), Vec2(1024, 768)}) {
        window->setSize(screen);
        p.fx.stepFrames(2);
        auto controls = hudControls(p.e);
        ASSERT_GE(controls.size(), 8u);
        UiDrawList drawn;
        paintUi(p.e, drawn);
        // Looks for a drawn quad of the wanted shape that lies wholly inside the control's
        // rectangle, with half a unit of slack for rounding. Quads with an alpha of 0.05 or less
        // are passed over, so a face that cannot be seen does not count.
        auto drawnAs = [&](const ScreenRect& r, auto&& wanted) {
            for (const UiQuad& q : drawn.quads)
                if (wanted(q.shape) && q.min.x >= r.min.x - 0.5f && q.max.x <= r.max.x + 0.5f &&
                    q.min.y >= r.min.y - 0.5f && q.max.y <= r.max.y + 0.5f && q.color.a > 0.05f)
                    return true;
            return false;
        };
        for (std::size_t i = 0; i < controls.size(); ++i) {
            const auto& [path, r] = controls[i];
            EXPECT_GE(r.min.x, 0.0f) << screen.x << "x" << screen.y << " " << path << " runs off the left";
            EXPECT_LE(r.max.x, screen.x) << screen.x << "x" << screen.y << " " << path << " runs off the right";
            EXPECT_GE(r.min.y, 0.0f) << screen.x << "x" << screen.y << " " << path << " runs off the bottom";
            EXPECT_LE(r.max.y, screen.y) << screen.x << "x" << screen.y << " " << path << " runs off the top";
            // The weapon slots keep their square frames.
            if (path.find("/WeaponButton") == std::string::npos) {
                // In this test shape 1 counts as the round face and numbers above 10 as icons.
                EXPECT_TRUE(drawnAs(r, [](int s) { return s == 1; })) << path << " has a round face";
                EXPECT_TRUE(drawnAs(r, [](int s) { return s > 10; })) << path << " has an icon";
            }
            // Starting at i + 1 compares each pair once and never a control with itself.
            for (std::size_t j = i + 1; j < controls.size(); ++j)
                EXPECT_FALSE(overlap(r, controls[j].second))
                    << screen.x << "x" << screen.y << " " << path << " overlaps " << controls[j].first;
        }
    }
}

TEST_P(Controls, TheHudHidesUnderTheFailDialogAndTheMouseGoesFree) {
    Play p(GetParam());
    ASSERT_NE(p.level, nullptr);
    auto* player = p.player()->get<FirstPersonPlayer>();
    ASSERT_NE(player, nullptr);
    player->applyDamage(10000);
    bool failed = false;
    // Polls frame by frame for at most 600 frames and stops as soon as the dialog appears, so the
    // test does not depend on the exact delay.
    for (int i = 0; i < 60 * 10 && !failed; ++i) {
        p.fx.stepFrames(1);
        failed = p.shown("Canvas/LevelFailedDialog");
    }
    ASSERT_TRUE(failed);
    // Two more seconds check that the HUD stays hidden after the dialog has come up, not just at
    // that moment.
    p.fx.stepSeconds(2);
    EXPECT_FALSE(p.shown(kHud)) << "no on-screen control over the fail dialog";
    EXPECT_FALSE(p.controls->pointerCaptured());
    p.key(Key::Escape);
    EXPECT_FALSE(p.level->paused()) << "a lost level does not pause";
}

// The marker and the flash both start hidden, so each later sighting comes from the call just
// before it. The flash is then followed through three situations: a single bite, a second bite
// after the first has faded, and lasting low health.
TEST_P(Controls, AHitShowsTheMarkerAndABiteFlashesRedThenFades) {
    Play p(GetParam());
    ASSERT_NE(p.level, nullptr);
    auto* player = p.player()->get<FirstPersonPlayer>();
    GameObject* marker = p.e.activeScene().find(std::string(kHud) + "/HitMarker");
    GameObject* flash = p.e.activeScene().find(std::string(kHud) + "/DamageFlash");
    ASSERT_TRUE(player && marker && flash);
    EXPECT_EQ(player->hitMarker.get(), marker) << "the player names the HUD's marker";
    EXPECT_FALSE(marker->activeSelf());
    player->UpdateHitTime();  // what a shot that hits calls
    p.fx.stepFrames(1);
    EXPECT_TRUE(marker->activeInHierarchy());
    p.fx.stepSeconds(0.5);
    EXPECT_FALSE(marker->activeSelf());

    EXPECT_FALSE(flash->activeSelf());
    player->applyDamage(5);  // a bite
    p.fx.stepFrames(1);
    ASSERT_TRUE(flash->activeInHierarchy()) << "a bite flashes red";
    // The alpha one frame after the bite is the reference for the fade and for the second bite,
    // which must come back at nearly the same strength.
    float strong = flash->get<Image>()->color.a;
    p.fx.stepSeconds(0.2);
    EXPECT_LT(flash->get<Image>()->color.a, strong) << "and fades";
    p.fx.stepSeconds(0.5);
    EXPECT_FALSE(flash->activeSelf());
    player->applyDamage(5);  // every bite, not only the first
    p.fx.stepFrames(1);
    EXPECT_TRUE(flash->activeInHierarchy());
    EXPECT_NEAR(flash->get<Image>()->color.a, strong, 0.05f);

    // Badly hurt, the red edge stays and beats; healed, it goes.
    player->applyDamage(player->hitPoints - 0.2f * player->maximumHitPoints);
    // The damage above leaves exactly a fifth of the maximum: with 90 points of 100 it is 90 - 20
    // = 70, leaving 20. The two extremes start at the opposite ends of the alpha range so that the
    // first frame replaces both.
    float faintest = 1, deepest = 0;
    // At 60 frames a second this is about two seconds. The edge must be visible in every frame,
    // while its weakest and strongest alpha are collected to show the beat.
    for (int i = 0; i < 120; ++i) {
        p.fx.stepFrames(1);
        ASSERT_TRUE(flash->activeInHierarchy()) << "frame " << i << ": low health keeps the red edge";
        faintest = std::min(faintest, flash->get<Image>()->color.a);
        deepest = std::max(deepest, flash->get<Image>()->color.a);
    }
    EXPECT_GT(deepest - faintest, 0.1f) << "and it pulses";
    // Even at its weakest the edge keeps some alpha; being active alone would not show that.
    EXPECT_GT(faintest, 0.0f);
    player->heal(player->maximumHitPoints);
    p.fx.stepSeconds(0.5);
    EXPECT_FALSE(flash->activeSelf()) << "healed, the edge clears";
}
