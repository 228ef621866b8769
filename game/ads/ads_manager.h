/*
 * Puts two advert services, the mediation SDK and the engine's own, behind one object that the
 * rest of the game reaches through Instance. Requests go in through the public methods; answers
 * come back through the two listener interfaces. The MediationListener overrides hold no logic of
 * their own and pass their arguments straight to a handler, while the engine's load events are
 * dealt with in place. A caller such as Revive learns the outcome by reading the public flags
 * afterwards.
 */
#pragma once
// The one advert object of the game: lives for the whole process, drives the mediation SDK and
// the engine's advert service side by side for interstitials, rewarded videos and banners, and
// keeps the consent flags. Every SDK event it hears writes one log line starting with kLogPrefix.
#include <string>

#include "platform/core/behaviour.h"
#include "platform/services/ad_engine_ads.h"
#include "platform/services/ad_mediation_sdk.h"
#include "platform/ui/text.h"

namespace gs {

class SettingsStore;

// Being the listener of both services itself, the object must outlive any registration of it as
// one. HouseAdvertOverlay allows for a second manager in a later scene, so other classes should go
// through Instance instead of searching a scene for one.
class AdsManager : public Behaviour, public MediationListener, public EngineAdsListener {
public:
    static constexpr const char* kLogPrefix = "Ads: ";

    // The manager of the running process; null until one wakes.
    static Ref<AdsManager> Instance;

    bool AcceptGDPRPVCOnAwake = false;
    std::string EngineAdsId_And;
    bool useEngineAdsTestMode = false;
    std::string mediationID;
    bool isMed_BannerLoaded = true;
    // A third network's placements, kept for the scene; nothing reads them.
    std::string Aux_Banner, AuxInterstitial, AuxInterstitial_02, AuxRewarded;
    bool isTest = false;
    Ref<Text> statusLabel;
    bool isAuxBannerLoaded = false;
    // Separate from isRewardvideo further down, just as DoubleCoin is separate from
    // isDoubleCoinVideo: setting one leaves the other as it was.
    bool rewardvideo = false;
    bool DoubleCoin = false;
    // One flag for both engine placements: set by any load, cleared by any failed load.
    bool isEngineAdsLoaded = false;
    int Reward_CashValue = 0;
    // Starting values for the three names. The inline load callbacks do not compare the placement
    // they receive with these, so changing a name does not change how isEngineAdsLoaded behaves.
    std::string _androidAdUnitId_Int = "Android_Interstitial";
    std::string _androidAdUnitId_Rew = "Android_Rewarded";
    std::string _androidAdUnitId_Ban = "bannerAds";
    EngineBannerPosition _bannerPosition = EngineBannerPosition::TopCenter;
    // Revive::ReviveAd reads isRevivevideo as soon as Call_Rewarded(false, false, true) returns.
    // Still true means the offer is used up and second is set; false leaves second alone, so the
    // player can ask again. Clearing this flag inside that call therefore decides whether a revive
    // is spent.
    bool isRewardvideo = false, isRevivevideo = false, isDoubleCoinVideo = false;
    // Kept apart from isEngineAdsLoaded: onAdLoaded and onAdFailedToLoad do not touch this one.
    bool isEngineBannerloaded = false;

    static void reflect(Reflect<AdsManager>& r);

    void awake() override;
    void onEnable() override;
    void start() override;
    void onDestroy() override;

    // Consent and state.
    bool IsAdsAccepted() const;
    void AcceptCCPA();
    void AcceptGDPR();
    bool IsAdsPurchsed() const;
    bool IsInternetAvailabel() const;

    // Set-up.
    void InitializeEngineAds();
    void InitializeMediation();
    void InitializeMediationCallBacks();
    void EnableScript();

    // Interstitials.
    void Call_Aux01_Med_Eng_Interstitial();
    void Call_Eng_Aux02_Med_Interstitial();
    void Call_Med_Aux02_Eng_Interstitial();
    void Call_Aux02_Eng_Med_Interstitial();
    void Call_Aux02_Med_Eng_Interstitial();
    void Call_Eng_Med_Aux_Interstitial();
    void EngineInterstitial();

    // Rewarded videos.
    void Call_Rewarded(bool Rewarded, bool doubeCoin, bool revive);
    // Takes no purpose, unlike Call_Rewarded, whose three bools are told apart by position alone:
    // (false, false, true) is the revive request.
    void Call_Rewarded_Menu();
    void EngineRewrdedVideo();
    void Call_AllRewardedVideoSuccess();
    void Reset_All_Reward_Placement_Keys();

