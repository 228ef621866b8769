/*
 * Poses a zombie's bones by formula each frame and hands them to the ragdoll at death. awake finds
 * the bones, picks a look and describes the ragdoll parts; lateUpdate then measures the real
 * movement, chooses a pose from the animator's state, adds any flinch, eases the bones towards it
 * and moves the head's hit box along. flinch and fallDown are the entry points for hits. deadFor_
 * is negative while the zombie lives and counts seconds afterwards, which ends all posing and
 * starts the wait for settling and sinking.
 */
#include "platform/kit/zombie_body.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/anim/animator.h"
#include "platform/kit/blood_fx.h"
#include "platform/kit/enemy_agent.h"
#include "platform/kit/enemy_damage.h"
#include "platform/kit/ragdoll.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"

namespace gs {

namespace {

constexpr float kTau = 6.2831853f;

// Indexed by Bone, so the order must match that enum. Other code also steps along a limb by adding
// 1 or 2: upper arm, forearm, hand, and thigh, shin.
const char* const kBoneNames[ZombieBody::kBones] = {
    "Pelvis", "Chest",  "Skull", "ArmL",  "ForearmL", "HandL", "ArmR",  "ForearmR",
    "HandR",  "ThighL", "ShinL", "FootL", "ThighR",   "ShinR", "FootR",
};

// What sets one zombie apart from the next.
struct Look {
    const char* chest;
    const char* pelvis;
    const char* armL;
    const char* armR;
    const char* shinL;
    const char* shinR;
    float height;
    Color shirt, trousers, skin;
    bool reachL, reachR;  // arms held out in front, or hanging
    float limp;           // 0..1: how much the right leg drags
    float tilt;           // degrees the head lolls to one side
};

// The row number is the look. Zombies without an authored look take a hash modulo kLooks, so a
// change in the number of rows changes who wears what.
const Look kLookTable[ZombieBody::kLooks] = {
    {"ZombieChest",
     "ZombiePelvis",
     "ZombieArm",
     "ZombieArm",
     "ZombieShinTorn",
     "ZombieShin",
     1.0f,
     {0.3f, 0.36f, 0.46f, 1},
     {0.17f, 0.21f, 0.33f, 1},
     {0.55f, 0.62f, 0.45f, 1},
     true,
     true,
     0.0f,
     8},
    {"ZombieChestRibs",
     "ZombiePelvis",
     "ZombieArm",
     "ZombieArmBare",
     "ZombieShin",
     "ZombieShinTorn",
     0.95f,
     {0.7f, 0.68f, 0.6f, 1},
     {0.12f, 0.12f, 0.13f, 1},
     {0.62f, 0.64f, 0.56f, 1},
     true,
     false,
     0.6f,
     -12},
    {"ZombieChestHeavy",
     "ZombiePelvisHeavy",
     "ZombieArm",
     "ZombieArm",
     "ZombieShin",
     "ZombieShin",
     1.05f,
     {0.52f, 0.12f, 0.1f, 1},
     {0.33f, 0.25f, 0.16f, 1},
     {0.6f, 0.6f, 0.38f, 1},
     true,
     true,
     0.2f,
     4},
    {"ZombieChest",
     "ZombiePelvis",
     "ZombieArmBare",
     "ZombieArm",
     "ZombieShinTorn",
     "ZombieShinTorn",
     1.02f,
     {0.29f, 0.33f, 0.19f, 1},
     {0.45f, 0.4f, 0.28f, 1},
     {0.7f, 0.66f, 0.55f, 1},
     false,
     false,
     0.35f,
     14},
    {"ZombieChestHeavy",
     "ZombiePelvis",
     "ZombieArm",
     "ZombieArm",
     "ZombieShin",
     "ZombieShinTorn",
     1.08f,
     {0.85f, 0.45f, 0.08f, 1},
     {0.28f, 0.29f, 0.3f, 1},
     {0.45f, 0.52f, 0.4f, 1},
     true,
     true,
     0.0f,
     -6},
    {"ZombieChestRibs",
     "ZombiePelvis",
     "ZombieArmBare",
     "ZombieArmBare",
     "ZombieShinTorn",
     "ZombieShin",
     0.9f,
     {0.42f, 0.2f, 0.45f, 1},
     {0.2f, 0.16f, 0.2f, 1},
     {0.72f, 0.72f, 0.62f, 1},
     false,
     true,
     0.1f,
     18},
};

// Clothes and skin in one look's colours: made once per look from the shared material of that
// name (whatever shader and textures it has), so zombies of one look share them.
MaterialRef lookMaterial(const MaterialRef& base, const std::string& name, int look, Color c) {
    static std::map<std::string, MaterialRef> made;
    // Look 2 of ZombieShirt is kept as "ZombieShirt#2". The base is copied only the first time a
    // key is asked for, and the shared original keeps its colour.
    std::string key = name + "#" + std::to_string(look);
    auto& slot = made[key];
    if (!slot) {
        slot = std::make_shared<Material>(*base);
        slot->name = key;
        slot->setColor("_Color", c);
    }
    return slot;
}

// Searches depth first and returns the first match, testing each child before its own children.
// The root itself is not tested.
GameObject* findBone(GameObject& root, std::string_view name) {
    for (GameObject* c : root.children()) {
        if (c->name() == name) return c;
        if (GameObject* deeper = findBone(*c, name)) return deeper;
    }
    return nullptr;
}

// Eases from 0 at a to 1 at b with no slope at either end; halfway gives 0.25 * 2 = 0.5. The two
// ends must differ, as their distance is the divisor.
float smooth01(float a, float b, float x) {
    float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

}  // namespace

void ZombieBody::reflect(Reflect<ZombieBody>& r) {
    r.field("look", &ZombieBody::look);
    r.field("poseDistance", &ZombieBody::poseDistance);
    r.field("sinkSeconds", &ZombieBody::sinkSeconds);
}

// The order matters: rest positions are read before any pose moves the bones, and the look is
// settled before applyLook uses it. Missing bones stay null and are skipped wherever they would be
// posed.
void ZombieBody::awake() {
    body_ = findBone(gameObject(), "Body");
    for (int b = 0; b < kBones; ++b) {
        GameObject* o = body_ ? findBone(*body_.get(), kBoneNames[b]) : nullptr;
        bones_[b] = o;
        restPosition_[b] = o ? o->transform().localPosition() : Vec3(0);
    }
    if (GameObject* head = gameObject().find("Head")) hitBox_ = head;
    animator_ = gameObject().getInChildren<Animator>(true);
    agent_ = gameObject().getInChildren<EnemyAgent>(true);
    // Starts from the real position, so the first frame does not count the way from the origin as
    // movement.
    lastPosition_ = transform().position();
    if (look >= 0) {
        look_ = look % kLooks;
    } else {
        // The same zombie wears the same look every time its level is played.
        unsigned h = 2166136261u;
        // This is the FNV-1a hash of the object's path; the unsigned multiplication is meant to
        // wrap. Zombies with the same path get the same look.
        for (char c : gameObject().path()) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
        look_ = static_cast<int>(h % kLooks);
    }
    applyLook();
    if (auto* r = gameObject().get<Ragdoll>()) {
        ragdoll_ = r;
        buildRagdoll(*r);
    }
}

void ZombieBody::applyLook() {
    const Look& l = kLookTable[look_];
    height_ = l.height;
    if (GameObject* b = body_.get()) {
        b->transform().setLocalScale(Vec3(l.height));
        // Kept as the starting height for the sinking at the end.
        bodyRest_ = b->transform().localPosition();
    }
    // Scales with the look's height like the body itself, so strides worked out from it fit the
    // legs on screen.
    legLength_ = 0.87f * l.height;
    auto setMesh = [&](Bone b, const char* mesh) {
        if (GameObject* o = bone(b))
            if (auto* r = o->get<MeshRenderer>()) r->mesh = mesh;
    };
    setMesh(Chest, l.chest);
    setMesh(Pelvis, l.pelvis);
    setMesh(ArmL, l.armL);
    setMesh(ArmR, l.armR);
    setMesh(ShinL, l.shinL);
    setMesh(ShinR, l.shinR);
    auto& lib = MaterialLibrary::global();
    MaterialRef shirt = lib.load("ZombieShirt"), trousers = lib.load("ZombieTrousers"),
                skin = lib.load("ZombieSkin");
    if (!body_) return;
    for (auto* r : body_->getAllInChildren<MeshRenderer>(true))
        for (auto& m : r->materials) {
            // Compares identity with the shared library material, so other materials stay as they
            // are. The null test comes first because an empty slot would otherwise equal a
            // material that failed to load, and lookMaterial would copy from null.
            if (shirt && m == shirt)
                m = lookMaterial(shirt, "ZombieShirt", look_, l.shirt);
            else if (trousers && m == trousers)
                m = lookMaterial(trousers, "ZombieTrousers", look_, l.trousers);
            else if (skin && m == skin)
                m = lookMaterial(skin, "ZombieSkin", look_, l.skin);
        }
}

// Lists the parts parent first, as the ragdoll needs. The indices come out as pelvis 0, chest 1,
// skull 2, left arm 3 and 4, right arm 5 and 6, left leg 7 and 8, right leg 9 and 10; hands and
// feet get no part. The masses add up to 60.6.
void ZombieBody::buildRagdoll(Ragdoll& ragdoll) {
    using S = RagdollPart::Shape;
    auto part = [&](Bone b, int parent, S shape, Vec3 center, float radius, float height, float mass) {
        RagdollPart p;
        p.bone = bone(b);
        p.parent = parent;
        p.shape = shape;
        p.center = center;
        p.radius = radius;
        p.height = height;
        p.mass = mass;
        return p;
    };
    std::vector<RagdollPart> parts;
    // Zeros stand for the measures a shape does not use: a box goes by size alone, and a sphere
    // has no height.
    RagdollPart pelvis = part(Pelvis, -1, S::Box, {0, -0.01f, 0}, 0, 0, 12);
    pelvis.size = {0.34f, 0.2f, 0.22f};
    parts.push_back(pelvis);                                                          // 0
    RagdollPart chest = part(Chest, 0, S::Capsule, {0, 0.26f, 0}, 0.17f, 0.56f, 14);  // 1
    chest.swing = 45;
    chest.twist = 20;
    parts.push_back(chest);
    RagdollPart skull = part(Skull, 1, S::Sphere, {0, 0.13f, 0.02f}, 0.12f, 0, 4);
    skull.swing = 40;
    skull.twist = 35;
    parts.push_back(skull);  // 2
    for (Bone arm : {ArmL, ArmR}) {
        RagdollPart upper = part(arm, 1, S::Capsule, {0, -0.15f, 0}, 0.06f, 0.32f, 2.5f);
        upper.swing = 100;
        upper.twist = 35;
        parts.push_back(upper);
        // The parent is the upper arm just pushed: on the left the list then holds 4 parts, so the
        // index is 3.
        RagdollPart fore = part(static_cast<Bone>(arm + 1), static_cast<int>(parts.size()) - 1, S::Capsule,
                                {0, -0.17f, 0}, 0.05f, 0.38f, 1.8f);
        // An elbow bends forward only.
        fore.joint = JointKind::Hinge;
        fore.axis = {1, 0, 0};
        // The limits use the same signs as the poses, where a forearm bends with negative x and a
        // shin with positive x.
        fore.low = -135;
        fore.high = 5;
        parts.push_back(fore);
    }
    for (Bone thigh : {ThighL, ThighR}) {
        RagdollPart upper = part(thigh, 0, S::Capsule, {0, -0.22f, 0}, 0.08f, 0.46f, 7);
        upper.swing = 70;
        upper.twist = 15;
        parts.push_back(upper);
        RagdollPart shin = part(static_cast<Bone>(thigh + 1), static_cast<int>(parts.size()) - 1, S::Capsule,
                                {0, -0.25f, 0.02f}, 0.065f, 0.52f, 4);
        // A knee bends backward only.
        shin.joint = JointKind::Hinge;
        shin.axis = {1, 0, 0};
        shin.low = -5;
        shin.high = 140;
        parts.push_back(shin);
    }
    ragdoll.setParts(std::move(parts));
}

// Angles are in degrees and t is in seconds. The sines run at different rates, so head, chest and
// hips drift apart instead of rocking as one.
ZombieBody::Pose ZombieBody::idlePose(float t) const {
    const Look& l = kLookTable[look_];
    Pose p;
    auto& a = p.angles;
    p.shift = {0.015f * std::sin(0.6f * t + 0.5f), -0.03f, 0};
    a[Pelvis] = {3, 3 * std::sin(0.31f * t), 2 * std::sin(0.6f * t + 0.5f)};
    // The chest takes up 0.3 of the head's tilt: a tilt of 8 leans it by 2.4 degrees.
    a[Chest] = {14 + 3 * std::sin(0.9f * t), 4 * std::sin(0.37f * t), 4 * std::sin(0.6f * t) + l.tilt * 0.3f};
    a[Skull] = {14 + 6 * std::sin(0.7f * t + 1), 10 * std::sin(0.23f * t), l.tilt + 6 * std::sin(0.5f * t)};
    for (int side = 0; side < 2; ++side) {
        float out = side == 0 ? -1.0f : 1.0f;  // a left limb goes out along -x
        bool reach = side == 0 ? l.reachL : l.reachR;
        int arm = side == 0 ? ArmL : ArmR;
        // The second arm runs 1.7 radians ahead, so the two do not sway in step. A reaching arm
        // moves between -61 and -49 degrees.
        float sway = std::sin(0.9f * t + side * 1.7f);
        a[arm] = reach ? Vec3(-55 + 6 * sway, 0, out * 8) : Vec3(-8 + 5 * sway, 0, out * 5);
        a[arm + 1] = {reach ? -25.0f : -18.0f, 0, 0};
        a[arm + 2] = {reach ? 25.0f : 10.0f, 0, 0};
    }
    a[ThighL] = {-6, 0, -3};
    a[ShinL] = {12, 0, 0};
    a[FootL] = {-6, 0, 0};
    a[ThighR] = {4, 0, 4};
    a[ShinR] = {6, 0, 0};
    a[FootR] = {-10, 0, 0};
    return p;
}

// One turn of phase from 0 to 1 is two steps, one for each leg, and amp is the thigh's swing in
// degrees.
ZombieBody::Pose ZombieBody::walkPose(float phase, float amp) const {
    const Look& l = kLookTable[look_];
    float s = std::sin(kTau * phase), c = std::cos(kTau * phase);
    // The doubled rate serves what happens once per step, such as the rise of the hips, which
    // peaks at phase 0 and 0.5 as the thighs pass each other.
    float s2 = std::sin(2 * kTau * phase), c2 = std::cos(2 * kTau * phase);
    Pose p;
    auto& a = p.angles;
    // The hips ride highest over a straight leg and drop onto the lame one.
    p.shift = {0.03f * s, -0.05f + 0.025f * c2 - l.limp * 0.03f * std::max(0.0f, -s), 0};
    a[Pelvis] = {4, 7 * s, 5 * s};
    a[Chest] = {16 + 3 * c2, -9 * s, -6 * s + l.tilt * 0.3f};
    a[Skull] = {8 + 5 * s2, 6 * s, l.tilt + 5 * s};
    // The left leg swings forward while the cosine is positive; the right one drags.
    float ampR = amp * (1 - 0.45f * l.limp);
    // Negative x is forward, and the thighs move against each other. At phase 0.25 with amp 20 and
    // limp 0.6 the left is at -20 and the right at 20 * 0.73 = 14.6.
    a[ThighL] = {-amp * s, 0, -3};
    // The knee bends only during the forward swing, up to 48 degrees at phase 0, and stays at 6
    // while the leg goes back.
    a[ShinL] = {6 + 42 * std::max(0.0f, c), 0, 0};
    // The foot turns against thigh and shin to keep the sole nearer level. The right foot corrects
    // only half as much, which adds to the drag.
    a[FootL] = {-0.8f * (a[ThighL].x + a[ShinL].x) + 5, 0, 0};
    a[ThighR] = {ampR * s, 0, 3};
    a[ShinR] = {6 + 42 * (1 - 0.6f * l.limp) * std::max(0.0f, -c), 0, 0};
    a[FootR] = {-0.4f * (a[ThighR].x + a[ShinR].x) + 15 * l.limp, 0, 0};
    for (int side = 0; side < 2; ++side) {
        float out = side == 0 ? -1.0f : 1.0f;
        bool reach = side == 0 ? l.reachL : l.reachR;
        int arm = side == 0 ? ArmL : ArmR;
        float swing = side == 0 ? s : -s;  // each arm against its own leg
        if (reach) {
            a[arm] = {-78 + 5 * s2 + 4 * swing, 0, out * 10};
            a[arm + 1] = {-18 + 6 * c, 0, 0};
            a[arm + 2] = {20, 0, 0};
        } else {
            a[arm] = {14 * swing, 0, out * 6};
            // The elbow bends further only while the arm is behind the body, from -15 to -23
            // degrees.
            a[arm + 1] = {-15 - 8 * std::max(0.0f, swing), 0, 0};
            a[arm + 2] = {10, 0, 0};
        }
    }
    return p;
}

ZombieBody::Pose ZombieBody::runPose(float phase) const {
    const Look& l = kLookTable[look_];
    float s = std::sin(kTau * phase), c = std::cos(kTau * phase);
    float s2 = std::sin(2 * kTau * phase), c2 = std::cos(2 * kTau * phase);
    // Must stay equal to the 38 degrees in lateUpdate's running stride, or the feet would slide
    // over the ground.
    const float amp = 38;
    Pose p;
    auto& a = p.angles;
    p.shift = {0, -0.09f + 0.04f * c2, 0.03f};
    a[Pelvis] = {10, 10 * s, 4 * s};
    a[Chest] = {22 + 4 * c2, -14 * s, -4 * s};
    a[Skull] = {-12 + 4 * s2, 8 * s, l.tilt * 0.5f};
    // The constant -8 moves the whole swing forward, so a thigh goes from -46 to 30 degrees. The
    // look's limp plays no part in a run.
    a[ThighL] = {-amp * s - 8, 0, -2};
    a[ShinL] = {10 + 75 * std::max(0.0f, c), 0, 0};
    a[FootL] = {-0.7f * (a[ThighL].x + a[ShinL].x), 0, 0};
    a[ThighR] = {amp * s - 8, 0, 2};
    a[ShinR] = {10 + 75 * std::max(0.0f, -c), 0, 0};
    a[FootR] = {-0.7f * (a[ThighR].x + a[ShinR].x), 0, 0};
    for (int side = 0; side < 2; ++side) {
        float out = side == 0 ? -1.0f : 1.0f;
        bool reach = side == 0 ? l.reachL : l.reachR;
        int arm = side == 0 ? ArmL : ArmR;
        float swing = side == 0 ? s : -s;
        if (reach) {
            a[arm] = {-70 + 22 * swing, 0, out * 12};
            a[arm + 1] = {-25, 0, 0};
        } else {
            a[arm] = {-10 + 35 * swing, 0, out * 8};
            a[arm + 1] = {-60, 0, 0};
        }
        a[arm + 2] = {15, 0, 0};
    }
    return p;
}

ZombieBody::Pose ZombieBody::attackPose(float progress) const {
    // Rears back with its arms up, then throws itself forward and clutches as the bite lands.
    float w = smooth01(0.15f, 0.7f, progress), hit = smooth01(0.72f, 0.97f, progress);
    Pose p;
    auto& a = p.angles;
    p.shift = {0, -0.06f - 0.06f * hit, -0.06f * w + 0.28f * hit};
    a[Pelvis] = {4 + 12 * hit, 0, 0};
    a[Chest] = {10 - 18 * w + 48 * hit, 6 * w - 6 * hit, 0};
    a[Skull] = {10 - 25 * w + 10 * hit, 0, kLookTable[look_].tilt * (1 - hit)};
    for (int side = 0; side < 2; ++side) {
        float out = side == 0 ? -1.0f : 1.0f;
        int arm = side == 0 ? ArmL : ArmR;
        a[arm] = {-70 - 40 * w + 40 * hit, 0, out * (12 + 18 * w - 28 * hit)};
        a[arm + 1] = {-10 - 30 * w - 5 * hit, 0, 0};
        a[arm + 2] = {30 * w, 0, 0};
    }
    a[ThighL] = {-10 - 22 * hit, 0, -3};
    a[ShinL] = {10 + 30 * hit, 0, 0};
    a[FootL] = {-0.8f * (a[ThighL].x + a[ShinL].x), 0, 0};
    a[ThighR] = {6 + 18 * hit, 0, 3};
    a[ShinR] = {8 + 8 * hit, 0, 0};
    a[FootR] = {-0.5f * (a[ThighR].x + a[ShinR].x) + 10 * hit, 0, 0};
    return p;
}

void ZombieBody::addFlinch(Pose& p) const {
    if (flinchStrength_ <= 0 || flinchAge_ > 1.0f) return;
    // Rises to full strength over 0.06 seconds and then decays; at 0.2 seconds about 0.38 of it is
    // left. By the cut-off at one second it is near 0.001, so the end is not seen.
    float f =
        flinchStrength_ * (flinchAge_ < 0.06f ? flinchAge_ / 0.06f : std::exp(-(flinchAge_ - 0.06f) * 7));
    Vec3 push = flinchPush_;  // the way the shot travelled, in the body's space
    auto& a = p.angles;
    // A shot from the front has push.z near -1 and tips the chest back by up to 26 degrees. A hit
    // off the middle line also twists it, more so the higher it lands.
    a[Chest] += Vec3(26 * push.z, 30 * flinchSide_ * -push.z * flinchHeight_, -20 * push.x) * f;
    // Only high hits snap the head and only low ones buckle a knee; those between 0.5 and 0.78 of
    // the height do neither.
    if (flinchHeight_ > 0.78f) a[Skull] += Vec3(40 * push.z, 0, -30 * push.x) * f;
    if (flinchHeight_ < 0.5f) {
        // Shot in the leg: that knee gives.
        Bone thigh = flinchSide_ < 0 ? ThighL : ThighR;
        a[thigh].x -= 20 * f;
        a[thigh + 1].x += 45 * f;
        p.shift.y -= 0.08f * f;
    }
    a[ArmL].x -= 20 * f;
    a[ArmR].x -= 20 * f;
    p.shift += Vec3(push.x, 0, push.z) * (0.08f * f);
}

void ZombieBody::apply(const Pose& pose, float dt) {
    // Eased a little, so a change of gait or a bite's end blends rather than snaps.
    float k = 1 - std::exp(-dt / 0.05f);
    // The first pose is taken whole, as there is nothing yet to blend from. After that a frame of
    // 1/60 second covers about 28 percent of the gap and a step of 0.05 about 63, so longer steps
    // catch up by themselves.
    if (!posed_) k = 1;
    posed_ = true;
    for (int b = 0; b < kBones; ++b) {
        shown_[b] += (pose.angles[b] - shown_[b]) * k;
        if (GameObject* o = bones_[b].get()) o->transform().setLocalRotation(quatFromEuler(shown_[b]));
    }
    shownShift_ += (pose.shift - shownShift_) * k;
    // Only the pelvis is moved, relative to its rest position; the other bones are just turned.
    if (GameObject* o = bones_[Pelvis].get())
        o->transform().setLocalPosition(restPosition_[Pelvis] + shownShift_);
}

// Must run after apply, as it reads the skull's new place. The offset is the same as the centre of
// the skull's ragdoll sphere.
void ZombieBody::followHead() {
    GameObject* box = hitBox_.get();
    GameObject* skull = bone(Skull);
    if (box && skull) box->transform().setPosition(skull->transform().transformPoint({0, 0.13f, 0.02f}));
}

void ZombieBody::flinch(Vec3 point, Vec3 direction, float strength) {
    if (deadFor_ >= 0) return;
    // A direction too short to normalise is treated as a shot from straight ahead.
    Vec3 d = length(direction) > 1e-4f ? normalized(direction) : -transform().forward();
    Vec3 local = transform().inverseTransformPoint(point);
    flinchPush_ = transform().inverseTransformDirection(d);
    // Side runs from -1 to 1 over 0.3 units either way, and height from 0 at the feet to 1 at the
    // top. At height 1 a hit 1.4 up gives 1.4 / 1.75 = 0.8, which counts as a head hit in
    // addFlinch.
    flinchSide_ = std::clamp(local.x / 0.3f, -1.0f, 1.0f);
    flinchHeight_ = std::clamp(local.y / (1.75f * height_), 0.0f, 1.0f);
    flinchStrength_ = std::clamp(strength, 0.0f, 1.5f);
    // A new hit replaces the flinch in progress; the two are not added.
    flinchAge_ = 0;
    blood::spray(engine(), point, d, 0.8f);
}

// Returns whether a ragdoll takes over the fall, so the caller knows if it has to show the death
// some other way. Later calls only repeat that answer and change nothing.
bool ZombieBody::fallDown(Vec3 point, Vec3 direction, bool explosion, bool headShot) {
    if (deadFor_ >= 0) return ragdoll_.get() != nullptr;
    deadFor_ = 0;
    Vec3 d = length(direction) > 1e-4f ? normalized(direction) : -transform().forward();
    GameObject* skull = bone(Skull);
    if (headShot && !explosion && skull) {
        headBurst_ = true;
        Vec3 head = skull->transform().transformPoint({0, 0.13f, 0.02f});
        for (auto* r : skull->getAllInChildren<MeshRenderer>(true)) r->setEnabled(false);
        blood::burst(engine(), head, d);
        // Moves the push to the head, so the ragdoll looks for its nearest part from there.
        point = head;
    } else {
        blood::spray(engine(), point, d, explosion ? 1.5f : 1.2f);
    }
    Ragdoll* r = ragdoll_.get();
    if (!r) return false;
    Vec3 flat = normalized(Vec3(d.x, 0, d.z));
    // Part of the walking speed carries on into the fall. A level blast adds 5.5 outwards and 4.5
    // upwards to every part and no impulse, while a shot adds just 0.8 and puts its force into the
    // part nearest the hit.
    Vec3 velocity =
        velocity_ * 0.8f + flat * (explosion ? 5.5f : 0.8f) + (explosion ? Vec3(0, 4.5f, 0) : Vec3(0));
    r->goLimp(velocity, explosion ? Vec3(0) : d * 22.0f, point);
    // Stops the animator once the physics world is to move the bones.
    if (animator_) animator_->setEnabled(false);
    return true;
}

void ZombieBody::lateUpdate() {
    float dt = time().deltaTime;
    // Movement is divided by dt below, so a paused frame has to leave here.
    if (dt <= 0) return;
    if (deadFor_ >= 0) {
        deadFor_ += dt;
        Ragdoll* r = ragdoll_.get();
        if (r && r->settled()) {
            if (!pooled_) {
                pooled_ = true;
                if (GameObject* chest = bone(Chest))
                    blood::pool(engine(), chest->transform().position(), 0.4f);
            }
            // Sinks out of sight over its last seconds rather than vanishing where it lies.
            auto* damage = gameObject().get<EnemyDamage>();
            // The -1 means no removal time is known, and the body then stays on the ground. With a
            // delay of 10 and sinkSeconds of 2 it starts down at 8 seconds and is 0.35 lower at 9.
            float remove = damage ? damage->removeDelay : -1;
            if (remove > 0 && sinkSeconds > 0 && deadFor_ > remove - sinkSeconds)
                if (GameObject* b = body_.get())
                    b->transform().setLocalPosition(
                        bodyRest_ - Vec3(0, 0.7f, 0) * smooth01(remove - sinkSeconds, remove, deadFor_));
        }
        return;
    }
    Animator* anim = animator_.get();
    // A zombie frozen for the kill camera keeps its pose.
    if (!anim || !anim->isActiveAndEnabled()) return;

    Vec3 pos = transform().position();
    Vec3 moved = pos - lastPosition_;
    moved.y = 0;
    lastPosition_ = pos;
    if (length(moved) > 2.0f) moved = Vec3(0);  // placed, not walked
    // Smoothed over about 0.15 seconds, so uneven steps do not make the gait flicker. fallDown
    // uses the same value for the speed at death.
    velocity_ += (moved / dt - velocity_) * (1 - std::exp(-dt / 0.15f));
    speed_ = length(velocity_);
    flinchAge_ += dt;
    idleTime_ += dt;

    // Far away, the pose is kept up every third frame only.
    skipped_ += dt;
    // Clocks and velocity are updated before this exit, so only the posing is put off. skipped_
    // gathers the time: three frames of 1/60 second give one step of 0.05. Without a target the
    // pose is made every frame.
    if (EnemyAgent* agent = agent_.get(); agent && agent->target() && poseDistance > 0) {
        float far = distance(agent->target()->transform().position(), pos);
        if (far > poseDistance && (++frame_ % 3) != 0) return;
    }
    float step = skipped_;
    skipped_ = 0;

    AnimatorStateInfo state = anim->getCurrentStateInfo(0);
    // Any other state leaves base_ alone, so the last known gait goes on beneath it.
    if (state.isName("idle") || state.isName("walk") || state.isName("run") || state.isName("attack"))
        base_ = std::string(state.name);
    Pose pose;
    // Stride cycles per second. It stays 0 outside walk and run, which leaves the animator at
    // normal speed; at 0.77 cycles a clip of 1.2 seconds plays at about 0.92.
    float cadence = 0;
    if (base_ == "run") {
        // The ground covered in one cycle: two steps, each twice the leg length times the sine of
        // the swing. For height 1 that is about 2.36 units, so a speed of 2.36 gives one cycle per
        // second.
        stride_ = 4 * legLength_ * std::sin(glm::radians(38.0f)) * 1.1f;
        cadence = speed_ / stride_;
        // Walk and run share phase_, so a change of gait goes on from the same point of the step.
        phase_ = std::fmod(phase_ + cadence * step, 1.0f);
        pose = runPose(phase_);
    } else if (base_ == "walk" && speed_ > 0.05f) {
        // Slow zombies take short steps, hurried ones long ones; the cadence does the rest.
        float amp = std::clamp(12 + 12 * speed_, 12.0f, 27.0f);
        // At speed 1 the swing is 24 degrees, the stride about 1.30 and the cadence about 0.77.
        // Above a speed of 1.25 the swing stays at 27 and only the cadence grows.
        stride_ = 4 * legLength_ * std::sin(glm::radians(amp)) * 0.92f;
        cadence = speed_ / stride_;
        phase_ = std::fmod(phase_ + cadence * step, 1.0f);
        pose = walkPose(phase_, amp);
    } else if (base_ == "attack") {
        EnemyAgent* agent = agent_.get();
        // The agent's own progress keeps the lunge in time with its attack; without an agent the
        // fraction of the state's time serves, so 2.3 becomes 0.3.
        pose = attackPose(agent ? agent->attackProgress()
                                : state.normalizedTime - std::floor(state.normalizedTime));
    } else {
        // Also taken by a walking zombie that hardly moves, so it does not tread on the spot.
        pose = idlePose(idleTime_);
    }
    // The animator's walk and run play at the rate the feet fall.
    anim->speed =
        (state.isName("walk") || state.isName("run")) && cadence > 0 ? cadence * state.length : 1.0f;
    // The flinch goes in before the easing, so its onset is softened along with the rest of the
    // pose.
    addFlinch(pose);
    apply(pose, step);
    followHead();
}

}  // namespace gs
