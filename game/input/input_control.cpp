/*
 * Every frame turns the virtual controls' state into command fields, then lets the pause keys and
 * the pointer capture act on what was just polled. The sniper view is a set of object lists
 * switched at the entry for GameManager's GunNum. Work that takes time runs in routines: hiding
 * the zoom button through a reload, resting the run button, and handing the view back after a kill
 * bullet. GameManager's isBulletFired ties them together: while it is set, pausing is refused and
 * a reload waits, and BulletHitPostWorkRoutine clears it as its closing step.
 */
#include "game/input/input_control.h"

#include <algorithm>
#include <cmath>

#include "game/level/level_controller.h"
#include "game/state/game_manager.h"
#include "game/weapons/bullet_camera_control.h"
#include "game/weapons/reflected_fields.h"
#include "platform/audio/audio_listener.h"
#include "platform/input/virtual_controls.h"
#include "platform/kit/camera_rig.h"
#include "platform/kit/first_person_player.h"
#include "platform/kit/player_motor.h"

namespace gs {

// An inherited member named through InputControl still has the type of a pointer into its base
// class, so those entries spell out the value type instead of leaving it to be deduced.
void InputControl::reflect(Reflect<InputControl>& r) {
    r.field("PlayerComponent", &InputControl::PlayerComponent);
    r.field("delayTime", &InputControl::delayTime);
    // The command fields live in the kit's PlayerCommands; they are state, listed for saves and tools.
    r.field<bool>("fireHold", &InputControl::fireHold);
    r.field<bool>("firePress", &InputControl::firePress);
    r.field<bool>("reloadPress", &InputControl::reloadPress);
    r.field<bool>("fireModePress", &InputControl::fireModePress);
    r.field<bool>("jumpHold", &InputControl::jumpHold);
    r.field<bool>("jumpPress", &InputControl::jumpPress);
    r.field<bool>("crouchHold", &InputControl::crouchHold);
    r.field<bool>("proneHold", &InputControl::proneHold);
    r.field<bool>("sprintHold", &InputControl::sprintHold);
    r.field("runVale", &InputControl::runVale);
    r.field("LocalsprintHold", &InputControl::LocalsprintHold);
    r.field("SprintpressDelay", &InputControl::SprintpressDelay);
    r.field("SprintpressDelayCounter", &InputControl::SprintpressDelayCounter);
    r.field("SprintpressDelayCalled", &InputControl::SprintpressDelayCalled);
    r.field<bool>("zoomHold", &InputControl::zoomHold);
    r.field<bool>("zoomPress", &InputControl::zoomPress);
    r.field("deadzone", &InputControl::deadzone);
    r.field("moveInput", &InputControl::moveInput);
    r.field("lookInput", &InputControl::lookInput);
    r.field<float>("moveX", &InputControl::moveX);
    r.field<float>("moveY", &InputControl::moveY);
    r.field<float>("lookX", &InputControl::lookX);
    r.field<float>("lookY", &InputControl::lookY);
    r.field("bulletSlowMotion", &InputControl::bulletSlowMotion);
    r.field("bulletFollowCam", &InputControl::bulletFollowCam);
    r.field("FPSPositionOfBullet", &InputControl::FPSPositionOfBullet);
    r.field("FPSCamPosition", &InputControl::FPSCamPosition);
    r.field("TPSPositionOfBullet", &InputControl::TPSPositionOfBullet);
    r.field("TPSCamPosition", &InputControl::TPSCamPosition);
    r.field("bulletInitPos", &InputControl::bulletInitPos);
    r.field("cameraInitPos", &InputControl::cameraInitPos);
    r.field("Sliders", &InputControl::Sliders);
    r.field("Scopes", &InputControl::Scopes);
    r.field("Snipers", &InputControl::Snipers);
    r.field("Arms", &InputControl::Arms);
    r.field("GunSwitchButton", &InputControl::GunSwitchButton);
    r.field("EventSystem", &InputControl::EventSystem);
    r.field("MaingameUI", &InputControl::MaingameUI);
    r.field("RunButton", &InputControl::RunButton);
    r.field("runButtonDelay", &InputControl::runButtonDelay);
    r.field("isSprintPressed", &InputControl::isSprintPressed);
    r.field("ZoomHoldDelay", &InputControl::ZoomHoldDelay);
    r.field("ButtonArray", &InputControl::ButtonArray);
    r.field("ZoomButton", &InputControl::ZoomButton);
    r.field("SnipersTPS", &InputControl::SnipersTPS);
    r.operation("Reloading_Click", &InputControl::Reloading_Click);
    r.operation("RunButtonDown", &InputControl::RunButtonDown);
    r.operation("RunButtonUp", &InputControl::RunButtonUp);
    r.operation("ButtonOn", &InputControl::ButtonOn);
    r.operation("ButtonOff", &InputControl::ButtonOff);
    r.operation("ScopeEnable", &InputControl::ScopeEnable);
    r.operation("SniperEnable", &InputControl::SniperEnable);
    r.operation("SniperScopeEnable", &InputControl::SniperScopeEnable);
    r.operation("Reload", &InputControl::Reload);
    r.operation("BulletHit_PostWork", &InputControl::BulletHit_PostWork);
}

namespace {
// Accepts null, so callers can pass an unset reference or a gun without an entry and nothing
// happens.
void show(GameObject* o, bool on) {
    if (o) o->setActive(on);
}
}  // namespace

// An authored player wins over one on this object. If neither exists, update() polls nothing and
// capturePointer() keeps the pointer free.
void InputControl::start() {
    if (!PlayerComponent) PlayerComponent = gameObject().get<FirstPersonPlayer>();
}

// Gives null when GunNum is negative or past the end, so the lists may differ in length: with four
// entries, gun 3 gets the last one and gun 4 gets null. The sign is tested before the cast, which
// would turn -1 into a huge index.
GameObject* InputControl::perGun(const std::vector<Ref<GameObject>>& list) const {
    int gun = GameManager::Instance().GunNum;
    return gun >= 0 && gun < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(gun)].get()
                                                           : nullptr;
}

