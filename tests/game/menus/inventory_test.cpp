/*
 * Exercises the weapon shop: buying by shop number, paging, equipping, and the silencers, scopes
 * and ranges of five guns. Each test fills the store, opens a Shop, calls the button handlers and
 * compares the store, the popup and the visible objects. Opening the shop itself writes to the
 * store, for instance the grenade unlock, so snapshots of the store are taken after open(). Shop
 * numbers run from 1 to 8, with the grenade last, while upgrades use gun indexes 0 to 4.
 */
#include <gtest/gtest.h>

#include "game/menus/inventory.h"
#include "tests/game/menus/menu_fixture.h"

using namespace gs;
using namespace gs::test;

namespace {

// Entry 0 is a filler that lets shop numbers index these tables directly. The sprite table ends at
// 7 because the grenade is never shown as the equipped gun.
constexpr int kPrices[] = {0, 1000, 1500, 2500, 4000, 6000, 8000, 12000, 300};  // by shop number
const char* const kSprites[] = {"", "dbl", "qk", "sg", "scar", "smg", "carb", "hmg"};
const char* const kKeys[] = {"", "DoubleGun", "QK", "ShotGun", "Scar", "SMG3", "Carbine", "HMG64", "Grenade"};

// A shop wired to objects built in code; `open()` runs its entry.
struct Shop : MenuFixture {
    Shop() {
        auto& host = obj("Shop");
        host.setActive(false);
        inv = &host.add<Inventory>();
        Inventory& s = *inv;
        s.Weapons = objs("Weapon", 9);
        // Locks have no entry for number 0, so item n uses Lock[n - 1], while Weapons is indexed
        // by n itself.
        s.Lock = objs("Lock", 8);
        s.BuyBtn = &obj("Buy");
        s.SelectBtn = &obj("Select");
        s.PriceObj = &obj("PricePanel");
        s.NoCoins = &obj("NoCoins");
        s.PopupObj = &obj("PopupPanel");
        s.Popup = &text("Popup");
        s.RewardVideoBtn = &obj("Video");
        s.ScopePurchaserDialog = &obj("ScopeOffer");
        s.Loading = &obj("Loading");
        s.SelectedGun = &image("Selected");
        s.GrenadeImage = &image("GrenadeImage");
        s.DoubleGun_Price = kPrices[1], s.QK_Price = kPrices[2], s.Shotgun_Price = kPrices[3];
        s.Scar_price = kPrices[4], s.SMG3_price = kPrices[5], s.Carbine_price = kPrices[6];
        s.HMG64_price = kPrices[7], s.Grenade_Price = kPrices[8];
        s.DoubleGun = kSprites[1], s.QK = kSprites[2], s.shotgun = kSprites[3], s.Scar = kSprites[4];
        s.SMG3 = kSprites[5], s.Carbine = kSprites[6], s.HMG64 = kSprites[7];
        // Upgrade prices and their pictures are parallel lists with one entry per gun, so all of
        // them need five entries in the same order.
        s.PricesOfSilenceShots = {200, 200, 200, 200, 200};
        s.PricesOfScopes = {100, 150, 300, 400, 500};
        s.pricesOfRanges = {100, 150, 250, 400, 500};
        s.SilenceInnerImages = objs("SilenceForSale", 5);
        for (int g = 0; g < 5; ++g) s.EnableDisable.emplace_back(&onOff("Switch" + std::to_string(g)));
        s.InnerImageOfScopes = objs("ScopeForSale", 5);
        s.PurchasedScopes = objs("ScopeBought", 5);
        s.InnerImagesOfRange = objs("RangeForSale", 5);
        s.PurchasedRanges = objs("RangeBought", 5);
    }
    void open() {
        inv->gameObject().setActive(true);
        fx.stepFrames(1);
    }
    // A switch holds its "on" picture as child 0 and its "off" picture as child 1; the tests check
    // both, since exactly one should show.
    bool switchOn(int g) { return inv->EnableDisable[g]->child(0)->activeSelf(); }
    bool switchOff(int g) { return inv->EnableDisable[g]->child(1)->activeSelf(); }

    Inventory* inv = nullptr;
};

}  // namespace

