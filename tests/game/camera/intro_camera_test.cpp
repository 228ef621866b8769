/*
 * Moves an intro camera along a list of points and checks its waits, its flight, its end event and
 * its skip. IntroPath lays out two points 20 units apart and keeps the camera inactive, so the
 * path is complete before the camera starts. At a point the camera arrives, waits, and then either
 * flies on or, at the end point, fires the event. The last test loads whole game scenes and skips
 * their intro instead.
 */
#include <gtest/gtest.h>

#include "game/camera/camera_animation.h"
#include "game/camera/cameras.h"
#include "game/state/game_manager.h"
#include "game/level/level_controller.h"
#include "platform/scene/scene_manager.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/game_fixture.h"

namespace gs::test {
namespace {

// Registered as a class and called through the string Hit, because the end event finds its method
// by name.
struct Counter : Behaviour {
    int hits = 0;
    void Hit() { ++hits; }
    static void reflect(Reflect<Counter>& r) { r.operation("Hit", &Counter::Hit); }
};

struct IntroPath {
    EngineFixture fx{0.02f};
    GameObject* camera;
    CameraAnimation* anim;
    Counter* ended;
    GameObject *p0, *p1;

    IntroPath() {
        registerCameraClasses();
        Registry::global().add<Counter>("IntroTestCounter");
        ended = &fx.spawn("Events").add<Counter>();
        p0 = &fx.spawn("P0");
        p0->transform().setPosition({10, 2, 10});
        p1 = &fx.spawn("P1");
        p1->transform().setPosition({10, 2, 30});
        p1->transform().setEulerAngles({0, 90, 0});
        camera = &fx.spawn("IntroCamera");
        camera->setActive(false);
        anim = &camera->add<CameraAnimation>();
        FollowAbleObject first;
        first.followObject = p0;
        // The camera is placed on this point at the start, so the 2 s wait begins without a
        // flight.
        first.waitAtPoint = 2;
        FollowAbleObject last;
        last.followObject = p1;
        last.moveSpeed = 2;
        last.minDistance = 0.5f;
        // The end point sets no waitAtPoint, so the default wait applies; the end event test
        // places it between 0.9 and 1.1 s.
        last.isEndPoint = true;
        anim->followObjects = {first, last};
        anim->onEndSccen.calls.push_back({ended, {}, "Hit", {}});
    }
};

TEST(CameraAnimation, WaitsAtAFirstPointAlreadyReachedThenFliesOn) {
    IntroPath s;
    s.camera->setActive(true);
    s.fx.stepFrames(1);
    EXPECT_EQ(s.camera->transform().position(), Vec3(10, 2, 10));  // placed on the first point
    EXPECT_TRUE(s.anim->isReached);
    // With the frame above, the checks fall at 1.92 s and 2.12 s, on either side of the 2 s wait.
    s.fx.stepSeconds(1.9);
    EXPECT_EQ(s.anim->currentPoint, 0);
    EXPECT_EQ(s.camera->transform().position(), Vec3(10, 2, 10));
    s.fx.stepSeconds(0.2);
    EXPECT_EQ(s.anim->currentPoint, 1);
    s.fx.stepFrames(1);
    EXPECT_GT(s.camera->transform().position().z, 10.1f);  // heading for the second point
}

TEST(CameraAnimation, TheEndEventFiresOnceAndTheCameraStays) {
    IntroPath s;
    s.camera->setActive(true);
    s.fx.stepSeconds(2.1);
    ASSERT_EQ(s.anim->currentPoint, 1);
    // Caps the flight at about 1000 frames, or 20 s, so a camera that never arrives fails the
    // assertion below.
    int frames = 0;
    while (!s.anim->isReached && frames++ < 1000) s.fx.stepFrames(1);
    ASSERT_TRUE(s.anim->isReached);
    EXPECT_LE(distance(s.camera->transform().position(), s.p1->transform().position()), 0.5f);
    EXPECT_LT(angleBetween(s.camera->transform().rotation(), s.p1->transform().rotation()), 0.01f);
    s.fx.stepSeconds(0.9);
    EXPECT_EQ(s.ended->hits, 0);  // still waiting at the end point
    s.fx.stepSeconds(0.2);
    EXPECT_EQ(s.ended->hits, 1);
    Vec3 resting = s.camera->transform().position();
    // Five more seconds would show a second event or a drift off the end point.
    s.fx.stepSeconds(5);
    EXPECT_EQ(s.ended->hits, 1);
    EXPECT_TRUE(s.anim->iscalled);
    EXPECT_EQ(s.camera->transform().position(), resting);
}

TEST(CameraAnimation, APathWithoutTargetsOrPointsDoesNothing) {
    EngineFixture fx;
    auto& anim = fx.spawn("Cam").add<CameraAnimation>();
    fx.stepFrames(5);
    EXPECT_EQ(anim.gameObject().transform().position(), Vec3(0, 0, 0));
    anim.followObjects.push_back({});  // a point whose target is missing
    fx.stepFrames(5);
    EXPECT_FLOAT_EQ(anim.GetAgentDistanceFromTarget(), 0);
    anim.Skip();  // no controller in the scene
}

// The intro camera's skip starts play in both shipped campaigns.
TEST(CameraAnimation, SkipStartsPlayInTheDayAndTheNightScene) {
    for (const char* sceneName : {"GamePlay", "GamePlay NightMode"}) {
        EngineFixture fx;
        installWholeGame(fx.e());
        ASSERT_TRUE(fx.e().service<SceneManager>()->loadSceneNow(sceneName));
        fx.stepFrames(30);
        CameraAnimation* intro = nullptr;
        LevelController* controller = nullptr;
        fx.e().activeScene().forEach([&](GameObject* o) {
            // Picks an intro that is active, since an inactive one would not be running.
            if (auto* a = o->get<CameraAnimation>(); a && o->activeInHierarchy()) intro = a;
            if (auto* c = o->get<LevelController>()) controller = c;
        });
        ASSERT_NE(intro, nullptr) << sceneName;
        ASSERT_NE(controller, nullptr) << sceneName;
        // Play must not have begun yet, or the check after Skip would prove nothing.
        ASSERT_FALSE(controller->gamestarted) << sceneName;
        intro->Skip();
        EXPECT_TRUE(controller->gamestarted) << sceneName;
    }
}

}  // namespace
}  // namespace gs::test