    // Banners.
    void Call_Banner();
    void CallSmartBanner();
    void Call_HideBanner();
    void LoadEngineBanner();
    void ShowEngineBannerAd();
    // The OnBanner group answers the engine's banner events; banner events from mediation go to
    // the BannerAd handlers further down. The names are close, but the two groups are reached
    // through different overrides.
    void OnBannerLoaded();
    void OnBannerError(const std::string& message);
    // The clicked, shown and hidden events of an engine banner end in these empty bodies, so they
    // change no state.
    void OnBannerClicked() {}
    void OnBannerShown() {}
    void OnBannerHidden() {}

    // Mediation interstitial handlers.
    void InterstitialAdReadyEvent();
    void InterstitialAdLoadFailedEvent(const AdError& error);
    void InterstitialAdShowSucceededEvent();
    void InterstitialAdShowFailedEvent(const AdError& error);
    void InterstitialAdClickedEvent();
    void InterstitialAdOpenedEvent();
    void InterstitialAdClosedEvent();
    // The DemandOnly handlers get an instanceId that the plain ones lack and are reached by their
    // own listener calls, so both sets need looking at when the reaction to an event changes.
    void InterstitialAdReadyDemandOnlyEvent(const std::string& instanceId);
    void InterstitialAdLoadFailedDemandOnlyEvent(const std::string& instanceId, const AdError& error);
    void InterstitialAdShowFailedDemandOnlyEvent(const std::string& instanceId, const AdError& error);
    void InterstitialAdClickedDemandOnlyEvent(const std::string& instanceId);
    void InterstitialAdOpenedDemandOnlyEvent(const std::string& instanceId);
    void InterstitialAdClosedDemandOnlyEvent(const std::string& instanceId);

    // Mediation rewarded-video handlers.
    void RewardedVideoAvailabilityChangedEvent(bool canShowAd);
    void RewardedVideoAdOpenedEvent();
    void RewardedVideoAdRewardedEvent(const RewardPlacement& placement);
    void RewardedVideoAdClosedEvent();
    void RewardedVideoAdStartedEvent();
    void RewardedVideoAdEndedEvent();
    void RewardedVideoAdShowFailedEvent(const AdError& error);
    void RewardedVideoAdClickedEvent(const RewardPlacement& placement);
    void RewardedVideoAdLoadedDemandOnlyEvent(const std::string& instanceId);
    void RewardedVideoAdLoadFailedDemandOnlyEvent(const std::string& instanceId, const AdError& error);
    void RewardedVideoAdOpenedDemandOnlyEvent(const std::string& instanceId);
    void RewardedVideoAdRewardedDemandOnlyEvent(const std::string& instanceId);
    void RewardedVideoAdClosedDemandOnlyEvent(const std::string& instanceId);
    void RewardedVideoAdShowFailedDemandOnlyEvent(const std::string& instanceId, const AdError& error);
    void RewardedVideoAdClickedDemandOnlyEvent(const std::string& instanceId);

    // Mediation banner handlers.
    void BannerAdLoadedEvent();
    void BannerAdLoadFailedEvent(const AdError& error);
    void BannerAdClickedEvent();
    void BannerAdScreenPresentedEvent();
    void BannerAdScreenDismissedEvent();
    void BannerAdLeftApplicationEvent();

