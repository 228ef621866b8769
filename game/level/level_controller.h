#pragma once
// What the day and night level controllers share: the selected level set up behind the briefing,
// the countdown and the win test, failure, revive, completion and rewards, and the ways out. Each
// campaign supplies its rules as data and overrides the few steps that really differ.
#include <span>
#include <string>
#include <vector>

#include "game/level/levels_detaile.h"
#include "game/menus/asyn_loading_screen.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/clip_ref.h"
#include "platform/core/behaviour.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace gs {

class WeaponBehavior;
class FirstPersonPlayer;
class TypeWriterEffects;
class SettingsStore;

// The differences between the campaigns that are only values.
struct CampaignRules {
    std::span<const int> storyEnemies;        // kill target per listed level
    float timeLimit = 0;                      // countdown of every listed level
    const char* selectedKey = "";             // stored level to play
    const char* unlockedKey = "";             // stored highest unlocked level
    int lastLevel = 0;                        // unlock bound: completing it finishes the campaign
    bool storeTestLevel = false;              // the test level switch also overwrites the stored level
    bool hideBanner = false;                  // the banner advert is hidden on entry
    bool cutSceneAtOnce = false;              // the level is shown during set-up, not 0.3 s later
    bool pauseStoryFromBriefingText = false;  // pause text: the briefing's typed text, not its description
    bool storyRefreshesHealth = false;
    bool envSoundsOffWithDialog = false;  // ambience stops with the fail dialog, not with the failure
    bool pauseInterstitial = false;
    bool blastHidesPlantScene = false;  // the blast scene replaces the planting scene, not the pick-up
    bool showsMissionCompletedText = false;
    bool completionInterstitial = false;
    bool nextLevelInterstitial = false;
    bool nextLevelSetsCurrent = false;  // the next level becomes current at once
    bool pauseStoryFromTypedMessage = false;
    const char* startLog = nullptr;  // prefix of the level number, written before the first frame
    const char* reviveLog = nullptr;
    const char* pauseLog = nullptr;
    const char* completionLogFirst = nullptr;
    const char* completionLogLast = nullptr;
};

class LevelController : public Behaviour {
public:
    Ref<AsynLoadingScreen> loadingScreen;
    std::vector<LevelsDetaile> GPLevels;
    Ref<GameObject> GamePlayUiMain;
    Ref<GameObject> ObjectivePanel;
    float levelCompleteWait = 0;
    float levelFailedWait = 5;
    bool gameComplete = false;
    std::vector<Ref<GameObject>> PlayerPos;
    std::vector<Ref<WeaponBehavior>> weapon;
    std::vector<Ref<GameObject>> LocksOfWeapons;
    int SelectedLevels = 0;
    Ref<GameObject> Player;
    Ref<Text> timer;
    Ref<Text> TotalZombies;
    Ref<Text> PauseStory;
    Ref<Text> ReviveText;
    Ref<Text> missionCompletedText, missionFailedText, mineDeathText, timeOverText, bombPickedText;
    Ref<GameObject> LevelCompleteDG, GameCompleteDG, PauseDG, TimeOverDG, LevelFailedDG, RATE_US_DAILOG;
    Ref<Image> HealthSlider;
    Ref<FirstPersonPlayer> fps;
    bool timecheck = false;
    bool levelcompleted = false;
    float totaltime = 100;
    float ReviveTime = 6;
    float cooldown = 6;
    bool gamestarted = false;
    bool LevelCompleteCounter = false;
    bool bombPickedCalled = false, bombPlantCalled = false;
    Ref<AudioSource> audios;
    ClipRef levelFailSound, levelcompleteSound;
    Ref<Text> levelReward, HeadShotsText, TotalText, doubleRewardAlerTxt;
    Ref<Image> CircleOfRevive;
    Ref<GameObject> SoundsOfEnvironment, envSounds;
    std::string levelNum;
    bool fail = false;
    bool useLevelNumber = false;
    int levelNumber = 0;
    // Declared for the scene, read by nothing yet.
    ClipRef Loser, EnemyDownLetsGoSound, startGame;

    static void reflect(Reflect<LevelController>& r);

    void awake() override;
    void start() override;
    void update() override;

    // Set-up.
    void Init();
    void Level_Story();
    void PlayerPositions();
    void CutscenActive();
    void StartGame();

    // Play loop, failure and revive.
    void UpdateTimer(float secs);
    void LevelFailed(bool health, bool time, bool bomb);
    void UpdateReviveTime(float secs);
    void Revive();
    void bombPickedScene();
    void bombPlantScene();
    void showLevelEndBombScene();
    void Pause();
    void Resume();
    // The pause dialog is up.
    bool paused() const;
    // Play is on: begun, the HUD up, no dialog over it, not won or lost.
    bool inPlay() const;
    void SceneFunction();
    void Time_Over();
    Routine FailRoutine();
    // The player walked into the level's "Win" trigger.
    virtual void winTriggerEntered() { gameComplete = true; }

    // Completion and the ways out.
    virtual void LevelCompleteWait(int blastScene) = 0;
    void LevelCompleted(int blastScene);
    Routine LevelCompletedRoutine(int blastScene);
    void DoubleCoinFun();
    void DoubleCoins();
    void Next_Level();
    void Restart();
    void GoToInventory();
    void MainMenu();
    void GotoChapterSelection();
    void RateUs();
    void RateLater();
    void Promotion(std::string url);

    // The countdown text for `secs` seconds ("08 : 40").
    static std::string timerText(float secs);

protected:
    virtual const CampaignRules& rules() const = 0;
    virtual void becomeInstance() = 0;
    // Campaign steps around the shared ones.
    virtual void unlockExtraWeapons() {}
    virtual void beforeStartGame() {}
    virtual void beforeFirstFrame() {}

    static int storyEnemiesOf(const CampaignRules& rules, int level);
    LevelsDetaile* levelRecord(int index);
    TypeWriterEffects* briefing() const;
    SettingsStore* store() const;
    int storedInt(const char* key, int fallback = 0) const;
    void setStoredInt(const char* key, int value) const;
    void playOnce(const ClipRef& clip);
    void setListenerPaused(bool paused);
    void playerViewOff(bool thirdPerson);
    void refreshHealthBar();
    void interstitial();
    static void show(const Ref<GameObject>& o, bool shown);
    static void show(const Ref<Text>& t, bool shown);
    static void setText(const Ref<Text>& t, std::string value);
};

}  // namespace gs
