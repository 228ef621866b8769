#pragma once
// One level of a gameplay scene: its objects and its cash reward, authored in the scene.
#include "platform/core/reflect.h"

namespace gs {

struct LevelsDetaile {
    Ref<GameObject> level;          // geometry and props
    Ref<GameObject> enemy;          // parent of the level's zombies
    Ref<GameObject> CutScenes;      // intro cut scene behind the briefing
    Ref<GameObject> pickBombScene;  // set: a bomb mission
    Ref<GameObject> bombPlantScene;
    Ref<GameObject> LevelEndBlastScene;
    int Rewards = 1000;  // cash for completing the level

    static void reflect(Reflect<LevelsDetaile>& r) {
        r.field("level", &LevelsDetaile::level);
        r.field("enemy", &LevelsDetaile::enemy);
        r.field("CutScenes", &LevelsDetaile::CutScenes);
        r.field("pickBombScene", &LevelsDetaile::pickBombScene);
        r.field("bombPlantScene", &LevelsDetaile::bombPlantScene);
        r.field("LevelEndBlastScene", &LevelsDetaile::LevelEndBlastScene);
        r.field("Rewards", &LevelsDetaile::Rewards);
    }
};

}  // namespace gs
