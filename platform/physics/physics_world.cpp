/*
 * Mirrors the game's colliders, bodies and joints into a Bullet world, steps it, and answers ray,
 * sweep and overlap queries. Enabling a component only notes it in pending or marks a record
 * dirty; flush later builds the Bullet objects, and the queries call it first so they see current
 * shapes. A collider becomes either a standalone Bullet object or a part of its moving body's
 * compound. fixedStep pushes game changes in, steps Bullet, copies poses back and then sends
 * contact events. Shared state sits in Impl: proxies, bodies, joints, pairs and the dirty flags.
 */
#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "platform/core/behaviour.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/world_impl.h"

namespace gs {

// A coarse test made before any shape is tried. A standalone object has one collider, so its
// answer here is final; a body may hold accepted and refused colliders side by side, so it passes
// unless the query wants static geometry.
bool entryMayPass(const Entry* e, const QueryFilter& f) {
    if (!e) return false;
    if (e->type == Entry::Type::Standalone) return f.accepts(*static_cast<const Proxy*>(e));
    return !f.staticOnly;  // a body's parts are judged one by one
}

// Bullet calls this for each object whose bounds the sweep meets, and a refusal saves the shape
// test. It replaces the default group and mask check, which would pass everything here because
// objects are added with AllFilter.
bool SweepCollector::needsCollision(btBroadphaseProxy* proxy) const {
    return entryMayPass(entryOf(static_cast<btCollisionObject*>(proxy->m_clientObject)), filter);
}

// Called for each candidate hit. The returned fraction is how far the sweep still looks, so a
// refused hit returns the old value and leaves the search length as it was.
btScalar SweepCollector::addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) {
    // For a compound shape Bullet puts the child index in m_triangleIndex. A plain shape brings no
    // shape info, and 0 then does for its single collider.
    int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
    const Proxy* p = world.proxyOf(r.m_hitCollisionObject, child);
    if (!p || !filter.accepts(*p)) return m_closestHitFraction;
    btVector3 n = normalInWorldSpace
                      ? r.m_hitNormalLocal
                      : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // Keeps only surfaces that face the motion. Sweeping down with dir (0, -1, 0), a floor with
    // normal (0, 1, 0) gives -1 and counts; a ceiling seen from above gives +1 and is passed
    // through, as is a wall that is merely grazed (0).
    if (oneSided && n.dot(dir) > -1e-4f) return m_closestHitFraction;
    // A sphere cast does not see what it starts inside of, as a ray does not.
    if (!oneSided && r.m_hitFraction <= 1e-6f) return m_closestHitFraction;
    if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    // The fraction runs from 0 to 1 along the sweep, so 0.25 of a 10 unit sweep is a distance of
    // 2.5.
    hit = makeHit(*p, toGs(r.m_hitPointLocal), toGs(n), r.m_hitFraction * length);
    return r.m_hitFraction;
}

namespace {

// Farther than any level reaches; stands in for an unlimited query distance.
constexpr float kFarthest = 100000.0f;
// Contact points farther apart than this are not touching yet (Bullet keeps them a little while).
constexpr float kTouching = 0.001f;

// Turns a caller's distance into one Bullet can use: NaN and negative values give 0, and infinity
// gives kFarthest, because an infinite end point would make the ray's arithmetic meaningless.
float clampDistance(float d) {
    if (std::isnan(d)) return 0;
    return std::isfinite(d) ? std::clamp(d, 0.0f, kFarthest) : kFarthest;
}

// Guards positions, directions, velocities and forces on their way into Bullet, where a single NaN
// would spread through bounds and solver results.
bool allFinite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Drag as v *= 1 / (1 + drag dt) per step, in Bullet's damping form.
float dampingFor(float drag, float step) {
    // Bullet multiplies velocity by (1 - damping) to the power dt, so the wanted factor is raised
    // to -1/step to cancel that. With drag 1 and step 0.02: 1.02 to the power -50 is about 0.37,
    // damping is 0.63, and 0.37 to the power 0.02 gives back 1/1.02. The step is a divisor, hence
    // the test for zero.
    if (drag <= 0 || step <= 0) return 0;
    return std::clamp(1.0f - std::pow(1.0f + step * drag, -1.0f / step), 0.0f, 1.0f);
}

// Decides which object pairs the broadphase may keep. It holds a reference to the Impl that owns
// it, so the two live and die together.
class LayerFilter : public btOverlapFilterCallback {
public:
    explicit LayerFilter(const PhysicsWorld::Impl& w) : w_(w) {}
    // Bullet asks when a pair's bounds first overlap and then keeps the answer. A later change to
    // layers or ignored pairs therefore has no effect until the object is removed and added again,
    // which is why such changes requeue colliders or mark bodies dirty.
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* a = entryOf(static_cast<btCollisionObject*>(p0->m_clientObject));
        auto* b = entryOf(static_cast<btCollisionObject*>(p1->m_clientObject));
        return a && b && w_.pairAllowed(a, b);
    }

private:
    const PhysicsWorld::Impl& w_;
};

// Receives ray hits in no particular distance order. In nearest mode each accepted hit shortens
// the ray; in all mode the ray keeps its full length and the caller sorts.
struct RayCollector : btCollisionWorld::RayResultCallback {
    RayCollector(const PhysicsWorld::Impl& w, QueryFilter f, btVector3 from, btVector3 to, bool all)
        : world(w), filter(f), from(from), to(to), all(all) {}
    const PhysicsWorld::Impl& world;
    QueryFilter filter;
    btVector3 from, to;
    bool all;
    std::vector<RaycastHit> hits;       // every hit, when `all`
    std::optional<RaycastHit> nearest;  // otherwise the nearest (no heap for a single ray)

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return entryMayPass(entryOf(static_cast<btCollisionObject*>(proxy->m_clientObject)), filter);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
        const Proxy* p = world.proxyOf(r.m_collisionObject, child);
        if (!p || !filter.accepts(*p)) return m_closestHitFraction;
        // Equal fractions keep the hit that came first. In all mode this test is skipped, since a
        // farther hit is wanted too.
        if (!all && r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        btVector3 n = normalInWorldSpace
                          ? r.m_hitNormalLocal
                          : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        btVector3 point = from.lerp(to, r.m_hitFraction);
        RaycastHit h = makeHit(*p, toGs(point), toGs(n), r.m_hitFraction * (to - from).length());
        if (all) {
            hits.push_back(h);
            // The fraction is handed back unshortened, so objects behind this one are still
            // reported. A mesh can add several hits, one for each triangle the ray crosses.
            return m_closestHitFraction;
        }
        nearest = h;
        // RayResultCallback::hasHit() looks at this member, so it is kept in step with nearest.
        m_collisionObject = r.m_collisionObject;
        m_closestHitFraction = r.m_hitFraction;
        return r.m_hitFraction;
    }
};

// Collects the colliders that touch a probe object. Bullet may report many points for one collider
// and may put the probe on either side of a contact.
struct OverlapCollector : btCollisionWorld::ContactResultCallback {
    OverlapCollector(const PhysicsWorld::Impl& w, QueryFilter f, const btCollisionObject* self)
        : world(w), filter(f), self(self) {}
    const PhysicsWorld::Impl& world;
    QueryFilter filter;
    const btCollisionObject* self;
    std::vector<Collider*> found;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        return o != self && entryMayPass(entryOf(o), filter);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // Bullet also reports points that are close but still apart; a gap above kTouching is no
        // overlap. Penetration gives a negative distance and passes.
        if (cp.getDistance() > kTouching) return 0;
        // The child index must come from the same side as the other object; reading the probe's
        // index would name the wrong part of a compound.
        bool selfFirst = w0->getCollisionObject() == self;
        const btCollisionObject* other = selfFirst ? w1->getCollisionObject() : w0->getCollisionObject();
        const Proxy* p = world.proxyOf(other, selfFirst ? index1 : index0);
        if (!p || !filter.accepts(*p)) return 0;
        // Several contact points, or several triangles of one mesh, still give one entry. The
        // search is linear, which suits the short lists an overlap yields.
        if (std::find(found.begin(), found.end(), p->collider) == found.end()) found.push_back(p->collider);
        return 0;
    }
};

}  // namespace

// The full test for one collider, used once a hit is known to be its own. The cheap checks come
// first.
bool QueryFilter::accepts(const Proxy& p) const {
    if (p.collider == ignore) return false;
    if (p.trigger && !triggers) return false;
    if (staticOnly && !p.solidStatic()) return false;
    // The layer is read from the game object now, not from the proxy's copy, so a query follows a
    // layer change before the next step has rebuilt the proxy. A layer outside 0 to 31 has no bit
    // and is refused.
    int layer = p.collider->gameObject().layer();
    if (!(mask & layerBit(layer))) return false;
    // With a layer of 0 or more the query behaves like a solid thing on that layer: triggers do
    // not stop it, the layer matrix applies, and so do pairs ignored for the ignore collider. The
    // value -1 turns this off.
    if (solidAgainstLayer >= 0) {
        if (p.trigger || !world->layersCollide(solidAgainstLayer, layer)) return false;
        if (ignore && world->isIgnored(const_cast<Collider*>(ignore), p.collider)) return false;
    }
    return true;
}

// A hit on a compound's part answers with the object that moves, not the child that carries the
// collider.
GameObject& RaycastHit::object() const {
    return rigidbody ? rigidbody->gameObject() : collider->gameObject();
}