    // MediationListener.
    void onInterstitialReady() override { InterstitialAdReadyEvent(); }
    void onInterstitialLoadFailed(const AdError& e) override { InterstitialAdLoadFailedEvent(e); }
    void onInterstitialShowSucceeded() override { InterstitialAdShowSucceededEvent(); }
    void onInterstitialShowFailed(const AdError& e) override { InterstitialAdShowFailedEvent(e); }
    void onInterstitialClicked() override { InterstitialAdClickedEvent(); }
    void onInterstitialOpened() override { InterstitialAdOpenedEvent(); }
    void onInterstitialClosed() override { InterstitialAdClosedEvent(); }
    void onInterstitialReadyDemandOnly(const std::string& id) override {
        InterstitialAdReadyDemandOnlyEvent(id);
    }
    void onInterstitialLoadFailedDemandOnly(const std::string& id, const AdError& e) override {
        InterstitialAdLoadFailedDemandOnlyEvent(id, e);
    }
    void onInterstitialShowFailedDemandOnly(const std::string& id, const AdError& e) override {
        InterstitialAdShowFailedDemandOnlyEvent(id, e);
    }
    void onInterstitialClickedDemandOnly(const std::string& id) override {
        InterstitialAdClickedDemandOnlyEvent(id);
    }
    void onInterstitialOpenedDemandOnly(const std::string& id) override {
        InterstitialAdOpenedDemandOnlyEvent(id);
    }
    void onInterstitialClosedDemandOnly(const std::string& id) override {
        InterstitialAdClosedDemandOnlyEvent(id);
    }
    // One callback reports both directions through its bool, where interstitials have separate
    // ready and load-failed calls.
    void onRewardedVideoAvailabilityChanged(bool can) override { RewardedVideoAvailabilityChangedEvent(can); }
    void onRewardedVideoOpened() override { RewardedVideoAdOpenedEvent(); }
    void onRewardedVideoRewarded(const RewardPlacement& p) override { RewardedVideoAdRewardedEvent(p); }
    void onRewardedVideoClosed() override { RewardedVideoAdClosedEvent(); }
    void onRewardedVideoStarted() override { RewardedVideoAdStartedEvent(); }
    void onRewardedVideoEnded() override { RewardedVideoAdEndedEvent(); }
    void onRewardedVideoShowFailed(const AdError& e) override { RewardedVideoAdShowFailedEvent(e); }
    void onRewardedVideoClicked(const RewardPlacement& p) override { RewardedVideoAdClickedEvent(p); }
    void onRewardedVideoLoadedDemandOnly(const std::string& id) override {
        RewardedVideoAdLoadedDemandOnlyEvent(id);
    }
    void onRewardedVideoLoadFailedDemandOnly(const std::string& id, const AdError& e) override {
        RewardedVideoAdLoadFailedDemandOnlyEvent(id, e);
    }
    void onRewardedVideoOpenedDemandOnly(const std::string& id) override {
        RewardedVideoAdOpenedDemandOnlyEvent(id);
    }
    void onRewardedVideoRewardedDemandOnly(const std::string& id) override {
        RewardedVideoAdRewardedDemandOnlyEvent(id);
    }
    void onRewardedVideoClosedDemandOnly(const std::string& id) override {
        RewardedVideoAdClosedDemandOnlyEvent(id);
    }
    void onRewardedVideoShowFailedDemandOnly(const std::string& id, const AdError& e) override {
        RewardedVideoAdShowFailedDemandOnlyEvent(id, e);
    }
    void onRewardedVideoClickedDemandOnly(const std::string& id) override {
        RewardedVideoAdClickedDemandOnlyEvent(id);
    }
    void onBannerAdLoaded() override { BannerAdLoadedEvent(); }
    void onBannerAdLoadFailed(const AdError& e) override { BannerAdLoadFailedEvent(e); }
    void onBannerAdClicked() override { BannerAdClickedEvent(); }
    void onBannerAdScreenPresented() override { BannerAdScreenPresentedEvent(); }
    void onBannerAdScreenDismissed() override { BannerAdScreenDismissedEvent(); }
    void onBannerAdLeftApplication() override { BannerAdLeftApplicationEvent(); }

    // EngineAdsListener.
    void onAdLoaded(const std::string& placement) override { isEngineAdsLoaded = true; }
    // The latest event wins, whatever its placement: a load of one placement followed by a failure
    // of the other leaves the flag false. The message is not kept.
    void onAdFailedToLoad(const std::string& placement, const std::string& message) override {
        isEngineAdsLoaded = false;
    }
    void onShowComplete(const std::string& placement, EngineAdsCompletion state) override;
    // Only the capital letter separates the override from its handler. Writing onBannerLoaded() in
    // the body would make it call itself without end, and the same holds for the four overrides
    // after it.
    void onBannerLoaded() override { OnBannerLoaded(); }
    void onBannerError(const std::string& message) override { OnBannerError(message); }
    void onBannerClicked() override { OnBannerClicked(); }
    void onBannerShown() override { OnBannerShown(); }
    void onBannerHidden() override { OnBannerHidden(); }

private:
    // The accessors are const yet hand out pointers to non-const services, so const queries such
    // as IsAdsAccepted() can use them too. Other classes here treat a missing service as a null
    // pointer, so check the result before use.
    MediationSdk* mediation() const;
    EngineAds* engineAds() const;
    SettingsStore* store() const;
    void adLog(const std::string& text) const;
    // These two give their bool to the class alone; the public Call_ methods return void, so an
    // outside caller cannot tell from the call itself whether an advert was shown.
    bool showEngineInterstitial();
    bool showMediationInterstitial();
    void loadEngineInterstitial();
};

}  // namespace gs
