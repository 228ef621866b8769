/*
 * Runs one campaign level from scene load to reward. At load, awake picks the level and Init sets
 * its kill target, clock, spawn point and guns; StartGame starts the countdown, and update then
 * watches time and kills to choose a bomb scene, failure or completion. Campaign differences come
 * from rules() and a few virtual hooks. GameManager holds the level number and kill counts, the
 * settings store holds unlocks and cash, and the timecheck and LevelCompleteCounter flags keep the
 * per-frame checks from repeating an ending.
 */
#include "game/level/level_controller.h"

#include <algorithm>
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

namespace {

// Stored gun keys and the lock list count from gun 0, which sits in weapon slot 2; gun 3 is
// therefore slot 5.
constexpr int kFirstGunSlot = 2;

GameObject* childOf(const Ref<GameObject>& o, std::size_t i) {
    GameObject* g = o.get();
    return g ? g->child(i) : nullptr;
}
const char* flag(bool b) {
    return b ? "True" : "False";
}

}  // namespace

void LevelController::reflect(Reflect<LevelController>& r) {
    r.field("loadingScreen", &LevelController::loadingScreen);
    r.field("GPLevels", &LevelController::GPLevels);
    r.field("GamePlayUiMain", &LevelController::GamePlayUiMain);
    r.field("ObjectivePanel", &LevelController::ObjectivePanel);
    r.field("levelCompleteWait", &LevelController::levelCompleteWait);
    r.field("levelFailedWait", &LevelController::levelFailedWait);
    r.field("gameComplete", &LevelController::gameComplete);
    r.field("PlayerPos", &LevelController::PlayerPos);
    r.field("weapon", &LevelController::weapon);
    r.field("LocksOfWeapons", &LevelController::LocksOfWeapons);
    r.field("SelectedLevels", &LevelController::SelectedLevels);
    r.field("Player", &LevelController::Player);
    r.field("timer", &LevelController::timer);
    r.field("TotalZombies", &LevelController::TotalZombies);
    r.field("PauseStory", &LevelController::PauseStory);
    r.field("ReviveText", &LevelController::ReviveText);
    r.field("missionCompletedText", &LevelController::missionCompletedText);
    r.field("missionFailedText", &LevelController::missionFailedText);
    r.field("mineDeathText", &LevelController::mineDeathText);
    r.field("timeOverText", &LevelController::timeOverText);
    r.field("bombPickedText", &LevelController::bombPickedText);
    r.field("LevelCompleteDG", &LevelController::LevelCompleteDG);
    r.field("GameCompleteDG", &LevelController::GameCompleteDG);
    r.field("PauseDG", &LevelController::PauseDG);
    r.field("TimeOverDG", &LevelController::TimeOverDG);
    r.field("LevelFailedDG", &LevelController::LevelFailedDG);
    r.field("RATE_US_DAILOG", &LevelController::RATE_US_DAILOG);
    r.field("HealthSlider", &LevelController::HealthSlider);
    r.field("fps", &LevelController::fps);
    r.field("timecheck", &LevelController::timecheck);
    r.field("levelcompleted", &LevelController::levelcompleted);
    r.field("totaltime", &LevelController::totaltime);
    r.field("ReviveTime", &LevelController::ReviveTime);
    r.field("cooldown", &LevelController::cooldown);
    r.field("gamestarted", &LevelController::gamestarted);
    r.field("LevelCompleteCounter", &LevelController::LevelCompleteCounter);
    r.field("bombPickedCalled", &LevelController::bombPickedCalled);
    r.field("bombPlantCalled", &LevelController::bombPlantCalled);
    r.field("levelFailSound", &LevelController::levelFailSound);
    r.field("levelcompleteSound", &LevelController::levelcompleteSound);
    r.field("levelReward", &LevelController::levelReward);
    r.field("HeadShotsText", &LevelController::HeadShotsText);
    r.field("TotalText", &LevelController::TotalText);
    r.field("doubleRewardAlerTxt", &LevelController::doubleRewardAlerTxt);
    r.field("CircleOfRevive", &LevelController::CircleOfRevive);
    r.field("SoundsOfEnvironment", &LevelController::SoundsOfEnvironment);
    r.field("envSounds", &LevelController::envSounds);
    r.field("levelNum", &LevelController::levelNum);
    r.field("fail", &LevelController::fail);
    r.field("useLevelNumber", &LevelController::useLevelNumber);
    r.field("levelNumber", &LevelController::levelNumber);
    r.field("Loser", &LevelController::Loser);
    r.field("EnemyDownLetsGoSound", &LevelController::EnemyDownLetsGoSound);
    r.field("startGame", &LevelController::startGame);

    r.operation("Init", &LevelController::Init);
    r.operation("Level_Story", &LevelController::Level_Story);
    r.operation("PlayerPositions", &LevelController::PlayerPositions);
    r.operation("CutscenActive", &LevelController::CutscenActive);
    r.operation("StartGame", &LevelController::StartGame);
    r.operation("UpdateTimer", &LevelController::UpdateTimer);
    r.operation("UpdateReviveTime", &LevelController::UpdateReviveTime);
    r.operation("Revive", &LevelController::Revive);
    r.operation("bombPickedScene", &LevelController::bombPickedScene);
    r.operation("bombPlantScene", &LevelController::bombPlantScene);
    r.operation("showLevelEndBombScene", &LevelController::showLevelEndBombScene);
    r.operation("Pause", &LevelController::Pause);
    r.operation("Resume", &LevelController::Resume);
    r.operation("SceneFunction", &LevelController::SceneFunction);
    r.operation("Time_Over", &LevelController::Time_Over);
    r.operation("LevelCompleteWait", &LevelController::LevelCompleteWait);
    r.operation("LevelCompleted", &LevelController::LevelCompleted);
    r.operation("DoubleCoinFun", &LevelController::DoubleCoinFun);
    r.operation("DoubleCoins", &LevelController::DoubleCoins);
    r.operation("Next_Level", &LevelController::Next_Level);
    r.operation("Restart", &LevelController::Restart);
    r.operation("GoToInventory", &LevelController::GoToInventory);
    r.operation("MainMenu", &LevelController::MainMenu);
    r.operation("GotoChapterSelection", &LevelController::GotoChapterSelection);
    r.operation("RateUs", &LevelController::RateUs);
    r.operation("Promotion", &LevelController::Promotion);
}

