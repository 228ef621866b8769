/*
 * Runs the main menu on top of the settings store: button handlers write choices and purchases to
 * stored keys, and the labels are read back from there. start() restores the slider, seeds absent
 * keys and fills the labels. update() then polls two keys and rewrites the cash label every frame,
 * so a handler that changes cash needs no label call, while health is redrawn only through
 * showHealth(). The popup and the exit dialog each use a two-second routine to undo a state. The
 * store, audio and device services are looked up at each use and may be null.
 */
#include "game/menus/main_menus.h"

#include "game/menus/asyn_loading_screen.h"
#include "game/menus/menu_ads.h"
#include "game/menus/menu_helpers.h"
#include "game/state/game_manager.h"
#include "game/state/graphics_quality.h"
#include "game/state/stored_keys.h"
#include "platform/audio/audio_system.h"
#include "platform/input/virtual_controls.h"
#include "platform/services/device_services.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"

namespace gs {

// Lists the authored fields and the button handlers; the private helpers, the routines and the
// static storyClosed stay out.
void MainMenus::reflect(Reflect<MainMenus>& r) {
    using M = MainMenus;
    r.field("QuitGame", &M::QuitGame);
    r.field("loadingScreen", &M::loadingScreen);
    r.field("ExitDialogue", &M::ExitDialogue);
    r.field("StoryPanel", &M::StoryPanel);
    r.field("StoryButton", &M::StoryButton);
    r.field("VopBanner", &M::VopBanner);
    r.field("PlayButton", &M::PlayButton);
    r.field("removeitems", &M::removeitems);
    r.field("MoreGames_Link", &M::MoreGames_Link);
    r.field("vOP2lINK", &M::vOP2lINK);
    r.field("check", &M::check);
    r.field("Sound_Check", &M::Sound_Check);
    r.field("Sound_Btn", &M::Sound_Btn);
    r.field("tick", &M::tick);
    r.field("Sound_On", &M::Sound_On);
    r.field("Sound_Off", &M::Sound_Off);
    r.field("HealthBar", &M::HealthBar);
    r.field("Sensitivity", &M::Sensitivity);
    r.field("GraphicsQualityText", &M::GraphicsQualityText);
    r.field("HealthTxt", &M::HealthTxt);
    r.field("Popup", &M::Popup);
    r.field("Cash", &M::Cash);
    r.field("HealthDialogue", &M::HealthDialogue);
    r.field("PopupObj", &M::PopupObj);
    r.field("SettingsPanel", &M::SettingsPanel);
    r.field("clicks", &M::clicks);
    r.field("URLS_OF_Games", &M::URLS_OF_Games);
    r.field("onoff", &M::onoff);
    r.field("adCalled", &M::adCalled);
    r.field("WipeDialogue", &M::WipeDialogue);
    r.operation("Play", &M::Play);
    r.operation("SoloMode", &M::SoloMode);
    r.operation("SquadMode", &M::SquadMode);
    r.operation("ShowSettingsPanel", &M::ShowSettingsPanel);
    r.operation("CloseSettingsPanel", &M::CloseSettingsPanel);
    r.operation("sens", &M::sens);
    r.operation("Sound", &M::Sound);
    r.operation("HealthAdd", &M::HealthAdd);
    r.operation("IncreaseHealth", &M::IncreaseHealth);
    r.operation("NoHealth", &M::NoHealth);
    r.operation("RewardVideo", &M::RewardVideo);
    r.operation("RemoveAds", &M::RemoveAds);
    r.operation("FreeCoins", &M::FreeCoins);
    r.operation("clickCheckBox", &M::clickCheckBox);
    r.operation("GSbutton", &M::GSbutton);
    r.operation("Exit_Dialogue", &M::Exit_Dialogue);
    r.operation("Exit_Yes", &M::Exit_Yes);
    r.operation("Exit_No", &M::Exit_No);
    r.operation("RateUsNow", &M::RateUsNow);
    r.operation("Rate_Us", &M::Rate_Us);
    r.operation("Promotion", &M::Promotion);
    r.operation("GAME_Link", &M::GAME_Link);
    r.operation("MoreGames", &M::MoreGames);
    r.operation("Vop2", &M::Vop2);
    r.operation("Vop2Banner", &M::Vop2Banner);
    r.operation("Wipe_Dialogue", &M::Wipe_Dialogue);
    r.operation("Wipe_Yes", &M::Wipe_Yes);
    r.operation("Wipe_No", &M::Wipe_No);
    r.operation("GraphicsQuality", &M::GraphicsQuality);
}

// Static, so it outlives this menu object: a menu loaded again after GSbutton() finds it true, and
// a new run of the game starts at false.
bool MainMenus::storyClosed = false;

void MainMenus::start() {
    SettingsStore* s = menus::storeOf(*this);
    // The slider starts where the player left it; a first visit stores the slider's own value.
    if (s && Sensitivity) {
        if (s->hasKey(keys::Sensitivity))
            Sensitivity->setValue(s->getFloat(keys::Sensitivity));
        else
            s->setFloat(keys::Sensitivity, Sensitivity->value());
    }
    if (menus::readInt(s, keys::removeads) == 1) {
        menus::showEntry(removeitems, 0, false);
        menus::showEntry(removeitems, 1, false);
    }
    menus::requestBanner();
    engine().clock().timeScale = 1;
    if (s && !s->hasKey(keys::GS)) s->setInt(keys::GS, 0);
    // Only an absent key is seeded: a stored 60 stays 60, a new player gets 40. This has to come
    // before showHealth(), which would read 0 from a fresh store.
    if (s && !s->hasKey(keys::Health)) s->setInt(keys::Health, 40);
    if (HealthTxt) showHealth();
    // Either the stored tick or this run's OK is enough. The line only hides; otherwise the panel
    // keeps its authored state.
    if (menus::readInt(s, keys::GS) == 1 || storyClosed) menus::show(StoryPanel, false);
    showCash();
}

void MainMenus::update() {
    if (auto* controls = engine().service<VirtualControls>()) {
        // A desktop aid that wipes the progress, once the player says yes.
        if (controls->keyPressed(Key::Delete)) Wipe_Dialogue();
        // The same key opens and closes the dialog, because Exit_Dialogue() toggles on check.
        if (controls->keyPressed(Key::Escape)) Exit_Dialogue();
    }
    showCash();
}

void MainMenus::showCash() {
    menus::setText(Cash, std::to_string(menus::readInt(menus::storeOf(*this), keys::Cash)));
}

void MainMenus::showHealth() {
    int health = menus::readInt(menus::storeOf(*this), keys::Health);
    menus::setText(HealthTxt, std::to_string(health));
    // The bar takes health unscaled, so 40 sets it to 40.0 and its range must be in health points.
    if (auto* bar = HealthBar.get()) bar->setValue(static_cast<float>(health));
}

void MainMenus::Play() {
    if (auto* l = loadingScreen.get()) l->LoadScene(l->levelSelctionSceneName);
}

// Stores mode 0 where SquadMode() stores 1; a later choice overwrites the earlier one.
void MainMenus::SoloMode() {
    menus::show(PlayButton, true);
    if (auto* s = menus::storeOf(*this)) s->setInt(keys::Mode, 0);
}

void MainMenus::SquadMode() {
    menus::show(PlayButton, true);
    if (auto* s = menus::storeOf(*this)) s->setInt(keys::Mode, 1);
}

void MainMenus::ShowSettingsPanel() {
    menus::show(SettingsPanel, true);
}
void MainMenus::CloseSettingsPanel() {
    menus::show(SettingsPanel, false);
}

void MainMenus::sens() {
    if (auto* s = menus::storeOf(*this); s && Sensitivity)
        s->setFloat(keys::Sensitivity, Sensitivity->value());
}

void MainMenus::GraphicsQuality() {
    SettingsStore* s = menus::storeOf(*this);
    if (!s) return;
    // The step starts from the stored level, so no member has to be kept in line with it. Inside
    // this method the bare name means the method itself, hence gs:: on the type.
    gs::GraphicsQuality next = nextGraphicsQuality(storedGraphicsQuality(s));
    s->setInt(keys::GraphicsQuality, int(next));
    // This call gets the engine and not the new level, so the store is written first.
    applyGraphicsQuality(engine());
    menus::setText(GraphicsQualityText, graphicsQualityCaption(next));
}

void MainMenus::Sound() {
    // Sound_Check starts true, so the first press gives on = false: the listener pauses, icon 0
    // hides and icon 1 shows.
    bool on = !Sound_Check;
    if (auto* audio = engine().service<AudioSystem>()) audio->setListenerPaused(!on);
    Sound_Check = on;
    menus::showEntry(onoff, 0, on);
    menus::showEntry(onoff, 1, !on);
    GameManager::Instance().sound = on;
}

void MainMenus::HealthAdd() {
    if (menus::readInt(menus::storeOf(*this), keys::Health) != 100) menus::show(HealthDialogue, true);
}

void MainMenus::IncreaseHealth() {
    SettingsStore* s = menus::storeOf(*this);
    if (!s) return;
    int cash = s->getInt(keys::Cash);
    // The price is checked before anything is written, so cash cannot go below zero here. With
    // 2500 cash and 40 health the player ends at 500 and 60; with 1999 nothing is stored and the
    // popup appears.
    if (cash >= 2000) {
        s->setInt(keys::Cash, cash - 2000);
        s->setInt(keys::Health, keys::add(s->getInt(keys::Health), 20));
        showHealth();
        menus::show(HealthDialogue, false);
    } else {
        menus::show(HealthDialogue, false);
        menus::show(PopupObj, true);
        menus::setText(Popup, "Not Enough Cash");
        startRoutine("Deactive", Deactive());
    }
}

void MainMenus::NoHealth() {
    menus::show(HealthDialogue, false);
}

void MainMenus::RewardVideo() {
    // Only sends the request; no cash is credited here.
    menus::requestCashVideo();
}

void MainMenus::RemoveAds() {
    // The stored 1 makes start() hide the same two entries on later visits; the calls below do it
    // for the current one.
    if (auto* s = menus::storeOf(*this)) s->setInt(keys::removeads, 1);
    menus::showEntry(removeitems, 0, false);
    menus::showEntry(removeitems, 1, false);
}

// A debugging aid behind 21 presses of a button the shipped scene keeps hidden.
void MainMenus::FreeCoins() {
    ++clicks;
    // Presses 1 to 20 only count. From the 21st on, each press sets these values outright,
    // replacing the stored cash and not adding to it.
    if (clicks < 21) return;
    if (auto* s = menus::storeOf(*this)) {
        s->setInt(keys::Cash, 1000000);
        s->setInt(keys::UnlockedLevel, 9);
    }
}

void MainMenus::clickCheckBox() {
    // The panel stays open after the tick; start() acts on this key at the next visit.
    if (auto* s = menus::storeOf(*this)) s->setInt(keys::GS, 1);
    menus::showOwner(tick, true);
}

// OK closes the story for this run of the game; the tick keeps it closed for good.
void MainMenus::GSbutton() {
    storyClosed = true;
    menus::show(StoryPanel, false);
}

void MainMenus::Exit_Dialogue() {
    // Closing is tested before the adCalled guard, so an open dialog can be dismissed at once.
    // Opened at 0 s and closed at 0.5 s, it ignores a press at 1 s and opens again at 2.5 s.
    if (check) {
        menus::show(ExitDialogue, false);
        check = false;
        return;
    }
    if (adCalled) return;
    menus::show(ExitDialogue, true);
    check = true;
    adCalled = true;
    startRoutine("EnabrlAdVariabl", EnabrlAdVariabl());
}

void MainMenus::Exit_Yes() {
    // Without device services the engine is asked to quit instead.
    if (auto* device = engine().service<DeviceServices>())
        device->quit();
    else
        engine().requestQuit();
}

void MainMenus::Exit_No() {
    menus::show(ExitDialogue, false);
    check = false;
}

void MainMenus::open(const std::string& url) {
    if (auto* device = engine().service<DeviceServices>()) device->openAddress(url);
}

void MainMenus::RateUsNow() {
    if (auto* device = engine().service<DeviceServices>()) device->openAddress(device->storePageAddress());
}

void MainMenus::Rate_Us() {
    RateUsNow();
}
void MainMenus::Promotion(std::string link) {
    open(link);
}
void MainMenus::GAME_Link(std::string GAME_1_LINK) {
    open(GAME_1_LINK);
}
void MainMenus::MoreGames() {
    open(MoreGames_Link);
}

void MainMenus::Vop2() {
    // The flag is stored before the page opens, while the game is still in front.
    Vop2Banner();
    open(vOP2lINK);
}

void MainMenus::Vop2Banner() {
    if (auto* s = menus::storeOf(*this)) s->setInt(keys::vop, 1);
}

void MainMenus::Wipe_Dialogue() {
    // Without a dialog there is no way to get consent, so the request is logged and the store left
    // alone.
    if (WipeDialogue)
        menus::show(WipeDialogue, true);
    else
        log("MainMenus: no WipeDialogue to ask before wiping the progress; nothing deleted");
}

void MainMenus::Wipe_Yes() {
    menus::show(WipeDialogue, false);
    SettingsStore* s = menus::storeOf(*this);
    if (!s) return;
    // Clears every key, settings as well as progress, so Nos has to be written after it and the
    // labels redrawn from the emptied store.
    s->deleteAll();
    s->setInt(keys::Nos, 0);
    log("MainMenus: all progress deleted");
    showCash();
    if (HealthTxt) showHealth();
    menus::show(PopupObj, true);
    menus::setText(Popup, "Progress deleted");
    startRoutine("Deactive", Deactive());
}

void MainMenus::Wipe_No() {
    menus::show(WipeDialogue, false);
}

Routine MainMenus::Deactive() {
    co_await seconds(2);
    menus::show(PopupObj, false);
}

Routine MainMenus::EnabrlAdVariabl() {
    co_await seconds(2);
    // Lets Exit_Dialogue() open the dialog again; check is left alone, since the dialog may still
    // be showing.
    adCalled = false;
}

}  // namespace gs
