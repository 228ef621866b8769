#pragma once
// The gun selection screen between level selection and play: pick, buy and upgrade a gun, buy
// and switch its silencer, turn medals into cash, and start the level with the chosen gun.
#include <string>
#include <vector>

#include "game/menus/gun_stats.h"
#include "platform/core/behaviour.h"

namespace gs {

class AsynLoadingScreen;
class Image;
class Text;

class GunSelection : public Behaviour {
public:
    Ref<AsynLoadingScreen> loadingScreen;
    std::vector<Ref<GameObject>> removeitems;  // entry 0 hidden once adverts are removed
    std::vector<Ref<Image>> _bars;             // damage, range, stability, magazines, scope
    std::vector<GunStats> _gunStats;
    std::vector<Ref<GameObject>> LockImages;
    std::vector<Ref<GameObject>> HighLighters;
    Ref<GameObject> BuyBtn;
    Ref<GameObject> Loading;
    Ref<GameObject> Upgrade;
    Ref<GameObject> FullUpGraded;
    Ref<GameObject> noCash;
    Ref<GameObject> RecommenedGun;
    Ref<GameObject> UpgradeRecomend;
    Ref<GameObject> MedalDialog;
    Ref<Text> CashText, PriceText, GunNameText;  // PriceText's parent is the price panel
    Ref<Text> NoMedals, MedalsCount, MedalsCount1, CashAdded;
    int GunNumber = 0;  // the selected gun; its authored value is always owned
    int DamageLevel = 0, RangeLevel = 0, StabilityLevel = 0, MagazinesLevel = 0, ScopeLevel = 0;
    Ref<Text> SilenceText;
    Ref<Text> DamageText, RangeText, StabilityText, MagazinesText, ScopeText;
    Ref<Text> EnableSilencer, DisAbleSilnecer;
    Ref<Text> _DamageLevel, _RangeLevel, _StabilityLevel, _MagazinesLevel, _ScopeLevel;
    std::vector<Ref<GameObject>> RecommendedTexts, RecomendedGuns;  // entries 1 to 4 used
    int i = 0;
    int RecomendNumber = 0;
    bool unlockAll = false;
    bool assignCoins = false;
    int coins = 1000;

    static void reflect(Reflect<GunSelection>& r);
    void start() override;
    void update() override;
    void onDisable() override;

    void SelectGun(int gunNum);
    void BuyGun();
    void UpgradeGun(int statistic);
    void SilencePurchase();
    void MedalsToCash();
    void StartGame();
    void GoToGameplay();
    void GoToLevelSelection();
    void RewardVideo();
    void UnlockAll();
    void UpdatePrices();
    void GunSpecs();
    void UpdateAfterPurchase();
    void WaitForActiveGun();
    void Wait();
    void WaitForCashAdded();
    void WaitSome();

private:
    struct Stat {
        const std::vector<int>* levelNum;
        const std::vector<int>* price;
        const std::vector<float>* values;
        int* level;
        Ref<Text>* levelText;
        Ref<Text>* priceText;
        const char* suffix;
    };
    GunStats* gun();
    bool ownedGun(int n) const;
    // One notice at a time in the notice line: showing one hides the others.
    void showNotice(GameObject* notice);
    Stat stat(GunStats& g, int which);
    void showCash();
    void showMedals();
    void showSilencer(bool on);
    void recommend();
    void loadGameplay();
};

}  // namespace gs