// ---- helpers ----

LevelsDetaile* LevelController::levelRecord(int index) {
    // Level numbers come from storage or the scene, so one outside the list gives null and callers
    // skip that level's objects.
    if (index < 0 || index >= static_cast<int>(GPLevels.size())) return nullptr;
    return &GPLevels[static_cast<std::size_t>(index)];
}

TypeWriterEffects* LevelController::briefing() const {
    GameObject* panel = ObjectivePanel.get();
    return panel ? panel->get<TypeWriterEffects>() : nullptr;
}

SettingsStore* LevelController::store() const {
    return engine().service<SettingsStore>();
}

int LevelController::storedInt(const char* key, int fallback) const {
    SettingsStore* s = store();
    return s ? s->getInt(key, fallback) : fallback;
}

void LevelController::setStoredInt(const char* key, int value) const {
    // Without a settings store the write is dropped, and later reads return their fallback.
    if (SettingsStore* s = store()) s->setInt(key, value);
}

void LevelController::playOnce(const ClipRef& clip) {
    // The source is looked up in start, so a call before that makes no sound.
    if (AudioSource* src = audios.get(); src && clip) src->playOneShot(clip);
}

void LevelController::setListenerPaused(bool paused) {
    if (auto* audio = engine().service<AudioSystem>()) audio->setListenerPaused(paused);
}

// Victory asks for the third-person view and failure does not; both switch off the sniper view and
// scope, which would otherwise stay over the end screens.
void LevelController::playerViewOff(bool thirdPerson) {
    FirstPersonPlayer* player = fps.get();
    if (!player) return;
    if (thirdPerson)
        if (CameraRig* rig = player->cameraRig.get()) rig->holdThirdPerson(true);
    if (PlayerCommands* in = player->commands()) {
        in->SniperEnable(false);
        in->ScopeEnable(false);
    }
}

void LevelController::refreshHealthBar() {
    FirstPersonPlayer* player = fps.get();
    Image* bar = HealthSlider.get();
    // A maximum of zero would divide by zero, so the bar keeps its last fill; 30 of 40 hit points
    // gives 0.75.
    if (!player || !bar || player->maximumHitPoints == 0) return;
    bar->setFillAmount(player->hitPoints / player->maximumHitPoints);
}

