// Cost of the weapons' per-shot and per-frame work: one trigger pull of an eight-pellet gun
// (spread, traces, hit resolution, impact effects, tracers), and a whole frame of the player
// holding automatic fire at a row of zombies.
#include <benchmark/benchmark.h>

#include "tests/game/weapons/weapon_rig.h"

using namespace gs;
using namespace gs::test;

namespace {

void targets(WeaponRig& rig) {
    rig.wall(20);
    for (int i = 0; i < 5; ++i) rig.zombie(8 + i, 1e9f, -1.0f + 0.5f * i);
}

void BM_TriggerPullEightPellets(benchmark::State& state) {
    WeaponRig rig;
    rig.weapon->projectileCount = 8;
    rig.weapon->shotSpread = 0.06f;
    rig.weapon->bulletsPerClip = rig.weapon->bulletsToReload = 1000;
    targets(rig);
    rig.build();
    for (auto _ : state) {
        rig.weapon->bulletsLeft = 1000;
        rig.weapon->startRoutine("FireOneShot", rig.weapon->FireOneShot());
        benchmark::DoNotOptimize(rig.weapon->hitCount);
        // Let the tracers run and the effects go back to their pools, outside the timing.
        state.PauseTiming();
        rig.stepFrames(1);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 8);
}
BENCHMARK(BM_TriggerPullEightPellets);

void BM_FrameHoldingAutomaticFire(benchmark::State& state) {
    WeaponRig rig;
    rig.weapon->fireRate = 0.05f;
    rig.weapon->bulletsPerClip = rig.weapon->bulletsToReload = 1000;
    rig.weapon->bulletsLeft = 1000;
    targets(rig);
    rig.build();
    rig.hold("Fire", true);
    for (auto _ : state) {
        if (rig.weapon->bulletsLeft < 10) rig.weapon->bulletsLeft = 1000;
        rig.stepFrames(1);
    }
}
BENCHMARK(BM_FrameHoldingAutomaticFire);

}  // namespace

BENCHMARK_MAIN();
