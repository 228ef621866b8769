// Every shipped animator controller loads, declares what the game drives, and reacts to it.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "platform/anim/anim.h"
#include "platform/anim/anim_system.h"
#include "platform/anim/animator.h"
#include "tests/support/engine_fixture.h"

using namespace gs;
using gs::test::EngineFixture;

namespace {

const std::filesystem::path kFolder = std::filesystem::path(GS_ASSETS_DIR) / "animators";

// Loads whatever JSON files the folder holds, so a newly added controller is covered without
// touching the test. The lower bound of 6 matches the controllers named in the next test and keeps
// an empty folder from passing.
TEST(ShippedControllers, EveryFileLoads) {
    int n = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kFolder)) {
        if (entry.path().extension() != ".json") continue;
        ++n;
        std::string name = entry.path().stem().string();
        AnimatorControllerPtr c;
        EXPECT_NO_THROW(c = AnimatorController::loadFile(entry.path().string(), name)) << name;
        // EXPECT_NO_THROW lets the test carry on after a failure, and c is then still null.
        if (c) {
            EXPECT_FALSE(c->layers().front().states.empty()) << name;
        }
    }
    EXPECT_GE(n, 6);
}

// Checks names and kinds in one direction: a controller may declare more than is listed here.
// Character has an empty list because its parameters are checked separately below, by pose.
TEST(ShippedControllers, DeclareTheParametersTheGameDrives) {
    const std::map<std::string, std::map<std::string, AnimParamKind>> expected = {
        {"Weapon",
         {{"Fire", AnimParamKind::Trigger},
          {"Reload", AnimParamKind::Trigger},
          {"Ready", AnimParamKind::Trigger},
          {"Neutral", AnimParamKind::Trigger},
          {"Pull", AnimParamKind::Trigger},
          {"Melee", AnimParamKind::Trigger},
          {"MeleeSwingLeft", AnimParamKind::Trigger},
          {"MeleeSwingRight", AnimParamKind::Trigger}}},
        {"WeaponHolder",
         {{"Sprinting", AnimParamKind::Trigger}, {"SprintingReverse", AnimParamKind::Trigger}}},
        {"Camera",
         {{"Walking", AnimParamKind::Bool},
          {"Sprinting", AnimParamKind::Bool},
          {"Idle", AnimParamKind::Bool},
          {"CamIdle", AnimParamKind::Trigger},
          {"CamReloadPistol", AnimParamKind::Trigger},
          {"CamReloadMP5", AnimParamKind::Trigger},
          {"CamReloadAK47", AnimParamKind::Trigger},
          {"CamReloadSingle", AnimParamKind::Trigger},
          {"CamMeleeSwingLeft", AnimParamKind::Trigger},
          {"CamMeleeSwingRight", AnimParamKind::Trigger},
          {"CamSwitch", AnimParamKind::Trigger}}},
        {"Hostage",
         {{"run", AnimParamKind::Bool},
          {"walk", AnimParamKind::Bool},
          {"Injured", AnimParamKind::Bool},
          {"dead", AnimParamKind::Trigger}}},
        {"Zombie",
         {{"walk", AnimParamKind::Bool},
          {"run", AnimParamKind::Bool},
          {"attack", AnimParamKind::Bool},
          {"die", AnimParamKind::Trigger}}},
        {"Character", {}},
    };
    for (const auto& [name, params] : expected) {
        auto c = AnimatorController::loadFile((kFolder / (name + ".json")).string(), name);
        for (const auto& [p, kind] : params) {
            int id = c->findParameter(p);
            // Must be an ASSERT: a negative id would go on to index parameters().
            ASSERT_GE(id, 0) << name << " lacks " << p;
            EXPECT_EQ(c->parameters()[id].kind, kind) << name << "." << p;
        }
    }
    auto character = AnimatorController::loadFile((kFolder / "Character.json").string(), "Character");
    // Each pose name has to exist twice in Character, as an int parameter and as a state on layer
    // 0, so renaming one of them without the other fails here.
    for (const char* pose : {"idle", "walk", "crouchwalk", "die", "hostage", "pistolAim", "gunPlay", "phone",
                             "talkTwoHand", "talkRightHand", "pointing", "angry", "rifleFiring",
                             "riflepistol", "sittingTalk", "talkingBackHand", "Bomb"}) {
        int id = character->findParameter(pose);
        ASSERT_GE(id, 0) << pose;
        EXPECT_EQ(character->parameters()[id].kind, AnimParamKind::Int);
        EXPECT_GE(character->findState(0, pose), 0) << pose;
    }
}