void LevelController::interstitial() {
    if (AdsManager* ads = AdsManager::Instance.get()) ads->Call_Aux01_Med_Eng_Interstitial();
}

int LevelController::storyEnemiesOf(const CampaignRules& rules, int level) {
    // The -1 lets callers tell an unlisted level from a target of zero kills.
    if (level < 0 || level >= static_cast<int>(rules.storyEnemies.size())) return -1;
    return rules.storyEnemies[static_cast<std::size_t>(level)];
}

void LevelController::show(const Ref<GameObject>& o, bool shown) {
    if (GameObject* g = o.get()) g->setActive(shown);
}

void LevelController::show(const Ref<Text>& t, bool shown) {
    if (Text* text = t.get()) text->gameObject().setActive(shown);
}

void LevelController::setText(const Ref<Text>& t, std::string value) {
    if (Text* text = t.get()) text->setText(std::move(value));
}

// Minutes are rounded down and seconds to the nearest whole: 125.4 gives "02 : 05".
std::string LevelController::timerText(float secs) {
    // The text is drawn on the frame the countdown runs out too: never show a negative clock.
    if (!(secs > 0)) secs = 0;
    int minutes = static_cast<int>(std::floor(secs / 60.0f));
    int seconds = static_cast<int>(std::nearbyint(std::fmod(secs, 60.0f)));
    // Rounding can reach 60: 119.7 seconds splits into 1 minute and 59.7, which would read "01 :
    // 60" without this carry to "02 : 00".
    if (seconds == 60) {
        seconds = 0;
        minutes += 1;
    }
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d : %02d", minutes, seconds);
    return buf;
}

// ---- set-up ----

void LevelController::awake() {
    // The level hooks find the controller through its static instance, so it is set before they
    // are installed.
    becomeInstance();
    engine().install<LevelHooks>(std::make_unique<GameLevelHooks>(engine()));
    engine().clock().timeScale = 1;
    GameManager& gm = GameManager::Instance();
    // The kill count lives in GameManager, outside this controller; a count left from earlier play
    // could meet the new target at once.
    gm.enemiesDied = 0;

    const CampaignRules& r = rules();
    // Level numbers are zero-based. A scene with useLevelNumber set ignores the stored choice, and
    // only a campaign with storeTestLevel writes that number back.
    SelectedLevels = useLevelNumber ? levelNumber : storedInt(r.selectedKey);
    if (useLevelNumber && r.storeTestLevel) setStoredInt(r.selectedKey, levelNumber);
    // Must come before Init, since the story text and the cut scene are picked by this number, not
    // by SelectedLevels.
    gm.CurrentLevelNumber = SelectedLevels;
    // Shown to the player counting from one, so level 4 reads "5".
    levelNum = std::to_string(SelectedLevels + 1);
    if (r.cutSceneAtOnce) show(doubleRewardAlerTxt, false);

    Init();
    for (int n = 0; n + kFirstGunSlot < static_cast<int>(weapon.size()); ++n) {
        if (WeaponBehavior* w = weapon[static_cast<std::size_t>(n + kFirstGunSlot)].get())
            w->silentShots = storedInt(keys::gun(n, keys::SilenceActDeAct).c_str()) == 1;
    }
    if (r.hideBanner)
        if (AdsManager* ads = AdsManager::Instance.get()) ads->Call_HideBanner();
}

// Sets the level up in order: targets and story text, cut scene, spawn point, then guns. The day
// campaign delays the cut scene by 0.3 seconds, so there the rest of the set-up is done before it
// appears.
void LevelController::Init() {
    Level_Story();
    if (rules().cutSceneAtOnce)
        CutscenActive();
    else
        invoke("CutscenActive", 0.3f);
    PlayerPositions();
    for (std::size_t n = 0; n < LocksOfWeapons.size(); ++n) {
        GameObject* lock = LocksOfWeapons[n].get();
        std::size_t slot = n + kFirstGunSlot;
        WeaponBehavior* w = slot < weapon.size() ? weapon[slot].get() : nullptr;
        // A stored 1 means the gun is owned. The lock list sets how many guns are checked, and a
        // gun without a weapon slot still has its lock updated.
        if (storedInt(keys::gun(static_cast<int>(n)).c_str()) == 1) {
            if (lock) lock->setActive(false);
            if (w) w->haveWeapon = true;
        } else {
            if (lock) {
                lock->setActive(true);
                // The lock sits on the gun's own button, so both kinds of button on its parent are
                // disabled to keep a locked gun from being selected.
                if (GameObject* holder = lock->parent()) {
                    if (auto* touch = holder->get<VirtualButton>()) touch->setEnabled(false);
                    if (auto* button = holder->get<Button>()) button->setEnabled(false);
                }
            }
        }
    }
    // Comes after the loop so a campaign can add weapons that the per-gun keys do not cover.
    unlockExtraWeapons();
}

