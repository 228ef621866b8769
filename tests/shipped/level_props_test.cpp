// The props of the levels as a player meets them: walk up, aim with the view, pull the trigger.
// Gas cylinders blow up and take the zombies round them along, bottles and crates break into
// pieces that clear away, a hung crate falls, an old wall crumbles; at the power plant a shorted
// transformer keeps sparking.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/audio/audio_system.h"
#include "platform/kit/breakable_prop.h"
#include "platform/kit/crumble_prop.h"
#include "platform/kit/drop_on_hit.h"
#include "platform/kit/enemy_damage.h"
#include "platform/kit/explosive_prop.h"
#include "platform/kit/look_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "tests/shipped/shipped_level.h"

using namespace gs;
using namespace gs::test;

namespace {

// Plays shipped levels from their real scene data and checks the props by what they do when shot.
// Each shooting case stands the player at a chosen spot, turns the view onto the prop's centre,
// confirms by raycast that the crosshair rests on it, then fires and reads the prop's component,
// the scene and the sound log. PropLevel carries that sequence on top of ShippedLevel, and its
// `ready` flag has to be asserted first, because its constructor can stop early without an error.
// The transformer test fires nothing and only lets time pass.
constexpr const Campaign& kDay = kCampaigns[0];
constexpr int kPistol = 0;

// A day level in play with the pistol drawn, the player stood at `from`.
struct PropLevel : ShippedLevel {
    // Leaves `ready` false when the scene does not load or play does not start, so a test must
    // assert it before using the player or the weapon. `root` is the path of the level's object,
    // "Levels/Level3" for level 3.
    PropLevel(int level, Vec3 from)
        : ShippedLevel(kDay, kPistol, level), root("Levels/Level" + std::to_string(level)) {
        if (!loaded) return;
        // heard() searches the log, so sound logging has to be on before the first shot.
        if (auto* audio = fx.e().service<AudioSystem>()) audio->setLogSounds(true);
        for (int briefing = 0; briefing < 2 && !started(); ++briefing) skip();  // the hospital briefs twice
        if (!started()) return;
        fx.stepSeconds(1.5);  // the gun comes up
        // Only x and z of `from` count: the height is fixed here, which is why the cases write 0
        // for y. The frames after the move let the scene settle on the new place before anything
        // is aimed.
        player->transform().setPosition({from.x, 1.05f, from.z});
        fx.stepFrames(4);
        ready = gunDrawn(kPistol);
    }
    // The name may also be a path below Geometry, as in "HangingCrate (0)/Crate". Callers check
    // the result for null.
    GameObject* prop(const std::string& name) { return fx.e().find(root + "/Geometry/" + name); }

    // Turns the view onto `target`, as a thumb on the look pad would leave it.
    void aimAt(Vec3 target) {
        auto* look = player->getInChildren<LookController>(true);
        Vec3 d = target - mainCamera->transform().position();
        // Yaw is measured from +z towards +x, and pitch is the rise over the horizontal distance,
        // positive upwards. A target at d = (3, -3, 0) gives yaw 90 and pitch -45.
        look->setAngles(glm::degrees(std::atan2(d.x, d.z)),
                        glm::degrees(std::atan2(d.y, std::hypot(d.x, d.z))));
        // The view needs frames to take up the angles before underCrosshair() or a shot relies on
        // them.
        fx.stepFrames(3);
    }
    // What the crosshair rests on now.
    GameObject* underCrosshair() {
        Transform& eye = mainCamera->transform();
        // The ray uses the weapon's own bullet mask, so it stops at the layers its shots are meant
        // for, and it passes through triggers. weapon() is used unchecked, so a gun must be in
        // hand.
        auto hit = fx.e().service<PhysicsWorld>()->raycast(eye.position(), eye.forward(), 60,
                                                           weapon()->bulletMask, QueryTriggers::Ignore);
        return hit ? &hit->object() : nullptr;
    }
    // One pull of the trigger, and the time the pistol takes to come back.
    void shoot() {
        press("Fire");
        fx.stepSeconds(0.5);
    }

    bool heard(const std::string& clip) const {
        // The source is part of the match: the same clip played by another object does not count.
        return fx.logged("sound \"" + clip + "\" from OneShotSound");
    }

