/*
 * Shows a target object, or swaps it with this one, by comparing `LevelNumber` with the level held
 * by `GameManager`. Enabling starts one of two delayed routines and also applies the visibility
 * rule at once; the level-wise routine applies it again after its delay. With `WhenDisabled` the
 * same work hangs on `onDisable` and has no delay.
 */
#include "game/objectives/auto_enable.h"

#include "game/objectives/show_object.h"
#include "game/state/game_manager.h"

namespace gs {

void AutoEnable::reflect(Reflect<AutoEnable>& r) {
    r.field("enableType", &AutoEnable::enableType);
    r.field("useLevelwise", &AutoEnable::useLevelwise);
    r.field("enableAfterward", &AutoEnable::enableAfterward);
    r.field("LevelNumber", &AutoEnable::LevelNumber);
    r.field("enableDelay", &AutoEnable::enableDelay);
    r.field("enablObject", &AutoEnable::enablObject);
}

bool AutoEnable::levelTest() const {
    int current = GameManager::Instance().CurrentLevelNumber;
    // With `LevelNumber` 3, the test passes from level 4 on when `enableAfterward` is set, and
    // otherwise on level 3 alone.
    return enableAfterward ? LevelNumber < current : LevelNumber == current;
}

void AutoEnable::applyVisibilityRule() {
    int current = GameManager::Instance().CurrentLevelNumber;
    if (current == LevelNumber) {
        showObject(enablObject, false);
        gameObject().setActive(true);
    } else if (LevelNumber < current) {
        showObject(enablObject, true);
        gameObject().setActive(false);
    }
    // This also covers levels before `LevelNumber`: a target already active in the hierarchy keeps
    // its place and this object goes, while an inactive one leaves both as they are.
    GameObject* target = enablObject.get();
    if ((target && target->activeInHierarchy()) || LevelNumber < current) {
        showObject(enablObject, true);
        gameObject().setActive(false);
    }
}

void AutoEnable::onEnable() {
    if (enableType != EnableType::WhenEnabled) return;
    if (useLevelwise)
        startRoutine("LevelWiseEnabler", LevelWiseEnabler());
    else
        startRoutine("AutoEnabler", AutoEnabler());
    applyVisibilityRule();
}

void AutoEnable::onDisable() {
    if (enableType != EnableType::WhenDisabled) return;
    // Tearing the scene down is not the object being switched off.
    if (gameObject().destroyRequested() || !scene().loaded()) return;
    if ((!useLevelwise || levelTest()) && enablObject) showObject(enablObject, true);
    applyVisibilityRule();
}

Routine AutoEnable::AutoEnabler() {
    co_await seconds(enableDelay);
    showObject(enablObject, true);
}

Routine AutoEnable::LevelWiseEnabler() {
    co_await seconds(enableDelay);
    if (levelTest()) showObject(enablObject, true);
    applyVisibilityRule();
}

}  // namespace gs