TEST(Inventory, BuyingTakesTheExactPriceAndRefusesOneLess) {
    for (int n = 1; n <= 8; ++n) {
        SCOPED_TRACE(kKeys[n]);
        {
            Shop s;
            s.open();
            s.store->setInt(keys::Cash, kPrices[n] - 1);
            s.store->setInt(keys::CurrentGun, 0);
            // Taken after the cash and gun are set, so any difference later comes from Buy()
            // alone.
            auto before = formatStoreDump(*s.store);
            // The selected number is static and shared by every Shop, so it is set right before
            // Buy() and not left to an earlier round.
            Inventory::gunno = n;
            s.inv->Buy();
            EXPECT_EQ(s.inv->Popup->text(), "Not Enough Cash");
            EXPECT_TRUE(s.inv->NoCoins->activeSelf());
            EXPECT_EQ(formatStoreDump(*s.store), before) << "a refused purchase stores nothing";
            s.fx.stepSeconds(2.1);
            EXPECT_FALSE(s.inv->PopupObj->activeSelf()) << "the popup goes after two seconds";
        }
        Shop s;
        s.open();
        s.store->setInt(keys::Cash, kPrices[n]);
        Inventory::gunno = n;
        s.inv->Buy();
        EXPECT_EQ(s.store->getInt(keys::Cash), 0);
        EXPECT_EQ(s.store->getString(kKeys[n]), "unlocked");
        EXPECT_FALSE(s.inv->Lock[n - 1]->activeSelf());
        EXPECT_FALSE(s.inv->NoCoins->activeSelf());
        // CurrentGun was never written for this second Shop, so buying the grenade must leave it
        // reading 0.
        EXPECT_EQ(s.store->getInt(keys::CurrentGun), n == 8 ? 0 : n)
            << "a bought gun is equipped; the grenade is not";
    }
    Shop s;
    s.open();
    s.store->setInt(keys::Cash, 5000);
    Inventory::gunno = 4;
    s.inv->Buy();
    EXPECT_EQ(s.inv->Popup->text(), "Scar Machine Gun Unlocked");
}

TEST(Inventory, GrenadeIsUnlockedOnEveryOpeningAndHealthStartsAt40) {
    {
        Shop s;
        s.open();
        EXPECT_EQ(s.store->getString(keys::Grenade), "unlocked");
        EXPECT_EQ(s.store->getInt(keys::Health), 40);
        for (int n = 1; n <= 7; ++n) EXPECT_NE(s.store->getString(kKeys[n]), "unlocked");
    }
    Shop again;
    again.store->setString(keys::Grenade, "");
    // The starting health of 40 is only for a store without a value; a stored 80 must survive the
    // opening.
    again.store->setInt(keys::Health, 80);
    again.open();
    EXPECT_EQ(again.store->getString(keys::Grenade), "unlocked");
    EXPECT_EQ(again.store->getInt(keys::Health), 80);
}

TEST(Inventory, RemovedAdvertsUnlockEveryItemAndHideTheVideoButton) {
    Shop s;
    s.store->setInt(keys::removeads, 1);
    s.open();
    for (int n = 1; n <= 8; ++n) EXPECT_EQ(s.store->getString(kKeys[n]), "unlocked") << kKeys[n];
    EXPECT_FALSE(s.inv->RewardVideoBtn->activeSelf());
    // Lock[6] belongs to shop number 7, the last gun.
    EXPECT_FALSE(s.inv->Lock[6]->activeSelf());
}

TEST(Inventory, EquippedPictureFollowsCurrentGun) {
    // Every gun owned: without a stored choice the last owned gun's picture remains.
    const struct {
        int current;
        const char* sprite;
    } cases[] = {{0, "hmg"},  {1, "dbl"}, {2, "qk"},   {3, "sg"},
                 {4, "scar"}, {5, "smg"}, {6, "carb"}, {7, "hmg"}};
    for (auto& c : cases) {
        Shop s;
        // Ownership and the chosen gun are stored before open(), because the picture is worked out
        // on entry.
        for (int n = 1; n <= 7; ++n) s.store->setString(kKeys[n], "unlocked");
        s.store->setInt(keys::CurrentGun, c.current);
        s.open();
        EXPECT_EQ(s.inv->SelectedGun->sprite, c.sprite) << "CurrentGun " << c.current;
        EXPECT_TRUE(s.inv->SelectedGun->enabled());
    }
}

TEST(Inventory, SilencerBuysOnceThenSwitchesByTheSharedFlag) {
    Shop s;
    // Pays for exactly two silencers at 200 each, so any charge for switching would show in the
    // final balance.
    s.store->setInt(keys::Cash, 400);
    s.open();
    s.inv->SilenecerActivate(0);
    // Upgrades are marked with "Unlock", whereas guns and the grenade are marked with "unlocked";
    // the two texts are not interchangeable.
    EXPECT_EQ(s.store->getString("Sniper0"), "Unlock");
    EXPECT_EQ(s.store->getInt("EnableDisable"), 1) << "the first switch after start turns it on";
    EXPECT_TRUE(s.switchOn(0));
    EXPECT_FALSE(s.inv->SilenceInnerImages[0]->activeSelf());
    // Gun 1's purchase switches with the flag gun 0 left set: it ends off.
    s.inv->SilenecerActivate(1);
    EXPECT_EQ(s.store->getInt("EnableDisable1"), 0);
    EXPECT_TRUE(s.switchOff(1));
    EXPECT_FALSE(s.switchOn(1));
    EXPECT_EQ(s.store->getInt(keys::Cash), 0);
    // Each press flips one flag shared by all guns and stores the result for the gun pressed. Gun
    // 1 left the flag off, so this press turns it on and gun 0 stays at 1; only the next press
    // brings gun 0 to 0.
    s.inv->SilenecerActivate(0);
    EXPECT_EQ(s.store->getInt("EnableDisable"), 1);
    s.inv->SilenecerActivate(0);
    EXPECT_EQ(s.store->getInt("EnableDisable"), 0);
    EXPECT_EQ(s.store->getInt(keys::Cash), 0) << "switching costs nothing";
    EXPECT_NE(s.inv->Popup->text(), "Not Enough Cash") << "an owned silencer is switched, not refused";

    Shop reopened;  // the stored switch states show on entry
    reopened.store->setString("Sniper0", "Unlock");
    reopened.store->setInt("EnableDisable", 1);
    // Gun 2 has a silencer but no stored switch state, which must show as off.
    reopened.store->setString("Sniper2", "Unlock");
    reopened.open();
    EXPECT_TRUE(reopened.switchOn(0));
    EXPECT_FALSE(reopened.switchOff(0));
    EXPECT_TRUE(reopened.switchOff(2));
    EXPECT_FALSE(reopened.switchOn(2));
}