    std::string root;
    bool ready = false;
};

Vec3 centreOf(GameObject& o) {
    auto* c = o.get<Collider>();
    // The collider's centre is in local space, so it goes through the transform to become a world
    // point. An object without a collider is aimed at by its origin.
    return c ? o.transform().transformPoint(c->center) : o.transform().position();
}

int named(Engine& e, const std::string& name) {
    int n = 0;
    // Inactive objects are left out, so pieces that were merely switched off count as cleared away
    // too.
    e.activeScene().forEach([&](GameObject* o) { n += o->name() == name && o->activeInHierarchy(); });
    return n;
}

}  // namespace

TEST(LevelProps, AShotCylinderBlowsUpItsNeighbourAndTheZombiesRoundIt) {
    const struct {
        int level;
        const char* cylinder;
        const char* neighbour;
        Vec3 from;
    } cases[] = {
        {3, "GasCylinder (0)", "GasCylinder (1)", {-2, 0, 12}},
        {5, "GasCylinder (2)", "GasCylinder (0)", {-7.5, 0, 27.6}},
        {6, "OxygenCylinder (0)", "OxygenCylinder (1)", {0, 0, 13}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("day level ") + std::to_string(c.level) + ", " + c.cylinder);
        PropLevel s(c.level, c.from);
        ASSERT_TRUE(s.ready);
        GameObject* cylinder = s.prop(c.cylinder);
        GameObject* neighbour = s.prop(c.neighbour);
        ASSERT_TRUE(cylinder && neighbour);
        auto* blast = cylinder->get<ExplosiveProp>();
        ASSERT_NE(blast, nullptr);
        EXPECT_EQ(cylinder->layer(), 27) << "the layer shots detonate";

        // Zombies near enough to be caught, as they stand now.
        std::vector<std::pair<EnemyDamage*, float>> caught;
        GameObject* zombies = s.fx.e().find(s.root + "/Zombies");
        ASSERT_NE(zombies, nullptr);
        for (EnemyDamage* z : zombies->getAllInChildren<EnemyDamage>())
            if (distance(z->transform().position(), cylinder->transform().position()) < blast->radius - 0.5f)
                caught.emplace_back(z, z->hitPoints);
        ASSERT_FALSE(caught.empty()) << "a cylinder worth shooting has zombies round it";
        // The count belongs to a global manager and may not start at zero, so the kills are judged
        // by the difference.
        const int killsBefore = GameManager::Instance().enemiesDied;

        s.aimAt(centreOf(*cylinder));
        ASSERT_EQ(s.underCrosshair(), cylinder);
        // press() rather than shoot(), because it steps just two frames: the cylinder's own
        // explosion is checked at once, and its neighbour gets the half second that follows.
        s.press("Fire");
        EXPECT_TRUE(blast->exploded()) << "one pistol round sets it off";
        EXPECT_FALSE(cylinder->activeSelf());
        s.fx.stepSeconds(0.5);
        EXPECT_TRUE(neighbour->get<ExplosiveProp>()->exploded()) << "the one beside it goes up after";
        for (auto [z, before] : caught)
            EXPECT_TRUE(z->dead() || z->hitPoints < before) << z->gameObject().name() << " was in the blast";
        EXPECT_GT(GameManager::Instance().enemiesDied, killsBefore) << "the blast kills";
    }
}

