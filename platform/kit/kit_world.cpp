/*
 * Enters the zombie, prop, projectile and impact-effect classes in the global registry.
 * registerKitClasses calls it as its last step, after the player-side classes. The order of the
 * list matters where one class builds on the reflected fields of another: the base has to be added
 * first.
 */
#include "platform/kit/kit_world.h"

#include "platform/kit/arrow_projectile.h"
#include "platform/kit/breakable_prop.h"
#include "platform/kit/crumble_prop.h"
#include "platform/kit/drop_on_hit.h"
#include "platform/kit/enemy_agent.h"
#include "platform/kit/enemy_damage.h"
#include "platform/kit/exploding_barrel.h"
#include "platform/kit/explosive_prop.h"
#include "platform/kit/hit_event.h"
#include "platform/kit/hit_zone.h"
#include "platform/kit/impact_fx.h"
#include "platform/kit/land_mine.h"
#include "platform/kit/pooled_spawner.h"
#include "platform/kit/ragdoll.h"
#include "platform/kit/shell_casing.h"
#include "platform/kit/thrown_grenade.h"
#include "platform/kit/zombie_body.h"

namespace gs {

void registerKitWorldClasses() {
    Registry& r = Registry::global();
    // A class becomes known to the registry here only by being listed, so a new component of this
    // group needs both its include above and its own add.
    r.add<EnemyAgent>("EnemyAgent");
    r.add<EnemyDamage>("EnemyDamage");
    r.add<HitZone>("HitZone");
    r.add<Ragdoll>("Ragdoll");
    r.add<ZombieBody>("ZombieBody");
    r.add<ImpactFx>("ImpactFx");
    r.add<PooledSpawner>("PooledSpawner");
    r.add<ShellCasing>("ShellCasing");
    r.add<ArrowProjectile>("ArrowProjectile");
    r.add<ThrownGrenade>("ThrownGrenade");
    r.add<BreakableProp>("BreakableProp");
    r.add<ExplosiveProp>("ExplosiveProp");  // before the barrel, which inherits its fields
    r.add<ExplodingBarrel>("ExplodingBarrel");
    r.add<LandMine>("LandMine");
    r.add<DropOnHit>("DropOnHit");
    r.add<HitEvent>("HitEvent");
    r.add<CrumbleProp>("CrumbleProp");
}

}  // namespace gs