GameObject* InputControl::button(std::size_t index) const {
    return index < ButtonArray.size() ? ButtonArray[index].get() : nullptr;
}

// Looks the point up afresh for the current gun and overwrites the stored one, so a point given to
// setBulletInitPos lasts only until the next call here.
GameObject* InputControl::BulletInitPos() {
    bulletInitPos = perGun(TPSPositionOfBullet);
    return bulletInitPos.get();
}

GameObject* InputControl::CameraInitPos() {
    cameraInitPos = perGun(TPSCamPosition);
    return cameraInitPos.get();
}

float InputControl::AccelerateInput(float x) const {
    return x * 0.125f * (8 * std::abs(x)) * time().smoothDeltaTime * 60;
}

// Keeps the direction and rescales the length so that output grows from 0 at the edge of the zone
// instead of jumping. With radius 0.2, a length of 0.6 gives 0.4 / 0.8 = 0.5 and a length of 1
// stays 1. The radius must be below 1, because the scale divides by 1 - radius.
Vec2 InputControl::radialDeadZone(Vec2 v, float radius) {
    float m = glm::length(v);
    if (m < radius) return {0, 0};
    // With a radius of 0 a centred stick passes the test above, and the division by its length
    // would give NaN.
    if (m <= 0.00001f) return {0, 0};
    return v / m * ((m - radius) / (1 - radius));
}

// The order matters: pauseKeys() reads the presses poll() has just stored, and capturePointer()
// comes last so that a pause or resume takes effect on the pointer in the same frame. Without a
// player, or during a restart, polling stops and held fire is dropped, so a trigger still down
// does not keep shooting.
void InputControl::update() {
    FirstPersonPlayer* player = PlayerComponent.get();
    if (!player || player->restarting) {
        fireHold = false;
        capturePointer();
        return;
    }
    poll(engine().service<VirtualControls>());
    pauseKeys();
    capturePointer();
}

