/*
 * Plays the revive and double-coins offers through the assembled game, with its shipped scenes and
 * house adverts, by clicking buttons by path. Scene 0 has to be loaded first, because it brings in
 * the adverts manager, which then lives on into the menu and the level. A click asks the manager
 * for a video and the network shows it; in the revive test, watching it to the end restores the
 * level's time. Waiting is done by stepping frames up to a limit, with an assertion afterwards to
 * catch a wait that ran out.
 */
#include <gtest/gtest.h>

#include "game/ads/ads.h"
#include "game/level/game_play.h"
#include "game/register_game.h"
#include "game/state/game_manager.h"
#include "game/state/stored_keys.h"
#include "platform/platform.h"
#include "platform/scene/scene.h"
#include "platform/services/ad_services.h"
#include "platform/store/store.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_script.h"
#include "tests/support/engine_fixture.h"

using namespace gs;
using namespace gs::test;

namespace {

// The whole headless game with the shipped advert services, the house overlay and the day scene.
struct GameRig {
    GameRig() {
        // The game manager's state is static and would otherwise carry over from an earlier test
        // in the same process.
        GameManager::resetForTests();
        Engine& e = fx.e();
        // Classes are registered before any scene is loaded, since scene files name their
        // components by class.
        registerGameClasses(Registry::global());
        registerAdsClasses();
        installPlatform(e);
        installStore(e, openMemoryStore());
        HouseAdSettings ads;
        // A short load time lets a video be ready long before the level offers one.
        ads.loadSeconds = 0.2;
        network = &installAds(e, true, ads);
        installScene(e, GS_ASSETS_DIR, true);
        // Fetched after the installs above, as a service cannot be looked up before it is there.
        store = e.service<SettingsStore>();
        scenes = e.service<SceneManager>();
    }
    // The gs:: is needed: inside the class the bare name finds this member, which takes one
    // argument, and not the free function.
    bool click(const std::string& path) { return gs::click(fx.e(), path); }
    GameObject* find(const std::string& path) { return fx.e().find(path); }
    // Owns the engine that the pointers below refer to; they are borrowed and valid as long as
    // this member lives.
    EngineFixture fx;
    HouseAdNetwork* network = nullptr;
    SettingsStore* store = nullptr;
    SceneManager* scenes = nullptr;
};

}  // namespace

TEST(ConsentScene, ShipsTheManagerAndOverlayAndAcceptGoesToTheMenu) {
    GameRig g;
    ASSERT_TRUE(g.scenes->loadSceneNow(0));
    g.fx.stepFrames(2);
    ASSERT_NE(AdsManager::Instance.get(), nullptr);
    EXPECT_NE(g.network->presenter(), nullptr) << "the house overlay draws the adverts";
    EXPECT_EQ(g.scenes->activeSceneIndex(), 0);

    ASSERT_TRUE(g.click("Canvas/ConsentPanel/AcceptButton"));
    g.fx.stepFrames(2);
    EXPECT_EQ(g.store->getInt(keys::accept), 1);
    // The cast relies on the rig having installed the house services; with another implementation
    // behind the interface it would be invalid.
    auto* engineAds = static_cast<HouseEngineAds*>(g.fx.e().service<EngineAds>());
    ASSERT_EQ(engineAds->consents().size(), 1u);
    EXPECT_EQ(engineAds->consents()[0].category, "gdpr");
    EXPECT_EQ(g.scenes->activeSceneIndex(), 1);
    EXPECT_NE(AdsManager::Instance.get(), nullptr) << "the manager outlives the consent screen";
}

