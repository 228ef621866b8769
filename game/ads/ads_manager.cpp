/*
 * Shows banners, interstitials and rewarded videos from two ad services, EngineAds and
 * MediationSdk, and pays the player once a rewarded video is finished. Requests such as
 * Call_Rewarded try one service and turn to the other when the first has nothing ready. The
 * outcome arrives later through listener callbacks, so the wanted reward waits in three flags that
 * Call_AllRewardedVideoSuccess reads and clears. Consent, the remove-ads purchase and the cash
 * balance are kept in the SettingsStore. Services are looked up at each use and tested for null,
 * so a missing one turns its part into a no-op.
 */
#include "game/ads/ads_manager.h"

#include "game/ads/ads.h"

#include "game/level/game_play.h"
#include "game/state/game_manager.h"
#include "game/state/stored_keys.h"
#include "platform/services/device_services.h"
#include "platform/store/settings_store.h"

namespace gs {

// Filled by the first manager whose awake finds it empty; later managers leave it alone.
Ref<AdsManager> AdsManager::Instance;

namespace {
// Joins code and text for the log lines: code 3 with description "No fill" gives "3, description :
// No fill". The interstitial per-instance handlers pass another separator to keep their own
// wording.
std::string described(const AdError& e, const char* separator = ", description : ") {
    return std::to_string(e.code) + separator + e.description;
}

// The night controller is found by its registered class name, so this file needs nothing of it
// and pays it as soon as a night scene holds one.
Component* nightController(Engine& engine) {
    // The walk over the scene has no early exit, so the test on found is what keeps the first
    // match. Objects inactive in the hierarchy are passed over, and null comes back when no active
    // object holds the class.
    Component* found = nullptr;
    engine.activeScene().forEach([&](GameObject* o) {
        if (!found && o->activeInHierarchy()) found = o->getByClassName("GamePlayNightMode");
    });
    return found;
}
}  // namespace

// The strings are the outside names of these members, so renaming a C++ member is harmless while
// changing its string breaks whatever refers to it by that name.
void AdsManager::reflect(Reflect<AdsManager>& r) {
    r.field("AcceptGDPRPVCOnAwake", &AdsManager::AcceptGDPRPVCOnAwake);
    r.field("EngineAdsId_And", &AdsManager::EngineAdsId_And);
    r.field("useEngineAdsTestMode", &AdsManager::useEngineAdsTestMode);
    r.field("mediationID", &AdsManager::mediationID);
    r.field("isMed_BannerLoaded", &AdsManager::isMed_BannerLoaded);
    r.field("Aux_Banner", &AdsManager::Aux_Banner);
    r.field("AuxInterstitial", &AdsManager::AuxInterstitial);
    r.field("AuxInterstitial_02", &AdsManager::AuxInterstitial_02);
    r.field("AuxRewarded", &AdsManager::AuxRewarded);
    r.field("isTest", &AdsManager::isTest);
    r.field("statusLabel", &AdsManager::statusLabel);
    r.field("isAuxBannerLoaded", &AdsManager::isAuxBannerLoaded);
    r.field("rewardvideo", &AdsManager::rewardvideo);
    r.field("DoubleCoin", &AdsManager::DoubleCoin);
    r.field("isEngineAdsLoaded", &AdsManager::isEngineAdsLoaded);
    r.field("Reward_CashValue", &AdsManager::Reward_CashValue);
    r.field("_androidAdUnitId_Int", &AdsManager::_androidAdUnitId_Int);
    r.field("_androidAdUnitId_Rew", &AdsManager::_androidAdUnitId_Rew);
    r.field("_androidAdUnitId_Ban", &AdsManager::_androidAdUnitId_Ban);
    r.field("_bannerPosition", &AdsManager::_bannerPosition);
    r.field("isRewardvideo", &AdsManager::isRewardvideo);
    r.field("isRevivevideo", &AdsManager::isRevivevideo);
    r.field("isDoubleCoinVideo", &AdsManager::isDoubleCoinVideo);
    r.field("isEngineBannerloaded", &AdsManager::isEngineBannerloaded);

    // Operations can be run by name; invoke("EnableScript", ...) in awake and start relies on
    // this. Handlers that take an AdError or a RewardPlacement are not listed, nor is
    // Call_Rewarded with its three flags, so those are reached only by direct C++ calls.
    r.operation("AcceptCCPA", &AdsManager::AcceptCCPA);
    r.operation("AcceptGDPR", &AdsManager::AcceptGDPR);
    r.operation("InitializeEngineAds", &AdsManager::InitializeEngineAds);
    r.operation("InitializeMediation", &AdsManager::InitializeMediation);
    r.operation("InitializeMediationCallBacks", &AdsManager::InitializeMediationCallBacks);
    r.operation("EnableScript", &AdsManager::EnableScript);
    r.operation("Call_Aux01_Med_Eng_Interstitial", &AdsManager::Call_Aux01_Med_Eng_Interstitial);
    r.operation("Call_Eng_Aux02_Med_Interstitial", &AdsManager::Call_Eng_Aux02_Med_Interstitial);
    r.operation("Call_Med_Aux02_Eng_Interstitial", &AdsManager::Call_Med_Aux02_Eng_Interstitial);
    r.operation("Call_Aux02_Eng_Med_Interstitial", &AdsManager::Call_Aux02_Eng_Med_Interstitial);
    r.operation("Call_Aux02_Med_Eng_Interstitial", &AdsManager::Call_Aux02_Med_Eng_Interstitial);
    r.operation("Call_Eng_Med_Aux_Interstitial", &AdsManager::Call_Eng_Med_Aux_Interstitial);
    r.operation("EngineInterstitial", &AdsManager::EngineInterstitial);
    r.operation("Call_Rewarded_Menu", &AdsManager::Call_Rewarded_Menu);
    r.operation("EngineRewrdedVideo", &AdsManager::EngineRewrdedVideo);
    r.operation("Call_AllRewardedVideoSuccess", &AdsManager::Call_AllRewardedVideoSuccess);
    r.operation("Reset_All_Reward_Placement_Keys", &AdsManager::Reset_All_Reward_Placement_Keys);
    r.operation("Call_Banner", &AdsManager::Call_Banner);
    r.operation("CallSmartBanner", &AdsManager::CallSmartBanner);
    r.operation("Call_HideBanner", &AdsManager::Call_HideBanner);
    r.operation("LoadEngineBanner", &AdsManager::LoadEngineBanner);
    r.operation("ShowEngineBannerAd", &AdsManager::ShowEngineBannerAd);
    r.operation("OnBannerLoaded", &AdsManager::OnBannerLoaded);
    r.operation("OnBannerError", &AdsManager::OnBannerError);
    r.operation("OnBannerClicked", &AdsManager::OnBannerClicked);
    r.operation("OnBannerShown", &AdsManager::OnBannerShown);
    r.operation("OnBannerHidden", &AdsManager::OnBannerHidden);
    r.operation("InterstitialAdReadyEvent", &AdsManager::InterstitialAdReadyEvent);
    r.operation("InterstitialAdShowSucceededEvent", &AdsManager::InterstitialAdShowSucceededEvent);
    r.operation("InterstitialAdClickedEvent", &AdsManager::InterstitialAdClickedEvent);
    r.operation("InterstitialAdOpenedEvent", &AdsManager::InterstitialAdOpenedEvent);
    r.operation("InterstitialAdClosedEvent", &AdsManager::InterstitialAdClosedEvent);
    r.operation("InterstitialAdReadyDemandOnlyEvent", &AdsManager::InterstitialAdReadyDemandOnlyEvent);
    r.operation("InterstitialAdClickedDemandOnlyEvent", &AdsManager::InterstitialAdClickedDemandOnlyEvent);
    r.operation("InterstitialAdOpenedDemandOnlyEvent", &AdsManager::InterstitialAdOpenedDemandOnlyEvent);
    r.operation("InterstitialAdClosedDemandOnlyEvent", &AdsManager::InterstitialAdClosedDemandOnlyEvent);
    r.operation("RewardedVideoAvailabilityChangedEvent", &AdsManager::RewardedVideoAvailabilityChangedEvent);
    r.operation("RewardedVideoAdOpenedEvent", &AdsManager::RewardedVideoAdOpenedEvent);
    r.operation("RewardedVideoAdClosedEvent", &AdsManager::RewardedVideoAdClosedEvent);
    r.operation("RewardedVideoAdStartedEvent", &AdsManager::RewardedVideoAdStartedEvent);
    r.operation("RewardedVideoAdEndedEvent", &AdsManager::RewardedVideoAdEndedEvent);
    r.operation("RewardedVideoAdLoadedDemandOnlyEvent", &AdsManager::RewardedVideoAdLoadedDemandOnlyEvent);
    r.operation("RewardedVideoAdOpenedDemandOnlyEvent", &AdsManager::RewardedVideoAdOpenedDemandOnlyEvent);
    r.operation("RewardedVideoAdRewardedDemandOnlyEvent",
                &AdsManager::RewardedVideoAdRewardedDemandOnlyEvent);
    r.operation("RewardedVideoAdClosedDemandOnlyEvent", &AdsManager::RewardedVideoAdClosedDemandOnlyEvent);
    r.operation("RewardedVideoAdClickedDemandOnlyEvent", &AdsManager::RewardedVideoAdClickedDemandOnlyEvent);
    r.operation("BannerAdLoadedEvent", &AdsManager::BannerAdLoadedEvent);
    r.operation("BannerAdClickedEvent", &AdsManager::BannerAdClickedEvent);
    r.operation("BannerAdScreenPresentedEvent", &AdsManager::BannerAdScreenPresentedEvent);
    r.operation("BannerAdScreenDismissedEvent", &AdsManager::BannerAdScreenDismissedEvent);
    r.operation("BannerAdLeftApplicationEvent", &AdsManager::BannerAdLeftApplicationEvent);
}

// ---- services ----

MediationSdk* AdsManager::mediation() const {
    // May be null, as may the other service getters below; test the result before use, as the
    // callers here do.
    return engine().service<MediationSdk>();
}
EngineAds* AdsManager::engineAds() const {
    return engine().service<EngineAds>();
}
SettingsStore* AdsManager::store() const {
    return engine().service<SettingsStore>();
}
// Adds the shared prefix that also opens the banner messages on statusLabel. Plain log is used
// where the line does not report an SDK event.
void AdsManager::adLog(const std::string& text) const {
    log(kLogPrefix + text);
}

// ---- lifecycle ----

void AdsManager::awake() {
    // Queued before anything else, so the component is switched back on later even if something
    // disables it in the meantime. start queues a second, later one.
    invoke("EnableScript", 3);
    if (!Instance) {
        // Only the manager that claims Instance is kept across scene loads. A duplicate in a later
        // scene skips this block but still runs the consent and setup steps below, and goes away
        // with its scene.
        Instance = this;
        engine().keepAcrossLoads(gameObject());
    }
    // Consent goes to the ad service before InitializeEngineAds starts it and requests ads.
    // AcceptCCPA also stores a 1, so IsAdsAccepted is true at the next awake and this step is
    // skipped.
    if (AcceptGDPRPVCOnAwake && !IsAdsAccepted()) AcceptCCPA();
    InitializeEngineAds();
}

void AdsManager::onEnable() {
    // Registers for mediation events whenever the component is enabled. The matching removal is in
    // onDestroy, so the pair to keep in step is enable and destroy.
    InitializeMediationCallBacks();
}

void AdsManager::start() {
    setEnabled(true);
    // The SDK has to be initialised before the first interstitial is requested. That first request
    // stocks the ad that showMediationInterstitial later checks for; InterstitialAdClosedEvent
    // then orders each replacement.
    InitializeMediation();
    if (MediationSdk* m = mediation()) m->loadInterstitial();
    invoke("EnableScript", 5);
}

void AdsManager::onDestroy() {
    // The SDKs must not call back into a manager that is gone (a later scene's duplicate).
    if (MediationSdk* m = mediation()) m->removeListener(*this);
    if (EngineAds* a = engineAds()) a->forgetListener(*this);
}

void AdsManager::EnableScript() {
    setEnabled(true);
    log("Script Enabled");
}

void AdsManager::InitializeEngineAds() {
    EngineAds* a = engineAds();
    if (!a) return;
    // Initialisation comes first because the position and load calls below need a running service.
    // It is called from awake, and again from EngineInterstitial and EngineRewrdedVideo if the
    // service still reports itself uninitialised.
    a->initialize(EngineAdsId_And, useEngineAdsTestMode, *this);
    a->setBannerPosition(_bannerPosition);
    LoadEngineBanner();
    // Passing this object as listener ties each request to the manager, which is why onDestroy has
    // to make the service forget it.
    a->load(_androidAdUnitId_Rew, *this);
    a->load(_androidAdUnitId_Int, *this);
}

void AdsManager::InitializeMediation() {
    MediationSdk* m = mediation();
    if (!m) return;
    m->validateIntegration();
    m->init(mediationID);
}

void AdsManager::InitializeMediationCallBacks() {
    if (MediationSdk* m = mediation()) m->addListener(*this);
}

// ---- consent and state ----

bool AdsManager::IsAdsAccepted() const {
    // With no store, or no value under the key, the answer is no, so consent is never assumed. Any
    // positive number counts as yes: 1 is accepted, 0 and -1 are not.
    SettingsStore* s = store();
    return s && s->getInt(keys::AdsAccept, 0) > 0;
}

void AdsManager::AcceptCCPA() {
    // The service is told and the answer is stored independently, so the choice is remembered even
    // when no EngineAds is installed.
    if (EngineAds* a = engineAds()) a->setConsent({"privacy", {{"consent", "true"}}});
    if (SettingsStore* s = store()) s->setInt(keys::AdsAccept, 1);
}

void AdsManager::AcceptGDPR() {
    if (EngineAds* a = engineAds()) a->setConsent({"gdpr", {{"consent", "true"}}});
    if (SettingsStore* s = store()) s->setInt(keys::AdsAccept, 1);
    // Accepting GDPR implies the other consent too: the service receives "gdpr" and then
    // "privacy". AcceptCCPA writes the same AdsAccept key again with the same value, which changes
    // nothing.
    AcceptCCPA();
}

bool AdsManager::IsAdsPurchsed() const {
    // Without a store the purchase reads as not made, so adverts keep showing. The interstitial
    // and rewarded requests that test this return before contacting either service to show
    // anything.
    SettingsStore* s = store();
    return s && s->getInt(keys::removeads, 0) > 0;
}

bool AdsManager::IsInternetAvailabel() const {
    // A missing DeviceServices counts as offline, which makes EngineInterstitial and
    // EngineRewrdedVideo do nothing.
    DeviceServices* d = engine().service<DeviceServices>();
    return d && d->networkReachable();
}

// ---- interstitials ----

bool AdsManager::showEngineInterstitial() {
    // True means the show request was handed over, not that an advert appeared or was watched.
    // Callers use the result only to decide whether to try the other service; the ending is
    // reported to onShowComplete.
    EngineAds* a = engineAds();
    if (!isEngineAdsLoaded || !a) return false;
    a->show(_androidAdUnitId_Int, *this);
    return true;
}

bool AdsManager::showMediationInterstitial() {
    MediationSdk* m = mediation();
    // Asks the SDK for readiness at the moment of showing instead of keeping a flag here. False
    // covers both a missing SDK and an empty stock, so callers treat the two alike.
    if (!m || !m->isInterstitialReady()) return false;
    m->showInterstitial();
    return true;
}

void AdsManager::loadEngineInterstitial() {
    if (EngineAds* a = engineAds()) a->load(_androidAdUnitId_Int, *this);
}

void AdsManager::Call_Aux01_Med_Eng_Interstitial() {
    if (IsAdsPurchsed()) return;
    // Engine advert first. If it is shown the method ends here, and onShowComplete loads the next
    // one after completion. Otherwise mediation gets its turn and a new engine interstitial is
    // requested, whether or not mediation had one to show.
    if (showEngineInterstitial()) return;
    showMediationInterstitial();
    loadEngineInterstitial();
}

void AdsManager::Call_Eng_Aux02_Med_Interstitial() {
    if (IsAdsPurchsed()) return;
    // Mediation is tried only if the engine advert was not handed over, so one call never starts
    // two adverts. Call_Aux02_Eng_Med_Interstitial behaves identically; both names are registered
    // as operations and must keep working.
    if (!showEngineInterstitial()) showMediationInterstitial();
}

void AdsManager::Call_Aux02_Eng_Med_Interstitial() {
    if (IsAdsPurchsed()) return;
    if (!showEngineInterstitial()) showMediationInterstitial();
}

void AdsManager::Call_Med_Aux02_Eng_Interstitial() {
    if (IsAdsPurchsed()) return;
    // The reverse order: mediation first, the engine advert as fallback.
    // Call_Aux02_Med_Eng_Interstitial does the same under its own registered name.
    if (!showMediationInterstitial()) showEngineInterstitial();
}

void AdsManager::Call_Aux02_Med_Eng_Interstitial() {
    if (IsAdsPurchsed()) return;
    if (!showMediationInterstitial()) showEngineInterstitial();
}

// Its sources were all taken out of the game; the request stays for the scenes that name it.
void AdsManager::Call_Eng_Med_Aux_Interstitial() {}

void AdsManager::EngineInterstitial() {
    if (!IsInternetAvailabel()) return;
    EngineAds* a = engineAds();
    // A service that did not start in awake, for example for lack of a connection, gets another
    // chance here. This happens before the purchase test, so setup can run even for a player who
    // will see no interstitial.
    if (a && !a->isInitialized()) InitializeEngineAds();
    if (IsAdsPurchsed()) return;
    // When nothing is loaded this call only orders an interstitial, and a later call can show it.
    // Mediation is not used as a fallback here.
    if (!showEngineInterstitial()) loadEngineInterstitial();
}

// ---- rewarded videos ----

void AdsManager::Call_Rewarded(bool Rewarded, bool doubeCoin, bool revive) {
    // The video ends long after this method returns, so the flags carry the caller's choice to
    // Call_AllRewardedVideoSuccess. With (true, false, false) a finished video pays cash; with
    // (false, true, false) it doubles the coins. All three are assigned on each call, so an
    // earlier request's choice cannot leak into this one.
    isRewardvideo = Rewarded;
    isDoubleCoinVideo = doubeCoin;
    isRevivevideo = revive;
    Reset_All_Reward_Placement_Keys();
    if (IsAdsPurchsed()) return;
    MediationSdk* m = mediation();
    EngineAds* a = engineAds();
    // Mediation is preferred. Its reward comes back through RewardedVideoAdRewardedEvent, while
    // the engine video's comes through onShowComplete; both pay by the same route. rewardvideo is
    // set only for the engine video.
    if (m && m->isRewardedVideoAvailable()) {
        m->showRewardedVideo();
    } else if (isEngineAdsLoaded && a) {
        a->show(_androidAdUnitId_Rew, *this);
        rewardvideo = true;
    } else {
        log("No Video available");
    }
}

void AdsManager::Call_Rewarded_Menu() {
    // Clears the stored placement keys but leaves the three reward flags alone, so the payment
    // depends on how they were set before this call. Apart from that and the missing log line, the
    // choice of video is the same as in Call_Rewarded.
    Reset_All_Reward_Placement_Keys();
    if (IsAdsPurchsed()) return;
    MediationSdk* m = mediation();
    EngineAds* a = engineAds();
    if (m && m->isRewardedVideoAvailable()) {
        m->showRewardedVideo();
    } else if (isEngineAdsLoaded && a) {
        a->show(_androidAdUnitId_Rew, *this);
        rewardvideo = true;
    }
}

void AdsManager::EngineRewrdedVideo() {
    if (!IsInternetAvailabel()) return;
    EngineAds* a = engineAds();
    if (!a) return;
    if (!a->isInitialized()) InitializeEngineAds();
    // With no video loaded, the request becomes a load and nothing is shown; the player has to ask
    // again. This path uses the engine service alone and does not choose a reward, so the flags
    // must already be set.
    if (!isEngineAdsLoaded) {
        a->load(_androidAdUnitId_Rew, *this);
        return;
    }
    a->show(_androidAdUnitId_Rew, *this);
    rewardvideo = true;
}

void AdsManager::Call_AllRewardedVideoSuccess() {
    // Only one of the two controllers is looked up, according to the mode. The other stays null,
    // as does the chosen one if the scene has none, and the null tests below then skip the call.
    bool night = GameManager::Instance().nightMode;
    GamePlay* day = night ? nullptr : GamePlay::instance.get();
    Component* nightPlay = night ? nightController(engine()) : nullptr;
    if (isRewardvideo) {
        // Each flag is cleared before its reward is given, so a repeated or nested success
        // callback finds it false and cannot pay twice. The three tests are independent: if two
        // flags are set, both rewards are given in one pass.
        isRewardvideo = false;
        if (SettingsStore* s = store())
            s->setInt(keys::Cash, keys::add(s->getInt(keys::Cash), Reward_CashValue));
    }
    if (isRevivevideo) {
        isRevivevideo = false;
        if (day) day->Revive();
        // The night controller is known only as a Component, so its method is run through its
        // registered operation name. That string must match the name registered by the night
        // class, since the compiler cannot check it.
        if (nightPlay) callOperation(*nightPlay, "Revive");
    }
    if (isDoubleCoinVideo) {
        isDoubleCoinVideo = false;
        if (day) day->DoubleCoins();
        if (nightPlay) callOperation(*nightPlay, "DoubleCoins");
    }
}

void AdsManager::Reset_All_Reward_Placement_Keys() {
    // Works on the store only. The similarly named member flags, such as isRewardvideo, are
    // untouched, which is why Call_Rewarded can set them first and call this afterwards without
    // losing its choice.
    SettingsStore* s = store();
    if (!s) return;
    s->setInt(keys::reward2x, 0);
    s->setInt(keys::revive, 0);
    s->setInt(keys::reward, 0);
}

void AdsManager::onShowComplete(const std::string& placement, EngineAdsCompletion state) {
    // Any other ending, such as a skipped video, stops here and earns nothing.
    if (state != EngineAdsCompletion::Completed) return;
    // The placement id tells which kind of advert ended. The two ids must differ: if they were
    // equal, a finished video would be taken for an interstitial and pay nothing. An unknown id is
    // ignored.
    if (placement == _androidAdUnitId_Int) {
        loadEngineInterstitial();
    } else if (placement == _androidAdUnitId_Rew) {
        // The reward is paid before the next video is requested, so the flags of the finished
        // video are already used up when a new one can arrive.
        Call_AllRewardedVideoSuccess();
        if (EngineAds* a = engineAds()) a->load(_androidAdUnitId_Rew, *this);
    }
}

// ---- banners ----

void AdsManager::Call_Banner() {
    // The flag is kept by OnBannerLoaded and OnBannerError. An engine banner uses the position
    // given in InitializeEngineAds, from _bannerPosition, while mediation banners are fixed at the
    // top.
    if (isEngineBannerloaded) {
        ShowEngineBannerAd();
    } else if (MediationSdk* m = mediation()) {
        m->loadBanner(MediationBannerSize::Standard, MediationBannerPosition::Top);
    }
}

void AdsManager::CallSmartBanner() {
    // Goes straight to mediation, even when an engine banner is loaded.
    if (MediationSdk* m = mediation())
        m->loadBanner(MediationBannerSize::Smart, MediationBannerPosition::Top);
}

void AdsManager::Call_HideBanner() {
    // Both services are told, since this class does not record which banner is on screen. The
    // mediation banner is destroyed and has to be loaded again, whereas the engine one is just
    // hidden: isEngineBannerloaded stays true and the next Call_Banner shows it at once.
    if (MediationSdk* m = mediation()) m->destroyBanner();
    if (EngineAds* a = engineAds()) a->hideBanner();
}

void AdsManager::LoadEngineBanner() {
    if (EngineAds* a = engineAds()) a->loadBanner(_androidAdUnitId_Ban, *this);
}

void AdsManager::ShowEngineBannerAd() {
    if (EngineAds* a = engineAds()) a->showBanner(_androidAdUnitId_Ban, *this);
}

void AdsManager::OnBannerLoaded() {
    isEngineBannerloaded = true;
}
void AdsManager::OnBannerError(const std::string& message) {
    // Sends the next Call_Banner to mediation until an engine banner loads.
    isEngineBannerloaded = false;
}

// ---- mediation interstitial handlers ----

void AdsManager::InterstitialAdReadyEvent() {
    adLog("I got InterstitialAdReadyEvent");
}

void AdsManager::InterstitialAdLoadFailedEvent(const AdError& error) {
    adLog("I got InterstitialAdLoadFailedEvent, code: " + described(error));
    if (MediationSdk* m = mediation()) m->loadInterstitial();
}

void AdsManager::InterstitialAdShowSucceededEvent() {
    adLog("I got InterstitialAdShowSucceededEvent");
}

void AdsManager::InterstitialAdShowFailedEvent(const AdError& error) {
    adLog("I got InterstitialAdShowFailedEvent, code :  " + described(error));
}

void AdsManager::InterstitialAdClickedEvent() {
    adLog("I got InterstitialAdClickedEvent");
}
void AdsManager::InterstitialAdOpenedEvent() {
    adLog("I got InterstitialAdOpenedEvent");
}

void AdsManager::InterstitialAdClosedEvent() {
    adLog("I got InterstitialAdClosedEvent");
    // Orders the replacement as soon as the shown advert is gone, so that a later
    // showMediationInterstitial can find one ready.
    if (MediationSdk* m = mediation()) m->loadInterstitial();
}

void AdsManager::InterstitialAdReadyDemandOnlyEvent(const std::string& instanceId) {
    // This and the other per-instance interstitial handlers only log. Stock is managed by the
    // handlers without an instance id, so work added there does not cover these.
    adLog("I got InterstitialAdReadyDemandOnlyEvent for instance: " + instanceId);
}

void AdsManager::InterstitialAdLoadFailedDemandOnlyEvent(const std::string& instanceId,
                                                         const AdError& error) {
    adLog("I got InterstitialAdLoadFailedDemandOnlyEvent for instance: " + instanceId +
          ", error code: " + described(error, ",error description : "));
}

void AdsManager::InterstitialAdShowFailedDemandOnlyEvent(const std::string& instanceId,
                                                         const AdError& error) {
    adLog("I got InterstitialAdShowFailedDemandOnlyEvent for instance: " + instanceId +
          ", error code :  " + described(error, ",error description : "));
}

void AdsManager::InterstitialAdClickedDemandOnlyEvent(const std::string& instanceId) {
    adLog("I got InterstitialAdClickedDemandOnlyEvent for instance: " + instanceId);
}

void AdsManager::InterstitialAdOpenedDemandOnlyEvent(const std::string& instanceId) {
    adLog("I got InterstitialAdOpenedDemandOnlyEvent for instance: " + instanceId);
}

void AdsManager::InterstitialAdClosedDemandOnlyEvent(const std::string& instanceId) {
    adLog("I got InterstitialAdClosedDemandOnlyEvent for instance: " + instanceId);
}

// ---- mediation rewarded-video handlers ----

void AdsManager::RewardedVideoAvailabilityChangedEvent(bool canShowAd) {
    // The value is logged but not kept, because Call_Rewarded and Call_Rewarded_Menu ask the SDK
    // for availability themselves when a video is wanted.
    adLog(std::string("I got RewardedVideoAvailabilityChangedEvent, value = ") +
          (canShowAd ? "True" : "False"));
}

void AdsManager::RewardedVideoAdOpenedEvent() {
    adLog("I got RewardedVideoAdOpenedEvent");
}

void AdsManager::RewardedVideoAdRewardedEvent(const RewardPlacement& placement) {
    adLog("I got RewardedVideoAdRewardedEvent, amount = " + std::to_string(placement.rewardAmount) +
          " name = " + placement.rewardName);
    // The one mediation callback that pays. The amount and name in the placement are only logged:
    // a placement worth 1 still pays Reward_CashValue when isRewardvideo is set, and no cash at
    // all when only another flag is set.
    Call_AllRewardedVideoSuccess();
}

void AdsManager::RewardedVideoAdClosedEvent() {
    // Closing is not proof of watching, so no reward is given here.
    adLog("I got RewardedVideoAdClosedEvent");
}
void AdsManager::RewardedVideoAdStartedEvent() {
    adLog("I got RewardedVideoAdStartedEvent");
}
void AdsManager::RewardedVideoAdEndedEvent() {
    adLog("I got RewardedVideoAdEndedEvent");
}

void AdsManager::RewardedVideoAdShowFailedEvent(const AdError& error) {
    adLog("I got RewardedVideoAdShowFailedEvent, code :  " + described(error));
}

void AdsManager::RewardedVideoAdClickedEvent(const RewardPlacement& placement) {
    adLog("I got RewardedVideoAdClickedEvent, name = " + placement.rewardName);
}

void AdsManager::RewardedVideoAdLoadedDemandOnlyEvent(const std::string& instanceId) {
    // Like the interstitial group, the per-instance video handlers log and change no state.
    adLog("I got RewardedVideoAdLoadedDemandOnlyEvent for instance: " + instanceId);
}

void AdsManager::RewardedVideoAdLoadFailedDemandOnlyEvent(const std::string& instanceId,
                                                          const AdError& error) {
    adLog("I got RewardedVideoAdLoadFailedDemandOnlyEvent for instance: " + instanceId +
          ", code :  " + described(error));
}

void AdsManager::RewardedVideoAdOpenedDemandOnlyEvent(const std::string& instanceId) {
    adLog("I got RewardedVideoAdOpenedDemandOnlyEvent for instance: " + instanceId);
}

// The per-instance reward pays nothing: only the placement form above does.
void AdsManager::RewardedVideoAdRewardedDemandOnlyEvent(const std::string& instanceId) {
    adLog("I got RewardedVideoAdRewardedDemandOnlyEvent for instance: " + instanceId);
}

void AdsManager::RewardedVideoAdClosedDemandOnlyEvent(const std::string& instanceId) {
    adLog("I got RewardedVideoAdClosedDemandOnlyEvent for instance: " + instanceId);
}

void AdsManager::RewardedVideoAdShowFailedDemandOnlyEvent(const std::string& instanceId,
                                                          const AdError& error) {
    adLog("I got RewardedVideoAdShowFailedDemandOnlyEvent for instance: " + instanceId +
          ", code :  " + described(error));
}

void AdsManager::RewardedVideoAdClickedDemandOnlyEvent(const std::string& instanceId) {
    adLog("I got RewardedVideoAdClickedDemandOnlyEvent for instance: " + instanceId);
}

// ---- mediation banner handlers ----

void AdsManager::BannerAdLoadedEvent() {
    adLog("I got BannerAdLoadedEvent");
    // Records the state of the mediation banner only; the engine banner has its own flag,
    // isEngineBannerloaded. The label is optional, and without one the message still reaches the
    // log.
    isMed_BannerLoaded = true;
    if (Text* label = statusLabel.get())
        label->setText(std::string(kLogPrefix) + "I got BannerAdLoadedEvent");
}

void AdsManager::BannerAdLoadFailedEvent(const AdError& error) {
    adLog("I got BannerAdLoadFailedEvent, code: " + described(error));
    if (Text* label = statusLabel.get())
        label->setText(std::string(kLogPrefix) + "I got BannerAdLoadFailedEvent, code:");
    // Call_Banner does not read this flag, so after a failure its next call simply requests the
    // mediation banner again if no engine banner is loaded.
    isMed_BannerLoaded = false;
}

void AdsManager::BannerAdClickedEvent() {
    adLog("I got BannerAdClickedEvent");
}
void AdsManager::BannerAdScreenPresentedEvent() {
    adLog("I got BannerAdScreenPresentedEvent");
}
void AdsManager::BannerAdScreenDismissedEvent() {
    adLog("I got BannerAdScreenDismissedEvent");
}
void AdsManager::BannerAdLeftApplicationEvent() {
    adLog("I got BannerAdLeftApplicationEvent");
}

}  // namespace gs
