#pragma once
// Inside the physics world: the Bullet objects and our records of them. Private to this module.
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/joint.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace gs {

inline btVector3 toBt(Vec3 v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion toBt(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
inline Vec3 toGs(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline Quat toGs(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}

// How a collider takes part, which decides which pairs are worth testing.
enum class Role : std::uint8_t { Static, Kinematic, Dynamic };

struct BodyRecord;

// What a Bullet object's user pointer leads to.
struct Entry {
    enum class Type : std::uint8_t { Standalone, Body } type;
    explicit Entry(Type t) : type(t) {}
};

// A collider in the world: its own collision object, or a child shape of a body.
struct Proxy : Entry {
    Proxy() : Entry(Type::Standalone) {}
    Collider* collider = nullptr;
    BodyRecord* body = nullptr;  // set when it is a part of a dynamic body
    int childIndex = -1;
    Rigidbody* attached = nullptr;  // the body found when it was built
    bool attachedKinematic = false;
    Role role = Role::Static;
    bool trigger = false;
    bool controller = false;
    bool moved = false;  // static, but the game has moved it since it was built
    int layer = 0;
    ColliderShape shape;
    Vec3 center{0, 0, 0};
    Vec3 scale{1, 1, 1};
    Mat4 matrix{0.0f};  // the transform last followed
    std::unique_ptr<btCollisionShape> btShape;
    std::unique_ptr<btCollisionObject> object;  // standalone only
    // Mesh storage that the mesh shape points into.
    std::vector<float> meshVertices;
    std::vector<int> meshIndices;
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;

    bool solidStatic() const { return role == Role::Static && !trigger && !controller; }
};

// An enabled Rigidbody. Dynamic ones own a Bullet body whose compound shape holds their parts
// (or, with `direct`, the shape of its single part).
struct BodyRecord : Entry {
    BodyRecord() : Entry(Type::Body) {}
    Rigidbody* rb = nullptr;
    bool dirty = true;
    bool kinematic = false;
    bool direct = false;
    std::vector<Proxy*> parts;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btCollisionShape> emptyShape;
    std::unique_ptr<btRigidBody> body;
    Mat4 written{0.0f};  // the transform last written from the simulation
    int layer = 0;
    float mass = 0, drag = -1, angularDrag = -1, dampingStep = 0;
    bool useGravity = true;
    Vec3 preStepVelocity{0, 0, 0};
    Vec3 com{0, 0, 0};  // centre of mass in the body's space, scaled
};

// An enabled Joint and the Bullet constraint made for it once both its bodies move.
struct JointRecord {
    Joint* joint = nullptr;
    btRigidBody* a = nullptr;  // the bodies the constraint was made between
    btRigidBody* b = nullptr;
    std::unique_ptr<btTypedConstraint> constraint;
};

struct PairKey {
    Collider* a;
    Collider* b;
    bool operator==(const PairKey&) const = default;
};
struct PairKeyHash {
    std::size_t operator()(const PairKey& k) const {
        auto h = std::hash<const void*>();
        return h(k.a) * 31 ^ h(k.b);
    }
};
inline PairKey makePair(Collider* x, Collider* y) {
    return x < y ? PairKey{x, y} : PairKey{y, x};
}

struct PairState {
    bool trigger = false;
    std::vector<ContactPoint> contacts;  // for solid pairs, from a's side
};

// Which colliders a query sees.
struct QueryFilter {
    LayerMask mask = kAllLayers;
    bool triggers = true;
    bool staticOnly = false;
    const Collider* ignore = nullptr;
    int solidAgainstLayer = -1;  // a moving controller: only what its layer touches, no triggers
    const PhysicsWorld::Impl* world = nullptr;
    bool accepts(const Proxy& p) const;
};

struct PhysicsWorld::Impl {
    Engine* engine = nullptr;
    btDefaultCollisionConfiguration config;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    std::unique_ptr<btOverlapFilterCallback> filter;
    Vec3 gravity{0, -9.81f, 0};
    std::array<std::uint32_t, 32> layerMatrix{};
    std::unordered_set<PairKey, PairKeyHash> ignored;

    // Keyed by creation order, not address, so every run walks them (and feeds Bullet) the same way.
    std::unordered_map<Collider*, std::unique_ptr<Proxy>, BySerial> proxies;
    std::unordered_set<Collider*, BySerial> pending;  // enabled, waiting for the next flush
    std::unordered_map<Rigidbody*, std::unique_ptr<BodyRecord>, BySerial> bodies;
    std::unordered_map<const GameObject*, Rigidbody*, BySerial>
        bodyOnObject;  // first enabled body per object
    std::vector<BodyRecord*> dynamicBodies;
    bool anyBodyDirty = false;
    std::unordered_map<Joint*, std::unique_ptr<JointRecord>, BySerial> joints;
    bool jointsDirty = false;

    std::unordered_map<PairKey, PairState, PairKeyHash> pairs;  // touching after the last step
    struct Exit {
        Ref<Collider> self, other;
    };
    std::vector<Exit> queuedExits;  // trigger partners that left by being disabled
    std::uint64_t staticVersion = 1;

    explicit Impl(Engine& e);
    ~Impl();

    // Building and taking apart.
    void flush();
    void build(Collider& c);
    void unbuild(Collider& c);  // takes the collider out, keeping its pairs
    void requeue(Collider& c);
    void requeueSubtree(GameObject& root);
    void rebuildBody(BodyRecord& rec);
    void dropBody(BodyRecord& rec);
    void refreshDynamicList();
    // Joints: made when both bodies move, taken out before either Bullet body goes away.
    void syncJoints();
    void unlinkJoints(const btRigidBody* body);
    void unlink(JointRecord& j);
    btRigidBody* movingBody(const Rigidbody* rb) const;
    std::unique_ptr<btCollisionShape> makeShape(Proxy& p);
    Rigidbody* bodyFor(const Collider& c, bool controller) const;
    bool wantsPart(const Collider& c, Rigidbody* rb) const;

    // Following the scene.
    void syncBeforeStep(float step);
    void syncAfterStep();
    bool proxyOutdated(const Proxy& p) const;
    void placeStandalone(Proxy& p);

    // Contacts.
    void gatherContacts();
    void deliver(Collider& self, Collider& other, int kind, const Collision* collision);

    bool pairAllowed(const Entry* a, const Entry* b) const;
    bool layersCollide(int a, int b) const { return (layerMatrix[a & 31] >> (b & 31)) & 1u; }
    bool isIgnored(Collider* a, Collider* b) const {
        return !ignored.empty() && ignored.count(makePair(a, b));
    }
    const Proxy* proxyOf(const btCollisionObject* o, int childIndex) const;
};

inline Vec3 absScale(const Transform& t) {
    return glm::abs(t.lossyScale());
}

inline btTransform poseOf(Vec3 position, Quat rotation) {
    return btTransform(toBt(rotation), toBt(position));
}

// World pose of a collider's shape: its object's pose moved by the scaled center. Upright
// shapes (the player's capsule) ignore the object's rotation.
inline void colliderPose(const Collider& c, Vec3 scale, bool upright, Vec3& position, Quat& rotation) {
    const Transform& t = c.transform();
    rotation = upright ? identityQuat() : t.rotation();
    position = t.position() + rotation * (c.center * scale);
}

inline const Entry* entryOf(const btCollisionObject* o) {
    return o ? static_cast<const Entry*>(o->getUserPointer()) : nullptr;
}

bool entryMayPass(const Entry* e, const QueryFilter& f);

inline RaycastHit makeHit(const Proxy& p, Vec3 point, Vec3 normal, float distance) {
    RaycastHit h;
    h.point = point;
    h.normal = normalized(normal);
    h.distance = distance;
    h.collider = p.collider;
    h.rigidbody = p.collider->attachedRigidbody();
    return h;
}

// Closest hit of a shape swept through the world.
struct SweepCollector : btCollisionWorld::ConvexResultCallback {
    SweepCollector(const PhysicsWorld::Impl& w, QueryFilter f, btVector3 dir, float length, bool oneSided)
        : world(w), filter(f), dir(dir), length(length), oneSided(oneSided) {}
    const PhysicsWorld::Impl& world;
    QueryFilter filter;
    btVector3 dir;
    float length;
    bool oneSided;  // skip surfaces the sweep moves away from (a controller resting on them)
    std::optional<RaycastHit> hit;

    bool needsCollision(btBroadphaseProxy* proxy) const override;
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override;
};

}  // namespace gs