// The ammunition counter hangs on the player's own canvas but belongs to the HUD: it is on screen
// exactly while the HUD is, so it goes with it under the briefing, the kill camera and the dialogs.
void InputControl::lateUpdate() {
    FirstPersonPlayer* player = PlayerComponent.get();
    GameObject* hud = MaingameUI.get();
    if (GameObject* ammo = player ? player->ammoUiObj.get() : nullptr; ammo && hud)
        ammo->setActive(hud->activeInHierarchy());
}

// No update() follows to free the pointer once this component is off, so it is released here.
void InputControl::onDisable() {
    if (auto* vc = engine().service<VirtualControls>()) vc->setPointerCaptured(false);
}

// Searches the scene until a controller is found, then keeps the reference, as capturePointer()
// asks for it each frame.
LevelController* InputControl::level() {
    if (!level_) level_ = engine().findObjectOfType<LevelController>();
    return level_.get();
}

// The level is looked up only when one of the two keys was pressed. While paused only pausePress
// resumes; menuPress can open a pause but never ends one.
void InputControl::pauseKeys() {
    LevelController* lc = (pausePress || menuPress) ? level() : nullptr;
    // Bullet time runs its own clock: a pause in the middle of it would lose its slow motion.
    if (!lc || GameManager::Instance().isBulletFired) return;
    if (pausePress && lc->paused())
        lc->Resume();
    else if (lc->inPlay())
        lc->Pause();
}

void InputControl::capturePointer() {
    auto* vc = engine().service<VirtualControls>();
    if (!vc) return;
    FirstPersonPlayer* player = PlayerComponent.get();
    LevelController* lc = level();
    // A dead player frees the pointer. The isBulletFired part keeps it captured through a kill
    // bullet's flight even when inPlay() is false, unless the level is paused.
    bool play = player && player->hitPoints > 0 && lc &&
                (lc->inPlay() || (GameManager::Instance().isBulletFired && !lc->paused()));
    vc->setPointerCaptured(play);
}

