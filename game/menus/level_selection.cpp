/*
 * Drives a two-step screen: the player picks day or night mode, then a level in that mode's grid.
 * Both modes use the same drawing and selection code, with dayGrid and nightGrid supplying the
 * store keys and tile lists. start() resets the mode to day, so selectMode has to run before
 * GotoLevelSeletion for the night grid to open. The choice is passed on through GameManager's
 * nightMode and CurrentLevelNumber, and an unlocked level is also stored under its mode's own key.
 */
#include "game/menus/level_selection.h"

#include <algorithm>

#include "game/menus/asyn_loading_screen.h"
#include "game/menus/menu_ads.h"
#include "game/menus/menu_helpers.h"
#include "game/state/game_manager.h"
#include "game/state/stored_keys.h"
#include "platform/services/device_services.h"
#include "platform/ui/image.h"

namespace gs {

void Level_Selection::reflect(Reflect<Level_Selection>& r) {
    using L = Level_Selection;
    r.field("loadingScreen", &L::loadingScreen);
    r.field("modeSelectionPanel", &L::modeSelectionPanel);
    r.field("SelectedTick", &L::SelectedTick);
    r.field("gotoLevelSelectionBtn", &L::gotoLevelSelectionBtn);
    r.field("levelSelectionPanel", &L::levelSelectionPanel);
    r.field("simpleModePanel", &L::simpleModePanel);
    r.field("UnlockImg", &L::UnlockImg);
    r.field("LevelNumbers", &L::LevelNumbers);
    r.field("BacKBroundOfLevels", &L::BacKBroundOfLevels);
    r.field("unlockedBackGround", &L::unlockedBackGround);
    r.field("LevelImages", &L::LevelImages);
    r.field("nightModePanel", &L::nightModePanel);
    r.field("UnlockImgNM", &L::UnlockImgNM);
    r.field("LevelNumbersNM", &L::LevelNumbersNM);
    r.field("BacKBroundOfLevelsNM", &L::BacKBroundOfLevelsNM);
    r.field("unlockedBackGroundNM", &L::unlockedBackGroundNM);
    r.field("LevelImagesNM", &L::LevelImagesNM);
    r.field("RemoveItems", &L::RemoveItems);
    r.field("GreenImages", &L::GreenImages);
    r.field("URLVandor", &L::URLVandor);
    r.field("modeMessage", &L::modeMessage);
    r.field("Continuebtn", &L::Continuebtn);
    r.field("testMode", &L::testMode);
    r.field("AdNo1", &L::AdNo1);
    r.field("AdNo2", &L::AdNo2);
    r.operation("selectMode", &L::selectMode);
    r.operation("GotoLevelSeletion", &L::GotoLevelSeletion);
    r.operation("SimpleMode", &L::SimpleMode);
    r.operation("NightMode", &L::NightMode);
    r.operation("Level_Select", &L::Level_Select);
    r.operation("Level_Select_NM", &L::Level_Select_NM);
    r.operation("playGame", &L::playGame);
    r.operation("Back2Main", &L::Back2Main);
    r.operation("Back2ModeSelection", &L::Back2ModeSelection);
    r.operation("RewardVideo", &L::RewardVideo);
    r.operation("OpenURL", &L::OpenURL);
    r.operation("CrossPromo", &L::CrossPromo);
    r.operation("Tarsel", &L::Tarsel);
}

void Level_Selection::start() {
    SettingsStore* s = menus::storeOf(*this);
    // Overwrites the stored progress of both modes, so the unlocked levels remain after testMode
    // is switched off.
    if (testMode && s) {
        s->setInt(keys::UnlockedLevel, 9);
        s->setInt(keys::UnlockedLevelNM, 8);
    }
    GameManager::Instance().nightMode = false;
    // Stays hidden until selectLevel accepts an unlocked tile, so the player cannot continue
    // without a choice.
    menus::show(Continuebtn, false);
    menus::show(modeSelectionPanel, true);
    menus::show(levelSelectionPanel, false);
    if (menus::readInt(s, keys::removeads) == 1) menus::showAll(RemoveItems, false);
}

// Only the value 1 means night; every other value means day. The mode is just recorded here, and
// GotoLevelSeletion acts on it.
void Level_Selection::selectMode(int selected) {
    log("Level Is Selected !");
    menus::showAll(SelectedTick, false);
    menus::showEntry(SelectedTick, selected, true);
    menus::show(gotoLevelSelectionBtn, true);
    GameManager::Instance().nightMode = selected == 1;
}

void Level_Selection::GotoLevelSeletion() {
    menus::show(modeSelectionPanel, false);
    menus::show(levelSelectionPanel, true);
    // Both grids are hidden first because showGrid only turns its own panel on. Without this,
    // going back and changing the mode would leave two grids visible.
    menus::show(simpleModePanel, false);
    menus::show(nightModePanel, false);
    if (GameManager::Instance().nightMode) {
        NightMode();
        menus::show(AdNo2, true);
        menus::show(AdNo1, false);
    } else {
        SimpleMode();
        menus::show(AdNo1, true);
        menus::show(AdNo2, false);
    }
    menus::requestInterstitial();
}

// The grid holds pointers to this object's lists, so it must not outlive the object. Values are
// matched by position, and the null says that the day grid has no separate number list, which
// showGrid tests for.
Level_Selection::Grid Level_Selection::dayGrid() {
    return {keys::UnlockedLevel, keys::SelectedLevel, &simpleModePanel, &UnlockImg, nullptr,
            &BacKBroundOfLevels, &unlockedBackGround, &LevelImages};
}

Level_Selection::Grid Level_Selection::nightGrid() {
    return {keys::UnlockedLevelNM, keys::SelectedLevelNM, &nightModePanel,       &UnlockImgNM,
            &LevelNumbersNM,       &BacKBroundOfLevelsNM, &unlockedBackGroundNM, &LevelImagesNM};
}

void Level_Selection::showGrid(const Grid& g) {
    menus::show(levelSelectionPanel, true);
    menus::show(*g.panel, true);
    // The stored value counts tiles: one edited past the grid (or below it) shows the grid's ends.
    const int last = std::max<int>(0, static_cast<int>(g.backgrounds->size()) - 1);
    // With ten tiles last is 9, so a stored 14 becomes 9 and a stored -3 becomes 0. The max above
    // keeps last at 0 for an empty list, since clamp needs its lower bound not to exceed its
    // upper.
    int u = std::clamp(menus::readInt(menus::storeOf(*this), g.unlockedKey), 0, last);
    // The stored value is the index of the newest open level, so the loop includes it: a value of
    // 2 opens tiles 0, 1 and 2.
    for (int i = 0; i <= u; ++i) {
        menus::showEntry(*g.locks, i, false);
        menus::showEntry(*g.backgrounds, i, true);
        if (auto* image = menus::entry(*g.images, i)) image->setSprite(GreenImages);
        if (g.numbers) menus::showEntry(*g.numbers, i, true);
    }
    // The newest level starts framed and shining.
    if (auto* newest = menus::entry(*g.backgrounds, u))
        if (auto* shine = newest->find("Shine")) shine->setActive(true);
    menus::showEntry(*g.frames, u, true);
}

void Level_Selection::SimpleMode() {
    showGrid(dayGrid());
}
void Level_Selection::NightMode() {
    showGrid(nightGrid());
}

void Level_Selection::selectLevel(const Grid& g, int levelNo) {
    SettingsStore* s = menus::storeOf(*this);
    // Level numbers are tile indexes from 0: a stored 3 accepts 0 to 3. A locked tile hides the
    // continue button and leaves the stored selection as it was.
    if (menus::readInt(s, g.unlockedKey) < levelNo) {
        menus::show(Continuebtn, false);
    } else {
        if (s) s->setInt(g.selectedKey, levelNo);
        // Frame and background trade places on the chosen tile. Touching tile 2 shows frame 2 and
        // hides background 2, and running over all the tiles undoes the previous choice.
        for (int i = 0; i < static_cast<int>(g.frames->size()); ++i) {
            menus::showEntry(*g.frames, i, i == levelNo);
            menus::showEntry(*g.backgrounds, i, i != levelNo);
        }
        menus::show(Continuebtn, true);
    }
    // Also for a locked level: the briefing and level tables follow the last tile touched.
    GameManager::Instance().CurrentLevelNumber = levelNo;
}

void Level_Selection::Level_Select(int levelNo) {
    selectLevel(dayGrid(), levelNo);
}
void Level_Selection::Level_Select_NM(int levelNo) {
    selectLevel(nightGrid(), levelNo);
}

// Starts no level itself: it goes on to the scene named by the loading screen's inventrySceneNAme,
// with the chosen level already recorded by selectLevel.
void Level_Selection::playGame() {
    if (auto* l = loadingScreen.get()) l->LoadScene(l->inventrySceneNAme);
}

void Level_Selection::Back2Main() {
    if (auto* l = loadingScreen.get()) l->LoadScene(l->LoadingSceneMainMenu);
}

// The chosen mode is kept, so going forward again without a new choice opens the same grid.
void Level_Selection::Back2ModeSelection() {
    menus::show(modeSelectionPanel, true);
    menus::show(levelSelectionPanel, false);
}

void Level_Selection::RewardVideo() {
    menus::requestCashVideo();
}

// Shared by the three link buttons; without a device service it does nothing.
void Level_Selection::open(const std::string& url) {
    if (auto* device = engine().service<DeviceServices>()) device->openAddress(url);
}

void Level_Selection::OpenURL() {
    open(URLVandor);
}
void Level_Selection::CrossPromo(std::string url) {
    open(url);
}
void Level_Selection::Tarsel() {
    open(menus::kCrossPromoPage);
}

}  // namespace gs
