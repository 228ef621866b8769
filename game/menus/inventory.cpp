/*
 * Runs a shop page around one number, gunno, which paging and GunActive change and which Buy and
 * SelectGunFun then act on. Ownership, cash, health and the equipped gun live in the settings
 * store, so the page is drawn by reading stored values back. On entry, start() fills in defaults,
 * repaints owned guns and upgrades, and settles which gun is shown as equipped. A table turns item
 * numbers into store keys, prices, sprites and messages, so the guns and the grenade share one
 * purchase path. Popups and the equip notice are taken down again by the timed routines Deactive
 * and Wait.
 */
#include "game/menus/inventory.h"

#include "game/menus/menu_ads.h"
#include "game/menus/menu_helpers.h"
#include "game/state/game_manager.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"

namespace gs {

// start() does not reset it, so a newly opened page begins with the number left by the previous
// visit until paging or GunActive changes it.
int Inventory::gunno = 0;
bool Inventory::Silence = false;

// Price and sprite are pointers to members rather than values, because the table is static and
// shared while the prices and sprites belong to each Inventory object. priceOf and spriteOf
// resolve them against the current object.
struct Inventory::Item {
    int number;
    const char* key;
    int Inventory::*price;
    std::string Inventory::*sprite;  // null for the grenade, which has its own image
    const char* message;
};

namespace {
constexpr int kUpgradeable = 5;  // shop numbers 0 to 4 carry upgrade panels
// Callers test this before they turn the number into a vector index. A negative number cast to an
// unsigned index would become a huge one, so the lower bound matters as much as the upper.
bool upgradeIndex(int g) {
    return g >= 0 && g < kUpgradeable;
}
}  // namespace

// Looks a row up by position, so rows must stay in number order without gaps: item(4) reads
// items[3], the Scar row. Number 0, the default gun, has no row and gives null like any number
// outside 1 to 8, so callers check the result or keep to known numbers.
const Inventory::Item* Inventory::item(int number) {
    static const Item items[] = {
        {1, keys::DoubleGun, &Inventory::DoubleGun_Price, &Inventory::DoubleGun, "DoubleGun Unlocked"},
        {2, keys::QK, &Inventory::QK_Price, &Inventory::QK, "QK Unlocked"},
        {3, keys::ShotGun, &Inventory::Shotgun_Price, &Inventory::shotgun, "ShotGun Unlocked"},
        {4, keys::Scar, &Inventory::Scar_price, &Inventory::Scar, "Scar Machine Gun Unlocked"},
        {5, keys::SMG3, &Inventory::SMG3_price, &Inventory::SMG3, "SMG3 Gun Unlocked"},
        {6, keys::Carbine, &Inventory::Carbine_price, &Inventory::Carbine, "Carbine Machine Gun Unlocked"},
        {7, keys::HMG64, &Inventory::HMG64_price, &Inventory::HMG64, "HMG64 Machine Gun Unlocked"},
        {8, keys::Grenade, &Inventory::Grenade_Price, nullptr, "Item Unlocked"},
    };
    return number >= 1 && number <= 8 ? &items[number - 1] : nullptr;
}

// The strings repeat the members' exact spelling, odd capitals included. GunActive also names
// WaitForActiveGun as a string, so that operation must be renamed in both places. The static gunno
// and Silence are not registered, as they belong to the process and not to one object.
void Inventory::reflect(Reflect<Inventory>& r) {
    using I = Inventory;
    r.field("Weapons", &I::Weapons);
    r.field("DetailsOfWeapons", &I::DetailsOfWeapons);
    r.field("AllGuns", &I::AllGuns);
    r.field("Loading", &I::Loading);
    r.field("HealthDialogue", &I::HealthDialogue);
    r.field("NewWeapon", &I::NewWeapon);
    r.field("RewardVideoBtn", &I::RewardVideoBtn);
    r.field("GunEquiped", &I::GunEquiped);
    r.field("ScopePurchaserDialog", &I::ScopePurchaserDialog);
    r.field("BuyBtn", &I::BuyBtn);
    r.field("SelectBtn", &I::SelectBtn);
    r.field("NoCoins", &I::NoCoins);
    r.field("PriceObj", &I::PriceObj);
    r.field("PopupObj", &I::PopupObj);
    r.field("EquippedWeapons", &I::EquippedWeapons);
    r.field("InventoryWeapons", &I::InventoryWeapons);
    r.field("PriceTxt", &I::PriceTxt);
    r.field("Cash", &I::Cash);
    r.field("Popup", &I::Popup);
    r.field("HealthTxt", &I::HealthTxt);
    r.field("SelectedGun", &I::SelectedGun);
    r.field("GrenadeImage", &I::GrenadeImage);
    r.field("EquipedButton", &I::EquipedButton);
    r.field("InventoryButton", &I::InventoryButton);
    r.field("DoubleGun", &I::DoubleGun);
    r.field("QK", &I::QK);
    r.field("shotgun", &I::shotgun);
    r.field("Scar", &I::Scar);
    r.field("SMG3", &I::SMG3);
    r.field("Carbine", &I::Carbine);
    r.field("HMG64", &I::HMG64);
    r.field("Lock", &I::Lock);
    r.field("HealthBar", &I::HealthBar);
    r.field("QK_Price", &I::QK_Price);
    r.field("DoubleGun_Price", &I::DoubleGun_Price);
    r.field("Shotgun_Price", &I::Shotgun_Price);
    r.field("Scar_price", &I::Scar_price);
    r.field("SMG3_price", &I::SMG3_price);
    r.field("Carbine_price", &I::Carbine_price);
    r.field("HMG64_price", &I::HMG64_price);
    r.field("Grenade_Price", &I::Grenade_Price);
    r.field("btnName", &I::btnName);
    r.field("Price", &I::Price);
    r.field("Equipted", &I::Equipted);
    r.field("InventorySel", &I::InventorySel);
    r.field("NoEquipted", &I::NoEquipted);
    r.field("NoInventorySel", &I::NoInventorySel);
    r.field("UpGradeButtons", &I::UpGradeButtons);
    r.field("WeaponsUpgradeScrollers", &I::WeaponsUpgradeScrollers);
    r.field("PricesOfSilenceShots", &I::PricesOfSilenceShots);
    r.field("SilenceInnerImages", &I::SilenceInnerImages);
    r.field("EnableDisable", &I::EnableDisable);
    r.field("PricesOfScopes", &I::PricesOfScopes);
    r.field("InnerImageOfScopes", &I::InnerImageOfScopes);
    r.field("PurchasedScopes", &I::PurchasedScopes);
    r.field("pricesOfRanges", &I::pricesOfRanges);
    r.field("InnerImagesOfRange", &I::InnerImagesOfRange);
    r.field("PurchasedRanges", &I::PurchasedRanges);
    r.field("pricesOfStability", &I::pricesOfStability);
    r.field("InnerImagesOfStability", &I::InnerImagesOfStability);
    r.field("PurchasedStability", &I::PurchasedStability);
    r.field("pricesOfMagazines", &I::pricesOfMagazines);
    r.field("InnerImagesOfMagazines", &I::InnerImagesOfMagazines);
    r.field("PurchasedMagazines", &I::PurchasedMagazines);
    r.field("pricesOfDamage", &I::pricesOfDamage);
    r.field("InnerImagesOfDamage", &I::InnerImagesOfDamage);
    r.field("PurchasedDamage", &I::PurchasedDamage);
    r.field("EquippedGunName", &I::EquippedGunName);
    r.operation("ShowInVentory", &I::ShowInVentory);
    r.operation("ShowEquiped", &I::ShowEquiped);
    r.operation("Back", &I::Back);
    r.operation("RewardVideo", &I::RewardVideo);
    r.operation("Play", &I::Play);
    r.operation("YesForScope", &I::YesForScope);
    r.operation("NoForScope", &I::NoForScope);
    r.operation("ClickForUpgrade", &I::ClickForUpgrade);
    r.operation("SilenecerActivate", &I::SilenecerActivate);
    r.operation("ScopeActive", &I::ScopeActive);
    r.operation("RangeActive", &I::RangeActive);
    r.operation("Stability", &I::Stability);
    r.operation("Magazines", &I::Magazines);
    r.operation("Damage", &I::Damage);
    r.operation("GunActive", &I::GunActive);
    r.operation("WaitForActiveGun", &I::WaitForActiveGun);
    r.operation("NextGunSelection", &I::NextGunSelection);
    r.operation("PreGunSelection", &I::PreGunSelection);
    r.operation("SelectGunFun", &I::SelectGunFun);
    r.operation("Buy", &I::Buy);
    r.operation("HealthAdd", &I::HealthAdd);
    r.operation("IncreaseHealth", &I::IncreaseHealth);
    r.operation("NoHealth", &I::NoHealth);
    r.operation("Clear", &I::Clear);
    r.operation("Set", &I::Set);
}

int Inventory::priceOf(const Item& it) const {
    return this->*(it.price);
}

// The pointer leads into this object and is null for item 8. Callers that dereference it directly
// therefore keep to items 1 to 7.
const std::string* Inventory::spriteOf(const Item& it) const {
    return it.sprite ? &(this->*(it.sprite)) : nullptr;
}

// Two records can prove ownership: the unlocked text under the item's own key, or, for numbers up
// to kSharedGuns, the record that gun selection keeps. Either one is enough. The default gun needs
// no record, and a number without a row is never owned.
bool Inventory::owned(int number) const {
    if (number == 0) return true;
    const Item* it = item(number);
    const SettingsStore* s = menus::storeOf(*this);
    if (!it) return false;
    return menus::holds(s, it->key, keys::unlockedText) ||
           (number <= menus::kSharedGuns && menus::ownedInGunSelection(s, number));
}

// The order matters: grants and defaults are written first, then the display is built from the
// store. Drawing earlier would show locks and health from before those writes.
void Inventory::start() {
    if (auto* b = EquipedButton.get()) b->setSprite(Equipted);
    if (auto* b = InventoryButton.get()) b->setSprite(NoInventorySel);
    if (GameObject* page = EquippedWeapons.get(); page && page->activeSelf()) menus::show(AllGuns, false);
    SettingsStore* s = menus::storeOf(*this);
    // Written on every visit, so with a store present the grenade counts as owned from here on,
    // and paging to it offers selection instead of a price.
    if (s) s->setString(keys::Grenade, keys::unlockedText);
    // Puts the clock back to normal speed in case an earlier scene left it slowed or stopped.
    engine().clock().timeScale = 1;
    // The stored value 1 also unlocks items 1 to 8. This has to run before the ownership loop
    // below, which then removes the gun locks in the same pass.
    if (menus::readInt(s, keys::removeads) == 1) {
        for (int n = 1; n <= 8; ++n) s->setString(item(n)->key, keys::unlockedText);
        menus::show(RewardVideoBtn, false);
    }
    // Only a missing key gets the starting 40. A stored 0 is a real value and is kept.
    if (s && !s->hasKey(keys::Health)) s->setInt(keys::Health, 40);
    refreshHealth();
    // Each owned gun overwrites the same image, so the equipped gun has to be drawn after this
    // loop. With guns 2 and 5 owned and gun 2 equipped, the image goes from QK to SMG3 and then
    // back to QK.
    for (int n = 1; n <= 7; ++n) {
        if (!owned(n)) continue;
        showSelectedGun(*spriteOf(*item(n)));
        menus::showEntry(Lock, n - 1, false);
    }
    int current = menus::readInt(s, keys::CurrentGun);
    if (current >= 1 && current <= 7) showSelectedGun(*spriteOf(*item(current)));
    // A stored number outside 0 to 7 falls back to the default gun's name, so the caption does not
    // look up a panel that belongs to no gun.
    showEquippedName(current >= 0 && current <= 7 ? current : 0);
    showOwnedUpgrades();

    // The silencer is restored apart from the other upgrades because it has a switch as well as a
    // purchase. A stored 1 shows the switch's first child, and any other value shows the second.
    for (int g = 0; g < kUpgradeable; ++g) {
        if (!menus::holds(s, keys::sniper(g, keys::UpgradeKind::Silencer), keys::UnlockText)) continue;
        bool on = menus::readInt(s, keys::enableDisable(g)) == 1;
        menus::showEntry(SilenceInnerImages, g, false);
        if (auto* sw = menus::entry(EnableDisable, g)) {
            if (auto* c = sw->child(0)) c->setActive(on);
            if (auto* c = sw->child(1)) c->setActive(!on);
        }
    }
}

// Cash is read again on every update, so code that spends or adds cash only has to write the store
// and need not touch this text.
void Inventory::update() {
    menus::setText(Cash, std::to_string(menus::readInt(menus::storeOf(*this), keys::Cash)));
}

// Health is not polled the way cash is. Code that changes the stored health must call this
// afterwards, or the text and the bar keep the old value.
void Inventory::refreshHealth() {
    int health = menus::readInt(menus::storeOf(*this), keys::Health);
    menus::setText(HealthTxt, std::to_string(health));
    if (auto* bar = HealthBar.get()) bar->setValue(static_cast<float>(health));
}

void Inventory::showSelectedGun(const std::string& sprite) {
    if (auto* image = SelectedGun.get()) {
        image->setEnabled(true);
        image->setSprite(sprite);
    }
}

// Mirror of ShowEquiped: tab sprites, pages and gun models have to change together. The item page
// is not redrawn here, so it comes back as it was last left.
void Inventory::ShowInVentory() {
    if (auto* b = InventoryButton.get()) b->setSprite(InventorySel);
    if (auto* b = EquipedButton.get()) b->setSprite(NoEquipted);
    menus::show(InventoryWeapons, true);
    menus::show(EquippedWeapons, false);
    menus::show(AllGuns, true);
}

void Inventory::ShowEquiped() {
    if (auto* b = EquipedButton.get()) b->setSprite(Equipted);
    if (auto* b = InventoryButton.get()) b->setSprite(NoInventorySel);
    menus::show(InventoryWeapons, false);
    menus::show(EquippedWeapons, true);
    menus::show(AllGuns, false);  // the armory's models stay behind its own tab
}

void Inventory::Back() {
    if (auto* manager = engine().service<SceneManager>()) manager->loadScene("MainMenu");
    GameManager::Instance().buylasergun = false;
}

// Counterpart of showSelect: each hides the button that the other shows, so the page offers either
// a purchase or a selection. The shown amount is also kept in Price.
void Inventory::showPrice(int price) {
    menus::show(BuyBtn, true);
    Price = price;
    menus::setText(PriceTxt, std::to_string(Price));
    menus::show(PriceObj, true);
    menus::show(SelectBtn, false);
}

void Inventory::showSelect() {
    menus::show(BuyBtn, false);
    menus::show(PriceObj, false);
    menus::show(SelectBtn, true);
}

// The buy or select state of items 1 to 8 while paging.
void Inventory::showBuyOrSelect(int number) {
    // Number 0 has no row and returns below with the buttons untouched, which is why showItem and
    // GunActive set the default gun's buttons themselves.
    const Item* it = item(number);
    if (!it) return;
    if (!owned(number)) {
        showPrice(priceOf(*it));
        return;
    }
    if (number == 8)
        if (auto* g = GrenadeImage.get()) g->setEnabled(true);
    showSelect();
}

// Changes the number and the buttons at once but leaves the model and details to WaitForActiveGun
// one second later. That callback reads gunno when it runs, so picking 2 and then 3 within the
// second shows item 3, not item 2.
void Inventory::GunActive(int Number) {
    gunno = Number;
    invoke("WaitForActiveGun", 1.0f);
    // Hides every upgrade button before showing one. The index -1 means none: an unowned gun
    // passes it, and the lookup is expected to find no entry.
    auto showOnlyUpgrade = [this](int index) {
        for (auto& b : UpGradeButtons) menus::showOwner(b, false);
        if (auto* b = menus::entry(UpGradeButtons, index)) b->gameObject().setActive(true);
    };
    if (gunno == 0) {
        menus::show(BuyBtn, false);
        menus::show(PriceObj, false);
        showOnlyUpgrade(0);
    } else if (gunno >= 1 && gunno <= 4) {
        showBuyOrSelect(gunno);
        showOnlyUpgrade(owned(gunno) ? gunno : -1);
    } else if (gunno >= 5 && gunno <= 8) {
        showBuyOrSelect(gunno);
    }
}

void Inventory::WaitForActiveGun() {
    // Everything is hidden first because the callback does not know which item was on show before.
    menus::showAll(Weapons, false);
    menus::showAll(DetailsOfWeapons, false);
    menus::showEntry(Weapons, gunno, true);
    menus::showEntry(DetailsOfWeapons, gunno, true);
}

// Paging shows the whole page of the new item at once: model, name, price or owned, and that
// gun's upgrades, so what is on screen is always what Buy and Equip act on.
void Inventory::NextGunSelection() {
    // The cast to int keeps an empty list from wrapping: size 0 gives -1, so gunno 0 does not
    // advance. With nine models the last number is 8, and paging stops there instead of going
    // round.
    if (gunno < static_cast<int>(Weapons.size()) - 1) {
        ++gunno;
        log("Gun Number " + std::to_string(gunno));
        showItem();
    }
    // Started even when the last item is already on show. It takes down the equip notice after 1.5
    // seconds.
    startRoutine("Wait", Wait());
}

void Inventory::PreGunSelection() {
    if (gunno == 0) return;
    --gunno;
    showItem();
}

// Redraws from gunno and stored ownership alone, so it can follow any change of gunno. Unlike
// GunActive it swaps the model without a delay.
void Inventory::showItem() {
    menus::showAll(Weapons, false);
    menus::showEntry(Weapons, gunno, true);
    showDetails(gunno);
    if (gunno == 0) {
        menus::show(BuyBtn, false);
        menus::show(PriceObj, false);
        menus::show(SelectBtn, true);  // the default gun can be equipped again
    } else {
        showBuyOrSelect(gunno);
    }
    showUpgradeFor(gunno);
}

// A number without a details panel leaves all panels hidden and returns early. The Info text is
// optional; for an unowned item priced at 500 it reads "Price $500", and after the purchase
// "Owned".
void Inventory::showDetails(int number) {
    menus::showAll(DetailsOfWeapons, false);
    GameObject* details = menus::entry(DetailsOfWeapons, number);
    if (!details) return;
    details->setActive(true);
    const Item* it = item(number);
    GameObject* info = details->find("Info");
    if (Text* t = info ? info->get<Text>() : nullptr) {
        if (number == 0)
            t->setText("Owned from the start");
        else if (it)
            t->setText(owned(number) ? "Owned" : "Price $" + std::to_string(priceOf(*it)));
    }
    // Locks run one behind item numbers, since the default gun has none: item 3 uses entry 2.
    // Testing the row first keeps number 0 from asking for entry -1.
    if (it && owned(number)) menus::showEntry(Lock, number - 1, false);
}

// The upgrade button of an owned upgradeable gun; an open upgrade panel follows the page.
void Inventory::showUpgradeFor(int number) {
    // Both conditions are needed: guns 5 to 7 and the grenade have no panel, and an upgradeable
    // gun gets its button only once it is owned.
    const bool upgradeable = upgradeIndex(number) && owned(number);
    for (auto& b : UpGradeButtons) menus::showOwner(b, false);
    if (upgradeable)
        if (auto* b = menus::entry(UpGradeButtons, number)) b->gameObject().setActive(true);
    // Paging never opens a panel, it only moves an open one. Going from gun 3 to an owned gun 4
    // swaps the panels. Going on to item 5 closes it, and coming back to gun 4 leaves it closed
    // because none is open any more.
    bool panelOpen = false;
    for (auto& p : WeaponsUpgradeScrollers) panelOpen = panelOpen || (p && p->activeSelf());
    if (!panelOpen) return;
    menus::showAll(WeaponsUpgradeScrollers, false);
    if (upgradeable) menus::showEntry(WeaponsUpgradeScrollers, number, true);
}

// The name comes from the text in the details panel, not from the item table, so changing that
// text also changes the equipped caption. Any missing step on the way gives an empty string.
std::string Inventory::itemName(int number) const {
    GameObject* details = menus::entry(DetailsOfWeapons, number);
    GameObject* name = details ? details->find("Name") : nullptr;
    Text* t = name ? name->get<Text>() : nullptr;
    return t ? t->text() : std::string();
}

// An empty name clears the caption, so the prefix never stands alone.
void Inventory::showEquippedName(int number) {
    std::string name = itemName(number);
    menus::setText(EquippedGunName, name.empty() ? std::string() : "EQUIPPED: " + name);
}

// Upgrades bought on an earlier visit show as owned, never for sale again.
void Inventory::showOwnedUpgrades() {
    SettingsStore* s = menus::storeOf(*this);
    // Holds references to this object's lists rather than copies, so a row is meant to live only
    // as long as the call. The silencer is absent because start() restores it together with its
    // switch.
    struct Kind {
        keys::UpgradeKind kind;
        const std::vector<Ref<GameObject>>& forSale;
        const std::vector<Ref<GameObject>>& bought;
    };
    const Kind kinds[] = {
        {keys::UpgradeKind::Scope, InnerImageOfScopes, PurchasedScopes},
        {keys::UpgradeKind::Range, InnerImagesOfRange, PurchasedRanges},
        {keys::UpgradeKind::Stability, InnerImagesOfStability, PurchasedStability},
        {keys::UpgradeKind::Magazines, InnerImagesOfMagazines, PurchasedMagazines},
        {keys::UpgradeKind::Damage, InnerImagesOfDamage, PurchasedDamage},
    };
    for (int g = 0; g < kUpgradeable; ++g)
        for (auto& k : kinds) {
            // An upgrade that was not bought is skipped, leaving its images as the scene set them.
            // Only the bought state is drawn here.
            if (!menus::holds(s, keys::sniper(g, k.kind), keys::UnlockText)) continue;
            menus::showEntry(k.bought, g, true);
            menus::showEntry(k.forSale, g, false);
        }
}

void Inventory::RewardVideo() {
    menus::requestCashVideo();
}

// Equipping a gun from 0 to 7 stores its number as the current gun. The grenade only shows its
// image and the notice, so the gun equipped before it stays equipped.
void Inventory::SelectGunFun() {
    SettingsStore* s = menus::storeOf(*this);
    // The notice line under the page says one thing at a time.
    auto equipNotice = [this] {
        menus::show(BuyBtn, false);
        menus::show(PriceObj, false);
        menus::show(NoCoins, false);
        menus::show(GunEquiped, true);
    };
    if (gunno == 0) {
        if (s) s->setInt(keys::CurrentGun, 0);
        menus::show(BuyBtn, false);
        menus::show(PriceObj, false);
        showEquippedName(0);
        menus::show(NoCoins, false);
        menus::show(GunEquiped, true);
    } else if (gunno >= 1 && gunno <= 7) {
        if (s) s->setInt(keys::CurrentGun, gunno);
        showSelectedGun(*spriteOf(*item(gunno)));
        showEquippedName(gunno);
        equipNotice();
    } else if (gunno == 8) {
        if (auto* g = GrenadeImage.get()) g->setEnabled(true);
        equipNotice();
    }
    startRoutine("Wait", Wait());
}

// Does not start the timer itself: the caller must start Deactive, or the popup stays up. The
// NoCoins line is not part of that timer and goes away with the next Buy or equip.
void Inventory::notEnoughCash() {
    menus::show(GunEquiped, false);
    menus::show(NoCoins, true);
    menus::show(PopupObj, true);
    menus::setText(Popup, "Not Enough Cash");
}

void Inventory::Buy() {
    menus::show(NoCoins, false);
    // The default gun has no row, so there is nothing to sell and the method ends without a popup.
    const Item* it = item(gunno);
    if (!it) return;
    // Charge the item's own price: `Price` only follows the display, which a re-entered shop
    // has not refreshed yet.
    Price = priceOf(*it);
    SettingsStore* s = menus::storeOf(*this);
    int cash = menus::readInt(s, keys::Cash);
    // Having exactly the price is enough: cash 500 and price 500 leaves 0. A missing store takes
    // the refusal branch, so nothing below is reached without one.
    if (!s || cash < Price) {
        notEnoughCash();
    } else {
        SaveTogether purchase(s);  // the cash and what it bought reach the file as one
        // Every store write of this purchase belongs inside this block, the equipped gun's number
        // below included, because the grouping object lives only until the block ends.
        s->setInt(keys::Cash, cash - Price);
        s->setString(it->key, keys::unlockedText);
        if (it->number <= menus::kSharedGuns) s->setInt(keys::gun(it->number), 1);  // owned in play too
        menus::show(BuyBtn, false);
        menus::show(PriceObj, false);
        menus::show(PopupObj, true);
        menus::setText(Popup, it->message);
        if (it->number == 8) {
            if (auto* g = GrenadeImage.get()) g->setEnabled(true);
        } else {
            showSelectedGun(*spriteOf(*it));
            s->setInt(keys::CurrentGun, it->number);  // a bought gun is equipped at once
            showEquippedName(it->number);
        }
        menus::showEntry(Lock, it->number - 1, false);
        // These calls read ownership back from the store, so they must come after the unlocked
        // text is written. The details then change from the price to "Owned", and an upgradeable
        // gun gets its upgrade button.
        showDetails(it->number);
        showUpgradeFor(it->number);
        menus::show(SelectBtn, true);
    }
    // Both outcomes put up the popup, so one timer after the branches serves them both.
    startRoutine("Deactive", Deactive());
}

// From the starting 40, three purchases of 20 reach 100, and from then on the dialog no longer
// opens.
void Inventory::HealthAdd() {
    if (menus::readInt(menus::storeOf(*this), keys::Health) != 100) menus::show(HealthDialogue, true);
}

void Inventory::IncreaseHealth() {
    SettingsStore* s = menus::storeOf(*this);
    int cash = menus::readInt(s, keys::Cash);
    menus::show(HealthDialogue, false);
    // The test means at least 5000, so a player with exactly that much ends at 0. refreshHealth
    // reads the store, so it has to follow the health write, and the early return skips the popup
    // timer because no popup was shown.
    if (s && cash > 4999) {
        SaveTogether purchase(s);
        s->setInt(keys::Cash, cash - 5000);
        s->setInt(keys::Health, keys::add(s->getInt(keys::Health), 20));
        refreshHealth();
        return;
    }
    menus::show(PopupObj, true);
    menus::setText(Popup, "Not Enough Cash");
    startRoutine("Deactive", Deactive());
}

void Inventory::NoHealth() {
    menus::show(HealthDialogue, false);
}

// This also removes ownership, upgrades and health. The next start() writes the grenade and health
// 40 again, while gunno and Silence keep their values because they are not in the store.
void Inventory::Clear() {
    if (auto* s = menus::storeOf(*this)) s->deleteAll();
}

void Inventory::Set() {
    if (auto* s = menus::storeOf(*this)) s->setInt(keys::Cash, 100000);
}

// Opening a panel here is what makes showUpgradeFor carry it along while paging. A number outside
// 0 to 4 leaves the open panel as it is.
void Inventory::ClickForUpgrade(int GunValue) {
    if (!upgradeIndex(GunValue)) return;
    menus::showAll(WeaponsUpgradeScrollers, false);
    menus::showEntry(WeaponsUpgradeScrollers, GunValue, true);
}

// Shared purchase path for the upgrades that have no switch. The number must fit both the
// upgradeable range and the price list, so a list shorter than five simply sells nothing for the
// guns it lacks.
void Inventory::buyUpgrade(int g, keys::UpgradeKind kind, const std::vector<int>& prices,
                           const std::vector<Ref<GameObject>>& forSale,
                           const std::vector<Ref<GameObject>>& bought) {
    SettingsStore* s = menus::storeOf(*this);
    if (!s || !upgradeIndex(g) || g >= static_cast<int>(prices.size())) return;
    int p = prices[static_cast<std::size_t>(g)];
    std::string key = keys::sniper(g, kind);
    int cash = s->getInt(keys::Cash);
    // The stored text guards against paying twice. With cash 700 and price 300 the first tap
    // leaves 400, and a second tap finds the key already written and changes nothing.
    if (cash >= p && s->getString(key) != keys::UnlockText) {
        SaveTogether purchase(s);
        s->setInt(keys::Cash, cash - p);
        s->setString(key, keys::UnlockText);
        // The same swap that showOwnedUpgrades makes on a later visit, so the panel looks alike
        // right after the purchase and after a return.
        menus::showEntry(bought, g, true);
        menus::showEntry(forSale, g, false);
    } else if (cash < p) {
        notEnoughCash();
        startRoutine("Deactive", Deactive());
    }
}

// This and the four methods after it differ only in the upgrade kind and its lists. Within one
// call the same g picks the price, the sale image and the bought image, so the three lists must
// keep the same gun order.
void Inventory::ScopeActive(int g) {
    buyUpgrade(g, keys::UpgradeKind::Scope, PricesOfScopes, InnerImageOfScopes, PurchasedScopes);
}
void Inventory::RangeActive(int g) {
    buyUpgrade(g, keys::UpgradeKind::Range, pricesOfRanges, InnerImagesOfRange, PurchasedRanges);
}
void Inventory::Stability(int g) {
    buyUpgrade(g, keys::UpgradeKind::Stability, pricesOfStability, InnerImagesOfStability,
               PurchasedStability);
}
void Inventory::Magazines(int g) {
    buyUpgrade(g, keys::UpgradeKind::Magazines, pricesOfMagazines, InnerImagesOfMagazines,
               PurchasedMagazines);
}
void Inventory::Damage(int g) {
    buyUpgrade(g, keys::UpgradeKind::Damage, pricesOfDamage, InnerImagesOfDamage, PurchasedDamage);
}

// A purchase is followed at once by a switch, whose direction comes from the one flag all five
// guns share.
void Inventory::SilenecerActivate(int g) {
    SettingsStore* s = menus::storeOf(*this);
    if (!s || !upgradeIndex(g) || g >= static_cast<int>(PricesOfSilenceShots.size())) return;
    int p = PricesOfSilenceShots[static_cast<std::size_t>(g)];
    std::string key = keys::sniper(g, keys::UpgradeKind::Silencer);
    int cash = s->getInt(keys::Cash);
    GameObject* sw = menus::entry(EnableDisable, g);
    // Read before the purchase so that an owned silencer goes straight to the switch, whatever the
    // cash.
    bool bought = s->getString(key) == keys::UnlockText;
    if (cash >= p && !bought) {
        SaveTogether purchase(s);
        s->setInt(keys::Cash, cash - p);
        s->setString(key, keys::UnlockText);
        menus::showEntry(SilenceInnerImages, g, false);
        if (sw && sw->child(0)) sw->child(0)->setActive(true);
    } else if (cash < p && !bought) {
        notEnoughCash();
        startRoutine("Deactive", Deactive());
    }
    // Reads the store again instead of using the earlier answer, so a purchase made just above
    // passes on to the switch while a refused one stops here.
    if (s->getString(key) != keys::UnlockText) return;
    // The old value is kept because the two children and the stored flag all derive from it. From
    // false, the first child comes on, the second goes off and 1 is stored; from true, the reverse
    // happens and 0 is stored.
    bool was = Silence;
    if (sw) {
        if (auto* c = sw->child(0)) c->setActive(!was);
        if (auto* c = sw->child(1)) c->setActive(was);
    }
    s->setInt(keys::enableDisable(g), was ? 0 : 1);
    Silence = !was;
}

// The loading panel goes up before the scene is requested, so that it is already showing while the
// load runs.
void Inventory::leaveForLevels() {
    menus::show(Loading, true);
    if (auto* manager = engine().service<SceneManager>()) manager->loadScene("LevelSelection 1");
}

// One stored scope on any of guns 0 to 4 is enough to go straight to the levels. Otherwise the
// offer appears, and leaving is up to its two answers.
void Inventory::Play() {
    menus::show(AllGuns, false);
    SettingsStore* s = menus::storeOf(*this);
    for (int g = 0; g < kUpgradeable; ++g) {
        if (menus::holds(s, keys::sniper(g, keys::UpgradeKind::Scope), keys::UnlockText)) {
            leaveForLevels();
            return;
        }
    }
    menus::show(ScopePurchaserDialog, true);
}

void Inventory::YesForScope() {
    if (auto* s = menus::storeOf(*this)) {
        // One charge of 100 unlocks the scope for all five guns, with no check of the cash: 30
        // becomes -70. The block closes before the scene change below, so the grouped writes are
        // finished first.
        SaveTogether purchase(s);
        s->setInt(keys::Cash, keys::add(s->getInt(keys::Cash), -100));  // sold on credit: may go below 0
        for (int g = 0; g < kUpgradeable; ++g)
            s->setString(keys::sniper(g, keys::UpgradeKind::Scope), keys::UnlockText);
    }
    leaveForLevels();
}

void Inventory::NoForScope() {
    leaveForLevels();
}

// Timer for the equip notice only; the NoCoins line is left alone.
Routine Inventory::Wait() {
    co_await seconds(1.5);
    menus::show(GunEquiped, false);
}

// Only hides the popup. Its text can stay, because each use of the popup sets a new one.
Routine Inventory::Deactive() {
    co_await seconds(2);
    menus::show(PopupObj, false);
}

}  // namespace gs
