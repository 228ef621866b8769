/*
 * Drives the chapter selection page. start hides the locks that the stored progress has opened,
 * choose records the picked chapter as flags in the GameManager, and play turns those flags into a
 * level selection scene. The choice lives in the GameManager, not in this component.
 */
#include "game/menus/chapter_bool_set.h"

#include "game/menus/menu_helpers.h"
#include "game/state/game_manager.h"
#include "game/state/stored_keys.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/device_services.h"

namespace gs {

void chapterBoolSet::reflect(Reflect<chapterBoolSet>& r) {
    r.field("Lock2", &chapterBoolSet::Lock2);
    r.field("lock3", &chapterBoolSet::lock3);
    r.field("lock4", &chapterBoolSet::lock4);
    r.field("lock5", &chapterBoolSet::lock5);
    r.field("RemoveItems", &chapterBoolSet::RemoveItems);
    r.field("Notify", &chapterBoolSet::Notify);
    r.operation("chap1Bool", &chapterBoolSet::chap1Bool);
    r.operation("chap2Bool", &chapterBoolSet::chap2Bool);
    r.operation("chap3Bool", &chapterBoolSet::chap3Bool);
    r.operation("chap4Bool", &chapterBoolSet::chap4Bool);
    r.operation("chap5Bool", &chapterBoolSet::chap5Bool);
    r.operation("play", &chapterBoolSet::play);
    r.operation("Back", &chapterBoolSet::Back);
    r.operation("Vop2Link", &chapterBoolSet::Vop2Link);
    r.operation("RewardVideo", &chapterBoolSet::RewardVideo);
    // The name "TextOff" is bound to StartTextOff, not to the coroutine of that name.
    r.operation("TextOff", &chapterBoolSet::StartTextOff);
}

void chapterBoolSet::start() {
    // Makes chapter 1 the choice when play is pressed without picking one, since play tests this
    // flag first.
    GameManager::Instance().Chap1 = true;
    engine().clock().timeScale = 1;
    SettingsStore* s = menus::storeOf(*this);
    if (menus::readInt(s, keys::removeads) == 1) menus::show(RemoveItems, false);
    // The tests are separate, so the locks open cumulatively: a stored 12 hides Lock2 and lock3
    // and leaves lock4 and lock5 in place.
    int u = menus::readInt(s, keys::UnlockedLevel);
    if (u >= 5) menus::show(Lock2, false);
    if (u >= 10) menus::show(lock3, false);
    if (u >= 15) menus::show(lock4, false);
    if (u >= 20) menus::show(lock5, false);
}

// Writes all five flags on each call, so a chapter from 1 to 5 leaves exactly one set and the
// previous choice is cleared.
void chapterBoolSet::choose(int chapter) {
    auto& gm = GameManager::Instance();
    gm.Chap1 = chapter == 1;
    gm.chap2 = chapter == 2;
    gm.Chap3 = chapter == 3;
    gm.Chap4 = chapter == 4;
    gm.Chap5 = chapter == 5;
}

void chapterBoolSet::load(const char* scene) {
    if (auto* manager = engine().service<SceneManager>()) manager->loadScene(scene);
}

void chapterBoolSet::play() {
    // The flags are tested in order and the first one set wins. The last branch takes chapter 5
    // and also the case where no flag is set.
    auto& gm = GameManager::Instance();
    if (gm.Chap1)
        load("LevelSelection 1");
    else if (gm.chap2)
        load("LevelSelection 2");
    else if (gm.Chap3)
        load("LevelSelection 3");
    else if (gm.Chap4)
        load("LevelSelection 4");
    else
        load("LevelSelection 5");
}

void chapterBoolSet::Back() {
    load("Inventory");
}

void chapterBoolSet::Vop2Link() {
    if (auto* device = engine().service<DeviceServices>()) device->openAddress(menus::kSiblingGamePage);
}

Routine chapterBoolSet::TextOff() {
    co_await seconds(0);
    menus::setText(Notify, "CHAPTER UNLOCKED");
    menus::showOwner(Notify, true);
    co_await seconds(2);
    menus::showOwner(Notify, false);
}

}  // namespace gs