void LevelController::Level_Story() {
    const CampaignRules& r = rules();
    // A listed level sets both target and clock: day level 0 gives 3 kills in 520 seconds. An
    // unlisted one leaves both as they were.
    if (int enemies = storyEnemiesOf(r, SelectedLevels); enemies >= 0) {
        GameManager::Instance().totalEnemies = enemies;
        totaltime = r.timeLimit;
    }
    if (r.storyRefreshesHealth) refreshHealthBar();
    std::string story;
    // A negative level number becomes a huge index here, so the size checks below reject it too
    // and the story stays empty.
    auto c = static_cast<std::size_t>(GameManager::Instance().CurrentLevelNumber);
    if (TypeWriterEffects* tw = briefing()) {
        if (r.pauseStoryFromBriefingText) {
            if (c < tw->LevelWiseText.size())
                if (Text* t = tw->LevelWiseText[c].get()) story = t->text();
        } else if (c < tw->LevelsDescription.size()) {
            story = tw->LevelsDescription[c];
        }
    }
    setText(PauseStory, story);
}

void LevelController::PlayerPositions() {
    if (SelectedLevels < 0 || SelectedLevels >= static_cast<int>(PlayerPos.size())) return;
    GameObject* point = PlayerPos[static_cast<std::size_t>(SelectedLevels)].get();
    if (!point) return;
    point->setParent(nullptr, true);
    if (GameObject* player = Player.get())
        player->transform().setPositionAndRotation(point->transform().position(),
                                                   point->transform().rotation());
}

void LevelController::CutscenActive() {
    if (LevelsDetaile* l = levelRecord(GameManager::Instance().CurrentLevelNumber)) {
        show(l->level, true);
        // Enemies stay hidden during the intro; StartGame brings them in and hides the cut scene.
        show(l->enemy, false);
        show(l->CutScenes, true);
    }
    show(GamePlayUiMain, false);
    show(ObjectivePanel, true);
    if (FirstPersonPlayer* player = fps.get()) show(player->crosshair, false);
    show(doubleRewardAlerTxt, false);
}

void LevelController::start() {
    // Pause and Time_Over pause the listener of the shared audio service, so a new level has to
    // release it, unless the player turned sound off.
    if (GameManager::Instance().sound) setListenerPaused(false);
    audios = gameObject().get<AudioSource>();
    // Completion pays out the stored head shots, so each level starts counting from zero.
    setStoredInt(keys::HeadShots, 0);
    const CampaignRules& r = rules();
    if (r.hideBanner)
        if (AdsManager* ads = AdsManager::Instance.get()) ads->Call_HideBanner();
    if (r.startLog) log(r.startLog + std::to_string(GameManager::Instance().CurrentLevelNumber));
    beforeFirstFrame();
}

// Play starts here after the opening briefing and again after each bomb briefing; isLevelendStory
// tells the two apart.
void LevelController::StartGame() {
    beforeStartGame();
    // Clearing this lets the next completion call through.
    LevelCompleteCounter = false;
    LevelsDetaile* l = levelRecord(GameManager::Instance().CurrentLevelNumber);
    TypeWriterEffects* tw = briefing();
    // The briefing put the weapon camera away; whichever way play starts (typed out, SKIP, the
    // intro camera's end or its skip), the gun comes back with it.
    if (tw)
        if (Camera* cam = tw->weaponcamera2.get()) cam->setEnabled(true);
    // After a bomb briefing only the HUD, the clock and the bomb scene come back; enemies and
    // crosshair are left as they are. Objective number 0 shows the pick-up scene, any other the
    // plant scene.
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
    // This campaign's pause text is replaced by the message held by the briefing, overriding what
    // Level_Story set.
    if (rules().pauseStoryFromTypedMessage)
        if (TypeWriterEffects* t = briefing()) setText(PauseStory, t->msg);
}

