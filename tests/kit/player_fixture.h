/*
 * Builds and wakes a complete player in the constructor, then leaves each test to drive it by
 * writing to the fake input and stepping frames. Commands pass from the fake input through the
 * real kit components, and the effects come back as component state or as entries in the recording
 * fakes. The engine holds the objects and the hooks, so the fixture's pointers are plain
 * observers, usable only while those objects live.
 */
#pragma once
// A player built in code: a capsule on a floor box, a camera child carrying the look controller
// and camera rig, a weapon holder with fake weapons, fake game input and aim components, and a
// level-flow service that records every call.
#include <memory>
#include <vector>

#include "platform/kit/camera_rig.h"
#include "platform/kit/first_person_player.h"
#include "platform/kit/kit.h"
#include "platform/kit/kit_hooks.h"
#include "platform/kit/look_controller.h"
#include "platform/kit/player_arsenal.h"
#include "platform/kit/player_motor.h"
#include "platform/kit/third_person_body.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "tests/support/engine_fixture.h"

namespace gs::test {

// Deaths are kept as a list rather than a last value, so a test can tell one report from two and
// see which cause came first.
struct RecordingHooks : LevelHooks {
    std::vector<bool> deaths;  // the mine flag of each call
    int wins = 0, bombPicks = 0, countdownStops = 0;
    // In this fixture gun 1 brings up slot 3; the scene test uses gun 0, which brings up slot 2.
    int gun = 1;
    std::vector<int> gunsWritten;
    void playerDied(bool mineBlast) override { deaths.push_back(mineBlast); }
    void winTriggerEntered() override { ++wins; }
    void bombPicked() override { ++bombPicks; }
    void stopCountdown() override { ++countdownStops; }
    int chosenGun() const override { return gun; }
    void setChosenGun(int g) override {
        gun = g;
        gunsWritten.push_back(g);
    }
};

// The lists hold the on and off arguments in call order, so {true, false} means switched on once
// and then off.
struct FakeCommands : Component, PlayerCommands {
    std::vector<bool> sniper, scope, sniperScope;
    int buttonOns = 0;
    void SniperEnable(bool on) override { sniper.push_back(on); }
    void ScopeEnable(bool on) override { scope.push_back(on); }
    void SniperScopeEnable(bool on) override { sniperScope.push_back(on); }
    void ButtonOn() override { ++buttonOns; }
};

struct FakeAim : Component, AimController {
    int updates = 0;
    void Updatee() override { ++updates; }
};

struct FakeWeapon : Component, ArsenalWeapon {
    int initializations = 0, reloadChecks = 0;
    bool zoomable = true;
    void InitializeWeapon() override { ++initializations; }
    bool allowsZoom() const override { return zoomable; }
    // Counts the request and answers true, since the counter is at least 1 after the increment.
    bool CheckForReload() override { return ++reloadChecks > 0; }
    // Tests that need a raised weapon step 0.5 s, which is past this 0.3 s wait; two frames are
    // not.
    float switchReadyTime() const override { return 0.3f; }
};

class PlayerFixture : public EngineFixture {
public:
    // Slots 0 to 10 (10 is the grenade); the owned ones carry `haveWeapon`.
    explicit PlayerFixture(std::vector<int> owned = {0, 1, 2, 3, 5, 6, 7, 10}, Vec3 start = {0, 1.05f, 0}) {
        registerPhysicsClasses();
        registerKitClasses();
        installPhysics(e());
        auto h = std::make_unique<RecordingHooks>();
        // The raw pointer is taken before the move, because the unique_ptr is empty afterwards
        // while the object itself stays where it is.
        hooks = h.get();
        e().install<LevelHooks>(std::move(h));

        auto& floor = spawn("Floor");
        // The box is 1 thick and centred at -0.5, so its top is y 0. Half of the 2-unit capsule is
        // 1, which leaves the default start of 1.05 just 0.05 above the floor.
        floor.transform().setPosition({0, -0.5f, 0});
        floor.add<BoxCollider>().size = {100, 1, 100};

        player = &spawn("Player");
        player->setTag("Player");
        player->setActive(false);  // everything wakes together once built
        player->transform().setPosition(start);
        auto& cc = player->add<CharacterController>();
        cc.radius = 0.4f;
        cc.height = 2;
        input = &player->add<FakeCommands>();
        aim = &player->add<FakeAim>();
        motor = &player->add<PlayerMotor>();

        camera = &spawn("Camera", player);
        camera->transform().setLocalPosition({0, 0.7f, 0});
        camera->add<Camera>();
        look = &camera->add<LookController>();
        rig = &camera->add<CameraRig>();
        auto& bodyObj = spawn("Body", player);
        bodyModel = &spawn("Model", &bodyObj);
        body = &bodyObj.add<ThirdPersonBody>();
        body->model = bodyModel;
        innerCamera = &spawn("InnerCamera", player);
        innerCamera->setActive(false);

        auto& holder = spawn("Weapons", camera);
        arsenal = &holder.add<PlayerArsenal>();
        for (int i = 0; i <= 10; ++i) {
            auto& w = spawn("Weapon" + std::to_string(i), &holder);
            auto& fw = w.add<FakeWeapon>();
            fw.weaponNumber = i;
            // Slots that match no entry in `owned` keep their flag as it was; by default those are
            // 4, 8 and 9.
            for (int o : owned) fw.haveWeapon |= (o == i);
            weapons.push_back(&fw);
            // Both lists are filled in loop order, so an index in either equals the slot number.
            arsenal->weapons.emplace_back(&w);
        }
        this->player_ = &player->add<FirstPersonPlayer>();
        player_->innerCamera = innerCamera;
        // The camera, body, weapons and innerCamera are all in place by now, so components that
        // wake here see the finished hierarchy.
        player->setActive(true);
    }

    FirstPersonPlayer& fpp() { return *player_; }
    // The slot must be 0 to 10, as it indexes the list directly.
    FakeWeapon& weapon(int slot) { return *weapons[slot]; }
    // Holds a per-frame command for one frame, then clears it.
    void pressFor(bool PlayerCommands::*flag) {
        // Clearing the flag afterwards matters for toggles: a zoom press left on would be seen
        // again on the next frame.
        input->*flag = true;
        stepFrames(1);
        input->*flag = false;
    }

    RecordingHooks* hooks = nullptr;
    GameObject* player = nullptr;
    GameObject* camera = nullptr;
    GameObject* innerCamera = nullptr;
    FakeCommands* input = nullptr;
    FakeAim* aim = nullptr;
    PlayerMotor* motor = nullptr;
    LookController* look = nullptr;
    CameraRig* rig = nullptr;
    ThirdPersonBody* body = nullptr;
    GameObject* bodyModel = nullptr;
    PlayerArsenal* arsenal = nullptr;
    std::vector<FakeWeapon*> weapons;

private:
    FirstPersonPlayer* player_ = nullptr;
};

}  // namespace gs::test
