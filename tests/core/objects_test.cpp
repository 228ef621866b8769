// Objects, handles, instantiation, messages and event lists.
#include <gtest/gtest.h>

#include "tests/support/engine_fixture.h"

using namespace gs;
using gs::test::EngineFixture;

namespace {

// Exercises object handles, copying, messages, lookups and JSON loading through one reflected
// component, Gun, with Stats as a struct nested in it. ObjectsTest registers Gun under its name
// and gives each test its own engine; the tests then build small hierarchies and check what the
// engine does with Gun's fields and operations. The last test leaves Gun aside and checks that a
// service installed twice is ticked only in its newer form.
struct Stats {
    int damage = 10;
    std::vector<float> pellets;
    static void reflect(Reflect<Stats>& r) {
        r.field("damage", &Stats::damage);
        r.field("pellets", &Stats::pellets);
    }
};

// Carries one field of each kind the copy and JSON tests need: plain values, a nested struct, and
// references inside, outside and to itself. The two counters stay out of reflect and only record
// calls.
class Gun : public Behaviour {
public:
    int ammo = 30;
    std::string label = "pistol";
    Stats stats;
    Ref<GameObject> muzzle;    // inside the gun: remapped on copy
    Ref<GameObject> owner;     // outside: kept
    Ref<Gun> spare;
    int alerts = 0;
    int shots = 0;
    static void reflect(Reflect<Gun>& r) {
        // These strings are the keys that JSON is matched against, so renaming one changes what
        // loads: "amo" is not among them and is rejected.
        r.field("ammo", &Gun::ammo)
            .field("label", &Gun::label)
            .field("stats", &Gun::stats)
            .field("muzzle", &Gun::muzzle)
            .field("owner", &Gun::owner)
            .field("spare", &Gun::spare);
        // Messages and event lists find operations by these strings, not by the C++ method names.
        r.operation("ActiveEnemy", &Gun::ActiveEnemy).operation("Shoot", &Gun::Shoot);
    }
    void ActiveEnemy() { ++alerts; }
    void Shoot(int n) { shots += n; }
    void fire() {
        if (auto* m = muzzle.get()) m->setName("fired");  // a missing reference makes this do nothing
    }
};

struct ObjectsTest : ::testing::Test {
    // Runs once for the suite, because the registry is global while the engine is rebuilt for each
    // test.
    static void SetUpTestSuite() { Registry::global().add<Gun>("Gun"); }
    EngineFixture f;
};

TEST_F(ObjectsTest, HandleReadsNullOnceTargetIsDestroyed) {
    auto& gun = f.spawn("Gun").add<Gun>();
    auto& m = f.spawn("Muzzle");
    gun.muzzle = &m;
    f.e().destroy(m);
    // Destruction waits for the end of the frame, so the handle is checked only after a step.
    f.stepFrames(1);
    EXPECT_FALSE(gun.muzzle);
    gun.fire();  // does nothing, no crash
    SUCCEED();
}

TEST_F(ObjectsTest, InstantiateCopiesFieldsAndRemapsInnerReferences) {
    auto& player = f.spawn("Player");
    auto& tmpl = f.spawn("Rifle");
    auto& muzzle = f.spawn("Muzzle", &tmpl);
    muzzle.transform().setLocalPosition({0, 0, 1});
    auto& gun = tmpl.add<Gun>();
    gun.ammo = 7;
    gun.label = "rifle";
    gun.stats.damage = 42;
    gun.stats.pellets = {1, 2};
    gun.muzzle = &muzzle;
    gun.owner = &player;
    gun.spare = &gun;
    tmpl.setTag("Weapon");
    tmpl.setLayer(13);

    // Taken from a live object, so the expectations below must tell the copy's own parts from the
    // template's.
    auto& copy = f.e().instantiate(tmpl, Vec3{5, 0, 0}, identityQuat());
    auto* g = copy.get<Gun>();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->ammo, 7);
    EXPECT_EQ(g->label, "rifle");
    EXPECT_EQ(g->stats.damage, 42);
    EXPECT_EQ(g->stats.pellets, (std::vector<float>{1, 2}));
    // The muzzle lies within the copied hierarchy, so its reference moves to the copy's child; the
    // player lies outside it and stays shared.
    EXPECT_EQ(g->muzzle.get(), copy.find("Muzzle"));
    EXPECT_NE(g->muzzle.get(), &muzzle);
    EXPECT_EQ(g->owner.get(), &player);
    EXPECT_EQ(g->spare.get(), g) << "a reference to itself points at the copy";
    EXPECT_EQ(copy.tag(), "Weapon");
    EXPECT_EQ(copy.layer(), 13);
    // The muzzle's local offset (0, 0, 1) under a root placed at (5, 0, 0) without rotation gives
    // (5, 0, 1), so x shows that the child followed its new root.
    EXPECT_FLOAT_EQ(copy.find("Muzzle")->transform().position().x, 5.0f);
}

