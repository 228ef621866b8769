#include <gtest/gtest.h>

#include "game/objectives/auto_disable.h"
#include "game/objectives/auto_enable.h"
#include "game/objectives/button_auto_enable_disable.h"
#include "tests/game/objectives/actor_rig.h"

namespace gs::test {
namespace {

// Counts how often its object is shown.
struct ShowCounter : Behaviour {
    int shows = 0;
    void onEnable() override { ++shows; }
};

struct SwitchScene {
    ActorRig rig;
    GameObject* own;
    GameObject* target;
    AutoEnable* ae;
    ShowCounter* targetShows;

    SwitchScene(int current, int levelNumber, bool levelwise, bool targetShown,
                EnableType type = EnableType::WhenEnabled) {
        GameManager::Instance().CurrentLevelNumber = current;
        target = &rig.spawn("Target");
        targetShows = &target->add<ShowCounter>();
        target->setActive(targetShown);
        own = &rig.spawn("Prop");
        own->setActive(false);
        ae = &own->add<AutoEnable>();
        ae->enableType = type;
        ae->useLevelwise = levelwise;
        ae->LevelNumber = levelNumber;
        ae->enablObject = target;
        ae->enableDelay = 3;
        targetShows->shows = 0;
    }
};

TEST(AutoEnable, WhenEnabledFollowsTheVisibilityRule) {
    const struct {
        const char* name;
        int current, levelNumber;
        bool levelwise, targetShown;
        bool targetAtOnce, ownAtOnce;
        bool targetLater, ownLater;
        int targetShowsLater;
    } cases[] = {
        // Its own level: the prop stands; the level-wise routine shows the target and the rule
        // hides it again on the spot, while the plain one just shows it.
        {"own level, level-wise", 4, 4, true, false, false, true, false, true, 1},
        {"own level, plain", 4, 4, false, false, false, true, true, true, 1},
        // An earlier level: the target takes over at once, which ends the routine.
        {"earlier level, level-wise", 4, 2, true, false, true, false, true, false, 1},
        {"earlier level, plain", 4, 2, false, false, true, false, true, false, 1},
        // A later level with the target hidden: nothing at once; only the plain routine shows it,
        // and nothing hides the prop then.
        {"later level, level-wise", 4, 6, true, false, false, true, false, true, 0},
        {"later level, plain", 4, 6, false, false, false, true, true, true, 1},
        // A later level with the target already shown: the target stays, the prop goes.
        {"later level, target shown", 4, 6, true, true, true, false, true, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SwitchScene s(c.current, c.levelNumber, c.levelwise, c.targetShown);
        s.own->setActive(true);
        EXPECT_EQ(s.target->activeSelf(), c.targetAtOnce);
        EXPECT_EQ(s.own->activeSelf(), c.ownAtOnce);
        s.rig.seconds(3.1);
        EXPECT_EQ(s.target->activeSelf(), c.targetLater);
        EXPECT_EQ(s.own->activeSelf(), c.ownLater);
        EXPECT_EQ(s.targetShows->shows, c.targetShowsLater);
    }
}

TEST(AutoEnable, OtherTypesAndTheAfterwardTest) {
    {
        SwitchScene s(4, 2, true, false, EnableType::None);
        s.own->setActive(true);
        s.own->setActive(false);
        s.rig.seconds(4);
        EXPECT_FALSE(s.target->activeSelf());
        EXPECT_FALSE(s.own->activeSelf());
        EXPECT_EQ(s.targetShows->shows, 0);
    }
    {
        // Hiding the prop shows the target; on its own level the rule brings the prop back.
        SwitchScene s(3, 3, false, false, EnableType::WhenDisabled);
        s.own->setActive(true);
        EXPECT_FALSE(s.target->activeSelf());
        s.own->setActive(false);
        EXPECT_EQ(s.targetShows->shows, 1);
        EXPECT_FALSE(s.target->activeSelf());
        EXPECT_TRUE(s.own->activeSelf());
    }
    {
        SwitchScene s(5, 2, true, false, EnableType::WhenDisabled);
        s.ae->enableAfterward = true;
        EXPECT_TRUE(s.ae->levelTest());
        s.ae->enableAfterward = false;
        EXPECT_FALSE(s.ae->levelTest());
    }
}

TEST(AutoDisable, HidesItsObjectAfterEveryEnabling) {
    ActorRig rig;
    GameObject& flash = rig.spawn("Flash");
    auto& ad = flash.add<AutoDisable>();
    ad.disableDelay = 3;
    rig.seconds(2.9);
    EXPECT_TRUE(flash.activeSelf());
    rig.seconds(0.2);
    EXPECT_FALSE(flash.activeSelf());

    // Each showing starts a fresh wait; one cut short by hiding is forgotten.
    flash.setActive(true);
    rig.seconds(1);
    flash.setActive(false);
    rig.seconds(0.5);
    flash.setActive(true);
    rig.seconds(2.9);
    EXPECT_TRUE(flash.activeSelf());
    rig.seconds(0.2);
    EXPECT_FALSE(flash.activeSelf());

    GameObject& other = rig.spawn("Other");
    GameObject& holder = rig.spawn("Holder");
    holder.setActive(false);
    auto& remote = holder.add<AutoDisable>();
    remote.disableDelay = 1;
    remote.disablObject = &other;
    holder.setActive(true);
    rig.seconds(1.1);
    EXPECT_FALSE(other.activeSelf());
    EXPECT_TRUE(holder.activeSelf());
}

TEST(ButtonAutoEnableDisable, ButtonIsLockedForItsFirstTwoSecondsAndAfterEachPress) {
    ActorRig rig;
    GameObject& go = rig.spawn("NextButton");
    auto& button = go.add<Button>();
    go.add<ButtonAutoEnableDisable>();
    rig.fx.stepFrames(1);
    EXPECT_FALSE(button.interactable);
    rig.seconds(1.9);
    EXPECT_FALSE(button.interactable);
    rig.seconds(0.2);
    EXPECT_TRUE(button.interactable);

    // A press wired by name locks it again.
    auto* lock = go.get<ButtonAutoEnableDisable>();
    ASSERT_TRUE(callOperation(*lock, "ButtonClick", OpArg{Ref<Object>(&button)}));
    EXPECT_FALSE(button.interactable);
    rig.seconds(2.1);
    EXPECT_TRUE(button.interactable);

    GameObject& plain = rig.spawn("Plain");
    auto& free = plain.add<Button>();
    plain.add<ButtonAutoEnableDisable>().autoConfigure = false;
    rig.fx.stepFrames(1);
    EXPECT_TRUE(free.interactable);
}

}  // namespace
}  // namespace gs::test
