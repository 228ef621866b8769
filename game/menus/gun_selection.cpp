/*
 * Keeps one selected gun, GunNumber, and redraws the screen around it from the settings store,
 * which holds cash, medals, ownership and upgrade levels. SelectGun changes the number and
 * refreshes through GunSpecs, which calls UpdatePrices to load the levels before drawing the bars.
 * The five level members are shared by all guns, so they describe only the gun last loaded, and
 * UpgradeGun depends on that. Purchases group their writes with SaveTogether. The choice reaches
 * the level through GameManager's GunNum, which loadGameplay corrects when that gun is not owned.
 */
#include "game/menus/gun_selection.h"

#include "game/menus/asyn_loading_screen.h"
#include "game/menus/menu_ads.h"
#include "game/menus/menu_helpers.h"
#include "game/state/game_manager.h"
#include "game/state/stored_keys.h"
#include "platform/ui/image.h"

namespace gs {

namespace {
// Has to match the cases of stat(), whose default branch would treat a higher number as scope
// again.
constexpr int kStatCount = 5;  // damage, range, stability, magazines, scope
}  // namespace

// The strings passed to invoke in this class, such as "WaitSome", match operation names registered
// here; keep both spellings the same.
void GunSelection::reflect(Reflect<GunSelection>& r) {
    using G = GunSelection;
    r.field("loadingScreen", &G::loadingScreen);
    r.field("removeitems", &G::removeitems);
    r.field("_bars", &G::_bars);
    r.field("_gunStats", &G::_gunStats);
    r.field("LockImages", &G::LockImages);
    r.field("HighLighters", &G::HighLighters);
    r.field("BuyBtn", &G::BuyBtn);
    r.field("Loading", &G::Loading);
    r.field("Upgrade", &G::Upgrade);
    r.field("FullUpGraded", &G::FullUpGraded);
    r.field("noCash", &G::noCash);
    r.field("RecommenedGun", &G::RecommenedGun);
    r.field("UpgradeRecomend", &G::UpgradeRecomend);
    r.field("MedalDialog", &G::MedalDialog);
    r.field("CashText", &G::CashText);
    r.field("PriceText", &G::PriceText);
    r.field("GunNameText", &G::GunNameText);
    r.field("NoMedals", &G::NoMedals);
    r.field("MedalsCount", &G::MedalsCount);
    r.field("MedalsCount1", &G::MedalsCount1);
    r.field("CashAdded", &G::CashAdded);
    r.field("GunNumber", &G::GunNumber);
    r.field("DamageLevel", &G::DamageLevel);
    r.field("RangeLevel", &G::RangeLevel);
    r.field("StabilityLevel", &G::StabilityLevel);
    r.field("MagazinesLevel", &G::MagazinesLevel);
    r.field("ScopeLevel", &G::ScopeLevel);
    r.field("SilenceText", &G::SilenceText);
    r.field("DamageText", &G::DamageText);
    r.field("RangeText", &G::RangeText);
    r.field("StabilityText", &G::StabilityText);
    r.field("MagazinesText", &G::MagazinesText);
    r.field("ScopeText", &G::ScopeText);
    r.field("EnableSilencer", &G::EnableSilencer);
    r.field("DisAbleSilnecer", &G::DisAbleSilnecer);
    r.field("_DamageLevel", &G::_DamageLevel);
    r.field("_RangeLevel", &G::_RangeLevel);
    r.field("_StabilityLevel", &G::_StabilityLevel);
    r.field("_MagazinesLevel", &G::_MagazinesLevel);
    r.field("_ScopeLevel", &G::_ScopeLevel);
    r.field("RecommendedTexts", &G::RecommendedTexts);
    r.field("RecomendedGuns", &G::RecomendedGuns);
    r.field("i", &G::i);
    r.field("RecomendNumber", &G::RecomendNumber);
    r.field("unlockAll", &G::unlockAll);
    r.field("assignCoins", &G::assignCoins);
    r.field("coins", &G::coins);
    r.operation("SelectGun", &G::SelectGun);
    r.operation("BuyGun", &G::BuyGun);
    r.operation("UpgradeGun", &G::UpgradeGun);
    r.operation("SilencePurchase", &G::SilencePurchase);
    r.operation("MedalsToCash", &G::MedalsToCash);
    r.operation("StartGame", &G::StartGame);
    r.operation("GoToGameplay", &G::GoToGameplay);
    r.operation("GoToLevelSelection", &G::GoToLevelSelection);
    r.operation("RewardVideo", &G::RewardVideo);
    r.operation("UnlockAll", &G::UnlockAll);
    r.operation("UpdatePrices", &G::UpdatePrices);
    r.operation("GunSpecs", &G::GunSpecs);
    r.operation("UpdateAfterPurchase", &G::UpdateAfterPurchase);
    r.operation("WaitForActiveGun", &G::WaitForActiveGun);
    r.operation("Wait", &G::Wait);
    r.operation("WaitForCashAdded", &G::WaitForCashAdded);
    r.operation("WaitSome", &G::WaitSome);
}

// Gives null when GunNumber lies outside the catalogue, as with an empty list, so callers test the
// result. The pointer refers into _gunStats and is valid only while that vector is not resized.
GunStats* GunSelection::gun() {
    if (GunNumber < 0 || GunNumber >= static_cast<int>(_gunStats.size())) return nullptr;
    return &_gunStats[static_cast<std::size_t>(GunNumber)];
}

bool GunSelection::ownedGun(int n) const {
    return menus::readInt(menus::storeOf(*this), keys::gun(n)) == 1;
}

// Bundles one statistic's tables, level member, texts and key suffix, so that loading, drawing and
// upgrading share the same code for all five. The numbering is also the order of _bars and the
// argument of UpgradeGun. The pointers refer into g and this screen, so a Stat is for use within
// one call.
GunSelection::Stat GunSelection::stat(GunStats& g, int which) {
    switch (which) {
        case 0:
            // The underscored text receives the level and the plain one the price, here
            // _DamageLevel and DamageText; the other cases keep this order.
            return {&g.gunDamages.LevelNum, &g.gunDamages.price, &g.gunDamages.Damage, &DamageLevel,
                    &_DamageLevel,          &DamageText,         keys::DamageLevel};
        case 1:
            return {&g.gunRanges.LevelNum, &g.gunRanges.price, &g.gunRanges.Range, &RangeLevel,
                    &_RangeLevel,          &RangeText,         keys::RangeLevel};
        case 2:
            return {&g.gunStabilities.LevelNum,
                    &g.gunStabilities.price,
                    &g.gunStabilities.Stability,
                    &StabilityLevel,
                    &_StabilityLevel,
                    &StabilityText,
                    keys::StabilityLevel};
        case 3:
            return {&g.gunmagazines.LevelNum, &g.gunmagazines.price, &g.gunmagazines.Magazines,
                    &MagazinesLevel,          &_MagazinesLevel,      &MagazinesText,
                    keys::MagazinesLevel};
        default:
            return {&g.gunScopes.LevelNum, &g.gunScopes.price, &g.gunScopes.Scope, &ScopeLevel,
                    &_ScopeLevel,          &ScopeText,         keys::ScopeLevel};
    }
}

void GunSelection::start() {
    SettingsStore* s = menus::storeOf(*this);
    if (assignCoins && s) s->setInt(keys::Cash, keys::add(s->getInt(keys::Cash), coins));
    if (unlockAll) UnlockAll();
    // The authored GunNumber is marked as owned here, before SelectGun(0) below overwrites the
    // member.
    if (s) s->setInt(keys::gun(GunNumber), 1);
    // Guns bought in the weapon shop are owned here.
    for (int n = 1; s && n <= menus::kSharedGuns; ++n)
        if (menus::boughtInShop(s, n) && !menus::ownedInGunSelection(s, n)) s->setInt(keys::gun(n), 1);
    showCash();
    showMedals();
    // SelectGun refreshes this too, but it returns early on an empty catalogue, and the lock
    // images would then stay as authored.
    UpdatePrices();
    // Besides drawing gun 0, this stores it as the current gun when it is owned, replacing the
    // earlier stored choice.
    SelectGun(0);
    if (menus::readInt(s, keys::removeads) == 1) menus::showEntry(removeitems, 0, false);
    recommend();
    i = 1;
}

// Later levels suggest a stronger gun; a later matching rule overrides an earlier one.
void GunSelection::recommend() {
    menus::showAll(RecommendedTexts, false);
    menus::showAll(RecomendedGuns, false);
    SettingsStore* s = menus::storeOf(*this);
    int day = menus::readInt(s, keys::SelectedLevel);
    int night = menus::readInt(s, keys::SelectedLevelNM);
    // With both levels at 1 or below nothing is suggested, and RecomendNumber keeps its value.
    if (day <= 1 && night <= 1) return;
    auto either = [&](int lo, int hi) { return (day >= lo && day <= hi) || (night >= lo && night <= hi); };
    // Index 0 is a filler so that k is both the rule and the entry number. Day 4 with night 1
    // matches rule 2 only; day 4 with night 6 matches rules 2 and 3, and RecomendNumber ends at 3.
    // The last range is in effect open-ended.
    const bool rules[] = {false, either(2, 2), either(3, 5), either(6, 7), either(8, 1 << 30)};
    for (int k = 1; k <= 4; ++k) {
        if (!rules[k]) continue;
        menus::showEntry(RecommendedTexts, k, true);
        menus::showEntry(RecomendedGuns, k, true);
        RecomendNumber = k;
    }
}

// Rereads the stored cash every frame, so a change made outside this class appears without a call
// to it.
void GunSelection::update() {
    showCash();
}

void GunSelection::onDisable() {
    menus::hideBanner();
}

void GunSelection::showCash() {
    menus::setText(CashText, std::to_string(menus::readInt(menus::storeOf(*this), keys::Cash)));
}

void GunSelection::showMedals() {
    std::string medals = std::to_string(menus::readInt(menus::storeOf(*this), keys::Medals));
    menus::setText(MedalsCount, medals);
    menus::setText(MedalsCount1, medals);
}

// Writes ownership only and redraws nothing; start calls it ahead of UpdatePrices so that the lock
// images follow.
void GunSelection::UnlockAll() {
    if (auto* s = menus::storeOf(*this))
        for (int n = 0; n < static_cast<int>(_gunStats.size()); ++n) s->setInt(keys::gun(n), 1);
}

// Refreshes the locks of all guns, but levels and prices for the selected gun alone. It overwrites
// the level members from the store, so a new level has to be stored before this runs.
void GunSelection::UpdatePrices() {
    SettingsStore* s = menus::storeOf(*this);
    for (int n = 0; n < static_cast<int>(LockImages.size()); ++n)
        menus::showEntry(LockImages, n, !ownedGun(n));
    GunStats* g = gun();
    if (!g) return;
    for (int which = 0; which < kStatCount; ++which) {
        Stat st = stat(*g, which);
        *st.level = menus::readInt(s, keys::gun(GunNumber, st.suffix));
        menus::setText(*st.levelText, "Level " + std::to_string(*st.level));
        // Guards the lookup: with three prices, levels 0 to 2 show one, and level 3 leaves the
        // price text untouched.
        if (*st.level >= 0 && *st.level < static_cast<int>(st.price->size()))
            menus::setText(*st.priceText, std::to_string((*st.price)[static_cast<std::size_t>(*st.level)]));
    }
}

void GunSelection::showSilencer(bool on) {
    menus::showOwner(EnableSilencer, on);
    menus::showOwner(DisAbleSilnecer, !on);
}

void GunSelection::GunSpecs() {
    // Has to come first, because the bars below read the level members it loads.
    UpdatePrices();
    showCash();
    GunStats* g = gun();
    if (!g) return;
    SettingsStore* s = menus::storeOf(*this);
    std::string key = keys::gun(GunNumber, keys::SilenceActDeAct);
    // The key's existence means the silencer was bought, and its value is the switch: 1 on, 0 off.
    // Testing the value alone could not tell a silencer switched off from one never bought.
    if (s && s->hasKey(key)) {
        menus::show(g->InnerImage, false);
        int value = s->getInt(key);
        if (value == 0 || value == 1) {
            g->Silencer = value == 1;
            showSilencer(g->Silencer);
        }
    } else {
        menus::showOwner(EnableSilencer, false);
        menus::showOwner(DisAbleSilnecer, false);
        menus::show(g->InnerImage, true);
    }
    for (int which = 0; which < kStatCount; ++which) {
        Stat st = stat(*g, which);
        Image* bar = menus::entry(_bars, which);
        // A statistic of 65 fills the bar to 0.65; a level without an entry leaves the fill as it
        // was.
        if (bar && *st.level >= 0 && *st.level < static_cast<int>(st.values->size()))
            bar->setFillAmount((*st.values)[static_cast<std::size_t>(*st.level)] / 100.0f);
    }
}

void GunSelection::SelectGun(int gunNum) {
    if (gunNum < 0 || gunNum >= static_cast<int>(_gunStats.size())) return;
    menus::show(noCash, false);
    menus::showAll(HighLighters, false);
    menus::showEntry(HighLighters, gunNum, true);
    // Set before the calls below, since WaitForActiveGun and GunSpecs find their gun through this
    // member.
    GunNumber = gunNum;
    // The model on show is the gun whose name and price are on show, from the tap on.
    WaitForActiveGun();
    // The repeat a second later uses GunNumber as it is then, so after a quick second tap it shows
    // the newer gun, not this one.
    invoke("WaitForActiveGun", 1.0f);
    GunStats& g = _gunStats[static_cast<std::size_t>(gunNum)];
    menus::setText(PriceText, std::to_string(g.GunPrice));
    menus::setText(GunNameText, g.GunName);
    GunSpecs();
    GameObject* pricePanel = PriceText ? PriceText->gameObject().parent() : nullptr;
    bool owned = ownedGun(gunNum);
    if (pricePanel) pricePanel->setActive(!owned);
    menus::show(BuyBtn, !owned);
    menus::show(Upgrade, owned);
    // Only an owned gun becomes the stored current gun, whereas GunNum below follows every
    // selection; loadGameplay settles the difference before play.
    if (owned)
        if (auto* s = menus::storeOf(*this)) s->setInt(keys::CurrentGun, gunNum);
    GameManager::Instance().GunNum = gunNum;
}

// Hides all four notices first, so a null notice simply clears the line.
void GunSelection::showNotice(GameObject* notice) {
    menus::show(noCash, false);
    menus::show(FullUpGraded, false);
    menus::showOwner(NoMedals, false);
    menus::showOwner(CashAdded, false);
    if (notice) notice->setActive(true);
}

void GunSelection::RewardVideo() {
    menus::requestCashVideo();
}

// Hides every model before showing one, so no earlier gun stays visible, and an invalid GunNumber
// leaves none on show.
void GunSelection::WaitForActiveGun() {
    for (auto& g : _gunStats) menus::show(g.GunModel, false);
    if (GunStats* g = gun()) menus::show(g->GunModel, true);
}

// Ownership is not tested here; SelectGun and UpdateAfterPurchase hide BuyBtn for an owned gun.
void GunSelection::BuyGun() {
    GunStats* g = gun();
    SettingsStore* s = menus::storeOf(*this);
    if (!g || !s) return;
    int cash = s->getInt(keys::Cash);
    // Exact cash is enough: 500 for a gun priced 500 leaves 0.
    if (cash < g->GunPrice) {
        showNotice(noCash.get());
        return;
    }
    SaveTogether purchase(s);  // the cash, the gun and its being equipped reach the file as one
    s->setInt(keys::gun(GunNumber), 1);
    s->setInt(keys::Cash, cash - g->GunPrice);
    GameManager::Instance().GunNum = GunNumber;
    menus::showEntry(LockImages, GunNumber, false);
    // Runs while purchase is still in scope, so its write of the current gun joins the same group.
    UpdateAfterPurchase();
}

void GunSelection::UpdateAfterPurchase() {
    showCash();
    if (PriceText)
        if (auto* panel = PriceText->gameObject().parent()) panel->setActive(false);
    menus::show(BuyBtn, false);
    menus::show(Upgrade, true);
    GameManager::Instance().GunNum = GunNumber;
    if (auto* s = menus::storeOf(*this)) s->setInt(keys::CurrentGun, GunNumber);
}

void GunSelection::UpgradeGun(int statistic) {
    GunStats* g = gun();
    SettingsStore* s = menus::storeOf(*this);
    if (statistic < 0 || statistic >= kStatCount || !g || !s) return;
    Stat st = stat(*g, statistic);
    // This member was loaded for GunNumber by the last UpdatePrices, so the selection and the
    // levels must not be changed separately.
    int level = *st.level;
    // The list's length is the level cap. With LevelNum {1, 2, 3}, steps is 3: levels 0 and 1 can
    // be raised because 1 and 2 are below 3, while level 2 holds 3 and counts as full.
    int steps = static_cast<int>(st.levelNum->size());
    // A level list shorter than the rule needs reads as fully upgraded rather than overrunning.
    bool full = level < 0 || level >= steps || (*st.levelNum)[static_cast<std::size_t>(level)] >= steps ||
                level >= static_cast<int>(st.price->size());
    if (full) {
        showNotice(FullUpGraded.get());
        // Wait hides the fully-upgraded notice after a second; the no-cash notice has no timer and
        // stays until another notice or selection.
        invoke("Wait", 1.0f);
        return;
    }
    int p = (*st.price)[static_cast<std::size_t>(level)];
    int cash = s->getInt(keys::Cash);
    if (cash < p) {
        showNotice(noCash.get());
        return;
    }
    SaveTogether purchase(s);
    s->setInt(keys::Cash, cash - p);
    *st.level = level + 1;
    s->setInt(keys::gun(GunNumber, st.suffix), *st.level);
    // Reads the level back from the store, so it has to follow the write above, or the old level
    // would replace the new one.
    GunSpecs();
}

void GunSelection::SilencePurchase() {
    GunStats* g = gun();
    SettingsStore* s = menus::storeOf(*this);
    if (!g || !s) return;
    std::string key = keys::gun(GunNumber, keys::SilenceActDeAct);
    if (s->hasKey(key)) {
        // Flips the value that GunSpecs last loaded from the same key, so the stored switch and
        // the one on show change together.
        g->Silencer = !g->Silencer;
        s->setInt(key, g->Silencer ? 1 : 0);
        showSilencer(g->Silencer);
    } else {
        int cash = s->getInt(keys::Cash);
        // Too little cash ends here without a notice, and the for-sale picture stays visible.
        if (cash < g->SilencePrice) return;
        SaveTogether purchase(s);
        s->setInt(key, 1);
        s->setInt(keys::Cash, cash - g->SilencePrice);
        showCash();
        g->Silencer = true;
        // The other text needs no hiding, because GunSpecs hides both while the silencer is not
        // bought.
        menus::showOwner(EnableSilencer, true);
    }
    menus::show(g->InnerImage, false);
}

void GunSelection::MedalsToCash() {
    SettingsStore* s = menus::storeOf(*this);
    int medals = menus::readInt(s, keys::Medals);
    if (!s || medals <= 0) {
        showNotice(NoMedals ? &NoMedals->gameObject() : nullptr);
        invoke("WaitSome", 2.0f);
        return;
    }
    {
        // The inner block ends the grouped save before the texts and the notice are updated.
        SaveTogether exchange(s);
        // Three medals give 1500 cash. The LL keeps the product in 64 bits: 5,000,000 medals make
        // 2,500,000,000, beyond a 32-bit int.
        s->setInt(keys::Cash, keys::add(s->getInt(keys::Cash), 500LL * medals));
        s->setInt(keys::Medals, 0);
    }
    showMedals();
    showCash();
    showNotice(CashAdded ? &CashAdded->gameObject() : nullptr);
    invoke("WaitForCashAdded", 1.5f);
}

// A gun that is only on show, not owned, does not go into the level: the equipped gun does.
void GunSelection::loadGameplay() {
    auto& gm = GameManager::Instance();
    // If gun 3 is on show but not owned and the stored current gun 1 is owned, gun 1 goes into the
    // level; if neither is owned, gun 0 does.
    if (!ownedGun(gm.GunNum)) {
        int current = menus::readInt(menus::storeOf(*this), keys::CurrentGun);
        gm.GunNum = ownedGun(current) ? current : 0;
    }
    if (auto* l = loadingScreen.get())
        l->LoadScene(gm.nightMode ? l->GamePlayNighSceneName : l->GamePlaySceneName);
}

void GunSelection::StartGame() {
    // Guns are ranked by index: with RecomendNumber 3, guns 0 to 2 open the recommendation panel
    // and gun 3 or higher starts. At 0 no selected gun is held back.
    if (GunNumber < RecomendNumber) {
        menus::show(RecommenedGun, true);
        return;
    }
    loadGameplay();
    menus::requestInterstitial();
}

// Skips the recommendation test of StartGame, so a weaker gun can still be taken into the level.
void GunSelection::GoToGameplay() {
    menus::requestSecondInterstitial();
    loadGameplay();
    menus::requestSmartBanner();
}

void GunSelection::GoToLevelSelection() {
    if (auto* l = loadingScreen.get()) l->LoadScene(l->levelSelctionSceneName);
}

void GunSelection::Wait() {
    menus::show(FullUpGraded, false);
}

// Runs 1.5 seconds after an exchange and closes the medal dialog along with the notice, whereas
// WaitSome leaves the dialog open.
void GunSelection::WaitForCashAdded() {
    menus::showOwner(CashAdded, false);
    menus::show(MedalDialog, false);
}

void GunSelection::WaitSome() {
    menus::showOwner(NoMedals, false);
}

}  // namespace gs
