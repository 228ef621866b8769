#pragma once
// One gameplay scene holds every level, so props are shown or hidden by the level being played
// or after a delay: shows a target after a delay and, level-wise, decides whether the target
// or its own object stands.
#include "platform/core/behaviour.h"

namespace gs {

enum class EnableType { None = 0, WhenEnabled = 1, WhenDisabled = 2 };
GS_ENUM_NAMES(EnableType, "None", "WhenEnabled", "WhenDisabled");

class AutoEnable : public Behaviour {
public:
    EnableType enableType = EnableType::WhenEnabled;
    bool useLevelwise = false;
    bool enableAfterward = false;  // the level test: any level after `LevelNumber`
    int LevelNumber = 0;
    float enableDelay = 3;
    Ref<GameObject> enablObject;

    static void reflect(Reflect<AutoEnable>& r);

    void onEnable() override;
    void onDisable() override;
    Routine AutoEnabler();
    Routine LevelWiseEnabler();

    // `LevelNumber` below the current level with `enableAfterward`, else equal to it.
    bool levelTest() const;
    // Who stands for the current level: the target or this object.
    void applyVisibilityRule();
};

}  // namespace gs
