#pragma once
// The day campaign's level controller: picks the selected level, sets it up behind the briefing,
// runs the countdown and the win test, handles failure, revive, completion and rewards, and
// leaves the level through the loading overlay.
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

class GamePlay : public Behaviour {
public:
    // The controller of the loaded scene; reads as null once its scene is gone.
    static Ref<GamePlay> instance;

    Ref<AsynLoadingScreen> loadingScreen;
    std::vector<LevelsDetaile> GPLevels;
    Ref<GameObject> level72CutScene;
    Ref<GameObject> GamePlayUiMain;
    Ref<GameObject> ObjectivePanel;
    float levelCompleteWait = 0;
    float levelFailedWait = 5;
    bool gameComplete = false;
    std::vector<Ref<GameObject>> WeaponBtn;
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
    bool endLevelSceneCalled = false;
    Ref<GameObject> RewardButton;
    ClipRef Loser, EnemyDownLetsGoSound, startGame;

    static void reflect(Reflect<GamePlay>& r);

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
    void SceneFunction();
    void Time_Over();
    Routine FailRoutine();

    // Completion and the ways out.
    void LevelCompleteWait(int blastScene);
    void LevelCompleted(int blastScene);
    Routine LevelCompletedRoutine(int blastScene);
    void EndChapter();
    void DoubleCoinFun();
    void DoubleCoins();
    void Next_Level();
    void Restart();
    void GoToInventory();
    void MainMenu();
    void GotoChapterSelection();
    void RateUs();
    void Promotion(std::string url);

    // The countdown text for `secs` seconds ("08 : 40").
    static std::string timerText(float secs);
    // The kill target of a day level; -1 for a level the story table does not list.
    static int storyEnemies(int level);

private:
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
};

}  // namespace gs
