#pragma once
// The bot: plays the game from the consent screen on, through the player's own controls. It
// reads only what a player could see (BotEyes) and acts only through the virtual controls and
// UI clicks by path, each given at the start of a frame like an input script's, so `--record`
// captures a bot run as a script that `--replay` plays back to the same log and store.
//
// Install it before the input and UI services, as the script player is.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/bot/bot_aim.h"
#include "game/bot/bot_eyes.h"
#include "game/bot/bot_map.h"
#include "platform/core/engine.h"

namespace gs {

class ReplayRecorder;

enum class BotCampaign { Day, Night };

struct BotOptions {
    std::vector<BotCampaign> campaigns{BotCampaign::Day, BotCampaign::Night};
    int level = -1;    // play only this level of the (first) campaign, then stop
    int restarts = 2;  // restarts of a lost level before the bot gives up
};

class Bot : public Subsystem {
public:
    enum class Status { Running, Finished, Failed };
    // Why a run failed; the runner turns these into exit statuses.
    enum class Failure { None, LevelLost, Stuck };

    Bot(Engine& engine, BotOptions options, ReplayRecorder* recorder = nullptr);

    Status status() const { return status_; }
    Failure failure() const { return failure_; }
    int levelsWon() const { return levelsWon_; }

    void beginFrame() override;
    void onSceneUnloading(Scene&) override;

private:
    enum class Mode { Scan, Roam };

    // Feeds (recorded when they change).
    void button(const std::string& name, bool down);
    void axis(const std::string& name, float value);
    bool press(const std::string& path);  // a UI click
    void releaseAll();
    void look(const LookStep& s);
    void say(const std::string& line);
    void finish(Status s, Failure f, const std::string& line);

    // Screens.
    bool closeAdvert();
    void consent();
    void mainMenu();
    void levelSelection();
    void gunSelection();
    void gamePlay();
    bool dialogs();  // the level's dialogs; true when one took this frame
    void levelWon();

    // Playing.
    void play();
    void fightOrWalk();
    void walkToward(Vec3 point, float arriveWithin, bool& arrived);
    void walkAlong(Vec3 direction);
    void explore();
    void unstick(bool moving);

    const char* campaignName() const;
    BotCampaign campaign() const { return options_.campaigns[campaignIndex_]; }
    bool onlyOneLevel() const { return options_.level >= 0; }
    std::string levelName() const;
    static int number(const std::string& text);

    Engine& engine_;
    BotOptions options_;
    ReplayRecorder* recorder_;
    BotEyes eyes_;
    BotAim aim_;
    BotMap map_;
    Status status_ = Status::Running;
    Failure failure_ = Failure::None;

    std::map<std::string, bool> buttons_;
    std::map<std::string, float> axes_;

    std::size_t campaignIndex_ = 0;
    int level_ = 0;  // the level picked on the level screen, then followed through "next"
    int levelsWon_ = 0;
    int restartsUsed_ = 0;
    long sceneFrames_ = 0;  // frames since the scene came up
    long nextAction_ = 0;   // frame before which no UI click is given
    bool cashShown_ = false;
    bool storyTicked_ = false;

    // This level's run (reset when a gameplay scene unloads).
    bool levelStarted_ = false, levelEnded_ = false;
    long briefingSeen_ = -1;
    bool plantPressed_ = false;  // the bomb panel's button, once per showing
    long dialogSeen_ = -1;
    bool leaving_ = false;    // a click that leaves the screen was given
    bool finishing_ = false;  // on the way to the menu, to read the balance and stop
    std::string finishLine_;  // said then
    int gunPicked_ = -1;
    bool automaticGun_ = false;  // the gun taken into the level fires while Fire is held
    int gunShown_ = -1;          // the gun last picked in the list while shopping
    int upgradeTries_ = 0;       // upgrade presses made on this visit to gun selection
    int cashBeforeUpgrade_ = -1;
    std::set<int> gunsPriced_;   // guns whose price was read on this visit
    const GameObject* target_ = nullptr;
    long targetSince_ = 0;
    long lastSighting_ = 0;
    long turnAroundUntil_ = 0;  // bitten by something out of sight: turning to face it
    long lastTurnAround_ = -1000;
    Vec3 turnTo_{0, 0, 1};
    bool reloaded_ = true;
    Mode mode_ = Mode::Scan;
    float turned_ = 0;  // degrees turned in this scan
    long scanFrames_ = 0;
    bool viewStuckSaid_ = false;
    float lastYaw_ = 0;
    long modeUntil_ = 0;  // frame a roam ends
    Vec3 roamTo_{0, 0, 0};
    // Goals reached or given up, by object, until the frame given.
    std::map<const GameObject*, long> setAside_;
    const GameObject* goal_ = nullptr;
    long goalSince_ = 0;
    // Stuck detection while walking.
    Vec3 lastPosition_{0, 0, 0};
    long lastMoveCheck_ = 0;
    long sidestepUntil_ = 0;
    float sidestepSign_ = 1;
};

}  // namespace gs
