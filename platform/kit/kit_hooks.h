#pragma once
// What the character kit needs from the game, as small interfaces the game implements.
// The kit never includes game/: the game's input layer, weapons and aim class derive from the
// interfaces below, and the game installs a `LevelHooks` service for the level flow.
#include <string>

namespace gs {

class GameObject;

// The per-frame command fields of the game's input layer, under the input layer's own names.
// The game's input behaviour derives from this and writes the fields; the kit reads them.
struct PlayerCommands {
    virtual ~PlayerCommands() = default;

    bool fireHold = false, firePress = false, reloadPress = false, fireModePress = false;
    bool jumpHold = false, jumpPress = false, crouchHold = false, proneHold = false, sprintHold = false;
    bool zoomHold = false, zoomPress = false, leanLeftHold = false, leanRightHold = false;
    bool useHold = false, usePress = false, usePressUp = false;
    bool toggleCameraHold = false, toggleCameraDown = false, grenadeHold = false, deadzonePress = false;
    bool meleePress = false, flashlightPress = false, holsterPress = false, dropPress = false;
    bool bulletTimePress = false, moveHold = false, movePress = false, throwHold = false;
    bool helpPress = false, menuPress = false, pausePress = false;
    bool selectNextPress = false, selectPrevPress = false, selectGrenPress = false;
    bool selectWeap1Press = false, selectWeap2Press = false, selectWeap3Press = false, selectWeap4Press = false,
         selectWeap5Press = false, selectWeap6Press = false, selectWeap7Press = false, selectWeap8Press = false,
         selectWeap9Press = false, selectWeap0Press = false;
    float mouseWheel = 0;
    float moveX = 0, moveY = 0;  // strafe, forward, each in -1..1
    float lookX = 0, lookY = 0;  // yaw and pitch rates
    bool xboxDpadLeftHold = false, xboxDpadRightHold = false, xboxDpadUpHold = false, xboxDpadDownHold = false;
    bool xboxDpadLeftPress = false, xboxDpadRightPress = false, xboxDpadUpPress = false, xboxDpadDownPress = false;

    // The sniper view of the current gun (scope overlay, zoom slider, gun and arm models).
    virtual void SniperEnable(bool enable) {}
    virtual void ScopeEnable(bool enable) {}
    virtual void SniperScopeEnable(bool enable) {}
    // The on-screen buttons, shown again after a weapon switch.
    virtual void ButtonOn() {}
};

// A weapon of the player's weapon set, as the weapon manager sees it. The game's weapon
// behaviour derives from this.
struct ArsenalWeapon {
    virtual ~ArsenalWeapon() = default;
    bool haveWeapon = false;
    bool cycleSelect = true;
    bool droppable = true;
    bool addsToTotalWeaps = true;
    int weaponNumber = 0;
    // Readies the weapon when the manager makes it current.
    virtual void InitializeWeapon() {}
    virtual void CancelWeaponPull(bool neutralAnim) {}
    // The magazine and reserve the ammunition counter shows.
    virtual int magazineCount() const { return 0; }
    virtual int reserveCount() const { return 0; }
    // Whether the aim command zooms this weapon (the weapon's own `canZoom`).
    virtual bool allowsZoom() const { return true; }
    // Asked by the movement controller when a reload was requested; true when it started one.
    virtual bool CheckForReload() { return false; }
    // Seconds the manager reports `switching` after making this weapon current.
    virtual float switchReadyTime() const { return 0.6f; }
    // How far the next pellet may stray from the weapon's aim, as the tangent of the angle (the
    // crosshair opens to it); 0 for a weapon that does not scatter.
    virtual float aimSpread() const { return 0; }
    // Melee weapons and the grenade aim with the hand, not with sights.
    virtual bool aimsWithSights() const { return true; }
};

// The game's aim class: updated by the player controller every frame.
struct AimController {
    virtual ~AimController() = default;
    virtual void Updatee() {}
    bool reloading = false;  // the weapons' shared reload-in-progress flag
};

// The level flow, as the kit's player controller and zombies call into it. The game installs
// one on the engine (`engine.install<LevelHooks>(...)`); the kit works without one (tests).
class LevelHooks {
public:
    virtual ~LevelHooks() = default;
    // The player's hit points fell below 1: fail the level (a mine blast or not).
    virtual void playerDied(bool mineBlast) {}
    // The player entered a trigger tagged "Win" (first time only).
    virtual void winTriggerEntered() {}
    // The player entered a trigger tagged "bombpick".
    virtual void bombPicked() {}
    // The player entered a "plant" or "diffuse" trigger: stop the countdown.
    virtual void stopCountdown() {}
    // A zombie's hit points fell to zero: count it (after its death event ran).
    virtual void enemyKilled() {}
    // The gun chosen for this level (its number N in the gun-selection list; slot N + 2).
    virtual int chosenGun() const { return 0; }
    virtual void setChosenGun(int gun) {}
    // Whether the chosen gun's silencer is bought and switched on (no noise alert at a kill).
    virtual bool chosenGunSilenced() const { return false; }
    // Kills still needed in the current level (the kit's slow-motion death chance reads it).
    virtual int enemiesLeft() const { return 1; }
};

}  // namespace gs