// ---- play loop ----

void LevelController::update() {
    GameManager& gm = GameManager::Instance();
    float dt = time().deltaTime;

    if (timecheck && totaltime > 0) {
        totaltime -= dt;
        UpdateTimer(totaltime);
    }
    // Checked after the subtraction, so the clock fails in the frame it runs out: 0.01 left with a
    // 0.016 step gives -0.006, drawn as "00 : 00". LevelFailed clears timecheck, which stops this
    // from firing again next frame.
    if (totaltime <= 0 && timecheck) LevelFailed(false, true, false);

    // The revive offer counts down only while the failure dialog is visible. The circle loses
    // 1/cooldown of its fill per second, so a cooldown of 5 empties a full circle in five seconds.
    if (GameObject* dialog = LevelFailedDG.get(); dialog && dialog->activeInHierarchy()) {
        ReviveTime -= dt;
        UpdateReviveTime(ReviveTime);
        if (Image* circle = CircleOfRevive.get(); circle && cooldown != 0)
            circle->setFillAmount(circle->fillAmount() - (1.0f / cooldown) * dt);
    }
    // When the offer lapses, the dialog swaps its second child, the offer, for its first, the
    // result; the flag makes this happen once.
    if (ReviveTime <= 0 && !fail) {
        fail = true;
        if (GameObject* result = childOf(LevelFailedDG, 0)) result->setActive(true);
        if (GameObject* offer = childOf(LevelFailedDG, 1)) offer->setActive(false);
    }

    if (gamestarted)
        setText(TotalZombies, std::to_string(gm.enemiesDied) + " / " + std::to_string(gm.totalEnemies));

    // With the kill target met, a pick-up scene comes first, then a plant scene if the level has
    // no pick-up, and otherwise the win. After a pick-up briefing the second branch stays shut, so
    // planting begins through the bombPicked hook. A level with either scene also needs
    // gameComplete to win. Every branch waits until isBulletFired is clear.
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
            // The bomb-picked text and the completed text are not shown together; the one already
            // visible wins.
            show(missionCompletedText, !(picked && picked->gameObject().activeInHierarchy()));
            playerViewOff(true);
            // Reached on every frame while the win holds; the overrides rely on
            // LevelCompleteCounter to act once.
            LevelCompleteWait(0);
        }
    }

    refreshHealthBar();
    // A player with no hit points is held in third person whatever the cause, which LevelFailed
    // itself does not do.
    if (FirstPersonPlayer* player = fps.get(); player && player->hitPoints <= 0)
        if (CameraRig* rig = player->cameraRig.get()) rig->holdThirdPerson(true);
}

void LevelController::UpdateTimer(float secs) {
    setText(timer, timerText(secs));
}

// The flags are tested in order: health, then time, then mine blast as the remaining case. The
// panel index follows the same order, so a timeout picks timeOverText and panel 1 of the result.
void LevelController::LevelFailed(bool health, bool time, bool bomb) {
    if (!rules().envSoundsOffWithDialog) show(envSounds, false);
    show(GamePlayUiMain, false);
    playOnce(levelFailSound);
    // Stops the clock so that update cannot report a timeout on top of this failure.
    timecheck = false;
    log(std::string("health ") + flag(health) + " time" + flag(time) + "bomb " + flag(bomb));

    std::size_t cause = health ? 0 : time ? 1 : 2;
    show(health ? missionFailedText : time ? timeOverText : mineDeathText, true);
    if (GameObject* result = childOf(LevelFailedDG, 0))
        if (GameObject* panel = result->child(cause)) panel->setActive(true);
    // Caption and sound come at once, while the dialog follows after a wait in the routine.
    startRoutine("FailRoutine", FailRoutine());
}

Routine LevelController::FailRoutine() {
    playerViewOff(false);
    co_await seconds(levelFailedWait);
    show(LevelFailedDG, true);
    if (rules().envSoundsOffWithDialog) show(envSounds, false);
    // Enemies stay visible until the dialog is up, so the scene does not empty during the wait.
    if (LevelsDetaile* l = levelRecord(GameManager::Instance().CurrentLevelNumber)) show(l->enemy, false);
}

void LevelController::UpdateReviveTime(float secs) {
    setText(ReviveText, std::to_string(static_cast<int>(std::floor(secs))));
}

