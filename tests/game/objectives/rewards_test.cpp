/*
 * Checks that a reward pays into the store, updates the cash text and floats a marker away.
 * RewardScene sets up resources, tweens and the HUD object; the tests raise rewards by operation
 * name through an event list, by a direct Reward call, or through a zombie's death. Markers are
 * copied from named resources and are gone about two seconds later. The closing test loads the
 * shipped markers in the whole game and inspects the templates themselves.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "game/objectives/zombie_died.h"
#include "platform/kit/enemy_damage.h"
#include "platform/scene/resources.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_rect.h"
#include "tests/game/objectives/actor_rig.h"
#include "tests/support/game_fixture.h"

namespace gs::test {
namespace {

struct RewardScene {
    ActorRig rig;
    ZombieDied* rewards = nullptr;
    Text* cash = nullptr;

    explicit RewardScene(int startCash) {
        rig.resources();
        rig.tweens();
        // Stored before ZombieDied is added, so that the balance is in place when the component
        // first reads it.
        rig.store->setInt(keys::Cash, startCash);
        GameObject& hud = rig.spawn("Rewards");
        hud.add<AudioSource>().playOnAwake = false;
        rewards = &hud.add<ZombieDied>();
        cash = &rig.spawn("CashText").add<Text>();
        rewards->Cash = cash;
        rig.fx.stepFrames(1);
    }
};

TEST(ZombieDied, EachFixedRewardPaysItsAmountAndFloatsItsMarkerAway) {
    const struct {
        const char* operation;
        int amount;
        const char* marker;
    } cases[] = {{"Reward_50", 50, "Reward 50"},    {"Reward_100", 100, "Reward 100"},
                 {"Reward_150", 150, "Reward 150"}, {"Reward_200", 200, "Reward 200"},
                 {"Reward_250", 250, "Reward 250"}, {"Reward_300", 300, "Reward 300"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.operation);
        // A fresh scene for each row keeps payments and markers of one row out of the next.
        RewardScene s(1000);
        EXPECT_EQ(s.cash->text(), "1000");  // shows the stored cash before the first frame

        // Raised the way a zombie's death event raises it: by operation name.
        EventList onDie;
        onDie.calls.push_back({s.rewards, {}, c.operation, {}});
        onDie.invoke();
        EXPECT_EQ(s.rig.store->getInt(keys::Cash), 1000 + c.amount);
        EXPECT_EQ(s.cash->text(), std::to_string(1000 + c.amount));
        ASSERT_EQ(s.rig.count(c.marker), 1);

        // A text on a screen canvas above the HUD, big and opaque enough to read mid-fight.
        GameObject* marker = s.rig.e().find(c.marker);
        ASSERT_NE(marker, nullptr);
        auto* canvas = marker->get<Canvas>();
        ASSERT_TRUE(canvas && canvas->isScreenSpace());
        EXPECT_GT(canvas->sortOrder, 0);
        auto texts = marker->getAllInChildren<Text>();
        ASSERT_FALSE(texts.empty());
        // The last text under the marker is the one that must carry the amount; others may come
        // before it.
        const Text* face = texts.back();
        EXPECT_EQ(face->text(), "+" + std::to_string(c.amount));
        EXPECT_GE(face->fontSize, 40);
        EXPECT_FLOAT_EQ(face->color.a, 1);
        auto* rect = face->gameObject().get<UiRect>();
        ASSERT_NE(rect, nullptr);
        const float startY = rect->screenRect().min.y;
        s.rig.seconds(1);
        EXPECT_GT(rect->screenRect().min.y, startY);  // floating up the screen
        // Takes the marker's age to 2.1 seconds. The canvas, face and rect pointers belong to it
        // and must not be read after this step.
        s.rig.seconds(1.1);
        EXPECT_EQ(s.rig.count(c.marker), 0);  // gone once it has floated away
    }
}

TEST(ZombieDied, HeadShotRaisesHeadShotsOnlyAndShowsItsMarker) {
    RewardScene s(400);
    s.rig.store->setInt(keys::HeadShots, 20);
    // The first argument names the resource, while its copy appears in the scene as "HeadShot 50".
    // The amount goes onto the HeadShots total, 20 + 50 = 70, and leaves the cash alone.
    s.rewards->Reward("HeadShot50", 50);
    EXPECT_EQ(s.rig.store->getInt(keys::HeadShots), 70);
    EXPECT_EQ(s.rig.store->getInt(keys::Cash), 400);
    EXPECT_EQ(s.cash->text(), "400");
    EXPECT_EQ(s.rig.count("HeadShot 50"), 1);

    // A marker name with no resource still pays and says why the marker is missing.
    s.rewards->Reward("NoSuchMarker", 5);
    EXPECT_EQ(s.rig.store->getInt(keys::HeadShots), 75);
    EXPECT_TRUE(s.rig.fx.logged("Resources: no resource \"NoSuchMarker\""));
}

// A marker someone authored as a bare text, without its floating behaviour, floats off the same.
TEST(ZombieDied, AMarkerWithoutItsOwnFloatingTextStillFloatsAway) {
    RewardScene s(0);
    // The process id keeps test runs that overlap out of each other's folder.
    const auto folder =
        std::filesystem::temp_directory_path() / ("bare_marker_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "resources");
    // The unnamed stream closes at the end of this statement, so the file is complete before it is
    // loaded. The file name gives the resource name, while the object inside is called "Bare
    // Marker".
    std::ofstream(folder / "resources" / "Bare.json")
        << R"({"object": {"name": "Bare Marker", "components": [{"class": "Text", "fields": {"text": "+10"}}]}})";
    s.rig.e().service<Resources>()->setAssetsFolder(folder);
    s.rewards->Reward("Bare", 10);
    ASSERT_EQ(s.rig.count("Bare Marker"), 1);
    GameObject* marker = s.rig.e().find("Bare Marker");
    // This marker is authored without a canvas, so its rise is read from the transform and not
    // from a screen rectangle.
    const float startY = marker->transform().position().y;
    s.rig.seconds(1);
    EXPECT_GT(marker->transform().position().y, startY);
    s.rig.seconds(1.1);
    EXPECT_EQ(s.rig.count("Bare Marker"), 0);
    std::filesystem::remove_all(folder);
}

TEST(ZombieDied, AKitZombieWiredToARewardPaysAtItsDeathOnly) {
    RewardScene s(0);
    GameObject& zombie = s.rig.spawn("Zombie");
    auto& damage = zombie.add<EnemyDamage>();
    damage.onDie.calls.push_back({s.rewards, {}, "Reward_150", {}});
    damage.hitPoints = 40;
    // 40 - 30 leaves 10 and nothing is paid; the second 30 goes past zero and raises onDie.
    damage.ApplyDamage(30);
    EXPECT_EQ(s.rig.store->getInt(keys::Cash), 0);
    damage.ApplyDamage(30);
    EXPECT_EQ(s.rig.store->getInt(keys::Cash), 150);
}

// The shipped markers load once, as templates, and copy whole into the scene.
TEST(Resources, ShippedRewardMarkersLoadAsTemplatesAndCopy) {
    EngineFixture f;
    installWholeGame(f.e());
    for (const char* name : {"50", "100", "150", "200", "250", "300"}) {
        SCOPED_TRACE(name);
        GameObject* t = Resources::load(f.e(), name);
        ASSERT_NE(t, nullptr) << (f.log().empty() ? "" : f.log().back());
        EXPECT_EQ(Resources::load(f.e(), name), t);  // loaded once
        EXPECT_TRUE(t->dormant());
        // The copy is given the template's local position and no parent, so its world position
        // must equal that local one, as checked below.
        GameObject& copy =
            f.e().instantiate(*t, t->transform().localPosition(), t->transform().localRotation());
        EXPECT_EQ(&copy.scene(), &f.scene());
        EXPECT_EQ(copy.name(), std::string("Reward ") + name);
        EXPECT_TRUE(copy.activeInHierarchy());
        EXPECT_EQ(copy.transform().position(), t->transform().localPosition());
        EXPECT_EQ(copy.childCount(), t->childCount());
    }
    // Loading and copying the six markers must not have logged a single message.
    EXPECT_TRUE(f.log().empty());
}

}  // namespace
}  // namespace gs::test