// Without controls each query answers false or 0, so the fields fall back to their released state.
// reloadPress is the exception: a press here only sets it, and it stays set until ZoomReload() or
// Reloading_Click(false) clears it.
void InputControl::poll(const VirtualControls* vc) {
    auto held = [vc](const char* n) { return vc && vc->held(n); };
    auto pressed = [vc](const char* n) { return vc && vc->pressed(n); };
    auto released = [vc](const char* n) { return vc && vc->released(n); };
    auto axis = [vc](const char* n) { return vc ? vc->axis(n) : 0.0f; };
    auto raw = [vc](const char* n) { return vc ? vc->axisRaw(n) : 0.0f; };

    leftHold = held("Left");
    rightHold = held("Right");
    forwardHold = held("Forward");
    backHold = held("Back");
    // Opposite keys held together cancel to 0.
    moveXButton = leftHold && !rightHold ? -1.0f : rightHold && !leftHold ? 1.0f : 0.0f;
    moveYButton = forwardHold && !backHold ? 1.0f : backHold && !forwardHold ? -1.0f : 0.0f;

    moveInput = radialDeadZone({axis("Joystick Move X"), axis("Joystick Move Y")}, deadzone);
    // The dead zone comes after the acceleration, so small look deflections do nothing.
    lookInput = radialDeadZone(
        {AccelerateInput(axis("Joystick Look X")), AccelerateInput(axis("Joystick Look Y"))}, deadzone);
    // Keys and stick add up, so the clamp keeps a held key plus a half-pushed stick at 1 instead
    // of 1.5.
    moveX = std::clamp(moveXButton + moveInput.x, -1.0f, 1.0f);
    moveY = std::clamp(moveYButton + moveInput.y, -1.0f, 1.0f);
    // Mouse motion goes in unclamped and without the stick's curve or dead zone.
    lookX = raw("Mouse X") + lookInput.x;
    lookY = raw("Mouse Y") + lookInput.y;
    fireHold = raw("Xbox R Trigger") > 0.1f ? true : held("Fire");

    dpad(axis("Xbox Dpad X"), xboxDpadRightHold, xboxDpadLeftHold, xboxDpadRightPress, xboxDpadLeftPress,
         xbdpRstate, xbdpLstate);
    dpad(axis("Xbox Dpad Y"), xboxDpadUpHold, xboxDpadDownHold, xboxDpadUpPress, xboxDpadDownPress,
         xbdpUstate, xbdpDstate);
    mouseWheel = axis("Mouse Scroll Wheel");

    firePress = pressed("Fire");
    zoomPress = pressed("Zoom");
    fireModePress = pressed("Fire Mode");
    jumpHold = held("Jump");
    jumpPress = pressed("Jump");
    crouchHold = held("Crouch");
    proneHold = held("Prone");
    LocalsprintHold = held("Sprint");
    leanLeftHold = held("Lean Left");
    leanRightHold = held("Lean Right");
    useHold = held("Use");
    usePress = pressed("Use");
    usePressUp = released("Use");
    toggleCameraHold = held("Toggle Camera");
    toggleCameraDown = pressed("Toggle Camera");
    grenadeHold = held("Throw Grenade");
    meleePress = pressed("Melee Attack");
    flashlightPress = pressed("Toggle Flashlight");
    holsterPress = pressed("Holster Weapon");
    dropPress = pressed("Drop Weapon");
    bulletTimePress = pressed("Bullet Time");
    deadzonePress = pressed("Toggle Deadzone Aiming");
    helpPress = pressed("Help");
    menuPress = pressed("Main Menu");
    pausePress = pressed("Pause");
    selectNextPress = pressed("Select Next Weapon");
    selectPrevPress = pressed("Select Previous Weapon");
    selectGrenPress = pressed("Select Next Grenade");
    // The two tables are matched by position, so their order must stay the same. Weapon 0 is
    // polled apart from them.
    bool* numbered[] = {&selectWeap1Press, &selectWeap2Press, &selectWeap3Press,
                        &selectWeap4Press, &selectWeap5Press, &selectWeap6Press,
                        &selectWeap7Press, &selectWeap8Press, &selectWeap9Press};
    static const char* const names[] = {"Select Weapon 1", "Select Weapon 2", "Select Weapon 3",
                                        "Select Weapon 4", "Select Weapon 5", "Select Weapon 6",
                                        "Select Weapon 7", "Select Weapon 8", "Select Weapon 9"};
    for (int i = 0; i < 9; ++i) *numbered[i] = pressed(names[i]);
    selectWeap0Press = pressed("Select Weapon 0");
    // R and the gamepad's X ask for a reload the way the on-screen button does.
    if (pressed("Reload")) Reloading_Click(true);

    movementViewRule(vc);
    // Must stay below movementViewRule(), which relies on the previous frame's value.
    zoomHold = raw("Xbox L Trigger") > 0.1f ? true : held("Zoom");
    delayedSprint();
}

// Turns an axis into two buttons, with a press only in the first frame of a push. The latches
// carry that memory between calls: the values 0, 1, 1, 0 give posPress false, true, false, false.
// Each direction clears the other's latch, so swinging straight across counts as a new press
// without passing through 0.
void InputControl::dpad(float value, bool& posHold, bool& negHold, bool& posPress, bool& negPress,
                        bool& posLatch, bool& negLatch) {
    if (value > 0) {
        posHold = true;
        negHold = false;
        negLatch = false;
        posPress = !posLatch;
        posLatch = true;
    } else if (value < 0) {
        negHold = true;
        posHold = false;
        posLatch = false;
        negPress = !negLatch;
        negLatch = true;
    } else {
        posHold = negHold = posPress = negPress = posLatch = negLatch = false;
    }
}

