/*
 * Turns input, damage and trigger touches into changes of camera, overlay and sound, and reports
 * them to the level flow. Each update runs the aim class, settles the zoom, then refreshes the hit
 * marker, damage flash and crosshair from stored times and flags. Damage from every entry point
 * passes through applyDamage, which calls die when the points run out; deathHandled_ then blocks
 * further damage and zooming in until revive clears it. Trigger touches are sorted by tag. Linked
 * objects are tested for null where they are used, so a scene may leave some out.
 */
#include "platform/kit/first_person_player.h"

#include <algorithm>
#include <cmath>

#include "platform/kit/aim_pivot.h"
#include "platform/kit/ammo_counter.h"
#include "platform/kit/camera_rig.h"
#include "platform/kit/interface_ref.h"
#include "platform/kit/kit_hooks.h"
#include "platform/kit/look_controller.h"
#include "platform/kit/map_marker.h"
#include "platform/kit/player_arsenal.h"
#include "platform/kit/player_motor.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/image.h"

namespace gs {

bool FirstPersonPlayer::levelCompleteReload = false;

void FirstPersonPlayer::reflect(Reflect<FirstPersonPlayer>& r) {
    r.field("hitPoints", &FirstPersonPlayer::hitPoints);
    r.field("maximumHitPoints", &FirstPersonPlayer::maximumHitPoints);
    r.field("reviveHitPoints", &FirstPersonPlayer::reviveHitPoints);
    r.field("invulnerable", &FirstPersonPlayer::invulnerable);
    r.field("zoomed", &FirstPersonPlayer::zoomed);
    r.field("restarting", &FirstPersonPlayer::restarting);
    r.field("backstabPossible", &FirstPersonPlayer::backstabPossible);
    r.field("showAmmo", &FirstPersonPlayer::showAmmo);
    r.field("hitMarkerDuration", &FirstPersonPlayer::hitMarkerDuration);
    r.field("crosshair", &FirstPersonPlayer::crosshair);
    r.field("hitMarker", &FirstPersonPlayer::hitMarker);
    r.field("damageFlash", &FirstPersonPlayer::damageFlash);
    r.field("damageFlashDuration", &FirstPersonPlayer::damageFlashDuration);
    r.field("lowHealthShare", &FirstPersonPlayer::lowHealthShare);
    r.field("innerCamera", &FirstPersonPlayer::innerCamera);
    r.field("ammoUiObj", &FirstPersonPlayer::ammoUiObj);
    r.field("canvasObj", &FirstPersonPlayer::canvasObj);
    r.field("cameraObj", &FirstPersonPlayer::cameraObj);
    r.field("cameraRig", &FirstPersonPlayer::cameraRig);
    r.field("motor", &FirstPersonPlayer::motor);
    r.field("lookController", &FirstPersonPlayer::lookController);
    r.field("arsenal", &FirstPersonPlayer::arsenal);
    r.field("weaponPivot", &FirstPersonPlayer::weaponPivot);
    r.field("body", &FirstPersonPlayer::body);
    r.field("inputComponent", &FirstPersonPlayer::inputComponent);
    r.field("aimComponent", &FirstPersonPlayer::aimComponent);
    r.field("impactFx", &FirstPersonPlayer::impactFx);
    r.field("bombHandler", &FirstPersonPlayer::bombHandler);
    r.field("audioSource", &FirstPersonPlayer::audioSource);
    r.field("victoryAudioSource", &FirstPersonPlayer::victoryAudioSource);
    r.field("failSound", &FirstPersonPlayer::failSound);
    r.field("rescueSound", &FirstPersonPlayer::rescueSound);
    r.field("victoryClip", &FirstPersonPlayer::victoryClip);
    r.field("bombPickClip", &FirstPersonPlayer::bombPickClip);
    // The name is bound to the wrapper with one argument, so damage sent by name is never counted
    // as a mine blast and leaves no direction for the HUD.
    r.operation("ApplyDamage", &FirstPersonPlayer::damageFromEvent);
    r.operation("heal", &FirstPersonPlayer::heal);
    r.operation("revive", &FirstPersonPlayer::revive);
    r.operation("victory", &FirstPersonPlayer::victory);
    r.operation("UpdateHitTime", &FirstPersonPlayer::UpdateHitTime);
}

void FirstPersonPlayer::awake() {
    levelCompleteReload = false;
    GameObject& me = gameObject();
    if (!cameraRig) cameraRig = me.getInChildren<CameraRig>(true);
    if (!motor) motor = me.getInChildren<PlayerMotor>(true);
    if (!lookController) lookController = me.getInChildren<LookController>(true);
    if (!arsenal) arsenal = me.getInChildren<PlayerArsenal>(true);
    if (!weaponPivot) weaponPivot = me.getInChildren<AimPivot>(true);
    if (!body) body = me.get<Rigidbody>();
    if (!inputComponent) inputComponent = findInterfaceInChildren<PlayerCommands>(me);
    if (!aimComponent) aimComponent = findInterfaceInChildren<AimController>(me);
    if (!audioSource) audioSource = me.get<AudioSource>();
    // Must stay after the camera rig lookup above, because it takes the rig's object as the
    // default.
    if (!cameraObj)
        if (auto* rig = cameraRig.get()) cameraObj = &rig->gameObject();
}

PlayerCommands* FirstPersonPlayer::commands() const {
    return asInterface<PlayerCommands>(inputComponent);
}
AimController* FirstPersonPlayer::aim() const {
    return asInterface<AimController>(aimComponent);
}

AmmoCounter* FirstPersonPlayer::ammoCounter() const {
    GameObject* ui = ammoUiObj.get();
    return ui ? ui->getInChildren<AmmoCounter>(true) : nullptr;
}

void FirstPersonPlayer::update() {
    // The aim class runs before this frame's zoom change, so it still sees the zoom as it stood
    // when the update began.
    if (AimController* a = aim()) a->Updatee();

    PlayerCommands* in = commands();
    PlayerArsenal* ars = arsenal.get();
    ArsenalWeapon* w = ars ? ars->current() : nullptr;
    // Empty hands count as able to zoom, while a weapon switch in progress rules it out whatever
    // the weapon.
    bool weaponZooms = (!w || w->allowsZoom()) && !(ars && ars->switching);
    if (zoomed && !weaponZooms) {
        // A weapon coming up (or one that cannot zoom) ends the zoom.
        zoomed = false;
        if (in) in->SniperScopeEnable(false);
    } else if (in && in->zoomPress && weaponZooms && !deathHandled_ && !restarting) {
        // This is a toggle, so zoomPress has to be true for one update per press; two updates in a
        // row would switch the zoom on and straight off again.
        zoomed = !zoomed;
        in->SniperScopeEnable(zoomed);
    }

    if (GameObject* marker = hitMarker.get()) {
        // hitTime_ starts at -100, so at game time 0 the difference is 100, far above the default
        // 0.2, and the marker stays hidden until a real hit.
        bool show = time().time - hitTime_ < hitMarkerDuration;
        if (marker->activeSelf() != show) marker->setActive(show);
    }
    showDamageFlash();
    if (GameObject* cross = crosshair.get()) {
        bool show = !zoomed && !deathHandled_;
        if (cross->activeSelf() != show) cross->setActive(show);
    }
}

void FirstPersonPlayer::UpdateHitTime() {
    hitTime_ = static_cast<float>(time().time);
}

// Strongest at the bite, gone after damageFlashDuration; while health is low it beats like a
// pulse, a little over once a second, until the player heals or dies.
void FirstPersonPlayer::showDamageFlash() {
    GameObject* flash = damageFlash.get();
    if (!flash) return;
    const float now = static_cast<float>(time().time);
    float since = now - damageTime_;
    bool bitten = damageFlashDuration > 0 && since >= 0 && since < damageFlashDuration;
    // With the default values the pulse runs at 29 points but not at 31. A dead player gets no
    // pulse, though the last bite still fades out.
    bool low = hitPoints > 0 && !deathHandled_ && hitPoints < lowHealthShare * maximumHitPoints;
    bool show = bitten || low;
    if (flash->activeSelf() != show) flash->setActive(show);
    auto* image = flash->get<Image>();
    if (!show || !image) return;
    // Read once, with -1 meaning not read yet. The code below overwrites this same alpha, so
    // reading it again later would take a faded value for the authored one.
    if (flashAlpha_ < 0) flashAlpha_ = image->color.a;
    // Linear fade: 0.1 s after a bite, with a duration of 0.4, this gives 1 - 0.25 = 0.75.
    float fade = bitten ? 1 - since / damageFlashDuration : 0;
    // The sine moves this between 0.05 and 0.55, so the pulse dims but never goes out completely
    // while health is low.
    float beat = low ? 0.3f + 0.25f * std::sin(now * 7.5f) : 0;
    // The stronger of the two wins, so a fresh bite at low health flashes brightly and then sinks
    // into the pulse. An authored alpha of 0.8 with a fade of 0.75 gives 0.6.
    image->color.a = flashAlpha_ * std::max(fade, beat);
}

void FirstPersonPlayer::applyDamage(float amount, bool fromMine) {
    if (invulnerable || deathHandled_ || amount <= 0) return;
    hitPoints = std::max(0.0f, hitPoints - amount);
    damageTime_ = static_cast<float>(time().time);
    // Refreshed here as well as in update, so the flash is up at once even if this frame's update
    // has already run.
    showDamageFlash();
    // Less than one whole point counts as dead: a player left with 0.4 dies here. heal uses the
    // same limit.
    if (hitPoints < 1) die(fromMine);
}

void FirstPersonPlayer::applyDamageFrom(float amount, Vec3 from, bool fromMine) {
    const float before = hitPoints;
    applyDamage(amount, fromMine);
    // Comparing the points before and after leaves out blows that applyDamage ignored, such as
    // those on an invulnerable or dead player, so the HUD gets no direction for them.
    if (hitPoints < before) {
        ++blows_;
        lastBlowFrom_ = from;
    }
}

void FirstPersonPlayer::heal(float amount) {
    // Below 1 point the player is dead and only revive helps. Otherwise 90 healed by 25 stops at a
    // maximum of 100, while 150 left over from a revive stays 150.
    if (hitPoints < 1 || amount <= 0) return;
    // A revive leaves more than the maximum; healing never takes any of that away.
    hitPoints = std::max(hitPoints, std::min(hitPoints + amount, maximumHitPoints));
}

void FirstPersonPlayer::playOn(AudioSource* source, const ClipRef& clip) {
    if (source && clip) source->playOneShot(clip);
}

void FirstPersonPlayer::viewOff() {
    zoomed = false;
    if (PlayerCommands* in = commands()) {
        in->SniperEnable(false);
        in->ScopeEnable(false);
    }
}

void FirstPersonPlayer::die(bool mineBlast) {
    // Set first, so damage raised by anything called below is turned away by applyDamage and
    // cannot cause a second death.
    deathHandled_ = true;
    playOn(audioSource.get(), failSound);
    if (auto* rig = cameraRig.get()) rig->holdThirdPerson(true);
    if (auto* cam = innerCamera.get()) cam->setActive(true);
    viewOff();
    // Told last, when the camera and zoom are already in their death state, so the level flow may
    // react at once, even with a revive.
    if (auto* hooks = engine().service<LevelHooks>()) hooks->playerDied(mineBlast);
}

void FirstPersonPlayer::revive() {
    playOn(audioSource.get(), rescueSound);
    // Deliberately not held to maximumHitPoints; the default gives 220 against a maximum of 100.
    hitPoints = reviveHitPoints;
    deathHandled_ = false;
    if (auto* cam = innerCamera.get()) cam->setActive(false);
    zoomed = false;
    if (PlayerCommands* in = commands()) in->SniperScopeEnable(false);
    if (auto* rig = cameraRig.get()) rig->holdThirdPerson(false);
    if (auto* ars = arsenal.get()) ars->reviveWeapons();
}

void FirstPersonPlayer::victory() {
    // The isPlaying test keeps a repeated call from restarting the clip. It also means that a
    // source busy with another sound is left to finish it.
    if (AudioSource* src = victoryAudioSource.get(); src && !src->isPlaying() && victoryClip) {
        src->clip = victoryClip;
        src->play();
    }
    levelCompleteReload = true;
    if (auto* rig = cameraRig.get()) rig->holdThirdPerson(true);
    // A kinematic body no longer answers to forces or gravity, so physics cannot push the player
    // about after the win.
    if (auto* rb = body.get()) rb->isKinematic = true;
    if (auto* cam = innerCamera.get()) cam->setActive(true);
    viewOff();
}

void FirstPersonPlayer::showBombPlanting(bool planting) {
    // Called by name because the handler is a game class this code has no type for; renaming the
    // operation there breaks the link without a compile error.
    if (Component* handler = bombHandler.get()) callOperation(*handler, "ShowBombPlanting", planting);
}

void FirstPersonPlayer::onTriggerEnter(Collider& other) {
    GameObject& obj = other.gameObject();
    auto* hooks = engine().service<LevelHooks>();
    if (obj.compareTag("Win")) {
        if (winTriggered_) return;
        // Set before the hooks and victory run, so another "Win" trigger touched later, or during
        // those calls, cannot report the win twice. levelWon reads this flag, which calling
        // victory directly does not set.
        winTriggered_ = true;
        other.setEnabled(false);
        if (hooks) hooks->winTriggerEntered();
        victory();
    } else if (obj.compareTag("bombpick")) {
        if (AudioSource* src = victoryAudioSource.get(); src && bombPickClip) {
            src->clip = bombPickClip;
            if (!src->isPlaying()) src->play();
        }
        if (hooks) hooks->bombPicked();
        if (auto* marker = obj.get<MapMarker>()) marker->isActive = false;
        obj.setActive(false);
    } else if (obj.compareTag("plant")) {
        // Once it is no longer a trigger, this collider does not start the planting again when the
        // player returns. Nothing in this class turns it back.
        other.isTrigger = false;
        if (hooks) hooks->stopCountdown();
        showBombPlanting(true);
    } else if (obj.compareTag("diffuse")) {
        if (hooks) hooks->stopCountdown();
        showBombPlanting(false);
        other.isTrigger = false;
    }
}

}  // namespace gs