TEST(ReviveScenario, AWatchedVideoRevivesOnceAndTheNextFailureOffersNothing) {
    GameRig g;
    // With consent already stored, the first scene goes on to the menu without a click.
    g.store->setInt(keys::accept, 1);
    ASSERT_TRUE(g.scenes->loadSceneNow(0));  // the manager and its overlay, then on to the menu
    g.fx.stepFrames(2);
    ASSERT_TRUE(g.scenes->loadSceneNow("GamePlay"));
    GamePlay* gp = GamePlay::instance.get();
    ASSERT_NE(gp, nullptr);
    // At most 1800 frames, or 30 seconds at 60 frames a second, for the level to begin by itself.
    for (int i = 0; i < 60 * 30 && !gp->gamestarted; ++i) g.fx.stepFrames(1);
    ASSERT_TRUE(gp->gamestarted);

    // The revive offer as the shipped failure dialog holds it, its button asking for the video.
    GameObject* dialog = g.find("Canvas/LevelFailedDialog");
    GameObject* result = g.find("Canvas/LevelFailedDialog/Result");
    GameObject* offer = g.find("Canvas/LevelFailedDialog/ReviveOffer");
    ASSERT_TRUE(dialog && result && offer);
    Revive* revive = dialog->get<Revive>();
    ASSERT_NE(revive, nullptr);
    EXPECT_EQ(revive->failbox.get(), result);
    EXPECT_EQ(revive->reviveimg.get(), offer);

    // Leaves 0.05 seconds on the level clock, so the failure comes from the game's own countdown.
    // The wait ends as soon as the dialog is active, so the dialog must be hidden before each
    // call, or the lambda would return before the level had failed again.
    auto failByTime = [&] {
        gp->totaltime = 0.05f;
        for (int i = 0; i < 60 * 10 && !dialog->activeInHierarchy(); ++i) g.fx.stepFrames(1);
    };
    failByTime();
    ASSERT_TRUE(dialog->activeInHierarchy());
    ASSERT_TRUE(offer->activeInHierarchy());
    Button* reviveButton = g.find("Canvas/LevelFailedDialog/ReviveOffer/ReviveButton")->get<Button>();
    ASSERT_TRUE(g.click("Canvas/LevelFailedDialog/ReviveOffer/ReviveButton"));
    ASSERT_NE(g.network->showing(), nullptr) << "the house video is on screen";
    // A second tap while the video comes up asks for no second one.
    EXPECT_FALSE(reviveButton->isInteractable());
    // Just over the two seconds of the lock. The advert is still on screen afterwards, so the
    // button is released by time and not by the end of the video.
    g.fx.stepSeconds(2.1);
    EXPECT_TRUE(reviveButton->interactable) << "usable again two seconds on";
    EXPECT_TRUE(g.find("AdsManager/HouseAdvertCanvas/Advert")->activeInHierarchy());

    // The pending flag drops when the revive is paid, which happens before the advert is closed;
    // the Close click comes after the reward checks.
    for (int i = 0; i < 60 * 6 && AdsManager::Instance->isRevivevideo; ++i) g.fx.stepFrames(1);
    EXPECT_FALSE(AdsManager::Instance->isRevivevideo) << "paid once watched to the end";
    EXPECT_FLOAT_EQ(gp->totaltime, 300);
    EXPECT_TRUE(gp->timecheck);
    EXPECT_FALSE(dialog->activeSelf());
    ASSERT_TRUE(g.click("AdsManager/HouseAdvertCanvas/Advert/Close"));
    g.fx.stepFrames(1);
    EXPECT_EQ(g.network->showing(), nullptr);
    // The countdown is running again from 300, and closing the advert must neither take a
    // noticeable part of it nor bring back the old time.
    EXPECT_GT(gp->totaltime, 299);

    // The same level goes on without a reload, so the dialog still remembers that its one revive
    // was used.
    failByTime();
    ASSERT_TRUE(dialog->activeInHierarchy());
    EXPECT_TRUE(result->activeSelf()) << "the second failure shows the result at once";
    EXPECT_FALSE(offer->activeSelf());
}

TEST(DoubleRewardScenario, TheVideoButtonLocksForTwoSecondsAfterATap) {
    GameRig g;
    g.store->setInt(keys::accept, 1);
    ASSERT_TRUE(g.scenes->loadSceneNow(0));
    g.fx.stepFrames(2);
    ASSERT_TRUE(g.scenes->loadSceneNow("GamePlay"));
    GamePlay* gp = GamePlay::instance.get();
    ASSERT_NE(gp, nullptr);
    for (int i = 0; i < 60 * 30 && !gp->gamestarted; ++i) g.fx.stepFrames(1);
    ASSERT_TRUE(gp->gamestarted);
    GameObject* dialog = g.find("Canvas/LevelCompleteDialog");
    ASSERT_NE(dialog, nullptr);
    // Completion is triggered directly instead of playing the level; the dialog still appears by
    // its own route, within 600 frames.
    gp->LevelCompleteWait(0);
    for (int i = 0; i < 60 * 10 && !dialog->activeInHierarchy(); ++i) g.fx.stepFrames(1);
    ASSERT_TRUE(dialog->activeInHierarchy());
    g.fx.stepSeconds(1);

    Button* video = g.find("Canvas/LevelCompleteDialog/DoubleCoinsButton")->get<Button>();
    ASSERT_TRUE(video && video->isInteractable());
    ASSERT_TRUE(g.click("Canvas/LevelCompleteDialog/DoubleCoinsButton"));
    EXPECT_NE(g.network->showing(), nullptr) << "the video is asked for";
    EXPECT_FALSE(video->interactable) << "a second tap asks for no second one";
    // No reward is checked here, just that the button is released after two seconds.
    g.fx.stepSeconds(2.1);
    EXPECT_TRUE(video->interactable);
}