// ---------------------------------------------------------------------------------------------
PhysicsWorld::Impl::Impl(Engine& e) : engine(&e) {
    // Bullet's world keeps raw pointers to the configuration, dispatcher, broadphase and solver.
    // They are made first and must outlive it.
    dispatcher = std::make_unique<btCollisionDispatcher>(&config);
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world =
        std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), &config);
    world->setGravity(toBt(gravity));
    // Level geometry never moves by itself; the few that are moved get their bounds updated here.
    world->setForceUpdateAllAabbs(false);
    // Must be in place before any object is added, because pairs are tested as objects enter the
    // broadphase.
    filter = std::make_unique<LayerFilter>(*this);
    world->getPairCache()->setOverlapFilterCallback(filter.get());
    // One row of bits per layer, all set: at the start each layer collides with each other one and
    // with itself.
    layerMatrix.fill(0xFFFFFFFFu);
}

// Takes things out of the Bullet world in order of dependence: constraints first, since they refer
// to bodies, then bodies, then standalone objects. The world holds plain pointers, so nothing may
// be freed while still registered. Records without a Bullet object are skipped.
PhysicsWorld::Impl::~Impl() {
    for (auto& [j, rec] : joints) unlink(*rec);
    for (auto& [rb, rec] : bodies)
        if (rec->body) world->removeRigidBody(rec->body.get());
    for (auto& [c, p] : proxies)
        if (p->object) world->removeCollisionObject(p->object.get());
}

// Translates a Bullet object and child index into the game's collider. Callers must cope with
// null, which means an object without an entry, a body without parts or an index out of range.
const Proxy* PhysicsWorld::Impl::proxyOf(const btCollisionObject* o, int childIndex) const {
    const Entry* e = entryOf(o);
    if (!e) return nullptr;
    // For a standalone mesh the index is a triangle number, so it must not be used to look up a
    // part.
    if (e->type == Entry::Type::Standalone) return static_cast<const Proxy*>(e);
    auto* rec = static_cast<const BodyRecord*>(e);
    // A direct body uses its collider's shape without a compound, so Bullet's index does not
    // number parts and is ignored.
    if (rec->direct && !rec->parts.empty()) return rec->parts.front();
    // Child n of the compound is parts[n], because rebuildBody adds them in that order. After a
    // part leaves, this holds again once flush has rebuilt the body. With three parts, index 3 or
    // -1 gives null.
    if (childIndex < 0 || childIndex >= static_cast<int>(rec->parts.size())) return nullptr;
    return rec->parts[static_cast<std::size_t>(childIndex)];
}

// The rule behind LayerFilter, judged on what the entries recorded when built. It works on whole
// objects: a compound is one object to the broadphase, whatever its parts are.
bool PhysicsWorld::Impl::pairAllowed(const Entry* a, const Entry* b) const {
    struct Side {
        Role role;
        bool trigger;
        Rigidbody* rb;
        int layer;
        Collider* collider;
        const BodyRecord* rec;
    };
    // Brings both kinds of entry to one form. A body record is never a trigger, because wantsPart
    // keeps triggers out of compounds and build makes them standalone.
    auto side = [](const Entry* e) {
        if (e->type == Entry::Type::Standalone) {
            auto* p = static_cast<const Proxy*>(e);
            return Side{p->role, p->trigger, p->attached, p->layer, p->collider, nullptr};
        }
        auto* r = static_cast<const BodyRecord*>(e);
        return Side{Role::Dynamic, false, r->rb, r->layer, nullptr, r};
    };
    Side x = side(a), y = side(b);
    // A body without parts uses a tiny placeholder sphere, which must not touch anything.
    if ((x.rec && x.rec->parts.empty()) || (y.rec && y.rec->parts.empty())) return false;
    if (!layersCollide(x.layer, y.layer)) return false;
    // A trigger or mesh under a body stands as its own object, so without this test it would meet
    // the body it belongs to. Null bodies do not count as equal.
    if (x.rb && x.rb == y.rb) return false;
    // One ignored pair of colliders parts the two objects as a whole. The lists are built only
    // when some pair is ignored, so the usual case allocates nothing.
    if (!ignored.empty()) {
        auto partsOf = [](const Side& s) {
            std::vector<Collider*> out;
            if (s.collider) out.push_back(s.collider);
            if (s.rec)
                for (auto* p : s.rec->parts) out.push_back(p->collider);
            return out;
        };
        for (auto* cx : partsOf(x))
            for (auto* cy : partsOf(y))
                if (isIgnored(cx, cy)) return false;
    }
    // A trigger attached to a moving body also has the Dynamic role, so it is let through against
    // static geometry here.
    if (x.role == Role::Dynamic || y.role == Role::Dynamic) return true;
    // Without a moving body only triggers touched by a kinematic body or a controller report.
    return (x.trigger || y.trigger) && (x.role != Role::Static || y.role != Role::Static);
}

// Walks up from the collider's object and takes the nearest body, so a body on a child wins over
// one on its parent. A controller answers to none, even beneath one.
Rigidbody* PhysicsWorld::Impl::bodyFor(const Collider& c, bool controller) const {
    if (controller || bodyOnObject.empty()) return nullptr;
    for (const GameObject* o = &c.gameObject(); o; o = o->parent()) {
        auto it = bodyOnObject.find(o);
        if (it != bodyOnObject.end()) return it->second;
    }
    return nullptr;
}

// Decides between compound part and standalone object. Triggers stay out because contact response
// is set per object, not per child; a kinematic body has no Bullet body to join, so its colliders
// stand alone.
bool PhysicsWorld::Impl::wantsPart(const Collider& c, Rigidbody* rb) const {
    return rb && !rb->isKinematic && !c.isTrigger && c.shape().kind != ColliderShape::Kind::Mesh;
}

// Makes the Bullet shape from the proxy's copied dimensions and scale. Bullet shapes are centred
// on their origin, so the collider's center goes into the pose instead. Null means there is
// nothing to collide with.
std::unique_ptr<btCollisionShape> PhysicsWorld::Impl::makeShape(Proxy& p) {
    const ColliderShape& s = p.shape;
    Vec3 k = p.scale;
    switch (s.kind) {
        case ColliderShape::Kind::Box: {
            // Negative sizes are taken as positive and flat ones get a sliver of thickness, since
            // a zero extent would leave a degenerate box.
            Vec3 half = glm::max(glm::abs(s.size) * k * 0.5f, Vec3(1e-4f));
            auto box = std::make_unique<btBoxShape>(toBt(half));
            // A margin as thick as the box itself would swallow it, so thin boxes get a fifth of
            // their smallest half extent. Half extents (1, 0.05, 1) give 0.01; a unit cube would
            // give 0.1 and is held at 0.04.
            box->setMargin(std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
            return box;
        }
        case ColliderShape::Kind::Sphere:
            // A Bullet sphere cannot become an ellipsoid, so the largest axis scale is used: scale
            // (1, 3, 2) with radius 0.5 gives 1.5.
            return std::make_unique<btSphereShape>(
                std::max(1e-4f, std::abs(s.radius) * std::max({k.x, k.y, k.z})));
        case ColliderShape::Kind::Capsule: {
            // Axis 0, 1 or 2 is x, y or z. Length scales along that axis and radius by the larger
            // of the other two: for y those are k[2] and k[0].
            int axis = std::clamp(s.direction, 0, 2);
            float along = k[axis];
            float across = std::max(k[(axis + 1) % 3], k[(axis + 2) % 3]);
            float r = std::max(1e-4f, std::abs(s.radius) * across);
            // The authored height includes both round ends, while Bullet wants the straight part
            // between them. Height 2 with radius 0.5 leaves 1; height 1 leaves 0, which is a plain
            // sphere.
            float cylinder = std::max(0.0f, std::abs(s.height) * along - 2 * r);
            if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
            if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
            return std::make_unique<btCapsuleShape>(r, cylinder);
        }
        case ColliderShape::Kind::Mesh: {
            if (!s.vertices || !s.triangles) return nullptr;
            const auto& v = *s.vertices;
            const auto& t = *s.triangles;
            p.meshVertices.clear();
            p.meshIndices.clear();
            for (const Vec3& x : v) {
                // Scale is baked into the vertices, because the pose given to Bullet carries only
                // position and rotation. This uses lossyScale itself rather than the absolute
                // scale the other shapes take.
                Vec3 scaled = x * p.collider->transform().lossyScale();
                p.meshVertices.insert(p.meshVertices.end(), {scaled.x, scaled.y, scaled.z});
            }
            bool dropped = false;
            // Walks whole triples only. Seven indices give two triangles and the odd one is left
            // over, which the size test below reports in the log.
            for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
                bool ok = true;
                for (std::size_t j = 0; j < 3; ++j)
                    if (t[i + j] < 0 || static_cast<std::size_t>(t[i + j]) >= v.size()) ok = false;
                if (!ok) {
                    dropped = true;
                    continue;
                }
                p.meshIndices.insert(p.meshIndices.end(), {t[i], t[i + 1], t[i + 2]});
            }
            if (dropped || t.size() % 3 != 0)
                engine->log("MeshCollider: " + p.collider->gameObject().path() +
                            " has triangles with missing vertices; they are left out");
            if (p.meshIndices.empty()) return nullptr;
            // btIndexedMesh stores pointers, not copies: Bullet goes on reading meshIndices and
            // meshVertices for as long as the shape lives. They and meshArray therefore belong to
            // the proxy and must not be resized while the shape is in use.
            btIndexedMesh mesh;
            mesh.m_numTriangles = static_cast<int>(p.meshIndices.size() / 3);
            mesh.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(p.meshIndices.data());
            mesh.m_triangleIndexStride = 3 * sizeof(int);
            mesh.m_numVertices = static_cast<int>(v.size());
            mesh.m_vertexBase = reinterpret_cast<const unsigned char*>(p.meshVertices.data());
            mesh.m_vertexStride = 3 * sizeof(float);
            mesh.m_indexType = PHY_INTEGER;
            mesh.m_vertexType = PHY_FLOAT;
            p.meshArray = std::make_unique<btTriangleIndexVertexArray>();
            p.meshArray->addIndexedMesh(mesh, PHY_INTEGER);
            // The second argument asks for compressed bounds in the triangle tree, which saves
            // memory on large levels.
            return std::make_unique<btBvhTriangleMeshShape>(p.meshArray.get(), true);
        }
    }
    return nullptr;
}