TEST(Inventory, UpgradesAreBoughtOnceAndOutOfRangeIndexesDoNothing) {
    Shop s;
    s.store->setInt(keys::Cash, 300);
    s.open();
    s.inv->ScopeActive(2);
    // The gun's digit is repeated to tell the upgrades apart: "Sniper2" is the silencer,
    // "Sniper22" the scope and "Sniper222" would be the range.
    EXPECT_EQ(s.store->getString("Sniper22"), "Unlock");
    EXPECT_EQ(s.store->getInt(keys::Cash), 0);
    EXPECT_TRUE(s.inv->PurchasedScopes[2]->activeSelf());
    EXPECT_FALSE(s.inv->InnerImageOfScopes[2]->activeSelf());

    s.store->setString("Sniper111", "Unlock");
    // Enough for the range of gun 1 at 150, so the unchanged balance shows that ownership stopped
    // the sale.
    s.store->setInt(keys::Cash, 150);
    s.inv->RangeActive(1);
    EXPECT_EQ(s.store->getInt(keys::Cash), 150) << "an owned upgrade is not sold twice";
    EXPECT_TRUE(s.inv->Popup->text().empty());
    s.store->setInt(keys::Cash, 149);
    s.inv->RangeActive(1);
    EXPECT_EQ(s.inv->Popup->text(), "Not Enough Cash");

    // Ample cash rules out a refusal over price; 5 is the first index past the five guns and -1
    // lies below them.
    s.store->setInt(keys::Cash, 100000);
    auto before = formatStoreDump(*s.store);
    for (int g : {5, -1}) {
        s.inv->ScopeActive(g);
        s.inv->RangeActive(g);
        s.inv->SilenecerActivate(g);
    }
    EXPECT_EQ(formatStoreDump(*s.store), before);
}

TEST(Inventory, PlayOffersTheScopesUntilOneIsOwned) {
    Shop s;
    s.store->setInt(keys::Cash, 50);
    s.open();
    s.inv->Play();
    EXPECT_TRUE(s.inv->ScopePurchaserDialog->activeSelf());
    s.inv->YesForScope();
    EXPECT_EQ(s.store->getInt(keys::Cash), -50);
    // One yes unlocks the scopes of all five guns, not just one, and moves on to loading.
    for (const char* k : {"Sniper00", "Sniper11", "Sniper22", "Sniper33", "Sniper44"})
        EXPECT_EQ(s.store->getString(k), "Unlock");
    EXPECT_TRUE(s.inv->Loading->activeSelf());
}

TEST(Inventory, PagingShowsBuyOrSelectAndLogsTheNumber) {
    Shop s;
    // Number 2 is the only gun owned here, so the first page offers Buy and the second offers
    // Select.
    s.store->setString(keys::QK, "unlocked");
    s.open();
    s.inv->NextGunSelection();
    EXPECT_TRUE(s.fx.logged("Gun Number 1"));
    EXPECT_TRUE(s.inv->BuyBtn->activeSelf());
    EXPECT_EQ(s.inv->Price, kPrices[1]);
    s.inv->NextGunSelection();
    EXPECT_FALSE(s.inv->BuyBtn->activeSelf());
    EXPECT_TRUE(s.inv->SelectBtn->activeSelf());
    EXPECT_TRUE(s.inv->Weapons[2]->activeSelf());
    EXPECT_FALSE(s.inv->Weapons[1]->activeSelf());
    // The grenade is the last item, so paging on must neither wrap round nor write a log line.
    Inventory::gunno = 8;
    auto lines = s.fx.log().size();
    s.inv->NextGunSelection();
    EXPECT_EQ(Inventory::gunno, 8);
    EXPECT_EQ(s.fx.log().size(), lines) << "no line past the last item";
}