TEST(LevelProps, ShotBottlesAndCratesBreakIntoPiecesThatClearAway) {
    const struct {
        int level;
        const char* prop;
        const char* debris;
        const char* sound;
        Vec3 from;
    } cases[] = {
        {1, "Bottle (3)", "GlassShards", "glass_break", {0.5, 0, 8}},
        {1, "Bottle (0)", "GlassShards", "glass_break", {-5, 0, 0}},
        {2, "BreakableCrate (1)", "CratePlanks", "wood_break", {13.5, 0, 29}},
        {2, "BreakableCrate (2)", "CratePlanks", "wood_break", {12.5, 0, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("day level ") + std::to_string(c.level) + ", " + c.prop);
        PropLevel s(c.level, c.from);
        ASSERT_TRUE(s.ready);
        GameObject* prop = s.prop(c.prop);
        ASSERT_NE(prop, nullptr);
        auto* breakable = prop->get<BreakableProp>();
        ASSERT_NE(breakable, nullptr);
        s.aimAt(centreOf(*prop));
        ASSERT_EQ(s.underCrosshair(), prop);
        // Stops as soon as the prop breaks, and gives up after four shots so that an unbreakable
        // prop fails the test instead of hanging it.
        for (int shot = 0; shot < 4 && !breakable->broken(); ++shot) s.shoot();
        EXPECT_TRUE(breakable->broken());
        EXPECT_TRUE(s.heard(c.sound));
        EXPECT_FALSE(prop->activeSelf());
        EXPECT_EQ(named(s.fx.e(), c.debris), 1) << "its pieces lie where it stood";
        // The view has not been turned since aimAt(), so this ray follows the line of the shots.
        EXPECT_NE(s.underCrosshair(), prop) << "shots go through where it was";
        // shoot() has already spent half a second since the break, so the pieces must be gone
        // about 11 seconds after it.
        s.fx.stepSeconds(10.5);
        EXPECT_EQ(named(s.fx.e(), c.debris), 0) << "and clear away";
    }
}

TEST(LevelProps, AHungCrateFallsWhenShotAndAnOldWallCrumbles) {
    {
        SCOPED_TRACE("day level 2, hung crate");
        PropLevel s(2, {-3, 0, 9});
        ASSERT_TRUE(s.ready);
        GameObject* crate = s.prop("HangingCrate (0)/Crate");
        ASSERT_NE(crate, nullptr);
        // The height is taken before the waiting second, which shows that the shot, and not time
        // alone, brings the crate down.
        const float hung = crate->transform().position().y;
        s.fx.stepSeconds(1);
        EXPECT_FLOAT_EQ(crate->transform().position().y, hung) << "it hangs until shot";
        s.aimAt(centreOf(*crate));
        ASSERT_EQ(s.underCrosshair(), crate);
        s.shoot();
        EXPECT_TRUE(crate->get<DropOnHit>()->dropped());
        s.fx.stepSeconds(2);
        EXPECT_LT(crate->transform().position().y, 0.3f) << "it lies on the floor";
    }
    {
        SCOPED_TRACE("day level 7, old wall");
        PropLevel s(7, {-3, 0, 16});
        ASSERT_TRUE(s.ready);
        GameObject* wall = s.prop("RuinWall (0)");
        ASSERT_NE(wall, nullptr);
        s.aimAt(centreOf(*wall));
        ASSERT_EQ(s.underCrosshair(), wall);
        s.shoot();
        EXPECT_TRUE(wall->get<CrumbleProp>()->crushed());
        EXPECT_TRUE(s.heard("rubble_fall"));
        EXPECT_FALSE(wall->activeSelf());
        // The chunks are named after the wall with a number added, so this looks for the first
        // chunk of this very wall.
        EXPECT_GT(named(s.fx.e(), "RuinWall (0) Debris 0"), 0) << "it falls apart in chunks";
    }
}

TEST(LevelProps, TheShortedTransformerOfThePowerPlantSparksAgainEveryTenSeconds) {
    ShippedLevel s(kCampaigns[1], kPistol, 8);
    ASSERT_TRUE(s.loaded);
    GameObject* anchor = s.fx.e().find("Levels/Level8/Geometry/ShortCircuit");
    ASSERT_NE(anchor, nullptr);
    s.fx.stepFrames(2);
    ASSERT_EQ(anchor->childCount(), 1u);
    // A Ref tests false once its object is destroyed, which the check after ten seconds depends
    // on; a plain pointer could not tell.
    Ref<GameObject> first(anchor->child(0));
    GameObject* flash = first->find("Flash");
    ASSERT_NE(flash, nullptr);
    EXPECT_TRUE(flash->activeSelf()) << "a burst flashes";
    s.fx.stepSeconds(0.5);
    EXPECT_FALSE(flash->activeSelf()) << "for a blink";
    // Together with the half second above this makes 10.1 seconds, just past the change of bursts.
    // The new burst is then young enough for its flash to be lit still; a wait half a second
    // longer could miss it.
    s.fx.stepSeconds(9.6);
    EXPECT_FALSE(first) << "a burst is spent after ten seconds";
    ASSERT_EQ(anchor->childCount(), 1u) << "and the next one takes its place";
    EXPECT_TRUE(anchor->child(0)->find("Flash")->activeSelf());
}
