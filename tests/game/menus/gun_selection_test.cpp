/*
 * Exercises the gun selection screen against objects built in code, with no scene loaded. A test
 * puts cash, medals or levels into the store, calls open() to bring the screen to life, then calls
 * the handlers directly and reads back the store, the texts and which objects are active. Two
 * ideas of the current gun run through the tests: the one on show, handed to GameManager, and the
 * equipped one, kept in the store. Messages and model swaps are timed, so those checks step the
 * clock first.
 */
#include <gtest/gtest.h>

#include "game/menus/gun_selection.h"
#include "tests/game/menus/menu_fixture.h"

using namespace gs;
using namespace gs::test;

namespace {

// Three guns; every statistic has five level steps (LevelNum 1..5) at 100, 200, ... cash.
struct Guns : MenuFixture {
    Guns() {
        auto& host = obj("GunSelection");
        // The host stays inactive while its fields are wired, so the screen starts in open(),
        // after a test has had the chance to seed the store.
        host.setActive(false);
        gs = &host.add<GunSelection>();
        GunSelection& g = *gs;
        for (int n = 0; n < 3; ++n) {
            GunStats st;
            st.GunName = "Gun " + std::to_string(n);
            st.GunPrice = 1000 * n;
            st.SilencePrice = 300;
            st.GunModel = &obj("Model" + std::to_string(n));
            st.InnerImage = &obj("SilencerForSale" + std::to_string(n));
            // The rows are level numbers, prices and bar percentages, read at the same index. At
            // level 0 the next step costs 100 and the bar stands at 10 percent; at level 4 it
            // stands at 50 percent.
            st.gunDamages = {{1, 2, 3, 4, 5}, {100, 200, 300, 400, 500}, {10, 20, 30, 40, 50}};
            st.gunRanges = {{1, 2, 3, 4, 5}, {100, 200, 300, 400, 500}, {10, 20, 30, 40, 50}};
            st.gunStabilities = {{1, 2, 3, 4, 5}, {100, 200, 300, 400, 500}, {10, 20, 30, 40, 50}};
            st.gunmagazines = {{1, 2, 3, 4, 5}, {100, 200, 300, 400, 500}, {10, 20, 30, 40, 50}};
            st.gunScopes = {{1, 2, 3, 4, 5}, {100, 200, 300, 400, 500}, {10, 20, 30, 40, 50}};
            g._gunStats.push_back(st);
        }
        g.LockImages = objs("Lock", 3);
        g.HighLighters = objs("Highlight", 3);
        for (int b = 0; b < 5; ++b) g._bars.emplace_back(&image("Bar" + std::to_string(b)));
        g.BuyBtn = &obj("Buy");
        g.Upgrade = &obj("Upgrade");
        g.FullUpGraded = &obj("Full");
        g.noCash = &obj("NoCash");
        g.RecommenedGun = &obj("Recommend");
        g.MedalDialog = &obj("MedalDialog");
        // These start hidden, so finding one active later proves that a handler showed it.
        for (auto* hidden : {&g.FullUpGraded, &g.noCash, &g.RecommenedGun}) (*hidden)->setActive(false);
        // The price text gets a parent of its own because the tests check that the panel around it
        // is shown.
        auto& panel = obj("PricePanel");
        g.PriceText = &obj("Price", &panel).add<Text>();
        g.CashText = &text("Cash");
        g.MedalsCount = &text("Medals");
        g.NoMedals = &text("NoMedals");
        g.CashAdded = &text("CashAdded");
        g.EnableSilencer = &text("SilencerOn");
        g.DisAbleSilnecer = &text("SilencerOff");
        g._DamageLevel = &text("DamageLevel");
        g.DamageText = &text("DamagePrice");
        g.RecommendedTexts = objs("RecText", 5);
        g.RecomendedGuns = objs("RecGun", 5);
    }
    void open() {
        gs->gameObject().setActive(true);
        fx.stepFrames(1);
    }
    // Looks only at the text's own object, not its parents; a missing text counts as not shown.
    bool shownText(const Ref<Text>& t) const { return t && t->gameObject().activeSelf(); }

    GunSelection* gs = nullptr;
};

}  // namespace

