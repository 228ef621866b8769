#include "game/level/game_play.h"

#include <cmath>
#include <cstdio>

#include "game/ads/ads_manager.h"
#include "game/level/game_level_hooks.h"
#include "game/level/type_writer_effects.h"
#include "game/state/game_manager.h"
#include "game/state/stored_keys.h"
#include "game/weapons/weapon_behavior.h"
#include "platform/audio/audio_system.h"
#include "platform/input/virtual_button.h"
#include "platform/kit/camera_rig.h"
#include "platform/kit/enemy_agent.h"
#include "platform/kit/first_person_player.h"
#include "platform/kit/kit_hooks.h"
#include "platform/services/device_services.h"
#include "platform/store/settings_store.h"
#include "platform/ui/button.h"

namespace gs {

Ref<GamePlay> GamePlay::instance;

namespace {

constexpr int kLastDayLevel = 9;
constexpr int kGrenadeButton = 5;
constexpr int kGrenadeSlot = 10;
constexpr int kFirstGunSlot = 2;

void show(const Ref<GameObject>& o, bool shown) {
    if (GameObject* g = o.get()) g->setActive(shown);
}
void show(const Ref<Text>& t, bool shown) {
    if (Text* text = t.get()) text->gameObject().setActive(shown);
}
void setText(const Ref<Text>& t, std::string value) {
    if (Text* text = t.get()) text->setText(std::move(value));
}
GameObject* childOf(const Ref<GameObject>& o, std::size_t i) {
    GameObject* g = o.get();
    return g ? g->child(i) : nullptr;
}
const char* flag(bool b) {
    return b ? "True" : "False";
}

}  // namespace

void GamePlay::reflect(Reflect<GamePlay>& r) {
    r.field("loadingScreen", &GamePlay::loadingScreen);
    r.field("GPLevels", &GamePlay::GPLevels);
    r.field("level72CutScene", &GamePlay::level72CutScene);
    r.field("GamePlayUiMain", &GamePlay::GamePlayUiMain);
    r.field("ObjectivePanel", &GamePlay::ObjectivePanel);
    r.field("levelCompleteWait", &GamePlay::levelCompleteWait);
    r.field("levelFailedWait", &GamePlay::levelFailedWait);
    r.field("gameComplete", &GamePlay::gameComplete);
    r.field("WeaponBtn", &GamePlay::WeaponBtn);
    r.field("PlayerPos", &GamePlay::PlayerPos);
    r.field("weapon", &GamePlay::weapon);
    r.field("LocksOfWeapons", &GamePlay::LocksOfWeapons);
    r.field("SelectedLevels", &GamePlay::SelectedLevels);
    r.field("Player", &GamePlay::Player);
    r.field("timer", &GamePlay::timer);
    r.field("TotalZombies", &GamePlay::TotalZombies);
    r.field("PauseStory", &GamePlay::PauseStory);
    r.field("ReviveText", &GamePlay::ReviveText);
    r.field("missionCompletedText", &GamePlay::missionCompletedText);
    r.field("missionFailedText", &GamePlay::missionFailedText);
    r.field("mineDeathText", &GamePlay::mineDeathText);
    r.field("timeOverText", &GamePlay::timeOverText);
    r.field("bombPickedText", &GamePlay::bombPickedText);
    r.field("LevelCompleteDG", &GamePlay::LevelCompleteDG);
    r.field("GameCompleteDG", &GamePlay::GameCompleteDG);
    r.field("PauseDG", &GamePlay::PauseDG);
    r.field("TimeOverDG", &GamePlay::TimeOverDG);
    r.field("LevelFailedDG", &GamePlay::LevelFailedDG);
    r.field("RATE_US_DAILOG", &GamePlay::RATE_US_DAILOG);
    r.field("HealthSlider", &GamePlay::HealthSlider);
    r.field("fps", &GamePlay::fps);
    r.field("timecheck", &GamePlay::timecheck);
    r.field("levelcompleted", &GamePlay::levelcompleted);
    r.field("totaltime", &GamePlay::totaltime);
    r.field("ReviveTime", &GamePlay::ReviveTime);
    r.field("cooldown", &GamePlay::cooldown);
    r.field("gamestarted", &GamePlay::gamestarted);
    r.field("LevelCompleteCounter", &GamePlay::LevelCompleteCounter);
    r.field("bombPickedCalled", &GamePlay::bombPickedCalled);
    r.field("bombPlantCalled", &GamePlay::bombPlantCalled);
    r.field("levelFailSound", &GamePlay::levelFailSound);
    r.field("levelcompleteSound", &GamePlay::levelcompleteSound);
    r.field("levelReward", &GamePlay::levelReward);
    r.field("HeadShotsText", &GamePlay::HeadShotsText);
    r.field("TotalText", &GamePlay::TotalText);
    r.field("doubleRewardAlerTxt", &GamePlay::doubleRewardAlerTxt);
    r.field("CircleOfRevive", &GamePlay::CircleOfRevive);
    r.field("SoundsOfEnvironment", &GamePlay::SoundsOfEnvironment);
    r.field("envSounds", &GamePlay::envSounds);
    r.field("levelNum", &GamePlay::levelNum);
    r.field("fail", &GamePlay::fail);
    r.field("useLevelNumber", &GamePlay::useLevelNumber);
    r.field("levelNumber", &GamePlay::levelNumber);
    r.field("endLevelSceneCalled", &GamePlay::endLevelSceneCalled);
    r.field("RewardButton", &GamePlay::RewardButton);
    r.field("Loser", &GamePlay::Loser);
    r.field("EnemyDownLetsGoSound", &GamePlay::EnemyDownLetsGoSound);
    r.field("startGame", &GamePlay::startGame);

    r.operation("Init", &GamePlay::Init);
    r.operation("Level_Story", &GamePlay::Level_Story);
    r.operation("PlayerPositions", &GamePlay::PlayerPositions);
    r.operation("CutscenActive", &GamePlay::CutscenActive);
    r.operation("StartGame", &GamePlay::StartGame);
    r.operation("UpdateTimer", &GamePlay::UpdateTimer);
    r.operation("UpdateReviveTime", &GamePlay::UpdateReviveTime);
    r.operation("Revive", &GamePlay::Revive);
    r.operation("bombPickedScene", &GamePlay::bombPickedScene);
    r.operation("bombPlantScene", &GamePlay::bombPlantScene);
    r.operation("showLevelEndBombScene", &GamePlay::showLevelEndBombScene);
    r.operation("Pause", &GamePlay::Pause);
    r.operation("Resume", &GamePlay::Resume);
    r.operation("SceneFunction", &GamePlay::SceneFunction);
    r.operation("Time_Over", &GamePlay::Time_Over);
    r.operation("LevelCompleteWait", &GamePlay::LevelCompleteWait);
    r.operation("LevelCompleted", &GamePlay::LevelCompleted);
    r.operation("EndChapter", &GamePlay::EndChapter);
    r.operation("DoubleCoinFun", &GamePlay::DoubleCoinFun);
    r.operation("DoubleCoins", &GamePlay::DoubleCoins);
    r.operation("Next_Level", &GamePlay::Next_Level);
    r.operation("Restart", &GamePlay::Restart);
    r.operation("GoToInventory", &GamePlay::GoToInventory);
    r.operation("MainMenu", &GamePlay::MainMenu);
    r.operation("GotoChapterSelection", &GamePlay::GotoChapterSelection);
    r.operation("RateUs", &GamePlay::RateUs);
    r.operation("Promotion", &GamePlay::Promotion);
}

// ---- helpers ----

LevelsDetaile* GamePlay::levelRecord(int index) {
    if (index < 0 || index >= static_cast<int>(GPLevels.size())) return nullptr;
    return &GPLevels[static_cast<std::size_t>(index)];
}

TypeWriterEffects* GamePlay::briefing() const {
    GameObject* panel = ObjectivePanel.get();
    return panel ? panel->get<TypeWriterEffects>() : nullptr;
}

SettingsStore* GamePlay::store() const {
    return engine().service<SettingsStore>();
}

int GamePlay::storedInt(const char* key, int fallback) const {
    SettingsStore* s = store();
    return s ? s->getInt(key, fallback) : fallback;
}

void GamePlay::setStoredInt(const char* key, int value) const {
    if (SettingsStore* s = store()) s->setInt(key, value);
}

void GamePlay::playOnce(const ClipRef& clip) {
    if (AudioSource* src = audios.get(); src && clip) src->playOneShot(clip);
}

void GamePlay::setListenerPaused(bool paused) {
    if (auto* audio = engine().service<AudioSystem>()) audio->setListenerPaused(paused);
}

void GamePlay::playerViewOff(bool thirdPerson) {
    FirstPersonPlayer* player = fps.get();
    if (!player) return;
    if (thirdPerson)
        if (CameraRig* rig = player->cameraRig.get()) rig->holdThirdPerson(true);
    if (PlayerCommands* in = player->commands()) {
        in->SniperEnable(false);
        in->ScopeEnable(false);
    }
}

void GamePlay::refreshHealthBar() {
    FirstPersonPlayer* player = fps.get();
    Image* bar = HealthSlider.get();
    if (!player || !bar || player->maximumHitPoints == 0) return;
    bar->setFillAmount(player->hitPoints / player->maximumHitPoints);
}

void GamePlay::interstitial() {
    if (AdsManager* ads = AdsManager::Instance.get()) ads->Call_Aux01_Med_Eng_Interstitial();
}

int GamePlay::storyEnemies(int level) {
    static constexpr int kTable[] = {3, 4, 6, 7, 8, 9, 10, 10, 10, 12};
    if (level < 0 || level > kLastDayLevel) return -1;
    return kTable[level];
}

std::string GamePlay::timerText(float secs) {
    // The text is drawn on the frame the countdown runs out too: never show a negative clock.
    if (!(secs > 0)) secs = 0;
    int minutes = static_cast<int>(std::floor(secs / 60.0f));
    int seconds = static_cast<int>(std::nearbyint(std::fmod(secs, 60.0f)));
    if (seconds == 60) {
        seconds = 0;
        minutes += 1;
    }
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d : %02d", minutes, seconds);
    return buf;
}

// ---- set-up ----

void GamePlay::awake() {
    instance = this;
    engine().install<LevelHooks>(std::make_unique<GameLevelHooks>(engine()));
    engine().clock().timeScale = 1;
    GameManager& gm = GameManager::Instance();
    gm.enemiesDied = 0;

    SelectedLevels = useLevelNumber ? levelNumber : storedInt(keys::SelectedLevel);
    gm.CurrentLevelNumber = SelectedLevels;
    levelNum = std::to_string(SelectedLevels + 1);

    Init();
    for (int n = 0; n + kFirstGunSlot < static_cast<int>(weapon.size()); ++n) {
        if (WeaponBehavior* w = weapon[static_cast<std::size_t>(n + kFirstGunSlot)].get())
            w->silentShots = storedInt(keys::gun(n, keys::SilenceActDeAct).c_str()) == 1;
    }
    if (AdsManager* ads = AdsManager::Instance.get()) ads->Call_HideBanner();
}

void GamePlay::Init() {
    Level_Story();
    invoke("CutscenActive", 0.3f);
    PlayerPositions();
    for (std::size_t n = 0; n < LocksOfWeapons.size(); ++n) {
        GameObject* lock = LocksOfWeapons[n].get();
        std::size_t slot = n + kFirstGunSlot;
        WeaponBehavior* w = slot < weapon.size() ? weapon[slot].get() : nullptr;
        if (storedInt(keys::gun(static_cast<int>(n)).c_str()) == 1) {
            if (lock) lock->setActive(false);
            if (w) w->haveWeapon = true;
        } else {
            if (lock) {
                lock->setActive(true);
                if (GameObject* holder = lock->parent()) {
                    if (auto* touch = holder->get<VirtualButton>()) touch->setEnabled(false);
                    if (auto* button = holder->get<Button>()) button->setEnabled(false);
                }
            }
        }
    }
    SettingsStore* s = store();
    if (s && s->getString(keys::Grenade) == keys::unlockedText) {
        if (kGrenadeButton < static_cast<int>(WeaponBtn.size())) show(WeaponBtn[kGrenadeButton], true);
        if (kGrenadeSlot < static_cast<int>(weapon.size()))
            if (WeaponBehavior* w = weapon[kGrenadeSlot].get()) w->haveWeapon = true;
    }
}

void GamePlay::Level_Story() {
    if (int enemies = storyEnemies(SelectedLevels); enemies >= 0) {
        GameManager::Instance().totalEnemies = enemies;
        totaltime = 520;
    }
    refreshHealthBar();
    std::string story;
    int c = GameManager::Instance().CurrentLevelNumber;
    if (TypeWriterEffects* tw = briefing();
        tw && c >= 0 && c < static_cast<int>(tw->LevelsDescription.size()))
        story = tw->LevelsDescription[static_cast<std::size_t>(c)];
    setText(PauseStory, story);
}

void GamePlay::PlayerPositions() {
    if (SelectedLevels < 0 || SelectedLevels >= static_cast<int>(PlayerPos.size())) return;
    GameObject* point = PlayerPos[static_cast<std::size_t>(SelectedLevels)].get();
    if (!point) return;
    point->setParent(nullptr, true);
    if (GameObject* player = Player.get())
        player->transform().setPositionAndRotation(point->transform().position(),
                                                   point->transform().rotation());
}

void GamePlay::CutscenActive() {
    if (LevelsDetaile* l = levelRecord(GameManager::Instance().CurrentLevelNumber)) {
        show(l->level, true);
        show(l->enemy, false);
        show(l->CutScenes, true);
    }
    show(GamePlayUiMain, false);
    show(ObjectivePanel, true);
    if (FirstPersonPlayer* player = fps.get()) show(player->crosshair, false);
    show(doubleRewardAlerTxt, false);
}

void GamePlay::start() {
    if (GameManager::Instance().sound) setListenerPaused(false);
    audios = gameObject().get<AudioSource>();
    setStoredInt(keys::HeadShots, 0);
    if (AdsManager* ads = AdsManager::Instance.get()) ads->Call_HideBanner();
    log("Current Level Is _____ : " + std::to_string(GameManager::Instance().CurrentLevelNumber));
}

void GamePlay::StartGame() {
    show(level72CutScene, false);
    LevelCompleteCounter = false;
    engine().clock().timeScale = 1;
    LevelsDetaile* l = levelRecord(GameManager::Instance().CurrentLevelNumber);
    TypeWriterEffects* tw = briefing();
    if (tw && tw->isLevelendStory) {
        show(GamePlayUiMain, true);
        show(ObjectivePanel, false);
        timecheck = true;
        gamestarted = true;
        if (l) show(tw->levelEndObjectiveNumber != 0 ? l->bombPlantScene : l->pickBombScene, true);
        return;
    }
    timecheck = true;
    gamestarted = true;
    if (l) {
        show(l->enemy, true);
        show(l->CutScenes, false);
    }
    if (FirstPersonPlayer* player = fps.get()) show(player->crosshair, true);
    show(GamePlayUiMain, true);
    show(ObjectivePanel, false);
    show(SoundsOfEnvironment, true);
}

// ---- play loop ----

void GamePlay::update() {
    GameManager& gm = GameManager::Instance();
    float dt = time().deltaTime;

    if (timecheck && totaltime > 0) {
        totaltime -= dt;
        UpdateTimer(totaltime);
    }
    if (totaltime <= 0 && timecheck) LevelFailed(false, true, false);

    if (GameObject* dialog = LevelFailedDG.get(); dialog && dialog->activeInHierarchy()) {
        ReviveTime -= dt;
        UpdateReviveTime(ReviveTime);
        if (Image* circle = CircleOfRevive.get(); circle && cooldown != 0)
            circle->setFillAmount(circle->fillAmount() - (1.0f / cooldown) * dt);
    }
    if (ReviveTime <= 0 && !fail) {
        fail = true;
        if (GameObject* result = childOf(LevelFailedDG, 0)) result->setActive(true);
        if (GameObject* offer = childOf(LevelFailedDG, 1)) offer->setActive(false);
    }

    if (gamestarted)
        setText(TotalZombies, std::to_string(gm.enemiesDied) + " / " + std::to_string(gm.totalEnemies));

    if (gm.enemiesDied >= gm.totalEnemies) {
        LevelsDetaile* l = levelRecord(gm.CurrentLevelNumber);
        bool hasPick = l && l->pickBombScene;
        bool hasPlant = l && l->bombPlantScene;
        if (hasPick && !gm.isBulletFired && !bombPickedCalled) {
            bombPickedScene();
        } else if (hasPlant && !gm.isBulletFired && !bombPickedCalled && !bombPlantCalled) {
            bombPlantScene();
        } else if ((gameComplete || (!hasPick && !hasPlant)) && !gm.isBulletFired) {
            timecheck = false;
            show(GamePlayUiMain, false);
            Text* picked = bombPickedText.get();
            show(missionCompletedText, !(picked && picked->gameObject().activeInHierarchy()));
            playerViewOff(true);
            LevelCompleteWait(0);
        }
    }

    refreshHealthBar();
    if (FirstPersonPlayer* player = fps.get(); player && player->hitPoints <= 0)
        if (CameraRig* rig = player->cameraRig.get()) rig->holdThirdPerson(true);
}

void GamePlay::UpdateTimer(float secs) {
    setText(timer, timerText(secs));
}

void GamePlay::LevelFailed(bool health, bool time, bool bomb) {
    show(envSounds, false);
    show(GamePlayUiMain, false);
    playOnce(levelFailSound);
    timecheck = false;
    log(std::string("health ") + flag(health) + " time" + flag(time) + "bomb " + flag(bomb));

    std::size_t cause = health ? 0 : time ? 1 : 2;
    show(health ? missionFailedText : time ? timeOverText : mineDeathText, true);
    if (GameObject* result = childOf(LevelFailedDG, 0))
        if (GameObject* panel = result->child(cause)) panel->setActive(true);
    startRoutine("FailRoutine", FailRoutine());
}

Routine GamePlay::FailRoutine() {
    playerViewOff(false);
    co_await seconds(levelFailedWait);
    show(LevelFailedDG, true);
    if (LevelsDetaile* l = levelRecord(GameManager::Instance().CurrentLevelNumber)) show(l->enemy, false);
}

void GamePlay::UpdateReviveTime(float secs) {
    setText(ReviveText, std::to_string(static_cast<int>(std::floor(secs))));
}

void GamePlay::Revive() {
    if (FirstPersonPlayer* player = fps.get()) player->revive();
    totaltime = 300;
    ReviveTime = 6;
    timecheck = true;
    gamestarted = true;
    LevelsDetaile* l = levelRecord(SelectedLevels);
    if (l) show(l->enemy, true);
    show(LevelFailedDG, false);
    show(GamePlayUiMain, true);
    show(timeOverText, false);
    if (GameObject* result = childOf(LevelFailedDG, 0))
        for (std::size_t i = 0; i < 3; ++i)
            if (GameObject* panel = result->child(i)) panel->setActive(false);
    show(missionFailedText, false);
    show(mineDeathText, false);
    refreshHealthBar();
    playOnce(levelcompleteSound);
    if (l && l->enemy)
        for (EnemyAgent* agent : l->enemy->getAllInChildren<EnemyAgent>()) agent->reset();
    engine().clock().timeScale = 1;
}

void GamePlay::bombPickedScene() {
    if (bombPickedCalled) return;
    bombPickedCalled = true;
    show(GamePlayUiMain, false);
    if (TypeWriterEffects* tw = briefing()) {
        tw->isLevelendStory = true;
        tw->levelEndObjectiveNumber = 0;
    }
    show(ObjectivePanel, true);
}

void GamePlay::bombPlantScene() {
    if (bombPlantCalled) return;
    bombPlantCalled = true;
    show(GamePlayUiMain, false);
    if (TypeWriterEffects* tw = briefing()) {
        tw->isLevelendStory = true;
        tw->levelEndObjectiveNumber = 1;
    }
    show(ObjectivePanel, true);
}

void GamePlay::showLevelEndBombScene() {
    if (LevelsDetaile* l = levelRecord(SelectedLevels)) {
        show(l->pickBombScene, false);
        show(l->LevelEndBlastScene, true);
    }
    LevelCompleteWait(1);
}

void GamePlay::Pause() {
    show(PauseDG, true);
    setListenerPaused(true);
    engine().clock().timeScale = 0.01f;
}

void GamePlay::Resume() {
    SceneFunction();
    show(PauseDG, false);
}

void GamePlay::SceneFunction() {
    engine().clock().timeScale = 1;
    if (GameManager::Instance().sound) setListenerPaused(false);
}

void GamePlay::Time_Over() {
    playOnce(levelFailSound);
    timecheck = false;
    setListenerPaused(true);
    show(TimeOverDG, true);
    log("Time Over");
}

// ---- completion ----

void GamePlay::LevelCompleteWait(int blastScene) {
    if (LevelCompleteCounter) return;
    if (storedInt(keys::SelectedLevel) != kLastDayLevel) {
        LevelCompleteCounter = true;
        LevelCompleted(blastScene);
        setStoredInt(keys::Medals, storedInt(keys::Medals) + 1);
        return;
    }
    log(" You Have Done Now Playing Cut Scene");
    LevelCompleteCounter = true;
    if (LevelsDetaile* l = levelRecord(GameManager::Instance().CurrentLevelNumber)) {
        show(l->pickBombScene, false);
        show(l->bombPlantScene, true);
    }
    invoke("EndChapter", 3);
}

void GamePlay::EndChapter() {
    LevelCompleteCounter = true;
    LevelCompleted(0);
    setStoredInt(keys::Medals, storedInt(keys::Medals) + 1);
}

void GamePlay::LevelCompleted(int blastScene) {
    startRoutine("LevelCompleted", LevelCompletedRoutine(blastScene));
}

Routine GamePlay::LevelCompletedRoutine(int blastScene) {
    if (blastScene) {
        show(Player, false);
        co_await seconds(0.5);
        show(GamePlayUiMain, false);
        show(missionCompletedText, true);
        co_await seconds(0.5);
    } else {
        show(GamePlayUiMain, false);
        show(missionCompletedText, true);
        co_await seconds(0.5);
    }
    if (!blastScene)
        if (FirstPersonPlayer* player = fps.get()) player->victory();
    co_await seconds(levelCompleteWait);

    show(SoundsOfEnvironment, false);
    show(envSounds, false);
    playOnce(levelcompleteSound);

    int unlocked = storedInt(keys::UnlockedLevel);
    if (unlocked <= kLastDayLevel - 1) {
        if (SelectedLevels == unlocked) setStoredInt(keys::UnlockedLevel, unlocked + 1);
        show(LevelCompleteDG, true);
    } else {
        show(LevelCompleteDG, true);
        if (SelectedLevels == unlocked) show(GameCompleteDG, true);
    }

    LevelsDetaile* l = levelRecord(SelectedLevels);
    int reward = l ? l->Rewards : LevelsDetaile{}.Rewards;
    int headShots = storedInt(keys::HeadShots);
    setText(levelReward, std::to_string(reward));
    setText(HeadShotsText, std::to_string(headShots));
    setStoredInt(keys::TotalCash, headShots + reward);
    int total = storedInt(keys::TotalCash);
    setText(TotalText, std::to_string(total));
    setStoredInt(keys::Cash, storedInt(keys::Cash) + total);

    if ((SelectedLevels == 0 || SelectedLevels == 2 || SelectedLevels == 5 || SelectedLevels == 8) &&
        storedInt(keys::rated) == 0)
        show(RATE_US_DAILOG, true);

    log("Is Level Completing ___________ !");
    if (!levelcompleted) {
        interstitial();
        levelcompleted = true;
    }
}

void GamePlay::DoubleCoinFun() {
    if (AdsManager* ads = AdsManager::Instance.get()) ads->Call_Rewarded(false, true, false);
}

void GamePlay::DoubleCoins() {
    int total = storedInt(keys::TotalCash);
    setStoredInt(keys::Cash, storedInt(keys::Cash) + 2 * total);
    setText(TotalText, std::to_string(2 * total));
    show(doubleRewardAlerTxt, true);
    playOnce(levelcompleteSound);
}

void GamePlay::Next_Level() {
    // Past the last day level there is no level to play: stay on it instead of an empty scene.
    setStoredInt(keys::SelectedLevel, std::min(SelectedLevels + 1, kLastDayLevel));
    if (AsynLoadingScreen* loader = loadingScreen.get()) loader->LoadScene(loader->inventrySceneNAme);
}

void GamePlay::Restart() {
    timecheck = false;
    engine().clock().timeScale = 1;
    if (GameManager::Instance().sound) setListenerPaused(false);
    if (AsynLoadingScreen* loader = loadingScreen.get()) loader->Reload();
    interstitial();
}

void GamePlay::GoToInventory() {
    if (AsynLoadingScreen* loader = loadingScreen.get()) loader->LoadScene(loader->inventrySceneNAme);
}

void GamePlay::MainMenu() {
    SceneFunction();
    if (AsynLoadingScreen* loader = loadingScreen.get()) loader->LoadScene(loader->LoadingSceneMainMenu);
}

void GamePlay::GotoChapterSelection() {
    if (AsynLoadingScreen* loader = loadingScreen.get()) loader->LoadScene(loader->levelSelctionSceneName);
}

void GamePlay::RateUs() {
    if (auto* device = engine().service<DeviceServices>()) device->openAddress(device->storePageAddress());
}

void GamePlay::Promotion(std::string url) {
    if (auto* device = engine().service<DeviceServices>()) device->openAddress(url);
}

}  // namespace gs
