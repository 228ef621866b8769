#pragma once
// Impact effects by surface, bullet marks and tracers, all taken from a PooledSpawner and hidden
// again (back to the pool) after their lifetime. The surface comes from `surfaceOf` (surface.h):
// flesh bleeds, water splashes, metal sparks, wood splinters, soil and grass throw dirt, anything
// else (stone, concrete, brick) throws dust. Each surface has its own mark; water keeps none.
#include <string_view>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/kit/surface.h"

namespace gs {

class Collider;
class PooledSpawner;
struct RaycastHit;

class ImpactFx : public Behaviour {
public:
    // Authored: pool indices of the spawner (below 0: none).
    Ref<PooledSpawner> spawner;  // empty: the first spawner in the scene
    int bloodIndex = -1, splashIndex = -1, sparksIndex = -1, dustIndex = -1;
    int splintersIndex = -1, dirtIndex = -1;  // below 0: dust instead
    int markIndex = -1, meleeMarkIndex = -1, tracerIndex = -1;
    int metalMarkIndex = -1, woodMarkIndex = -1, bloodMarkIndex = -1, dirtMarkIndex = -1;  // below 0: markIndex
    float effectLifetime = 1.5f;
    float markLifetime = 20;
    int maxMarks = 40;  // the oldest mark goes when a new one would pass this
    float tracerLifetime = 0.25f;
    float tracerSpeed = 0;  // metres per second a tracer races ahead (0: it stands); it stops at a wall

    static void reflect(Reflect<ImpactFx>& r);

    int indexFor(Surface s) const;
    int markIndexFor(Surface s, bool melee) const;  // below 0: no mark

    GameObject* impactEffects(Collider* hit, Vec3 position, bool fromNpc, bool melee, Vec3 normal);
    GameObject* bulletMarks(const RaycastHit& hit, bool melee);
    GameObject* bulletTracers(Vec3 direction, Vec3 position, float dist, float swimDist, bool fromPlayer);

    std::size_t liveMarks() const { return marks_; }

    void awake() override;
    void update() override;

private:
    struct Timed {
        Ref<GameObject> object;
        double due;
        bool mark;
        Vec3 velocity{0, 0, 0};
    };
    PooledSpawner* pool();
    GameObject* place(int index, Vec3 position, Quat rotation, float lifetime, bool mark);
    std::vector<Timed> timed_;
    std::size_t marks_ = 0;
};

}  // namespace gs