TEST(GunSelection, EmptyStorageOwnsOnlyTheStartingGun) {
    Guns g;
    g.open();
    EXPECT_EQ(g.store->getInt("Gun0"), 1);
    EXPECT_FALSE(g.gs->LockImages[0]->activeSelf());
    EXPECT_TRUE(g.gs->LockImages[1]->activeSelf());
    EXPECT_EQ(g.gs->_DamageLevel->text(), "Level 0");
    EXPECT_EQ(g.gs->DamageText->text(), "100");
    EXPECT_FLOAT_EQ(g.gs->_bars[0]->fillAmount(), 0.1f);
    g.gs->SelectGun(1);
    EXPECT_EQ(GameManager::Instance().GunNum, 1) << "an unowned gun is still handed to the game state";
    EXPECT_EQ(g.store->getInt(keys::CurrentGun), 0);
    EXPECT_TRUE(g.gs->BuyBtn->activeSelf());
    EXPECT_TRUE(g.gs->PriceText->gameObject().parent()->activeSelf());
    EXPECT_EQ(g.gs->PriceText->text(), "1000");
    // The model on show is checked only after 1.1 s, since the swap is not expected to be complete
    // at once.
    g.fx.stepSeconds(1.1);
    EXPECT_TRUE(g.gs->_gunStats[1].GunModel->activeSelf());
    EXPECT_FALSE(g.gs->_gunStats[0].GunModel->activeSelf());
}

TEST(GunSelection, BuyingAGunEquipsItOrShowsNoCash) {
    Guns g;
    g.open();
    // Gun 2 costs 1000 * 2 = 2000, so 1999 is one short. The second BuyGun() needs no new
    // SelectGun(), because a refused purchase leaves the gun selected.
    g.store->setInt(keys::Cash, 1999);
    g.gs->SelectGun(2);
    g.gs->BuyGun();
    EXPECT_TRUE(g.gs->noCash->activeSelf());
    EXPECT_EQ(g.store->getInt("Gun2"), 0);
    g.store->setInt(keys::Cash, 2000);
    g.gs->BuyGun();
    EXPECT_EQ(g.store->getInt(keys::Cash), 0);
    EXPECT_EQ(g.store->getInt("Gun2"), 1);
    EXPECT_EQ(g.store->getInt(keys::CurrentGun), 2);
    EXPECT_FALSE(g.gs->LockImages[2]->activeSelf());
    EXPECT_TRUE(g.gs->Upgrade->activeSelf());
}

TEST(GunSelection, UpgradesStopAtTheGunsMaximum) {
    Guns g;
    // This pays for exactly four steps, leaving 900, 700, 400 and then 0. Levels run from 0 to 4,
    // so the fifth price, 500, is never charged.
    g.store->setInt(keys::Cash, 100 + 200 + 300 + 400);
    g.open();
    for (int press = 1; press <= 4; ++press) {
        g.gs->UpgradeGun(0);
        EXPECT_EQ(g.store->getInt("Gun0DamageLevel"), press);
        EXPECT_FALSE(g.gs->FullUpGraded->activeSelf());
    }
    EXPECT_EQ(g.store->getInt(keys::Cash), 0) << "the exact price of each step";
    EXPECT_EQ(g.gs->_DamageLevel->text(), "Level 4");
    EXPECT_FLOAT_EQ(g.gs->_bars[0]->fillAmount(), 0.5f);
    // With plenty of cash, only the maximum level can be what stops this press.
    g.store->setInt(keys::Cash, 100000);
    g.gs->UpgradeGun(0);
    EXPECT_TRUE(g.gs->FullUpGraded->activeSelf());
    EXPECT_EQ(g.store->getInt("Gun0DamageLevel"), 4);
    EXPECT_EQ(g.store->getInt(keys::Cash), 100000);
    g.fx.stepSeconds(1.1);
    EXPECT_FALSE(g.gs->FullUpGraded->activeSelf());

    // Statistic 4 is the scope. The first press pays 100 and leaves 99, which is below the 200 of
    // the second, so the level stays at 1.
    g.store->setInt(keys::Cash, 199);
    g.gs->UpgradeGun(4);
    g.gs->UpgradeGun(4);
    EXPECT_EQ(g.store->getInt("Gun0ScopeLevel"), 1);
    EXPECT_TRUE(g.gs->noCash->activeSelf());
}