// Records what the collider looks like now and gives it a place in the Bullet world. The copied
// fields are what proxyOutdated later compares, so a new property that affects the shape or role
// must be copied here and compared there.
void PhysicsWorld::Impl::build(Collider& c) {
    auto owned = std::make_unique<Proxy>();
    Proxy& p = *owned;
    p.collider = &c;
    p.trigger = c.isTrigger;
    p.controller = dynamic_cast<CharacterController*>(&c) != nullptr;
    p.layer = c.gameObject().layer();
    p.shape = c.shape();
    p.center = c.center;
    p.scale = absScale(c.transform());
    p.attached = bodyFor(c, p.controller);
    p.attachedKinematic = p.attached && p.attached->isKinematic;
    p.role = p.controller ? Role::Kinematic
             : p.attached ? (p.attached->isKinematic ? Role::Kinematic : Role::Dynamic)
                          : Role::Static;
    // The map owns the proxy by pointer, so p stays valid while the map grows; Bullet's user
    // pointer and the body's part list rely on that address.
    proxies[&c] = std::move(owned);
    // A part gets no shape yet. It only joins the list, and rebuildBody makes the shapes once
    // flush has gathered the parts. The record is there, because bodyOnObject names only bodies
    // that bodyEnabled has registered.
    if (!p.controller && wantsPart(c, p.attached)) {
        BodyRecord& rec = *bodies[p.attached];
        p.body = &rec;
        rec.parts.push_back(&p);
        rec.dirty = anyBodyDirty = true;
        return;
    }
    p.btShape = makeShape(p);
    // The proxy stays in the map without an object, so later changes to the mesh are still noticed
    // by proxyOutdated.
    if (!p.btShape) return;  // an empty mesh: nothing to collide with until it changes
    p.object = std::make_unique<btCollisionObject>();
    p.object->setCollisionShape(p.btShape.get());
    // The pointer is converted to Entry first because the slot is a void pointer shared with
    // BodyRecord: a reader looks at the entry's type before casting further down.
    p.object->setUserPointer(static_cast<Entry*>(&p));
    int flags = p.object->getCollisionFlags();
    // The trigger still produces contact points, which gatherContacts needs, but the solver does
    // not push anything with them.
    if (p.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (p.role == Role::Static) {
        // Bullet's dispatcher skips a pair when both objects are inactive. Sleeping static
        // geometry costs nothing on its own, while the kinematic objects below stay awake so their
        // contacts with it, or with sleeping bodies, are still found.
        flags |= btCollisionObject::CF_STATIC_OBJECT;
        p.object->setActivationState(ISLAND_SLEEPING);
    } else {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        p.object->setActivationState(DISABLE_DEACTIVATION);
    }
    p.object->setCollisionFlags(flags);
    // A zero matrix marks an object not yet placed, since no real transform equals it. Placing
    // comes before adding, so the broadphase computes its first bounds and pairs at the right
    // spot.
    p.matrix = Mat4(0.0f);
    placeStandalone(p);
    world->addCollisionObject(p.object.get(), btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
    if (p.solidStatic()) ++staticVersion;
}

// Moves a standalone object to its collider's transform. An unchanged matrix returns at once,
// which keeps the call over the whole level before each step cheap.
void PhysicsWorld::Impl::placeStandalone(Proxy& p) {
    const Mat4& m = p.collider->transform().localToWorldMatrix();
    if (m == p.matrix) return;
    // Skipped on the first placement, when nothing has moved and nothing can be resting on the
    // object.
    if (p.matrix != Mat4(0.0f)) {
        if (p.role == Role::Static && !p.moved) {
            // Level geometry that moves pushes and wakes bodies, as a kinematic body would.
            p.moved = true;
            p.object->setCollisionFlags(
                (p.object->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                btCollisionObject::CF_KINEMATIC_OBJECT);
            p.object->forceActivationState(DISABLE_DEACTIVATION);
        }
        // Bodies asleep against it wake up: what held them may have gone.
        for (auto& [key, state] : pairs) {
            // Pairs are those of the last step. The partner is whichever side is not this
            // collider, and only one that belongs to a built Bullet body can be woken.
            if (key.a != p.collider && key.b != p.collider) continue;
            auto it = proxies.find(key.a == p.collider ? key.b : key.a);
            if (it != proxies.end() && it->second->body && it->second->body->body)
                it->second->body->body->activate();
        }
    }
    p.matrix = m;
    Vec3 pos;
    Quat rot;
    colliderPose(*p.collider, p.scale, p.controller, pos, rot);
    p.object->setWorldTransform(poseOf(pos, rot));
    p.object->setInterpolationWorldTransform(p.object->getWorldTransform());
    // On the first placement there is no broadphase handle yet; adding the object computes its
    // bounds then.
    if (p.object->getBroadphaseHandle()) world->updateSingleAabb(p.object.get());
}

// Takes a collider out of the Bullet world and forgets its proxy. Unknown colliders are ignored,
// so it may be called twice.
void PhysicsWorld::Impl::unbuild(Collider& c) {
    auto it = proxies.find(&c);
    if (it == proxies.end()) return;
    Proxy& p = *it->second;
    if (p.body) {
        auto& parts = p.body->parts;
        parts.erase(std::remove(parts.begin(), parts.end(), &p), parts.end());
        // The proxy dies below and takes its shape with it, while the old body still points at
        // that shape. The dirty mark makes flush replace the body; the world must not be stepped
        // or queried before that.
        p.body->dirty = anyBodyDirty = true;
    } else if (p.object) {
        // Leaves the world before the proxy that owns the object is erased.
        world->removeCollisionObject(p.object.get());
        if (p.solidStatic()) ++staticVersion;
    }
    proxies.erase(it);
}

// The way to apply a change that cannot be made in place. The collider is out of the world until
// the next flush builds it again, if it is still active then.
void PhysicsWorld::Impl::requeue(Collider& c) {
    unbuild(c);
    pending.insert(&c);
}

// Lets colliders below root look for their body again. Those without a proxy are passed over: they
// are either waiting already or not in the world.
void PhysicsWorld::Impl::requeueSubtree(GameObject& root) {
    for (auto* c : root.getAllInChildren<Collider>(true))
        if (proxies.count(c)) requeue(*c);
}

// Dissolves a Bullet body but keeps its record. Velocities are saved first so that a body switched
// off and on again carries on moving, and the colliders go back to the queue to find a new role.
void PhysicsWorld::Impl::dropBody(BodyRecord& rec) {
    if (rec.body) {
        // Made kinematic, a body is held still: it starts from rest when it is let go.
        bool freezing = rec.rb->isKinematic;
        rec.rb->velocity_ = freezing ? Vec3(0) : toGs(rec.body->getLinearVelocity());
        rec.rb->angularVelocity_ = freezing ? Vec3(0) : toGs(rec.body->getAngularVelocity());
        // A constraint refers to its two bodies, so it has to go before either of them does.
        unlinkJoints(rec.body.get());
        world->removeRigidBody(rec.body.get());
        rec.body.reset();
    }
    // A copy, because requeue reaches unbuild, which erases from rec.parts during this loop.
    auto parts = rec.parts;
    for (auto* p : parts) requeue(*p->collider);
    rec.parts.clear();
    rec.compound.reset();
    rec.dirty = anyBodyDirty = true;
}

// Replaces the Bullet body with one made from the present parts. Velocity is carried over, so
// adding or removing a collider in flight does not stop the body; a new body starts from the
// velocity stored in the Rigidbody.
void PhysicsWorld::Impl::rebuildBody(BodyRecord& rec) {
    Rigidbody& rb = *rec.rb;
    btVector3 linear = toBt(rb.velocity_), angular = toBt(rb.angularVelocity_);
    if (rec.body) {
        linear = rec.body->getLinearVelocity();
        angular = rec.body->getAngularVelocity();
        unlinkJoints(rec.body.get());
        world->removeRigidBody(rec.body.get());
        rec.body.reset();
    }
    Vec3 bodyPos = rb.transform().position();
    Quat bodyRot = rb.transform().rotation();
    // Undoes the body's rotation, to bring world poses into the body's own space.
    Quat inv = glm::inverse(bodyRot);
    // Bullet turns a body about its own origin, so that origin sits at the centre of mass.
    rec.com = rb.centerOfMass * absScale(rb.transform());
    rec.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(rec.parts.size()));
    for (std::size_t i = 0; i < rec.parts.size(); ++i) {
        Proxy& p = *rec.parts[i];
        p.childIndex = static_cast<int>(i);
        p.btShape = makeShape(p);
        Vec3 pos;
        Quat rot;
        colliderPose(*p.collider, p.scale, p.controller, pos, rot);
        // Child poses are relative to the centre of mass. With an unrotated body at (10, 0, 0),
        // com (0, 1, 0) and a collider at (12, 1, 0), the child sits at (2, 1, 0) - (0, 1, 0) =
        // (2, 0, 0).
        rec.compound->addChildShape(poseOf(inv * (pos - bodyPos) - rec.com, inv * rot), p.btShape.get());
    }
    // One collider on the body's own object, uncentered, is used as it is: Bullet sweeps only
    // such plain shapes against thin walls when they move fast (bullets, shells).
    rec.direct = rec.parts.size() == 1 && &rec.parts[0]->collider->gameObject() == &rb.gameObject() &&
                 rec.parts[0]->center == Vec3(0) && rec.com == Vec3(0);
    btCollisionShape* shape = rec.direct ? rec.parts[0]->btShape.get() : rec.compound.get();
    // Bullet treats mass 0 as a static body, so a moving one gets at least a tiny mass.
    float mass = std::max(rb.mass, 1e-4f);
    btVector3 inertia(0, 0, 0);
    if (rec.parts.empty()) {
        // Bullet needs a shape even when the body has no colliders. The small sphere stands in and
        // the inertia is set by hand, so the body can still fall, turn and carry joints.
        if (!rec.emptyShape) rec.emptyShape = std::make_unique<btSphereShape>(0.01f);
        shape = rec.emptyShape.get();
        inertia = btVector3(1, 1, 1) * (0.1f * mass);
    } else {
        shape->calculateLocalInertia(mass, inertia);
    }
    // No motion state is given: poses are written here and in syncBeforeStep, and read back in
    // syncAfterStep.
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    rec.body = std::make_unique<btRigidBody>(info);
    rec.body->setUserPointer(static_cast<Entry*>(&rec));
    // Bullet's origin is the centre of mass, so the offset is turned with the body and added.
    // syncAfterStep subtracts the same term.
    rec.body->setWorldTransform(poseOf(bodyPos + bodyRot * rec.com, bodyRot));
    rec.body->setInterpolationWorldTransform(rec.body->getWorldTransform());
    // Otherwise the world would impose its gravity when the body is added or when gravity changes,
    // and override useGravity.
    rec.body->setFlags(rec.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    if (rec.parts.empty())
        rec.body->setCollisionFlags(rec.body->getCollisionFlags() |
                                    btCollisionObject::CF_NO_CONTACT_RESPONSE);
    // Lower limits than Bullet's defaults: a body must be nearly still before it may fall asleep,
    // so slow movement is not cut short.
    rec.body->setSleepingThresholds(0.1f, 0.1f);
    if (rec.direct) {
        btVector3 lo, hi;
        shape->getAabb(btTransform::getIdentity(), lo, hi);
        btVector3 size = hi - lo;
        // Half the thinnest side of the bounds. A sphere of radius 0.2 gives 0.2: moving farther
        // than that in one step starts the continuous test, which sweeps a sphere of radius 0.16.
        // The swept sphere is smaller than the shape so that resting contact does not count as an
        // impact.
        float smallest = 0.5f * size[size.minAxis()];
        rec.body->setCcdMotionThreshold(std::max(smallest, 0.01f));
        rec.body->setCcdSweptSphereRadius(std::max(smallest * 0.8f, 0.005f));
    }
    rec.body->setLinearVelocity(linear);
    rec.body->setAngularVelocity(angular);
    // Set before the body is added, because adding it makes LayerFilter read this layer at once.
    rec.layer = rb.gameObject().layer();
    world->addRigidBody(rec.body.get(), btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
    rec.mass = rb.mass;
    rec.useGravity = rb.useGravity;
    rec.body->setGravity(rb.useGravity ? toBt(gravity) : btVector3(0, 0, 0));
    rec.drag = -1;  // damping is set with the step length
    // Notes the transform the Bullet body was made from. Without it the next step would take the
    // pose for a move by the game and wake the body.
    rec.written = rb.transform().localToWorldMatrix();
    jointsDirty = jointsDirty || !joints.empty();  // a new Bullet body: joints on it are made again
}

// The list holds raw pointers into bodies, so it must be made again whenever records are erased or
// Bullet bodies come and go. It saves the per-step loops from visiting kinematic records.
void PhysicsWorld::Impl::refreshDynamicList() {
    dynamicBodies.clear();
    for (auto& [rb, rec] : bodies)
        if (rec->body) dynamicBodies.push_back(rec.get());
}

// Null stands for no body, an unregistered one, a kinematic one or one not built yet; in these
// cases a joint has nothing to hold.
btRigidBody* PhysicsWorld::Impl::movingBody(const Rigidbody* rb) const {
    if (!rb) return nullptr;
    auto it = bodies.find(const_cast<Rigidbody*>(rb));
    return it == bodies.end() || it->second->kinematic ? nullptr : it->second->body.get();
}

// Safe to repeat on a record without a constraint. Clearing a and b makes the next syncJoints see
// a difference and connect again.
void PhysicsWorld::Impl::unlink(JointRecord& j) {
    if (j.constraint) world->removeConstraint(j.constraint.get());
    j.constraint.reset();
    j.a = j.b = nullptr;
}

// Must run before the Bullet body is removed. The records stay, and jointsDirty asks for new
// constraints once the replacement body exists.
void PhysicsWorld::Impl::unlinkJoints(const btRigidBody* body) {
    for (auto& [joint, rec] : joints)
        if (rec->constraint && (rec->a == body || rec->b == body)) {
            unlink(*rec);
            jointsDirty = true;
        }
}

// Brings the constraints in line with the bodies that exist now. It runs at the end of flush, when
// rebuilt bodies are in place.
void PhysicsWorld::Impl::syncJoints() {
    jointsDirty = false;
    for (auto& [joint, rec] : joints) {
        Joint& j = *joint;
        btRigidBody* a = nullptr;
        const BodyRecord* mine = nullptr;
        if (auto it = bodyOnObject.find(&j.gameObject()); it != bodyOnObject.end()) {
            a = movingBody(it->second);
            if (auto r = bodies.find(it->second); r != bodies.end()) mine = r->second.get();
        }
        btRigidBody* b = movingBody(j.connectedBody.get());
        // Leaves a joint alone if its bodies are the same and it is either connected or cannot be.
        // Remaking it would measure the frames from the present pose and so shift the joint's rest
        // position.
        if (a == rec->a && b == rec->b && (rec->constraint || !a || !b)) continue;
        unlink(*rec);
        if (!a || !b || a == b) continue;
        // The joint's frame in the world, then in each body's own frame: the bodies are held as
        // they stand now.
        const Transform& t = j.gameObject().transform();
        // An axis too short to give a direction falls back to up instead of producing NaN.
        Vec3 axis = length(j.axis) > 1e-4f ? normalized(j.axis) : Vec3(0, 1, 0);
        Vec3 worldAxis = t.rotation() * axis;
        Vec3 pivot = t.transformPoint(j.anchor);
        btTransform frame;
        frame.setOrigin(toBt(pivot));
        // Bullet twists a ball about the frame's x and turns a hinge about its z.
        Vec3 from = j.kind == JointKind::Ball ? Vec3(1, 0, 0) : Vec3(0, 0, 1);
        frame.setRotation(toBt(fromToRotation(from, worldAxis)));
        btTransform inA = a->getWorldTransform().inverse() * frame;
        btTransform inB = b->getWorldTransform().inverse() * frame;
        const GameObject* parent = j.gameObject().parent();
        // When the connected body sits on the parent, the frames come from the authored offset
        // instead of the present pose. Both use the same turn, so they coincide at zero local
        // rotation and the limits count from there, even if the joint is made while bent.
        if (j.limitsFromRest && parent && j.connectedBody && &j.connectedBody->gameObject() == parent) {
            // Body spaces carry no scale, so offsets are scaled here.
            Vec3 own = t.lossyScale(), above = parent->transform().lossyScale();
            Quat turn = fromToRotation(from, axis);
            Vec3 anchor = j.anchor * own;
            auto comOf = [&](const Rigidbody* rb) {
                auto it = bodies.find(const_cast<Rigidbody*>(rb));
                return it == bodies.end() ? Vec3(0) : it->second->com;
            };
            // Frames are measured from each body's centre of mass, as Bullet sees it, so the com
            // offset is taken off. With a local position of (0, 1, 0) under a parent scaled by 2,
            // a zero anchor and no offset, the parent's frame sits at (0, 2, 0).
            inA = poseOf(anchor - (mine ? mine->com : Vec3(0)), turn);
            inB = poseOf(t.localPosition() * above + anchor - comOf(j.connectedBody.get()), turn);
        }
        if (j.kind == JointKind::Ball) {
            auto c = std::make_unique<btConeTwistConstraint>(*a, *b, inA, inB);
            // The same limit is used for both swing directions, giving a round cone. Staying at or
            // below 175 degrees keeps clear of the half turn, where the swing direction is no
            // longer defined.
            float swing = glm::radians(std::clamp(j.swingLimit, 0.0f, 175.0f));
            c->setLimit(swing, swing, glm::radians(std::clamp(j.twistLimit, 0.0f, 175.0f)), 0.9f, 0.3f, 1.0f);
            rec->constraint = std::move(c);
        } else {
            auto c = std::make_unique<btHingeConstraint>(*a, *b, inA, inB);
            // Limits given in the wrong order are swapped, since Bullet takes low above high as no
            // limit at all. A low of 30 and a high of -45 become -45 to 30.
            float lo = glm::radians(std::clamp(std::min(j.lowLimit, j.highLimit), -179.0f, 179.0f));
            float hi = glm::radians(std::clamp(std::max(j.lowLimit, j.highLimit), -179.0f, 179.0f));
            c->setLimit(lo, hi, 0.9f, 0.3f, 1.0f);
            rec->constraint = std::move(c);
        }
        // Jointed parts pass through each other where they meet.
        world->addConstraint(rec->constraint.get(), true);
        // Remembered so that the comparison above can tell when a body has been replaced.
        rec->a = a;
        rec->b = b;
        a->activate();
        b->activate();
    }
}

// Does the waiting work: colliders first, then bodies, then joints, since each stage uses the
// results of the one before. With nothing waiting it costs two tests, so queries can call it
// freely.
void PhysicsWorld::Impl::flush() {
    if (pending.empty() && !anyBodyDirty) {
        if (jointsDirty) syncJoints();
        return;
    }
    // The queue is emptied before building, so anything queued from here on waits for the next
    // flush.
    auto list = std::vector<Collider*>(pending.begin(), pending.end());
    pending.clear();
    for (auto* c : list)
        if (!proxies.count(c) && c->isActiveAndEnabled()) build(*c);
    // Cleared only now, because build sets it for bodies that gain parts. The loop below handles
    // each body marked so far once, however many parts changed.
    anyBodyDirty = false;
    for (auto& [rb, rec] : bodies) {
        if (!rec->dirty) continue;
        rec->dirty = false;
        // A kinematic body has no Bullet body; its colliders are standalone kinematic objects.
        if (!rec->kinematic) rebuildBody(*rec);
    }
    refreshDynamicList();
    if (jointsDirty) syncJoints();
}

// Compares the collider with the copies taken by build. Fields are plain and can be changed by the
// game without notice, so this is how such changes are found.
bool PhysicsWorld::Impl::proxyOutdated(const Proxy& p) const {
    const Collider& c = *p.collider;
    if (c.isTrigger != p.trigger || c.center != p.center || c.gameObject().layer() != p.layer) return true;
    if (!c.shape().sameAs(p.shape)) return true;
    // Catches a collider that was moved under another parent, and a body above it that appeared,
    // vanished or switched to or from kinematic.
    Rigidbody* rb = bodyFor(c, p.controller);
    if (rb != p.attached || (rb && rb->isKinematic != p.attachedKinematic)) return true;
    // A mere move is left to placeStandalone. Only a changed scale needs a new shape, and the
    // matrix comparison avoids working it out for objects that stand still.
    if (p.object && c.transform().localToWorldMatrix() != p.matrix && absScale(c.transform()) != p.scale)
        return true;
    return false;
}

// Carries the game's changes into Bullet. Structure comes first (bodies, colliders, then a flush),
// and poses and properties after it, because the flush may replace the objects they are written
// to.
void PhysicsWorld::Impl::syncBeforeStep(float step) {
    flush();
    for (auto& [rb, rec] : bodies) {
        if (rb->isKinematic != rec->kinematic) {
            // dropBody handles the compound's parts while the old state still holds. The rest of
            // the subtree, such as triggers and meshes, is requeued after the flag changes, as
            // their role depends on it too.
            dropBody(*rec);
            rec->kinematic = rb->isKinematic;
            requeueSubtree(rb->gameObject());
        } else if (rec->body && rb->gameObject().layer() != rec->layer) {
            // Adding the body again is what makes the broadphase judge its pairs by the new layer.
            rec->dirty = anyBodyDirty = true;
        }
    }
    // Collected first, because requeue erases from the map being walked.
    std::vector<Collider*> outdated;
    for (auto& [c, p] : proxies)
        if (proxyOutdated(*p)) outdated.push_back(c);
    for (auto* c : outdated) requeue(*c);
    flush();
    for (auto& [c, p] : proxies)
        if (p->object) placeStandalone(*p);
    for (auto* rec : dynamicBodies) {
        Rigidbody& rb = *rec->rb;
        btRigidBody& body = *rec->body;
        if (rb.mass != rec->mass) {
            // Done in place, without a rebuild: inertia depends on mass, and the world tensor
            // derived from it must be refreshed before the step uses it.
            float mass = std::max(rb.mass, 1e-4f);
            btVector3 inertia(1, 1, 1);
            if (!rec->parts.empty()) body.getCollisionShape()->calculateLocalInertia(mass, inertia);
            body.setMassProps(mass, inertia);
            body.updateInertiaTensor();
            rec->mass = rb.mass;
        }
        // The damping value depends on the step length as well as the drag, so a new step length
        // recomputes it. A fresh body has drag -1 recorded and gets its values here.
        if (rb.drag != rec->drag || rb.angularDrag != rec->angularDrag || step != rec->dampingStep) {
            body.setDamping(dampingFor(rb.drag, step), dampingFor(rb.angularDrag, step));
            rec->drag = rb.drag;
            rec->angularDrag = rb.angularDrag;
            rec->dampingStep = step;
        }
        if (rb.useGravity != rec->useGravity) {
            body.setGravity(rb.useGravity ? toBt(gravity) : btVector3(0, 0, 0));
            rec->useGravity = rb.useGravity;
            // A sleeping body would otherwise hang in the air after its gravity is switched on.
            body.activate();
        }
        const Mat4& m = rb.transform().localToWorldMatrix();
        if (m != rec->written) {  // the game moved the body: take it there
            Quat r = rb.transform().rotation();
            body.setWorldTransform(poseOf(rb.transform().position() + r * rec->com, r));
            body.setInterpolationWorldTransform(body.getWorldTransform());
            body.activate();
            rec->written = m;
        }
        // The solver changes velocity during the step, so the speed at which things met has to be
        // kept now for the collision events.
        rec->preStepVelocity = toGs(body.getLinearVelocity());
    }
}

// Copies the results back to the game's objects. Velocities are copied for sleeping bodies too, so
// they read as stopped.
void PhysicsWorld::Impl::syncAfterStep() {
    for (auto* rec : dynamicBodies) {
        Rigidbody& rb = *rec->rb;
        btRigidBody& body = *rec->body;
        btVector3 w = body.getAngularVelocity();
        float maxW = std::max(0.0f, rb.maxAngularVelocity);
        // Shortens the spin and keeps its axis: (0, 60, 0) with a maximum of 50 becomes (0, 50,
        // 0). A negative maximum counts as 0. The vector has length here, so normalizing it does
        // not divide by zero.
        if (w.length() > maxW) body.setAngularVelocity(w.normalized() * maxW);
        rb.velocity_ = toGs(body.getLinearVelocity());
        rb.angularVelocity_ = toGs(body.getAngularVelocity());
        // A sleeping body has not moved. Leaving its transform untouched avoids needless updates
        // and rounding drift.
        if (!body.isActive()) continue;
        const btTransform& t = body.getWorldTransform();
        Quat r = toGs(t.getRotation());
        // Goes from the centre of mass back to the object's origin, the reverse of what
        // rebuildBody does.
        rb.transform().setPositionAndRotation(toGs(t.getOrigin()) - r * rec->com, r);
        // Read back from the transform after setting it, so the exact comparison in syncBeforeStep
        // does not mistake this write for a move by the game.
        rec->written = rb.transform().localToWorldMatrix();
    }
}

// Builds the set of touching pairs, compares it with the last step's, and sends events for the
// differences. The events are gathered before the first callback runs, because callbacks may
// change the world.
void PhysicsWorld::Impl::gatherContacts() {
    std::unordered_map<PairKey, PairState, PairKeyHash> now;
    int n = dispatcher->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            // Manifolds outlive contact for a while, so having a manifold is not yet touching.
            if (pt.getDistance() > kTouching) continue;
            const Proxy* p0 = proxyOf(m->getBody0(), pt.m_index0);
            const Proxy* p1 = proxyOf(m->getBody1(), pt.m_index1);
            if (!p0 || !p1 || p0 == p1) continue;
            // One key stands for the pair whichever way round Bullet lists it, and contacts from
            // several manifolds or parts gather under it.
            PairKey key = makePair(p0->collider, p1->collider);
            PairState& s = now[key];
            s.trigger = p0->trigger || p1->trigger;
            // Trigger events carry no points, and a collision keeps at most four, so a mesh with
            // many contacts stays cheap. The pair itself is already recorded by now.
            if (s.trigger || s.contacts.size() >= 4) continue;
            ContactPoint cp;
            // The key's order can differ from Bullet's, so points and normals are turned to suit
            // key.a. Bullet's normal points from body 1 towards body 0; after this it points
            // towards key.a.
            bool aIs0 = key.a == p0->collider;
            cp.point = toGs(aIs0 ? pt.getPositionWorldOnA() : pt.getPositionWorldOnB());
            cp.normal = toGs(aIs0 ? pt.m_normalWorldOnB : -pt.m_normalWorldOnB);
            cp.separation = pt.getDistance();
            cp.thisCollider = key.a;
            cp.otherCollider = key.b;
            s.contacts.push_back(cp);
        }
    }

    // Colliders are held by Ref, which turns null if an earlier callback destroys one. The
    // contacts are copied, so they do not depend on the pair map.
    struct Event {
        int kind;  // 0 enter, 1 exit, 2 collision
        Ref<Collider> a, b;
        std::vector<ContactPoint> contacts;
    };
    std::vector<Event> events;
    // Exits left by colliders disabled since the last step come first; their pairs are already
    // gone from the map, so the comparison below cannot find them.
    for (auto& x : queuedExits) events.push_back({1, x.self, x.other, {}});
    queuedExits.clear();
    for (auto& [key, was] : pairs) {
        auto it = now.find(key);
        // A trigger pair also ends when it still touches but has become solid. Solid pairs have no
        // exit event.
        if (was.trigger && (it == now.end() || !it->second.trigger)) events.push_back({1, key.a, key.b, {}});
    }
    for (auto& [key, s] : now) {
        auto it = pairs.find(key);
        // A pair that goes on touching in the same way sends nothing. If the last step had A-B and
        // this one has A-B and A-C, only A-C is reported.
        if (it != pairs.end() && it->second.trigger == s.trigger) continue;
        events.push_back({s.trigger ? 0 : 2, key.a, key.b, s.contacts});
    }
    // Stored before callbacks run: a callback that disables a collider then edits the new set, and
    // its exits are queued for the next step.
    pairs = std::move(now);

    auto velocityOf = [&](Collider& c) -> Vec3 {
        Rigidbody* rb = c.attachedRigidbody();
        return rb ? rb->velocity() : Vec3(0);
    };
    auto beforeImpact = [&](Collider& c) -> Vec3 {
        auto it = proxies.find(&c);
        // The velocity after the step already includes the bounce, so the one saved before it is
        // used for parts of a moving body. Others take their body's stored velocity, or zero
        // without one.
        if (it != proxies.end() && it->second->body) return it->second->body->preStepVelocity;
        return velocityOf(c);
    };
    for (auto& e : events) {
        Collider* a = e.a.get();
        Collider* b = e.b.get();
        if (!a || !b) continue;
        if (e.kind == 1) {
            deliver(*a, *b, 1, nullptr);
            // Looked up again, because the first callback may have destroyed either collider.
            if (e.a && e.b) deliver(*b, *a, 1, nullptr);
            continue;
        }
        // Enter events only for colliders still in the world (an earlier callback may have
        // switched one off).
        if (!proxies.count(a) || !proxies.count(b)) continue;
        if (e.kind == 0) {
            deliver(*a, *b, 0, nullptr);
            deliver(*b, *a, 0, nullptr);
            continue;
        }
        Vec3 va = beforeImpact(*a), vb = beforeImpact(*b);
        Collision ca;
        ca.collider = b;
        ca.rigidbody = b->attachedRigidbody();
        ca.gameObject = ca.rigidbody ? &ca.rigidbody->gameObject() : &b->gameObject();
        // The other side's velocity as seen from this one. A ball falling at (0, -5, 0) onto still
        // ground is told (0, 5, 0), and the ground is told (0, -5, 0).
        ca.relativeVelocity = vb - va;
        ca.contacts = e.contacts;
        Collision cb;
        cb.collider = a;
        cb.rigidbody = a->attachedRigidbody();
        cb.gameObject = cb.rigidbody ? &cb.rigidbody->gameObject() : &a->gameObject();
        cb.relativeVelocity = va - vb;
        for (auto cp : e.contacts) {
            // The same points seen from b: the colliders change places and the normal turns round,
            // while position and separation stay.
            std::swap(cp.thisCollider, cp.otherCollider);
            cp.normal = -cp.normal;
            cb.contacts.push_back(cp);
        }
        deliver(*a, *b, 2, &ca);
        if (e.b.get() && e.a.get()) deliver(*b, *a, 2, &cb);
    }
}

// Sends one event to the components on the collider's object and then, if it is a different one,
// to those on its body's object. A script on the body thus hears about its child colliders, and
// nobody hears twice.
void PhysicsWorld::Impl::deliver(Collider& self, Collider& other, int kind, const Collision* collision) {
    GameObject* objects[2] = {&self.gameObject(), nullptr};
    if (Rigidbody* rb = self.attachedRigidbody(); rb && &rb->gameObject() != objects[0])
        objects[1] = &rb->gameObject();
    Ref<Collider> otherRef(&other);
    for (GameObject* o : objects) {
        if (!o || !o->activeInHierarchy()) continue;
        // An index with the size read anew on each turn, as a callback may add or remove
        // components and upset an iterator.
        for (std::size_t i = 0; i < o->components().size(); ++i) {
            Component* comp = o->components()[i].get();
            // Once a callback destroys the other collider, the remaining components are not told,
            // since they would get a dead reference.
            if (!comp->isActiveAndEnabled() || !otherRef) continue;
            switch (kind) {
                case 0:
                    comp->onTriggerEnter(other);
                    break;
                case 1:
                    comp->onTriggerExit(other);
                    break;
                default:
                    comp->onCollisionEnter(*collision);
                    break;
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------
PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(&engine), impl_(std::make_unique<Impl>(engine)) {
    // Objects that already exist join at once.
    for (Scene* s : {&engine.activeScene(), &engine.persistentScene()}) {
        // These passes only register components. The Bullet objects are made by the first flush,
        // when the bodies above each collider are known.
        s->forEach([&](GameObject* o) {
            if (!o->activeInHierarchy()) return;
            for (auto* rb : o->getAll<Rigidbody>())
                if (rb->enabled()) bodyEnabled(*rb);
        });
        s->forEach([&](GameObject* o) {
            if (!o->activeInHierarchy()) return;
            for (auto* c : o->getAll<Collider>())
                if (c->enabled()) colliderEnabled(*c);
        });
    }
}

// Defined here, where Impl is a complete type, as unique_ptr needs to delete it.
PhysicsWorld::~PhysicsWorld() = default;

Vec3 PhysicsWorld::gravity() const {
    return impl_->gravity;
}

void PhysicsWorld::setGravity(Vec3 g) {
    impl_->gravity = g;
    impl_->world->setGravity(toBt(g));
    for (auto* rec : impl_->dynamicBodies) {
        // Recording the opposite of the present value makes syncBeforeStep see a change, set the
        // new gravity and wake the body.
        rec->useGravity = !rec->rb->useGravity;  // re-applied on the next step
    }
}

// Changes one cell of the matrix in both directions, so the order of a and b does not matter. A
// layer outside 0 to 31 is logged and changes nothing, as it has no row and the shift would be
// undefined.
void PhysicsWorld::setLayerCollision(int a, int b, bool enabled) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        impl_->engine->log("PhysicsWorld: no layer " + std::to_string(a < 0 || a > 31 ? a : b));
        return;
    }
    auto set = [&](int x, int y) {
        if (enabled)
            impl_->layerMatrix[x] |= (1u << y);
        else
            impl_->layerMatrix[x] &= ~(1u << y);
    };
    set(a, b);
    set(b, a);
    // Pairs already found were let through by the old matrix: find them again.
    std::vector<Collider*> all;
    // Copied out first, since requeue erases from proxies.
    for (auto& [c, p] : impl_->proxies) all.push_back(c);
    for (auto* c : all) impl_->requeue(*c);
    for (auto& [rb, rec] : impl_->bodies) rec->dirty = impl_->anyBodyDirty = true;
}

bool PhysicsWorld::layersCollide(int a, int b) const {
    return impl_->layersCollide(a, b);
}

// Adds or removes the pair, then puts both colliders through the broadphase again so the new rule
// applies to contacts already found. A collider not in the world yet needs no more: its pairs are
// judged when it is built.
void PhysicsWorld::ignoreCollision(Collider& a, Collider& b, bool ignore) {
    PairKey key = makePair(&a, &b);
    if (ignore)
        impl_->ignored.insert(key);
    else
        impl_->ignored.erase(key);
    for (Collider* c : {&a, &b}) {
        auto it = impl_->proxies.find(c);
        if (it == impl_->proxies.end()) continue;
        if (it->second->body)
            it->second->body->dirty = impl_->anyBodyDirty = true;
        else
            impl_->requeue(*c);
    }
}

// Returns the nearest accepted hit. A direction of any length will do, since it is normalized and
// maxDistance alone sets the reach; a zero or non-finite one gives no hit.
std::optional<RaycastHit> PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                                LayerMask mask, QueryTriggers triggers) {
    if (!(allFinite(origin) && allFinite(direction))) return std::nullopt;
    flush();
    Vec3 dir = normalized(direction);
    if (dir == Vec3(0)) return std::nullopt;
    btVector3 from = toBt(origin), to = toBt(origin + dir * clampDistance(maxDistance));
    // The arguments after the trigger choice mean: static or not, no collider to ignore, no layer
    // to be solid against.
    QueryFilter f{mask, triggers == QueryTriggers::Use, false, nullptr, -1, impl_.get()};
    RayCollector cb(*impl_, f, from, to, false);
    impl_->world->rayTest(from, to, cb);
    return cb.nearest;
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                                 LayerMask mask, QueryTriggers triggers) {
    if (!(allFinite(origin) && allFinite(direction))) return {};
    flush();
    Vec3 dir = normalized(direction);
    if (dir == Vec3(0)) return {};
    btVector3 from = toBt(origin), to = toBt(origin + dir * clampDistance(maxDistance));
    QueryFilter f{mask, triggers == QueryTriggers::Use, false, nullptr, -1, impl_.get()};
    RayCollector cb(*impl_, f, from, to, true);
    impl_->world->rayTest(from, to, cb);
    // Bullet walks its tree in an order unrelated to distance. The stable sort leaves hits at
    // equal distance in the order they came.
    std::stable_sort(cb.hits.begin(), cb.hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return std::move(cb.hits);
}

std::optional<RaycastHit> PhysicsWorld::sphereCast(Vec3 origin, float radius, Vec3 direction,
                                                   float maxDistance, LayerMask mask,
                                                   QueryTriggers triggers) {
    if (!(allFinite(origin) && allFinite(direction) && std::isfinite(radius))) return std::nullopt;
    flush();
    Vec3 dir = normalized(direction);
    // Written as a negated comparison, so zero and negative radii both fail.
    if (dir == Vec3(0) || !(radius > 0)) return std::nullopt;
    float length = clampDistance(maxDistance);
    btSphereShape sphere(radius);
    QueryFilter f{mask, triggers == QueryTriggers::Use, false, nullptr, -1, impl_.get()};
    // Not one-sided: surfaces count whichever way they face, but a hit at the very start is
    // dropped.
    SweepCollector cb(*impl_, f, toBt(dir), length, false);
    btTransform from = poseOf(origin, identityQuat()), to = poseOf(origin + dir * length, identityQuat());
    impl_->world->convexSweepTest(&sphere, from, to, cb);
    return cb.hit;
}

// The difference gives the direction and its length the reach: (0, 0, 0) to (0, 3, 4) is a ray of
// length 5. Two equal points have no direction and give no hit.
std::optional<RaycastHit> PhysicsWorld::linecast(Vec3 from, Vec3 to, LayerMask mask, QueryTriggers triggers) {
    return raycast(from, to - from, distance(from, to), mask, triggers);
}

std::vector<Collider*> PhysicsWorld::overlapSphere(Vec3 center, float radius, LayerMask mask,
                                                   QueryTriggers triggers) {
    if (!(allFinite(center) && std::isfinite(radius))) return {};
    flush();
    btSphereShape sphere(std::max(radius, 1e-4f));
    // The probe lives on the stack and is never added to the world; contactTest needs only its
    // shape and pose. The shape is declared before it because the probe points to it.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(poseOf(center, identityQuat()));
    QueryFilter f{mask, triggers == QueryTriggers::Use, false, nullptr, -1, impl_.get()};
    OverlapCollector cb(*impl_, f, &probe);
    impl_->world->contactTest(&probe, cb);
    return std::move(cb.found);
}

std::vector<Collider*> PhysicsWorld::overlapBox(Vec3 center, Vec3 halfExtents, Quat rotation, LayerMask mask,
                                                QueryTriggers triggers) {
    if (!(allFinite(center) && allFinite(halfExtents))) return {};
    flush();
    // Treated like an authored box in makeShape, so a flat or negative query box still has volume
    // and thin ones get a thin margin.
    Vec3 half = glm::max(glm::abs(halfExtents), Vec3(1e-4f));
    btBoxShape box(toBt(half));
    box.setMargin(std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
    btCollisionObject probe;
    probe.setCollisionShape(&box);
    probe.setWorldTransform(poseOf(center, rotation));
    QueryFilter f{mask, triggers == QueryTriggers::Use, false, nullptr, -1, impl_.get()};
    OverlapCollector cb(*impl_, f, &probe);
    impl_->world->contactTest(&probe, cb);
    return std::move(cb.found);
}

// The number changes when solid static colliders are built or removed, so a caller can keep data
// derived from the level and compare numbers. The flush comes first so that waiting changes are
// counted.
std::uint64_t PhysicsWorld::staticVersion() {
    flush();
    return impl_->staticVersion;
}

// Grows one box around the solid static colliders. The first one sets lo and hi instead of
// widening them, so the caller need not prepare them; with none, false is returned and they are
// left as they were.
bool PhysicsWorld::staticBounds(Vec3& lo, Vec3& hi) {
    flush();
    bool any = false;
    for (auto& [c, p] : impl_->proxies) {
        if (!p->object || !p->solidStatic()) continue;
        btVector3 a, b;
        p->object->getCollisionShape()->getAabb(p->object->getWorldTransform(), a, b);
        if (!any) {
            lo = toGs(a);
            hi = toGs(b);
            any = true;
        } else {
            lo = glm::min(lo, toGs(a));
            hi = glm::max(hi, toGs(b));
        }
    }
    return any;
}

std::optional<RaycastHit> PhysicsWorld::raycastStatic(Vec3 origin, Vec3 direction, float maxDistance) {
    flush();
    Vec3 dir = normalized(direction);
    if (dir == Vec3(0)) return std::nullopt;
    btVector3 from = toBt(origin), to = toBt(origin + dir * clampDistance(maxDistance));
    // Every layer, no triggers and static geometry only, so moving bodies do not block the ray.
    QueryFilter f{kAllLayers, false, true, nullptr, -1, impl_.get()};
    RayCollector cb(*impl_, f, from, to, false);
    impl_->world->rayTest(from, to, cb);
    return cb.nearest;
}

// Tells whether an unrotated box touches solid static geometry, by the same contact test as
// overlapBox.
bool PhysicsWorld::checkStaticBox(Vec3 center, Vec3 halfExtents) {
    flush();
    Vec3 half = glm::max(glm::abs(halfExtents), Vec3(1e-4f));
    btBoxShape box(toBt(half));
    box.setMargin(std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
    btCollisionObject probe;
    probe.setCollisionShape(&box);
    probe.setWorldTransform(poseOf(center, identityQuat()));
    QueryFilter f{kAllLayers, false, true, nullptr, -1, impl_.get()};
    OverlapCollector cb(*impl_, f, &probe);
    impl_->world->contactTest(&probe, cb);
    return !cb.found.empty();
}

namespace {
// Gathers a mesh shape's triangles in its own space.
struct TriangleGatherer : btTriangleCallback {
    std::vector<btVector3> corners;
    void processTriangle(btVector3* t, int, int) override {
        corners.insert(corners.end(), {t[0], t[1], t[2]});
    }
};
}  // namespace

// Writes the static level as a plain triangle list in world space. Vertices are not shared: each
// triangle adds nine floats and three indices.
void PhysicsWorld::staticTriangles(std::vector<float>& vertices, std::vector<int>& triangles) {
    flush();
    vertices.clear();
    triangles.clear();
    auto add = [&](const btVector3& a, const btVector3& b, const btVector3& c, const btVector3* inside) {
        btVector3 n = (b - a).cross(c - a);
        // Triangles wind so that (b - a) x (c - a) points out of the solid.
        bool flip = inside ? n.dot((a + b + c) / 3 - *inside) < 0 : n.y() < 0;
        // Three floats make a vertex, so with 18 floats already stored the next triangle uses 6, 7
        // and 8.
        int first = static_cast<int>(vertices.size() / 3);
        for (const btVector3* v : {&a, flip ? &c : &b, flip ? &b : &c})
            vertices.insert(vertices.end(), {v->x(), v->y(), v->z()});
        triangles.insert(triangles.end(), {first, first + 1, first + 2});
    };
    for (auto& [c, p] : impl_->proxies) {
        if (!p->object || !p->solidStatic()) continue;
        const btTransform& pose = p->object->getWorldTransform();
        const btCollisionShape* shape = p->object->getCollisionShape();
        if (shape->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE) {
            TriangleGatherer g;
            // A box meant to be larger than any level, so the callback gets the whole mesh.
            btVector3 big(1e9f, 1e9f, 1e9f);
            static_cast<const btConcaveShape*>(shape)->processAllTriangles(&g, -big, big);
            for (std::size_t i = 0; i + 2 < g.corners.size(); i += 3)
                add(pose * g.corners[i], pose * g.corners[i + 1], pose * g.corners[i + 2], nullptr);
            continue;
        }
        // Boxes as they are; round shapes by the box around them.
        btVector3 half;
        if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
            half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
        } else {
            btVector3 lo, hi;
            shape->getAabb(btTransform::getIdentity(), lo, hi);
            half = (hi - lo) * 0.5f;
        }
        btVector3 k[8];
        for (int i = 0; i < 8; ++i)
            k[i] = pose * btVector3(i & 1 ? half.x() : -half.x(), i & 2 ? half.y() : -half.y(),
                                    i & 4 ? half.z() : -half.z());
        const btVector3 middle = pose.getOrigin();
        // The four corners of each side, listed in order around its edge so that splitting along
        // the first and third gives two triangles that cover it. The side {1, 5, 7, 3} becomes 1,
        // 5, 7 and 1, 7, 3. add settles the winding, so the direction round does not matter.
        static constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                                             {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
        for (const auto& f : kFaces) {
            add(k[f[0]], k[f[1]], k[f[2]], &middle);
            add(k[f[0]], k[f[2]], k[f[3]], &middle);
        }
    }
}

// The order matters: changes must be in Bullet before it steps, and poses must be back on the
// objects before callbacks look at them.
void PhysicsWorld::fixedStep(float step) {
    if (step <= 0) return;
    impl_->syncBeforeStep(step);
    // With 0 substeps Bullet advances once by exactly this length, without collecting leftover
    // time or interpolating. The caller has to supply a steady step.
    impl_->world->stepSimulation(step, 0);
    impl_->syncAfterStep();
    impl_->gatherContacts();
}

void PhysicsWorld::flush() {
    impl_->flush();
}

// Counts colliders that take part in the world. An empty mesh has a proxy but no object and is
// left out; colliders still waiting for a flush have no proxy.
std::size_t PhysicsWorld::colliderCount() const {
    std::size_t n = 0;
    for (auto& [c, p] : impl_->proxies) n += (p->object || p->body) ? 1 : 0;
    return n;
}

// Only queued, so that the game can finish setting up the object before its shape is read.
void PhysicsWorld::colliderEnabled(Collider& c) {
    impl_->pending.insert(&c);
}

// Removes every trace of the collider at once, not at the next flush, because it may be about to
// be destroyed and the maps hold plain pointers.
void PhysicsWorld::colliderDisabled(Collider& c) {
    Impl& w = *impl_;
    w.unbuild(c);
    w.pending.erase(&c);
    // Partners of a trigger it touched hear that it left.
    for (auto it = w.pairs.begin(); it != w.pairs.end();) {
        if (it->first.a != &c && it->first.b != &c) {
            ++it;
            continue;
        }
        if (it->second.trigger) {
            Collider* other = it->first.a == &c ? it->first.b : it->first.a;
            // Sent by the next gatherContacts, not here, so that no callback runs in the middle of
            // a disable. The Refs cover the case that either collider is gone by then.
            w.queuedExits.push_back({Ref<Collider>(other), Ref<Collider>(&c)});
        }
        it = w.pairs.erase(it);
    }
    // Ignored pairs go too, as a later collider might get the same address. A collider enabled
    // again therefore needs ignoreCollision called again.
    for (auto it = w.ignored.begin(); it != w.ignored.end();)
        it = (it->a == &c || it->b == &c) ? w.ignored.erase(it) : std::next(it);
}

// Registers the body and has the colliders below it look for their body again. The Bullet body
// itself is made by the next flush.
void PhysicsWorld::bodyEnabled(Rigidbody& rb) {
    auto& rec = impl_->bodies[&rb];
    if (!rec) rec = std::make_unique<BodyRecord>();
    rec->rb = &rb;
    // If the object already has a body, the first stays in charge of its colliders and this one
    // waits; bodyDisabled hands over to it.
    impl_->bodyOnObject.try_emplace(&rb.gameObject(), &rb);
    rec->kinematic = rb.isKinematic;
    rec->dirty = impl_->anyBodyDirty = true;
    impl_->jointsDirty = !impl_->joints.empty();
    impl_->requeueSubtree(rb.gameObject());
}

void PhysicsWorld::bodyDisabled(Rigidbody& rb) {
    auto it = impl_->bodies.find(&rb);
    if (it == impl_->bodies.end()) return;
    // Saves velocities, removes joints and frees the Bullet body while the record still exists;
    // the record can be erased only after that.
    impl_->dropBody(*it->second);
    impl_->bodies.erase(it);
    auto on = impl_->bodyOnObject.find(&rb.gameObject());
    if (on != impl_->bodyOnObject.end() && on->second == &rb) {
        impl_->bodyOnObject.erase(on);
        for (auto& [other, rec] : impl_->bodies)  // a second body on the same object takes over
            if (&other->gameObject() == &rb.gameObject())
                impl_->bodyOnObject.try_emplace(&rb.gameObject(), other);
    }
    // dynamicBodies may still point at the record just erased, so it is made again right away.
    impl_->refreshDynamicList();
    impl_->jointsDirty = !impl_->joints.empty();
    // Done after bodyOnObject is up to date, so the colliders find a body higher up or become
    // static when flush builds them.
    impl_->requeueSubtree(rb.gameObject());
}

// The constraint is made by the next flush, when both bodies can exist.
void PhysicsWorld::jointEnabled(Joint& j) {
    auto& rec = impl_->joints[&j];
    if (!rec) rec = std::make_unique<JointRecord>();
    rec->joint = &j;
    impl_->jointsDirty = true;
}

// The constraint leaves the world before its record is freed.
void PhysicsWorld::jointDisabled(Joint& j) {
    auto it = impl_->joints.find(&j);
    if (it == impl_->joints.end()) return;
    impl_->unlink(*it->second);
    impl_->joints.erase(it);
}

// Reports the state as of the last flush; a joint just enabled, or one lacking a moving body on
// either side, is not connected.
bool PhysicsWorld::jointConnected(const Joint& j) const {
    auto it = impl_->joints.find(const_cast<Joint*>(&j));
    return it != impl_->joints.end() && it->second->constraint != nullptr;
}

namespace {
// The Bullet body behind a Rigidbody, or null when it is not registered, kinematic or still
// waiting to be built.
btRigidBody* liveBody(const PhysicsWorld::Impl& w, const Rigidbody& rb) {
    auto it = w.bodies.find(const_cast<Rigidbody*>(&rb));
    return it == w.bodies.end() ? nullptr : it->second->body.get();
}
}  // namespace

// Prefers Bullet's value, which already includes impulses applied since the last step; the stored
// copy is refreshed only after a step.
Vec3 PhysicsWorld::bodyVelocity(const Rigidbody& rb, bool angular) const {
    if (btRigidBody* b = liveBody(*impl_, rb))
        return toGs(angular ? b->getAngularVelocity() : b->getLinearVelocity());
    return angular ? rb.angularVelocity_ : rb.velocity_;
}

void PhysicsWorld::setBodyVelocity(Rigidbody& rb, Vec3 v, bool angular) {
    if (!allFinite(v)) {
        engine_->log("Rigidbody: ignored a velocity that is not a number on " + rb.gameObject().path());
        return;
    }
    (angular ? rb.angularVelocity_ : rb.velocity_) = v;
    // The value is stored before this, so a body built by the flush starts with it. A body that
    // flush rebuilds carries over its old velocity, which is why the value is also set directly
    // below.
    flush();
    if (btRigidBody* b = liveBody(*impl_, rb)) {
        if (angular)
            b->setAngularVelocity(toBt(v));
        else
            b->setLinearVelocity(toBt(v));
        b->activate();
    }
}

// Forces and torques add up in Bullet and act during the next step; impulses and velocity changes
// act at once. Kinematic bodies and bodies not in the world are left alone.
void PhysicsWorld::applyToBody(Rigidbody& rb, Vec3 value, Vec3 point, bool atPoint, bool torque,
                               ForceMode mode) {
    if (!allFinite(value) || (atPoint && !allFinite(point))) {
        engine_->log("Rigidbody: ignored a force that is not a number on " + rb.gameObject().path());
        return;
    }
    if (rb.isKinematic) return;
    flush();
    btRigidBody* b = liveBody(*impl_, rb);
    if (!b) return;
    float mass = std::max(rb.mass, 1e-4f);
    btVector3 v = toBt(value);
    // Bullet wants the arm from the centre of mass, and that is where its body origin sits. A push
    // off centre therefore also turns the body.
    btVector3 rel = toBt(point) - b->getWorldTransform().getOrigin();
    b->activate();
    if (torque) {
        // Torques in the velocity modes skip the inertia, as forces in those modes skip the mass.
        btVector3 inertiaScaled = b->getInvInertiaTensorWorld().inverse() * v;
        switch (mode) {
            case ForceMode::Force:
                b->applyTorque(v);
                break;
            case ForceMode::Acceleration:
                b->applyTorque(inertiaScaled);
                break;
            case ForceMode::Impulse:
                b->applyTorqueImpulse(v);
                break;
            case ForceMode::VelocityChange:
                b->setAngularVelocity(b->getAngularVelocity() + v);
                break;
        }
        return;
    }
    switch (mode) {
        case ForceMode::Force:
            atPoint ? b->applyForce(v, rel) : b->applyCentralForce(v);
            break;
        case ForceMode::Acceleration:
            // Bullet divides by mass, so multiplying first makes the result independent of it:
            // acceleration 2 on mass 3 is a force of 6, which gives 2 again.
            atPoint ? b->applyForce(v * mass, rel) : b->applyCentralForce(v * mass);
            break;
        case ForceMode::Impulse:
            atPoint ? b->applyImpulse(v, rel) : b->applyCentralImpulse(v);
            break;
        case ForceMode::VelocityChange:
            // As with acceleration, the mass cancels for the linear part. With a point given, the
            // spin still depends on the body's inertia.
            atPoint ? b->applyImpulse(v * mass, rel) : b->applyCentralImpulse(v * mass);
            break;
    }
}

// False for a body without a Bullet body, so a kinematic one is never said to sleep.
bool PhysicsWorld::bodySleeping(const Rigidbody& rb) const {
    btRigidBody* b = liveBody(*impl_, rb);
    return b && !b->isActive();
}

void PhysicsWorld::wakeBody(Rigidbody& rb) {
    // Restarts Bullet's idle timer too, so the body does not drop off again at once.
    if (btRigidBody* b = liveBody(*impl_, rb)) b->activate(true);
}

}  // namespace gs