// Overrides the polled camera toggle and the zoom button according to movement. Moving, sprinting
// forward or back, and water turn the toggle on and hide the button; standing still or asking for
// sprint turns it off and brings the button back. It reads the stick before the dead zone, so y =
// 0.1 with x = 0 still counts as standing, while x = 0.1 counts as moving.
void InputControl::movementViewRule(const VirtualControls* vc) {
    FirstPersonPlayer* player = PlayerComponent.get();
    PlayerMotor* walker = player ? player->motor.get() : nullptr;
    float y = vc ? vc->axis("Joystick Move Y") : 0.0f;
    float x = vc ? vc->axis("Joystick Move X") : 0.0f;
    // Needs a fresh press as well as the hold, so fire kept down does not block the view change.
    bool firing = fireHold && firePress;
    bool zoomPressed = zoomPress && zoomHold;  // zoomHold is still last frame's value here
    bool inWater = walker && walker->inWater;
    if (y != 0 && walker && (walker->sprintActive || inWater)) {
        if (!zoomPressed && !firing) {
            toggleCameraHold = toggleCameraDown = true;
            show(ZoomButton.get(), false);
        }
        // Outside the check above on purpose of effect: water ends the zoom and takes the scope
        // away even while the player is firing or pressing zoom.
        if (inWater) {
            if (player) player->zoomed = false;
            show(button(1), false);
            ScopeEnable(false);
        }
    } else if ((x == 0 && std::abs(y) < 0.2f) || sprintHold || (vc && vc->held("Sprint"))) {
        if (!firing) {
            toggleCameraHold = toggleCameraDown = false;
            // A reload keeps the zoom button away until its own routine brings it back.
            GameObject* zoom = isRoutineRunning("ZoomReload") ? nullptr : ZoomButton.get();
            for (GameObject* o : {zoom, button(1)})
                if (o && !o->activeSelf()) o->setActive(true);
        }
    } else if (!zoomPressed && !firing && !(player && player->zoomed)) {
        // Reached when moving without sprint; a player who is already zoomed keeps the zoom and
        // its button.
        toggleCameraHold = toggleCameraDown = true;
        show(ZoomButton.get(), false);
    }
}

// Sprint starts only after Sprint has been held longer than SprintpressDelay. With a delay of 0.3,
// a hold begun at 10.0 sets the deadline to 10.3 and sprints in the first frame after it. The
// comparison is strict, so even a delay of 0 waits until the next frame.
void InputControl::delayedSprint() {
    float now = static_cast<float>(time().time);
    if (LocalsprintHold) {
        // Sets the deadline once per hold; setting it every frame would push it ahead forever.
        // Release rearms it.
        if (!SprintpressDelayCalled) {
            SprintpressDelayCalled = true;
            SprintpressDelayCounter = now + SprintpressDelay;
        }
        if (now > SprintpressDelayCounter) {
            sprintHold = true;
            isSprintPressed = true;
        }
    } else {
        sprintHold = false;
        SprintpressDelayCounter = 0;
        SprintpressDelayCalled = false;
    }
}

void InputControl::ScopeEnable(bool enable) {
    show(perGun(Sliders), enable);
    show(perGun(Scopes), enable);
}

void InputControl::SniperEnable(bool enable) {
    show(perGun(Snipers), enable);
    show(perGun(Arms), enable);
}