void LevelController::Revive() {
    if (FirstPersonPlayer* player = fps.get()) player->revive();
    // A revived player gets 300 seconds whatever the campaign's own limit, and a later failure
    // offers 6 seconds to revive.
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
    // Each enemy agent under the level's enemy group is reset once the group is visible again; the
    // kill count is kept.
    if (l && l->enemy)
        for (EnemyAgent* agent : l->enemy->getAllInChildren<EnemyAgent>()) agent->reset();
    engine().clock().timeScale = 1;
    if (const char* line = rules().reviveLog) log(line);
}

void LevelController::bombPickedScene() {
    // Update tests this flag as well, and it also closes update's own route to the plant scene.
    if (bombPickedCalled) return;
    bombPickedCalled = true;
    show(GamePlayUiMain, false);
    if (TypeWriterEffects* tw = briefing()) {
        // Makes the next StartGame take its bomb branch, with 0 choosing the pick-up scene.
        tw->isLevelendStory = true;
        tw->levelEndObjectiveNumber = 0;
    }
    show(ObjectivePanel, true);
}

void LevelController::bombPlantScene() {
    // Both update and the bombPicked hook can lead here, so only the first call opens the
    // briefing.
    if (bombPlantCalled) return;
    bombPlantCalled = true;
    show(GamePlayUiMain, false);
    if (TypeWriterEffects* tw = briefing()) {
        tw->isLevelendStory = true;
        // A non-zero number makes StartGame show the plant scene instead of the pick-up scene.
        tw->levelEndObjectiveNumber = 1;
    }
    show(ObjectivePanel, true);
}

void LevelController::showLevelEndBombScene() {
    if (LevelsDetaile* l = levelRecord(SelectedLevels)) {
        show(rules().blastHidesPlantScene ? l->bombPlantScene : l->pickBombScene, false);
        show(l->LevelEndBlastScene, true);
    }
    // The 1 marks a blast ending: completion hides the player and skips the victory step.
    LevelCompleteWait(1);
}

void LevelController::Pause() {
    const CampaignRules& r = rules();
    if (r.pauseInterstitial) interstitial();
    show(PauseDG, true);
    setListenerPaused(true);
    if (r.pauseLog) log(r.pauseLog);
    // Time is slowed to a hundredth rather than stopped; SceneFunction restores it.
    engine().clock().timeScale = 0.01f;
}

void LevelController::Resume() {
    SceneFunction();
    show(PauseDG, false);
}

// Shared by Resume and MainMenu, so leaving through the pause dialog does not carry slowed time or
// a paused listener along.
void LevelController::SceneFunction() {
    engine().clock().timeScale = 1;
    if (GameManager::Instance().sound) setListenerPaused(false);
}

void LevelController::Time_Over() {
    playOnce(levelFailSound);
    timecheck = false;
    setListenerPaused(true);
    show(TimeOverDG, true);
    log("Time Over");
}

// ---- completion ----

void LevelController::LevelCompleted(int blastScene) {
    startRoutine("LevelCompleted", LevelCompletedRoutine(blastScene));
}