TEST_F(ObjectsTest, MessagesGoUpThroughTheParents) {
    auto& root = f.spawn("Zombie");
    auto& gun = root.add<Gun>();
    auto& arm = f.spawn("Arm", &root);
    auto& hand = f.spawn("Hand", &arm);
    // Hand and Arm have no component to answer, so the message climbs two levels to the Gun on
    // Zombie.
    hand.sendMessageUpwards("ActiveEnemy");
    // A name that nothing answers is ignored, which leaves the count at 1.
    hand.sendMessageUpwards("NoSuchOperation");
    EXPECT_EQ(gun.alerts, 1);
}

TEST_F(ObjectsTest, EventListCallsInOrderWithArguments) {
    auto& a = f.spawn("A").add<Gun>();
    EventList list;
    // This call names the object and the class to look for on it; the next one targets the
    // component directly. Together they add 3 + 4 = 7 shots.
    list.calls.push_back({Ref<Object>(&a.gameObject()), "Gun", "Shoot", 3});
    list.calls.push_back({Ref<Object>(&a), "", "Shoot", 4});
    int listened = 0;
    list.addListener([&] { ++listened; });
    list.invoke();
    EXPECT_EQ(a.shots, 7);
    EXPECT_EQ(listened, 1);
}

TEST_F(ObjectsTest, FindByPathTagAndType) {
    auto& level = f.spawn("Level1");
    auto& enemies = f.spawn("Enemies", &level);
    auto& z = f.spawn("Zombie (2)", &enemies);
    z.setTag("Enemy");
    z.add<Gun>();
    // A scene lookup starts its path at the root object, while an object's own lookup starts below
    // itself.
    EXPECT_EQ(f.scene().find("Level1/Enemies/Zombie (2)"), &z);
    EXPECT_EQ(level.find("Enemies/Zombie (2)"), &z);
    EXPECT_EQ(f.scene().findWithTag("Enemy"), &z);
    EXPECT_EQ(f.scene().findObjectOfType<Gun>()->gameObject().path(), "Level1/Enemies/Zombie (2)");
    // Hiding the root takes the zombie out of tag and type searches, though its own flag is
    // untouched; passing true brings inactive objects back in.
    level.setActive(false);
    EXPECT_EQ(f.scene().findWithTag("Enemy"), nullptr);
    EXPECT_EQ(f.scene().findObjectOfType<Gun>(), nullptr);
    EXPECT_NE(f.scene().findObjectOfType<Gun>(true), nullptr);
}

TEST_F(ObjectsTest, KeptObjectsSurviveASceneChange) {
    auto& kept = f.spawn("Ads");
    auto& gone = f.spawn("Level");
    // Handles are taken before the scene change because the plain reference to the level dangles
    // afterwards.
    Ref<GameObject> k(&kept), g(&gone);
    f.e().keepAcrossLoads(kept);
    f.e().newScene("Next");
    EXPECT_TRUE(k);
    EXPECT_FALSE(g);
    EXPECT_EQ(f.e().find("Ads"), &kept);
}

TEST_F(ObjectsTest, FieldsRoundTripThroughJson) {
    auto& gun = f.spawn("G").add<Gun>();
    ReadContext ctx(f.e(), "inline");
    Json j = Json::parse(R"({"ammo": 99, "label": "smg", "stats": {"damage": 5, "pellets": [0.5]}})");
    readFields(*gun.classInfo(), static_cast<Component*>(&gun), j, ctx);
    ctx.runDeferred();
    EXPECT_EQ(gun.ammo, 99);
    Json back = writeFields(*gun.classInfo(), static_cast<Component*>(&gun));
    EXPECT_EQ(back["stats"]["damage"], 5);
    EXPECT_EQ(back["label"], "smg");
}

TEST_F(ObjectsTest, UnknownFieldOrWrongTypeFailsWithOneLine) {
    auto& gun = f.spawn("G").add<Gun>();
    ReadContext ctx(f.e(), "level.json");
    // The file name and this path form the prefix of the error, ahead of the field and the reason.
    ctx.objectPath = "Player/Gun";
    auto fails = [&](const char* text) -> std::string {
        try {
            readFields(*gun.classInfo(), static_cast<Component*>(&gun), Json::parse(text), ctx);
        } catch (const LoadError& e) {
            return e.what();
        }
        // Reached only if the read succeeds, so a missing error shows up as a text mismatch.
        return "";
    };
    EXPECT_EQ(fails(R"({"amo": 1})"), "level.json: Player/Gun: amo: unknown field of Gun");
    EXPECT_EQ(fails(R"({"ammo": "x"})"), "level.json: Player/Gun: ammo: expected an int, found string");
}

}  // namespace

namespace {
// Counts through a pointer to the test's own variable, so the count can still be read after the
// engine has replaced the ticker.
struct Ticker : gs::Subsystem {
    int* frames;
    explicit Ticker(int* f) : frames(f) {}
    void beginFrame() override { ++*frames; }
};
}  // namespace

TEST(EngineServices, InstallingAgainReplacesTheService) {
    gs::test::EngineFixture f;
    int first = 0, second = 0;
    f.e().install(std::make_unique<Ticker>(&first));
    f.e().install(std::make_unique<Ticker>(&second));
    f.stepFrames(2);
    EXPECT_EQ(first, 0) << "the replaced service is no longer ticked";
    EXPECT_EQ(second, 2);
}