// Swaps two pairs: Sliders and Scopes show exactly when Snipers and Arms are hidden, and the gun
// switch goes away while scoped. With a dead or missing player nothing changes, so a routine
// finishing late cannot alter the view after death.
void InputControl::SniperScopeEnable(bool enable) {
    FirstPersonPlayer* player = PlayerComponent.get();
    if (!player || player->hitPoints <= 0) return;
    show(perGun(Sliders), enable);
    show(perGun(Scopes), enable);
    show(perGun(Snipers), !enable);
    show(perGun(Arms), !enable);
    show(GunSwitchButton.get(), !enable);
}

void InputControl::Reload() {
    SniperScopeEnable(false);
    // movementViewRule() looks for a running routine by this very name to leave the zoom button
    // hidden, so both strings must match.
    startRoutine("ZoomReload", ZoomReload());
}

void InputControl::RunButtonDown() {
    sprintHold = true;
    runVale = 1;
    log("RunButtonDown");
}

// Ends the sprint at once, then takes the run button off screen for a while so it cannot be
// pressed again immediately.
void InputControl::RunButtonUp() {
    sprintHold = false;
    runVale = 0;
    log("RunButtonUp");
    startRoutine("RunButtonRoutine", RunButtonRoutine());
}

void InputControl::BulletHit_PostWork() {
    startRoutine("BulletHitPostWorkRoutine", BulletHitPostWorkRoutine());
}

void InputControl::ButtonOn() {
    for (auto& b : ButtonArray) show(b.get(), true);
}

void InputControl::ButtonOff() {
    for (auto& b : ButtonArray) show(b.get(), false);
}

// Runs 3.5 seconds when no kill bullet is in flight; otherwise that time starts once isBulletFired
// clears, so the view is not reset under the bullet camera. reloadPress stays set until the end.
Routine InputControl::ZoomReload() {
    show(ZoomButton.get(), false);
    while (GameManager::Instance().isBulletFired) co_await nextFrame();
    co_await seconds(2.5);
    // Repeated after the wait, because the scope may have been raised again since Reload() lowered
    // it.
    SniperScopeEnable(false);
    if (FirstPersonPlayer* player = PlayerComponent.get()) {
        player->zoomed = false;
        restoreKillShotView(player->cameraRig.get(), GameManager::Instance().allowTPisTrue);
    }
    co_await seconds(1);
    reloadPress = false;
    show(ZoomButton.get(), true);
}

Routine InputControl::RunButtonRoutine() {
    show(button(3), false);
    co_await seconds(runButtonDelay);
    show(button(3), true);
}

// Closes the bullet camera and gives the normal view back in two stages: the event system returns
// at once, the scope, zoom, crosshair and listener after the delay.
Routine InputControl::BulletHitPostWorkRoutine() {
    GameObject* camObj = bulletFollowCam.get();
    // Used when the bullet camera has no camDisableTimeofHit field of its own.
    float closeAfter = 3;
    if (Component* cam = bulletCameraOf(camObj))
        if (float* t = floatField(*cam, "camDisableTimeofHit")) closeAfter = *t;
    closeBulletCamera(camObj, closeAfter, MaingameUI.get());
    show(EventSystem.get(), true);
    GameManager& gm = GameManager::Instance();
    // A ZoomedUiDelay of 2 waits 1.7 seconds.
    co_await seconds(gm.ZoomedUiDelay - 0.3);
    // After the last kill the sniper view stays as it is.
    if (gm.enemiesDied < gm.totalEnemies) SniperScopeEnable(false);
    if (FirstPersonPlayer* player = PlayerComponent.get()) {
        player->zoomed = false;
        show(player->crosshair.get(), true);
        if (CameraRig* rig = player->cameraRig.get()) {
            restoreKillShotView(rig, gm.allowTPisTrue);
            if (auto* listener = rig->gameObject().get<AudioListener>()) listener->setEnabled(true);
        }
    }
    // Cleared after the view is restored: this lets pauseKeys() act again and ends the wait in
    // ZoomReload(), which would otherwise start while the kill view is still up.
    gm.isBulletFired = false;
    gm.isTPdisplaying = false;
}

}  // namespace gs
