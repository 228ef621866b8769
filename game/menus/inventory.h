#pragma once
// The weapon shop: pages through the shop items, buys and equips guns and the grenade, sells
// health, and carries one upgrade panel per upgradeable gun (silencer, scope, range, stability,
// magazines, damage). Everything it decides is stored at once.
#include <string>
#include <vector>

#include "game/state/stored_keys.h"
#include "platform/core/behaviour.h"

namespace gs {

class Button;
class Image;
class Slider;
class Text;

class Inventory : public Behaviour {
public:
    std::vector<Ref<GameObject>> Weapons;           // model per shop number
    std::vector<Ref<GameObject>> DetailsOfWeapons;  // details panel per shop number
    Ref<GameObject> AllGuns;
    Ref<GameObject> Loading;
    Ref<GameObject> HealthDialogue;
    Ref<GameObject> NewWeapon;
    Ref<GameObject> RewardVideoBtn;
    Ref<GameObject> GunEquiped;
    Ref<GameObject> ScopePurchaserDialog;
    Ref<GameObject> BuyBtn;
    Ref<GameObject> SelectBtn;
    Ref<GameObject> NoCoins;
    Ref<GameObject> PriceObj;
    Ref<GameObject> PopupObj;
    Ref<GameObject> EquippedWeapons;
    Ref<GameObject> InventoryWeapons;
    Ref<Text> PriceTxt;
    Ref<Text> Cash;
    Ref<Text> Popup;
    Ref<Text> HealthTxt;
    Ref<Image> SelectedGun;
    Ref<Image> GrenadeImage;
    Ref<Image> EquipedButton;
    Ref<Image> InventoryButton;
    std::string DoubleGun, QK, shotgun, Scar, SMG3, Carbine, HMG64;  // sprites of items 1 to 7
    std::vector<Ref<GameObject>> Lock;                               // entry n-1 for item n
    Ref<Slider> HealthBar;
    int QK_Price = 0, DoubleGun_Price = 0, Shotgun_Price = 0, Scar_price = 0, SMG3_price = 0,
        Carbine_price = 0, HMG64_price = 0, Grenade_Price = 0;
    std::string btnName;
    int Price = 0;     // the price on show, charged by Buy
    static int gunno;  // the item on show; kept across visits for the whole process
    std::string Equipted, InventorySel, NoEquipted, NoInventorySel;
    std::vector<Ref<Button>> UpGradeButtons;

    // Upgrade panels, one entry per upgradeable gun 0 to 4.
    std::vector<Ref<GameObject>> WeaponsUpgradeScrollers;
    std::vector<int> PricesOfSilenceShots;
    std::vector<Ref<GameObject>> SilenceInnerImages;
    std::vector<Ref<GameObject>> EnableDisable;  // first child "on", second child "off"
    static bool Silence;  // one silencer switch state shared by every gun, for the process
    std::vector<int> PricesOfScopes;
    std::vector<Ref<GameObject>> InnerImageOfScopes, PurchasedScopes;
    std::vector<int> pricesOfRanges;
    std::vector<Ref<GameObject>> InnerImagesOfRange, PurchasedRanges;
    std::vector<int> pricesOfStability;
    std::vector<Ref<GameObject>> InnerImagesOfStability, PurchasedStability;
    std::vector<int> pricesOfMagazines;
    std::vector<Ref<GameObject>> InnerImagesOfMagazines, PurchasedMagazines;
    std::vector<int> pricesOfDamage;
    std::vector<Ref<GameObject>> InnerImagesOfDamage, PurchasedDamage;
    Ref<Text> EquippedGunName;  // the equipped tab's caption: the name of the gun it shows

    static void reflect(Reflect<Inventory>& r);
    void start() override;
    void update() override;

    void ShowInVentory();
    void ShowEquiped();
    void Back();
    void RewardVideo();
    void Play();
    void YesForScope();
    void NoForScope();
    void ClickForUpgrade(int GunValue);
    void SilenecerActivate(int GunValue);
    void ScopeActive(int GunValue);
    void RangeActive(int GunValue);
    void Stability(int GunValue);
    void Magazines(int GunValue);
    void Damage(int GunValue);
    void GunActive(int Number);
    void WaitForActiveGun();
    void NextGunSelection();
    void PreGunSelection();
    void SelectGunFun();
    void Buy();
    void HealthAdd();
    void IncreaseHealth();
    void NoHealth();
    void Clear();  // a debugging aid: erases the whole store
    void Set();    // a debugging aid: cash 100000

    Routine Wait();
    Routine Deactive();

private:
    struct Item;
    static const Item* item(int number);
    int priceOf(const Item& item) const;
    const std::string* spriteOf(const Item& item) const;
    bool owned(int number) const;
    void showPrice(int price);
    void showSelect();
    void showBuyOrSelect(int number);
    void showSelectedGun(const std::string& sprite);
    void notEnoughCash();
    void refreshHealth();
    void buyUpgrade(int g, keys::UpgradeKind kind, const std::vector<int>& prices,
                    const std::vector<Ref<GameObject>>& forSale, const std::vector<Ref<GameObject>>& bought);
    void leaveForLevels();
    // What the page shows for the item on show: model, details, buy or equip, upgrades.
    void showItem();
    void showDetails(int number);
    void showUpgradeFor(int number);
    void showEquippedName(int number);
    std::string itemName(int number) const;
    void showOwnedUpgrades();
};

}  // namespace gs
