#pragma once
// The input layer: polls the touch controls once a frame into the command fields the weapons
// and the character kit read, and owns the sniper view of the current gun, the zoom and run
// buttons, the kill bullet's start points and the hand-back to play after a bullet-time kill.
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/kit/kit_hooks.h"

namespace gs {

class FirstPersonPlayer;
class LevelController;
class VirtualControls;

class InputControl : public Behaviour, public PlayerCommands {
public:
    Ref<FirstPersonPlayer> PlayerComponent;
    float delayTime = 0.075f;  // seconds before a kill bullet shows on an unzoomed shot
    float runVale = 0;
    bool LocalsprintHold = false;
    float SprintpressDelay = 0;
    float SprintpressDelayCounter = 0;
    bool SprintpressDelayCalled = false;
    bool leftHold = false, rightHold = false, forwardHold = false, backHold = false;
    float moveXButton = 0, moveYButton = 0;
    float deadzone = 0.2f;
    Vec2 moveInput{0, 0};
    Vec2 lookInput{0, 0};
    bool xbdpLstate = false, xbdpRstate = false, xbdpUstate = false, xbdpDstate = false;
    Ref<GameObject> bulletSlowMotion;  // the kill bullet template
    Ref<GameObject> bulletFollowCam;   // the object of the bullet-follow camera
    std::vector<Ref<GameObject>> FPSPositionOfBullet, FPSCamPosition;
    std::vector<Ref<GameObject>> TPSPositionOfBullet, TPSCamPosition;  // per gun
    Ref<GameObject> bulletInitPos, cameraInitPos;
    std::vector<Ref<GameObject>> Sliders, Scopes, Snipers, Arms;  // per gun
    Ref<GameObject> GunSwitchButton;
    Ref<GameObject> EventSystem;
    Ref<GameObject> MaingameUI;
    Ref<GameObject> RunButton;
    float runButtonDelay = 1;
    bool isSprintPressed = false;
    float ZoomHoldDelay = 0;
    std::vector<Ref<GameObject>> ButtonArray;  // 1: beside the zoom button, 3: the run button
    Ref<GameObject> ZoomButton;
    std::vector<Ref<GameObject>> SnipersTPS;

    static void reflect(Reflect<InputControl>& r);

    void start() override;
    void update() override;
    void lateUpdate() override;
    void onDisable() override;

    // The current gun's start points of the kill bullet and of the bullet camera.
    GameObject* BulletInitPos();
    GameObject* CameraInitPos();
    void setBulletInitPos(GameObject* p) { bulletInitPos = p; }
    void setCameraInitPos(GameObject* p) { cameraInitPos = p; }

    void ScopeEnable(bool enable) override;
    void SniperEnable(bool enable) override;
    void SniperScopeEnable(bool enable) override;
    void Reload();
    void Reloading_Click(bool pressed) { reloadPress = pressed; }
    void RunButtonDown();
    void RunButtonUp();
    void BulletHit_PostWork();
    void ButtonOn() override;
    void ButtonOff();
    float AccelerateInput(float x) const;
    // The radial dead zone of both sticks.
    static Vec2 radialDeadZone(Vec2 v, float radius);

    Routine ZoomReload();
    Routine RunButtonRoutine();
    Routine BulletHitPostWorkRoutine();

private:
    void poll(const VirtualControls* vc);
    void dpad(float value, bool& posHold, bool& negHold, bool& posPress, bool& negPress, bool& posLatch,
              bool& negLatch);
    void movementViewRule(const VirtualControls* vc);
    void delayedSprint();
    GameObject* perGun(const std::vector<Ref<GameObject>>& list) const;
    GameObject* button(std::size_t index) const;
    // Escape and Start pause and resume play; Tab and Back open the pause menu.
    void pauseKeys();
    // The mouse steers the view only while play is on.
    void capturePointer();
    LevelController* level();
    Ref<LevelController> level_;
};

}  // namespace gs
