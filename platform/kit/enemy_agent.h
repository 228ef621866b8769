#pragma once
// The zombie's brain: idles or shambles about its start point until it sees the player, hears a
// shot or is alerted by a kill nearby ("ActiveEnemy"), then hunts the object tagged "Player" and
// bites it in melee range. Walk and run speeds are writable (the bullet camera freezes a target by
// setting both to 0); the enabled flag is what the weapons read to tell a live zombie.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/audio/clip_ref.h"
#include "platform/core/behaviour.h"

namespace gs {

class Animator;
class NavMeshAgent;

class EnemyAgent : public Behaviour {
public:
    enum class Mode : std::uint8_t { Idle, Wander, Hunt, Attack, Dead };

    // Authored.
    float wanderRadius = 4;    // how far from its start point it shambles while idle
    float wanderSpeed = 0.5f;  // units per second while wandering
    float walkSpeed = 1.2f;    // hunting speed far from the player
    float runSpeed = 3.2f;     // hunting speed once within `runDistance`
    float runDistance = 12;
    float sightRange = 25;
    float fieldOfView = 120;  // degrees, whole cone
    float hearingRange = 40;  // a shot is heard within its own radius and this range
    float attackRange = 1.6f;
    float attackRate = 1.2f;  // seconds between bites
    float attackDamage = 12;
    float eyeHeight = 1.6f;
    float sightInterval = 0.25f;  // seconds between line-of-sight checks, spread over zombies
    int sightMask = ~(1 << 13);   // layers that block or show the player (zombies left out)
    float growlMinDelay = 4, growlMaxDelay = 10;
    ClipRef growlSound;  // falls back to the library's "zombie_growl"
    ClipRef biteSound;   // falls back to the library's "zombie_bite"

    static void reflect(Reflect<EnemyAgent>& r);
    ~EnemyAgent() override { unlist(); }

    // Wakes the zombie up: it hunts the player from now on.
    void ActiveEnemy();
    // Restarts its behaviour after its parent was switched off and on: idle until alerted again.
    void reset();
    // The brain stops for good (called by the damage receiver at death).
    void die();
    // Any zombie within `radius` of `position` (and its own hearing range) starts hunting.
    static void reportNoise(Vec3 position, float radius);

    Mode mode() const { return mode_; }
    bool hunting() const { return mode_ == Mode::Hunt || mode_ == Mode::Attack; }
    bool dead() const { return mode_ == Mode::Dead; }
    GameObject* target() const { return player_.get(); }
    // How far the next bite has come: 0 just after one, 1 as it lands (the body times its lunge).
    float attackProgress() const {
        return attackRate > 0 ? std::clamp(1.0f - attackTimer_ / attackRate, 0.0f, 1.0f) : 1.0f;
    }

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void update() override;

private:
    GameObject* findPlayer();
    bool canSee(GameObject& player);
    void setMode(Mode m);
    void moveTo(Vec3 destination, float speed, float dt);
    void halt();
    void bite(GameObject& player);
    void writeAnimator();
    void unlist();

    Mode mode_ = Mode::Idle;
    Vec3 home_{0, 0, 0};
    Vec3 wanderGoal_{0, 0, 0};
    Vec3 lastDestination_{1e9f, 1e9f, 1e9f};
    float sightTimer_ = 0, wanderTimer_ = 0, growlTimer_ = 0, attackTimer_ = 0, playerSearchTimer_ = 0;
    float repathTimer_ = 0;
    float heldFor_ = 0;  // seconds spent held up by other zombies short of the player
    float flank_ = 0;    // degrees turned off its own bearing toward a side still open
    float lastSpeed_ = -1;
    Ref<GameObject> player_;
    Ref<Animator> animator_;
    Ref<Component> nav_;
    int walkId_ = -1, runId_ = -1, attackId_ = -1, dieId_ = -1;
    int animState_ = -1;  // what was last written to the animator
    int listSlot_ = -1;
    bool homeSet_ = false;
};

}  // namespace gs