// Pays out the level after a short show. The rules reference stays valid across the waits because
// both campaigns return constants that live as long as the program.
Routine LevelController::LevelCompletedRoutine(int blastScene) {
    const CampaignRules& r = rules();
    // A blast ending hides the player and waits half a second before the HUD goes, so it runs half
    // a second longer than a normal one.
    if (blastScene) {
        show(Player, false);
        co_await seconds(0.5);
        show(GamePlayUiMain, false);
        if (r.showsMissionCompletedText) show(missionCompletedText, true);
        co_await seconds(0.5);
    } else {
        show(GamePlayUiMain, false);
        if (r.showsMissionCompletedText) show(missionCompletedText, true);
        co_await seconds(0.5);
    }
    if (!blastScene)
        if (FirstPersonPlayer* player = fps.get()) player->victory();
    co_await seconds(levelCompleteWait);

    show(SoundsOfEnvironment, false);
    show(envSounds, false);
    playOnce(levelcompleteSound);

    if (r.completionLogFirst) log(r.completionLogFirst);
    int unlocked = storedInt(r.unlockedKey);
    // Only the newest unlocked level moves the unlock on: with 4 unlocked, finishing 4 stores 5,
    // while replaying 2 changes nothing. Once the last level is unlocked the value stays, and
    // finishing that level adds the game-complete dialog.
    if (unlocked <= r.lastLevel - 1) {
        if (SelectedLevels == unlocked) setStoredInt(r.unlockedKey, unlocked + 1);
        show(LevelCompleteDG, true);
    } else {
        show(LevelCompleteDG, true);
        if (SelectedLevels == unlocked) show(GameCompleteDG, true);
    }

    LevelsDetaile* l = levelRecord(SelectedLevels);
    // A level without a record pays the default reward of LevelsDetaile.
    int reward = l ? l->Rewards : LevelsDetaile{}.Rewards;
    int headShots = storedInt(keys::HeadShots);
    setText(levelReward, std::to_string(reward));
    setText(HeadShotsText, std::to_string(headShots));
    // TotalCash holds this level's earnings alone and is overwritten each time, while Cash
    // accumulates. A reward of 500 with 7 head shots stores 507, and a Cash of 1000 becomes 1507.
    setStoredInt(keys::TotalCash, headShots + reward);
    int total = storedInt(keys::TotalCash);
    setText(TotalText, std::to_string(total));
    setStoredInt(keys::Cash, storedInt(keys::Cash) + total);

    // Asks for a rating after the first, third, sixth and ninth levels, for as long as the stored
    // rated value is 0.
    if ((SelectedLevels == 0 || SelectedLevels == 2 || SelectedLevels == 5 || SelectedLevels == 8) &&
        storedInt(keys::rated) == 0)
        show(RATE_US_DAILOG, true);

    if (r.completionLogLast) log(r.completionLogLast);
    // The flag limits the completion advert to one per controller.
    if (r.completionInterstitial && !levelcompleted) {
        interstitial();
        levelcompleted = true;
    }
}

void LevelController::DoubleCoinFun() {
    // Only requests the rewarded advert; cash changes in DoubleCoins.
    if (AdsManager* ads = AdsManager::Instance.get()) ads->Call_Rewarded(false, true, false);
}

void LevelController::DoubleCoins() {
    int total = storedInt(keys::TotalCash);
    setStoredInt(keys::Cash, storedInt(keys::Cash) + 2 * total);
    setText(TotalText, std::to_string(2 * total));
    show(doubleRewardAlerTxt, true);
    playOnce(levelcompleteSound);
}

void LevelController::Next_Level() {
    // Past the campaign's last level there is no level to play: stay on it instead of an empty scene.
    const CampaignRules& r = rules();
    // With a last level of 9, finishing 8 selects 9 and finishing 9 selects 9 again.
    setStoredInt(r.selectedKey, std::min(SelectedLevels + 1, r.lastLevel));
    // Campaigns without this rule pick the number up in awake, when the next level loads.
    if (r.nextLevelSetsCurrent) GameManager::Instance().CurrentLevelNumber = storedInt(r.selectedKey);
    if (AsynLoadingScreen* loader = loadingScreen.get()) loader->LoadScene(loader->inventrySceneNAme);
    if (r.nextLevelInterstitial) interstitial();
}

void LevelController::Restart() {
    // Stops the clock so it cannot run out while the scene reloads; time and sound are restored
    // because a restart can come from a paused game.
    timecheck = false;
    engine().clock().timeScale = 1;
    if (GameManager::Instance().sound) setListenerPaused(false);
    if (AsynLoadingScreen* loader = loadingScreen.get()) loader->Reload();
    interstitial();
}

void LevelController::GoToInventory() {
    if (AsynLoadingScreen* loader = loadingScreen.get()) loader->LoadScene(loader->inventrySceneNAme);
}

void LevelController::MainMenu() {
    // The menu scene would otherwise inherit the slowed time and the paused listener.
    SceneFunction();
    if (AsynLoadingScreen* loader = loadingScreen.get()) loader->LoadScene(loader->LoadingSceneMainMenu);
}

void LevelController::GotoChapterSelection() {
    if (AsynLoadingScreen* loader = loadingScreen.get()) loader->LoadScene(loader->levelSelctionSceneName);
}

void LevelController::RateUs() {
    if (auto* device = engine().service<DeviceServices>()) device->openAddress(device->storePageAddress());
}

void LevelController::Promotion(std::string url) {
    if (auto* device = engine().service<DeviceServices>()) device->openAddress(url);
}

}  // namespace gs
