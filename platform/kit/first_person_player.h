#pragma once
// The player controller: hit points and death, healing and revive, victory, the level's
// triggers ("Win", the bomb pick-up, planting and defusing), zoom, the hit marker and the
// crosshair. It drives the game's aim class every frame and tells the level flow through
// the `LevelHooks` service.
#include "platform/audio/audio_source.h"
#include "platform/core/behaviour.h"
#include "platform/kit/damage_receiver.h"

namespace gs {

class CameraRig;
class PlayerMotor;
class LookController;
class PlayerArsenal;
class AimPivot;
class AmmoCounter;
class Rigidbody;
struct PlayerCommands;
struct AimController;
class LevelHooks;

class FirstPersonPlayer : public Behaviour, public DamageReceiver {
public:
    float hitPoints = 100;
    float maximumHitPoints = 100;
    float reviveHitPoints = 220;  // hit points given back by a revive
    bool invulnerable = false;    // takes no damage (cut scenes)
    bool zoomed = false, restarting = false;
    bool backstabPossible = false;
    bool showAmmo = true;
    float hitMarkerDuration = 0.2f;    // seconds the hit marker shows after a hit
    float damageFlashDuration = 0.4f;  // seconds the red flash takes to fade after a bite
    float lowHealthShare = 0.3f;        // below this share of full health the red edge pulses

    // Scene objects. The weapons take their ammunition counter from `ammoUiObj` and show
    // `canvasObj` when readied.
    Ref<GameObject> crosshair, hitMarker, innerCamera, ammoUiObj, canvasObj;
    Ref<GameObject> damageFlash;  // a red screen overlay (an Image) shown, fading, on every bite
    Ref<GameObject> cameraObj;    // the player's camera; defaults to the camera rig's object
    // Parts of the player, found under the player when not authored.
    Ref<CameraRig> cameraRig;
    Ref<PlayerMotor> motor;  // the walker
    Ref<LookController> lookController;
    Ref<PlayerArsenal> arsenal;
    Ref<AimPivot> weaponPivot;
    Ref<Rigidbody> body;
    Ref<Component> inputComponent;  // the game's PlayerCommands
    Ref<Component> aimComponent;    // the game's AimController
    Ref<Component> impactFx;        // the kit's impact effects, handed to the weapons
    Ref<Component> bombHandler;     // the scene's bomb handler (a game class with "ShowBombPlanting")

    // Sounds.
    Ref<AudioSource> audioSource;  // fail and rescue sounds; defaults to the one on this object
    Ref<AudioSource> victoryAudioSource;
    ClipRef failSound, rescueSound, victoryClip, bombPickClip;

    // The weapons' shared order to reload now once the level is complete; they read it after
    // all updates. Cleared when a new player wakes, so it never leaks into the next level.
    static bool levelCompleteReload;

    static void reflect(Reflect<FirstPersonPlayer>& r);

    void awake() override;
    void update() override;
    void onTriggerEnter(Collider& other) override;

    // Damage from zombies, blasts and mines; a killing blow from a mine fails the level as such.
    void applyDamage(float amount, bool fromMine = false);
    void takeDamage(float amount, bool fromMine) override { applyDamage(amount, fromMine); }
    void takeDamageFrom(float amount, bool fromMine, Vec3 from) override {
        applyDamageFrom(amount, from, fromMine);
    }
    void damageFromEvent(float amount) { applyDamage(amount, false); }  // "ApplyDamage" by name
    // A blow from something at `from` (world space: a biter, a blast's centre): the HUD shows
    // where it came from.
    void applyDamageFrom(float amount, Vec3 from, bool fromMine = false);
    int blowsTaken() const { return blows_; }
    Vec3 lastBlowFrom() const { return lastBlowFrom_; }
    void heal(float amount);
    void revive();
    void victory();
    void UpdateHitTime();  // a shot of the player hit something: show the hit marker

    bool dead() const { return deathHandled_; }
    bool levelWon() const { return winTriggered_; }
    float hitTime() const { return hitTime_; }
    PlayerCommands* commands() const;
    AimController* aim() const;
    AmmoCounter* ammoCounter() const;

private:
    void die(bool mineBlast);
    void viewOff();  // sniper view and scope off
    void playOn(AudioSource* source, const ClipRef& clip);
    void showBombPlanting(bool planting);

    bool deathHandled_ = false;
    bool winTriggered_ = false;
    float hitTime_ = -100;
    float damageTime_ = -100;
    float flashAlpha_ = -1;  // the flash's authored opacity, read on the first bite
    int blows_ = 0;          // taken from a known place
    Vec3 lastBlowFrom_{0, 0, 0};
    void showDamageFlash();
};

}  // namespace gs
