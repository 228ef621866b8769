/*
 * Enters the menu behaviours in the global registry, each under a string equal to its class name.
 * The class headers are included because add() is instantiated with each type.
 */
#include "game/menus/menus.h"

#include "game/menus/back_key.h"
#include "game/menus/chapter_bool_set.h"
#include "game/menus/chapter_selection.h"
#include "game/menus/drage_rotate_obj.h"
#include "game/menus/fill_animator.h"
#include "game/menus/gun_selection.h"
#include "game/menus/highlighimages.h"
#include "game/menus/inventory.h"
#include "game/menus/level_selection.h"
#include "game/menus/main_menus.h"
#include "platform/core/reflect.h"

namespace gs {

void registerMenuClasses() {
    auto& r = Registry::global();
    // The spelling and case of each string follow the class exactly, as in chapterBoolSet with its
    // small c.
    r.add<Inventory>("Inventory");
    r.add<GunSelection>("GunSelection");
    r.add<MainMenus>("MainMenus");
    r.add<Level_Selection>("Level_Selection");
    r.add<chapterBoolSet>("chapterBoolSet");
    r.add<ChapterSelection>("ChapterSelection");
    r.add<Drage_RotateObj>("Drage_RotateObj");
    r.add<Highlighimages>("Highlighimages");
    r.add<FillAnimator>("FillAnimator");
    r.add<BackKey>("BackKey");
}

}  // namespace gs
