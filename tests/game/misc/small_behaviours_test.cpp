// Small behaviours: timed hide and removal, the enable and disable relays, objects kept across
// loads and the respawning anchor.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/misc/destroy.h"
#include "game/misc/hide_obj.h"
#include "game/misc/misc.h"
#include "game/misc/object_respawn.h"
#include "game/misc/onenable_disable_handler.h"
#include "game/misc/sound.h"
#include "platform/scene/scene_loader.h"
#include "tests/support/engine_fixture.h"

using namespace gs;
using gs::test::EngineFixture;

namespace {

// What the event lists call: records each call in the engine log.
class Door : public Behaviour {
public:
    // The names given here are what event lists look up, both in calls added from code and in the
    // "op" entries of a scene document.
    static void reflect(Reflect<Door>& r) {
        r.operation("Opened", &Door::Opened);
        r.operation("Closed", &Door::Closed);
    }
    void Opened() { log("opened"); }
    void Closed() { log("closed"); }
};

// The comma expression runs during static initialisation, before the tests start: it registers the
// misc classes, then Door, and yields true for the constant. Scene documents can then create all
// of them by class name.
const bool kRegistered = (registerMiscClasses(), Registry::global().add<Door>("Door"), true);

}  // namespace

TEST(HideObj, HidesTwoGameSecondsAfterEachShow) {
    // The delay is counted in scaled time: two game seconds at time scale 0.5 take 2 / 0.5 = 4
    // real seconds.
    const struct {
        float timeScale;
        double hiddenBy;  // real seconds
    } cases[] = {{1, 2}, {0.5f, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.timeScale);
        EngineFixture f;
        f.e().clock().timeScale = c.timeScale;
        auto& obj = f.spawn("Flash").add<HideObj>().gameObject();
        // The second round shows the object again after it was hidden, so it proves that each show
        // starts a full new wait. At scale 1 the checks fall 1.9 and 2.1 seconds after the show.
        for (int show = 0; show < 2; ++show) {
            obj.setActive(true);
            f.stepSeconds(c.hiddenBy - 0.1);
            EXPECT_TRUE(obj.activeSelf());
            f.stepSeconds(0.2);
            EXPECT_FALSE(obj.activeSelf());
        }
    }
}

TEST(destroy, RemovesItsObjectTenGameSecondsAfterStart) {
    EngineFixture f;
    GameObject& debris = f.spawn("Debris");
    f.spawn("Chunk", &debris);
    debris.add<destroy>();
    // A Ref turns false once its object is destroyed, so it can still be tested after the removal,
    // when the plain reference must no longer be used.
    Ref<GameObject> self(&debris), chunk(debris.child(0));
    f.stepSeconds(9.9);
    EXPECT_TRUE(self);
    f.stepSeconds(0.2);
    EXPECT_FALSE(self);
    // The child goes together with its parent.
    EXPECT_FALSE(chunk);
}

TEST(OnenableDisableHandler, FiresItsListOnEachShowAndHide) {
    EngineFixture f;
    auto& door = f.spawn("Door").add<Door>();
    // Created dormant so that both event lists are filled before the first enable;
    // activateCreated() then fires OnEnabler and gives the first "opened".
    GameObject& o = f.scene().createDormant("Relay");
    auto& relay = o.add<OnenableDisableHandler>();
    relay.OnEnabler.calls.push_back({&door, "", "Opened", {}});
    relay.OnDisabler.calls.push_back({&door, "", "Closed", {}});
    // The listener is expected after the call from the list, which is why "closed" comes before
    // "listener" in the log.
    relay.OnDisabler.addListener([&] { f.e().log("listener"); });
    f.e().activateCreated(o);
    o.setActive(false);
    o.setActive(true);
    EXPECT_EQ(f.log(), (std::vector<std::string>{"opened", "closed", "listener", "opened"}));
}

