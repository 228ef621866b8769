#pragma once
// The zombies and props of the character kit: brain, damage, hit zones, effects, projectiles and
// destructible props.
namespace gs {
// Registers EnemyAgent, EnemyDamage, HitZone, ImpactFx, PooledSpawner, ShellCasing,
// ArrowProjectile, ThrownGrenade, BreakableProp, ExplosiveProp, ExplodingBarrel, LandMine,
// DropOnHit and CrumbleProp (idempotent).
void registerKitWorldClasses();
}  // namespace gs