TEST(GunSelection, SilencerIsBoughtOnceThenSwitchesFree) {
    Guns g;
    g.store->setInt(keys::Cash, 299);
    g.open();
    g.gs->SilencePurchase();
    // The key must be absent and not merely 0, because 0 is the value of a silencer that is bought
    // but switched off.
    EXPECT_FALSE(g.store->hasKey("Gun0SilenceActDeAct")) << "too little cash: nothing at all";
    g.store->setInt(keys::Cash, 300);
    g.gs->SilencePurchase();
    EXPECT_EQ(g.store->getInt("Gun0SilenceActDeAct"), 1);
    EXPECT_EQ(g.store->getInt(keys::Cash), 0);
    EXPECT_TRUE(g.shownText(g.gs->EnableSilencer));
    EXPECT_FALSE(g.gs->_gunStats[0].InnerImage->activeSelf());
    // The purchase left the switch at 1, so three more presses give 0, 1 and 0 with no cash left
    // to spend.
    for (int expected : {0, 1, 0}) {
        g.gs->SilencePurchase();
        EXPECT_EQ(g.store->getInt("Gun0SilenceActDeAct"), expected);
        EXPECT_EQ(g.shownText(g.gs->EnableSilencer), expected == 1);
        EXPECT_EQ(g.shownText(g.gs->DisAbleSilnecer), expected == 0);
    }
    EXPECT_EQ(g.store->getInt(keys::Cash), 0);
}

TEST(GunSelection, MedalsTurnIntoFiveHundredCashEach) {
    Guns g;
    g.open();
    g.gs->MedalsToCash();
    EXPECT_TRUE(g.shownText(g.gs->NoMedals));
    g.fx.stepSeconds(2.1);
    EXPECT_FALSE(g.shownText(g.gs->NoMedals));
    g.store->setInt(keys::Cash, 10);
    // Three medals give 3 * 500 = 1500 on top of the 10 already held.
    g.store->setInt(keys::Medals, 3);
    g.gs->MedalsToCash();
    EXPECT_EQ(g.store->getInt(keys::Cash), 1510);
    EXPECT_EQ(g.store->getInt(keys::Medals), 0);
    EXPECT_EQ(g.gs->MedalsCount->text(), "0");
    EXPECT_TRUE(g.shownText(g.gs->CashAdded));
    g.fx.stepSeconds(1.6);
    EXPECT_FALSE(g.shownText(g.gs->CashAdded));
    EXPECT_FALSE(g.gs->MedalDialog->activeSelf());
}

TEST(GunSelection, RecommendationFollowsTheSelectedLevels) {
    // The higher of the two levels decides: 0 and 1 give gun 0, 2 gives 1, 3 and 5 give 2, 6 and 7
    // give 3, 8 and 9 give 4. Day 2 with night 8 therefore recommends gun 4.
    const struct {
        int day, night, recommended;
    } cases[] = {{0, 0, 0}, {1, 1, 0}, {2, 0, 1}, {0, 2, 1}, {3, 0, 2}, {5, 1, 2},
                 {6, 0, 3}, {0, 7, 3}, {8, 0, 4}, {9, 8, 4}, {2, 8, 4}};
    for (auto& c : cases) {
        // Each row needs a fresh screen, because the stored levels must be in place before open().
        Guns g;
        g.store->setInt(keys::SelectedLevel, c.day);
        g.store->setInt(keys::SelectedLevelNM, c.night);
        g.open();
        SCOPED_TRACE(testing::Message() << "day " << c.day << " night " << c.night);
        EXPECT_EQ(g.gs->RecomendNumber, c.recommended);
        if (c.recommended > 0) {
            EXPECT_TRUE(g.gs->RecomendedGuns[c.recommended]->activeSelf());
            EXPECT_TRUE(g.gs->RecommendedTexts[c.recommended]->activeSelf());
        }
        EXPECT_FALSE(g.gs->RecommendedTexts[0]->activeSelf());
    }
}

TEST(GunSelection, StartingBelowTheRecommendationShowsThePrompt) {
    Guns g;
    // Day level 5 recommends gun 2, so going in with gun 1 selected must bring up the prompt.
    g.store->setInt(keys::SelectedLevel, 5);
    g.open();
    g.gs->SelectGun(1);
    g.gs->StartGame();
    EXPECT_TRUE(g.gs->RecommenedGun->activeSelf());
}

TEST(GunSelection, AGunOnlyOnShowIsNotCarriedIntoTheLevel) {
    Guns g;
    g.open();
    // Gun 2 is never bought, so CurrentGun stays at 0 and StartGame() must put that back into
    // GunNum.
    g.gs->SelectGun(2);
    g.gs->StartGame();  // no loading screen here: only the hand-over is under test
    EXPECT_EQ(GameManager::Instance().GunNum, 0) << "the equipped gun goes instead";
}