TEST(Sound, EachLoadOfItsSceneAddsOnePersistentObject) {
    EngineFixture f;
    // The path need not exist, because the scene is built from the document parsed below.
    SceneLoader loader(f.e(), "/nonexistent");
    const Json doc = Json::parse(R"({"objects": [
        {"name": "Music", "components": [{"class": "Sound"}], "children": [{"name": "Track"}]},
        {"name": "Ground"}]})");
    for (int load = 1; load <= 2; ++load) {
        // Replacing the active scene leaves the persistent one alone, so the Music object of the
        // first load is still there when the second adds its own: one after load 1, two after load
        // 2.
        f.e().replaceActiveScene(loader.buildScene(doc, "level.json", "Level", 1));
        f.stepFrames(2);
        int music = 0;
        for (auto* r : f.e().persistentScene().roots()) {
            EXPECT_EQ(r->name(), "Music");
            EXPECT_EQ(r->childCount(), 1u);  // it keeps its children
            music += r->name() == "Music";
        }
        EXPECT_EQ(music, load);
        EXPECT_NE(f.scene().find("Ground"), nullptr);
        EXPECT_EQ(f.scene().find("Music"), nullptr);
    }
}

TEST(ObjectRespawn, KeepsExactlyOneCopyAndRespawnsTheFrameAfterItIsTaken) {
    EngineFixture f;
    GameObject& crate = f.spawn("Crate");
    f.spawn("Lid", &crate);
    f.spawn("Loot", &crate);
    // The template stands far from the anchor, so a copy found at the anchor was placed there and
    // did not just keep the template's position.
    crate.transform().setPosition({-40, 0, 0});
    GameObject& anchor = f.spawn("CrateSpot");
    // The anchor is turned by 30 degrees while the copy is expected unrotated, so only the
    // anchor's position carries over.
    anchor.transform().setPositionAndRotation({5, 0, 2}, angleAxis(30, vec3::up));
    anchor.add<ObjectRespawn>().PrefebObj = &crate;

    // Several frames pass before the count, which would expose a respawn on every frame.
    f.stepFrames(5);
    ASSERT_EQ(anchor.childCount(), 1u);
    GameObject* copy = anchor.child(0);
    EXPECT_EQ(copy->childCount(), 2u);
    EXPECT_NEAR(distance(copy->transform().position(), {5, 0, 2}), 0, 1e-5f);
    EXPECT_NEAR(angleBetween(copy->transform().rotation(), identityQuat()), 0, 1e-3f);

    Ref<GameObject> taken(copy);
    f.e().destroy(*copy);
    f.stepFrames(1);  // gone at the end of this frame
    EXPECT_FALSE(taken);
    EXPECT_EQ(anchor.childCount(), 0u);
    // The anchor was still occupied when the previous frame ran its updates, so the empty place is
    // noticed and filled only in this one.
    f.stepFrames(1);
    ASSERT_EQ(anchor.childCount(), 1u);
    f.stepFrames(3);
    EXPECT_EQ(anchor.childCount(), 1u);
}

TEST(SmallBehavioursScene, EveryClassLoadsByItsAuthoredNames) {
    EngineFixture f;
    SceneLoader loader(f.e(), "/nonexistent");
    // Event targets and PrefebObj refer to other objects by name, and the loader has to turn those
    // names into references to objects of the same scene.
    const Json doc = Json::parse(R"({"objects": [
      {"name": "Door", "components": [{"class": "Door"}]},
      {"name": "Crate"},
      {"name": "Flash", "components": [{"class": "HideObj", "fields": {"time": 0.5}}, {"class": "destroy"}]},
      {"name": "Relay", "components": [{"class": "OnenableDisableHandler", "fields": {
        "OnEnabler": [{"target": "Door", "op": "Opened"}], "OnDisabler": [{"target": "Door", "op": "Closed"}]}}]},
      {"name": "Music", "components": [{"class": "Sound"}]},
      {"name": "Spot", "components": [{"class": "ObjectRespawn", "fields": {"PrefebObj": "Crate"}}]}]})");
    f.e().replaceActiveScene(loader.buildScene(doc, "town.json", "Town", 2));
    EXPECT_FLOAT_EQ(f.scene().find("Flash")->get<HideObj>()->time, 0.5f);
    EXPECT_EQ(f.scene().find("Spot")->get<ObjectRespawn>()->PrefebObj.get(), f.scene().find("Crate"));
    // Relay is active in the document, so building the scene already fires OnEnabler; no frame has
    // been stepped yet.
    EXPECT_TRUE(f.logged("opened"));
    f.scene().find("Relay")->setActive(false);
    EXPECT_TRUE(f.logged("closed"));
}