// The shipped files, driven the way the game drives them, from a scene-style field.
TEST(ShippedControllers, BehaveAsTheGameExpects) {
    EngineFixture f{0.02f};
    installAnim(f.e(), true);
    f.e().service<AnimSystem>()->setFolder(kFolder);
    // Fills "controller" through readFields, as a scene file would, rather than by calling
    // setController. The field is read before the component is attached and the object activated,
    // so the animator already knows its controller when it wakes up.
    auto make = [&](const char* controller) -> Animator& {
        auto& o = f.e().activeScene().createDormant(controller);
        auto c = Registry::global().create("Animator");
        ReadContext ctx(f.e(), "test");
        readFields(*c->classInfo(), c.get(), {{"controller", controller}}, ctx);
        auto& a = static_cast<Animator&>(o.attach(std::move(c)));
        f.e().activateCreated(o);
        return a;
    };
    auto state = [](Animator& a, int layer = 0) { return std::string(a.getCurrentStateInfo(layer).name); };

    auto& weapon = make("Weapon");
    weapon.setTrigger("Fire");
    f.stepFrames(1);
    EXPECT_EQ(state(weapon), "Fire");
    // The shot has to end by itself within 0.3 s, with no trigger to send it back.
    f.stepSeconds(0.3);
    EXPECT_EQ(state(weapon), "Idle");
    weapon.setTrigger("Neutral");  // consumed even when already idle, so it cannot cut a later shot short
    f.stepFrames(1);
    weapon.setTrigger("Fire");
    // Two frames, not one: the first enters Fire, and the second would show a leftover Neutral
    // pulling it back out.
    f.stepFrames(2);
    EXPECT_EQ(state(weapon), "Fire");

    auto& holder = make("WeaponHolder");
    f.stepSeconds(0.4);
    // Compares progress instead of state names. After 0.4 s the holder is past 0.65, so a lower
    // value one frame after the trigger means that a state was started afresh.
    EXPECT_GT(holder.getCurrentStateInfo(0).normalizedTime, 0.65f);
    holder.setTrigger("Sprinting");
    f.stepFrames(1);
    EXPECT_LT(holder.getCurrentStateInfo(0).normalizedTime, 0.65f);

    auto& camera = make("Camera");
    EXPECT_EQ(state(camera), "Idle");
    // The camera's movement states are separate bools, so the old one is cleared as the new one is
    // set. The reload trigger plays on layer 1 while layer 0 goes on to Walking, so both results
    // are expected from the same frame.
    camera.setBool("Idle", false);
    camera.setBool("Walking", true);
    camera.setTrigger("CamReloadAK47");
    f.stepFrames(1);
    EXPECT_EQ(state(camera), "Walking");
    EXPECT_EQ(state(camera, 1), "CamReloadAK47");

    auto& hostage = make("Hostage");
    // The parameter is "Injured" and the state "injured"; the spelling differs in case and both
    // must be kept.
    hostage.setBool("Injured", true);
    f.stepFrames(1);
    EXPECT_EQ(state(hostage), "injured");
    // "Injured" is still true here, so death has to win over it.
    hostage.setTrigger("dead");
    f.stepFrames(1);
    EXPECT_EQ(state(hostage), "dead");

    auto& character = make("Character");
    character.setInteger("hostage", 1);
    f.stepFrames(1);
    EXPECT_EQ(state(character), "hostage");
    // An empty log means that the controllers used here were found and that no write named an
    // undeclared parameter or one of the wrong kind.
    EXPECT_TRUE(f.log().empty()) << f.log().front();
}

// A and B ask for the same missing controller and share one line. C reaches for an existing file
// through a path instead of a plain name and must be reported too, which makes two lines. The
// lines are there before a frame has run, and the frames that follow must cope with animators that
// have no layers.
TEST(ShippedControllers, MissingOrBrokenControllerLogsOnceAndLeavesNoStates) {
    EngineFixture f;
    installAnim(f.e(), true);
    auto& sys = *f.e().service<AnimSystem>();
    sys.setFolder(kFolder);
    auto& a = f.spawn("A").add<Animator>();
    a.setController(std::string("NoSuchController"));
    f.spawn("B").add<Animator>().setController(std::string("NoSuchController"));
    f.spawn("C").add<Animator>().setController(std::string("../animators/Weapon"));
    EXPECT_EQ(f.log().size(), 2u);
    EXPECT_EQ(f.log()[0], "Animator controller \"NoSuchController\" not found in " + kFolder.string());
    EXPECT_EQ(a.layerCount(), 0);
    f.stepFrames(2);

    // A malformed controller is reported with what is wrong.
    for (const char* bad : {R"({"states": [{"name": "A", "length": 0}]})",
                            R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B"}]})",
                            R"({"parameters": {"x": "int"}, "states": [{"name": "A"}],
                                "transitions": [{"from": "A", "to": "A", "when": ["x"]}]})",
                            R"({"states": [{"name": "A", "lenght": 1}]})"}) {
        // The four inputs fail for different reasons: a state of length 0, a transition to the
        // undeclared state "B", an int parameter used as a bare condition without a comparison,
        // and a misspelt key, which must not be skipped silently.
        EXPECT_THROW(AnimatorController::parse(nlohmann::json::parse(bad), "Bad"), AnimatorControllerError)
            << bad;
    }
}

}  // namespace
