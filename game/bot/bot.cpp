#include "game/bot/bot.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "game/ads/house_advert_overlay.h"
#include "game/objectives/hostages.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/input/replay_recorder.h"
#include "platform/input/virtual_controls.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/ui_script.h"

namespace gs {

namespace {

constexpr long kClickGap = 20;      // frames between two clicks, as a quick thumb would
constexpr long kSettle = 30;        // frames a new screen is looked at before the first click
constexpr long kReadBriefing = 90;  // frames the briefing is read before it is skipped
constexpr long kGoalPatience = 1500;
constexpr long kSetAside = 1800;
constexpr float kScanStep = 6;
// Shooting distances: the kill shot's slow-motion bullet falls short of zombies much closer than
// the near bound, and far ones are hard to hit.
constexpr float kNearest = 8;
constexpr float kFarthest = 20;
constexpr float kLookedOver =
    6;  // metres around the player that count as explored  // look units per frame while looking around
constexpr float kDegrees = 57.29577951f;

// Look commands on a 1/64 grid: exact in binary, short in a recording.
float quantize(float v) {
    return std::round(v * 64.0f) / 64.0f;
}

Vec3 flat(Vec3 v) {
    v.y = 0;
    return v;
}

}  // namespace

Bot::Bot(Engine& engine, BotOptions options, ReplayRecorder* recorder)
    : engine_(engine), options_(std::move(options)), recorder_(recorder), eyes_(engine), map_(engine) {
    if (options_.campaigns.empty()) options_.campaigns.push_back(BotCampaign::Day);
}

// ---- feeds ----

void Bot::button(const std::string& name, bool down) {
    auto it = buttons_.find(name);
    if ((it == buttons_.end() && !down) || (it != buttons_.end() && it->second == down)) return;
    buttons_[name] = down;
    if (auto* controls = engine_.service<VirtualControls>()) controls->setButton(name, down);
    if (recorder_) recorder_->button(engine_.frame(), name, down);
}

void Bot::axis(const std::string& name, float value) {
    value = quantize(value);
    auto it = axes_.find(name);
    if ((it == axes_.end() && value == 0) || (it != axes_.end() && it->second == value)) return;
    axes_[name] = value;
    if (auto* controls = engine_.service<VirtualControls>()) controls->setAxis(name, value);
    if (recorder_) recorder_->axis(engine_.frame(), name, value);
}

bool Bot::press(const std::string& path) {
    if (engine_.frame() < nextAction_) return false;
    if (!click(engine_, path)) return false;
    if (recorder_) recorder_->click(engine_.frame(), path);
    nextAction_ = engine_.frame() + kClickGap;
    return true;
}

void Bot::releaseAll() {
    for (auto& [name, down] : buttons_)
        if (down) button(name, false);
    for (auto& [name, value] : axes_)
        if (value != 0) axis(name, 0);
}

void Bot::look(const LookStep& s) {
    axis("Mouse X", s.x);
    axis("Mouse Y", s.y);
}

void Bot::say(const std::string& line) {
    engine_.log("bot: " + line);
}

void Bot::finish(Status s, Failure f, const std::string& line) {
    if (status_ != Status::Running) return;
    releaseAll();
    say(line);
    status_ = s;
    failure_ = f;
    engine_.requestQuit();
}

const char* Bot::campaignName() const {
    return campaign() == BotCampaign::Day ? "day" : "night";
}

std::string Bot::levelName() const {
    return std::string(campaignName()) + " level " + std::to_string(level_);
}

int Bot::number(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && !std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
    if (i == text.size()) return -1;
    bool negative = i > 0 && text[i - 1] == '-';
    long v = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && v < 1000000000)
        v = v * 10 + (text[i++] - '0');
    return static_cast<int>(negative ? -v : v);
}

// ---- the frame ----

void Bot::onSceneUnloading(Scene&) {
    sceneFrames_ = 0;
    levelStarted_ = levelEnded_ = leaving_ = false;
    cashShown_ = false;
    gunsPriced_.clear();
    gunShown_ = -1;
    upgradeTries_ = 0;
    cashBeforeUpgrade_ = -1;
    briefingSeen_ = dialogSeen_ = -1;
    mode_ = Mode::Scan;
    turned_ = 0;
    scanFrames_ = 0;
    setAside_.clear();
    goal_ = nullptr;
    map_.reset();
    viewStuckSaid_ = false;
    buttons_.clear();
    axes_.clear();
    if (auto* controls = engine_.service<VirtualControls>()) controls->releaseAll();
}

void Bot::beginFrame() {
    if (status_ != Status::Running) return;
    ++sceneFrames_;
    if (closeAdvert()) return;
    // A loading screen takes no input.
    if (eyes_.shown("Canvas/Loading") || sceneFrames_ < kSettle) {
        releaseAll();
        return;
    }
    auto* scenes = engine_.service<SceneManager>();
    const std::string scene = scenes ? scenes->activeSceneName() : std::string();
    if (scene == "PrivacyPolicy")
        consent();
    else if (scene == "MainMenu")
        mainMenu();
    else if (scene == "LevelSelection")
        levelSelection();
    else if (scene == "GunSelection")
        gunSelection();
    else if (scene.rfind("GamePlay", 0) == 0)
        gamePlay();
    else if (sceneFrames_ > 60 * 20)
        finish(Status::Failed, Failure::Stuck, "gave up: no way on from the screen \"" + scene + "\"");
}

// ---- screens ----

// A full-screen advert covers everything: close it once it lets go (a rewarded video pays
// only when watched to the end).
bool Bot::closeAdvert() {
    auto* overlay = engine_.findObjectOfType<HouseAdvertOverlay>();
    if (!overlay) return false;
    const std::string base = overlay->gameObject().path() + "/HouseAdvertCanvas/Advert";
    if (!eyes_.shown(base)) return false;
    releaseAll();
    const std::string countdown = eyes_.text(base + "/Countdown");
    if (countdown.rfind("Reward in", 0) == 0) return true;
    press(base + "/Close");
    return true;
}

void Bot::consent() {
    press("Canvas/ConsentPanel/AcceptButton");
}

void Bot::mainMenu() {
    if (finishing_) {
        // Back from a finished run: the menu shows the balance the run leaves.
        if (!cashShown_) {
            cashShown_ = true;
            if (int cash = number(eyes_.text("Canvas/CashPanel/Cash")); cash >= 0)
                say("cash " + std::to_string(cash));
            finish(Status::Finished, Failure::None, finishLine_);
        }
        return;
    }
    // The story closes once "do not show again" is ticked.
    if (eyes_.shown("Canvas/StoryPanel/CloseStory")) {
        if (press(storyTicked_ ? "Canvas/StoryPanel/CloseStory" : "Canvas/StoryPanel/CheckBox"))
            storyTicked_ = true;
        return;
    }
    for (const char* close :
         {"Canvas/HealthDialogue/Box/No", "Canvas/SettingsPanel/Box/Close", "Canvas/ExitDialogue/Box/No"})
        if (eyes_.shown(close)) {
            press(close);
            return;
        }
    if (eyes_.shown("Canvas/PlayButton"))
        press("Canvas/PlayButton");
    else
        press("Canvas/SoloButton");
}

void Bot::levelSelection() {
    const bool day = campaign() == BotCampaign::Day;
    const std::string grid = day ? "Canvas/LevelPage/DayGrid" : "Canvas/LevelPage/NightGrid";
    if (eyes_.shown("Canvas/LevelPage")) {
        if (!eyes_.shown(grid)) {
            press("Canvas/LevelPage/BackButton");
            return;
        }
        if (engine_.frame() < nextAction_) return;
        GameObject* g = engine_.find(grid);
        int levels = 0;
        while (g && g->find("Level" + std::to_string(levels))) ++levels;
        // The level to play: the one asked for, else the highest one the grid lets through.
        int chosen = -1;
        if (onlyOneLevel()) {
            if (click(engine_, grid + "/Level" + std::to_string(options_.level))) {
                if (recorder_)
                    recorder_->click(engine_.frame(), grid + "/Level" + std::to_string(options_.level));
                if (eyes_.shown("Canvas/LevelPage/ContinueButton")) chosen = options_.level;
            }
            if (chosen < 0) {
                finish(Status::Failed, Failure::Stuck,
                       "gave up: " + std::string(campaignName()) + " level " +
                           std::to_string(options_.level) + " is locked");
                return;
            }
        } else {
            for (int n = levels - 1; n >= 0 && chosen < 0; --n) {
                const std::string path = grid + "/Level" + std::to_string(n);
                if (!click(engine_, path)) continue;
                if (recorder_) recorder_->click(engine_.frame(), path);
                if (eyes_.shown("Canvas/LevelPage/ContinueButton")) chosen = n;
            }
            if (chosen < 0) {
                finish(Status::Failed, Failure::Stuck,
                       "gave up: no level of the " + std::string(campaignName()) + " campaign is open");
                return;
            }
        }
        level_ = chosen;
        nextAction_ = 0;
        press("Canvas/LevelPage/ContinueButton");
        return;
    }
    if (eyes_.shown("Canvas/ModePage")) {
        const std::string mode = day ? "Canvas/ModePage/DayButton" : "Canvas/ModePage/NightButton";
        if (eyes_.shown(mode + "/Tick") && eyes_.shown("Canvas/ModePage/NextButton"))
            press("Canvas/ModePage/NextButton");
        else
            press(mode);
    }
}

// Guns as the bot rates them for its way of fighting, best first: steady automatic fire beats
// single heavy shots against zombies that close in, and spread guns waste pellets at range.
constexpr int kGunRanking[] = {7, 4, 5, 6, 0, 2, 1, 3};

void Bot::gunSelection() {
    if (!cashShown_) {
        cashShown_ = true;
        if (int cash = number(eyes_.text("Canvas/CashPanel/Cash")); cash >= 0)
            say("cash " + std::to_string(cash));
    }
    if (eyes_.shown("Canvas/RecommenedGun/PlayAnyway")) {
        press("Canvas/RecommenedGun/PlayAnyway");
        return;
    }
    if (engine_.frame() < nextAction_) return;
    GameObject* list = engine_.find("Canvas/GunList");
    auto exists = [&](int n) { return list && list->find("Gun" + std::to_string(n)); };
    auto owned = [&](int n) {
        return exists(n) && !eyes_.shown("Canvas/GunList/Gun" + std::to_string(n) + "/Lock");
    };
    if (gunPicked_ < 0) {
        // Shopping: the best gun it does not own yet, if the balance pays for it, tried best first
        // down to the best one owned. The price shows once the gun is picked in the list.
        for (int n : kGunRanking) {
            if (!exists(n)) continue;
            if (owned(n)) break;
            if (gunsPriced_.count(n)) continue;
            const std::string path = "Canvas/GunList/Gun" + std::to_string(n);
            if (gunShown_ != n) {
                if (press(path)) gunShown_ = n;
                return;
            }
            gunsPriced_.insert(n);
            const int price = number(eyes_.text("Canvas/PricePanel/PriceText"));
            const int cash = number(eyes_.text("Canvas/CashPanel/Cash"));
            if (price >= 0 && cash >= price && eyes_.shown("Canvas/BuyButton") && press("Canvas/BuyButton"))
                say("bought gun " + std::to_string(n) + " for " + std::to_string(price) + ", cash " +
                    std::to_string(cash - price));
            return;
        }
        // The best gun owned.
        int best = 0;
        for (int n : kGunRanking)
            if (owned(n)) {
                best = n;
                break;
            }
        if (press("Canvas/GunList/Gun" + std::to_string(best))) {
            gunPicked_ = best;
            automaticGun_ = best == 4 || best == 5 || best == 7;
        }
        return;
    }
    // Spare cash goes into the carried gun's damage and stability, as a player tops a gun up
    // between levels; a press the balance does not cover changes nothing and ends the round.
    static const char* const kRaise[] = {"Canvas/Upgrade/Rows/Damage/Raise", "Canvas/Upgrade/Rows/Stability/Raise"};
    if (upgradeTries_ < 8) {
        const int cash = number(eyes_.text("Canvas/CashPanel/Cash"));
        if (cashBeforeUpgrade_ >= 0 && cash >= 0 && cash == cashBeforeUpgrade_) {
            upgradeTries_ = 8;  // the last press bought nothing: too dear or fully upgraded
        } else {
            const char* raise = kRaise[upgradeTries_ % 2];
            if (eyes_.shown(raise) && press(raise)) {
                if (cash >= 0) say("upgraded gun " + std::to_string(gunPicked_) + ", cash " + std::to_string(cash));
                cashBeforeUpgrade_ = cash;
                ++upgradeTries_;
                return;
            }
            if (!eyes_.shown(raise)) upgradeTries_ = 8;
            else return;
        }
    }
    // The balance the round left, once: what the upgrades took shows in the log as it does for a
    // bought gun.
    if (cashBeforeUpgrade_ >= 0) {
        if (int cash = number(eyes_.text("Canvas/CashPanel/Cash")); cash >= 0)
            say("upgrades done, cash " + std::to_string(cash));
        cashBeforeUpgrade_ = -1;
    }
    if (eyes_.shown("Canvas/StartButton")) press("Canvas/StartButton");
}

void Bot::gamePlay() {
    gunPicked_ = -1;
    if (dialogs()) return;
    if (eyes_.shown("Canvas/ObjectivePanel")) {
        // The briefing: read it a moment, then skip the rest.
        releaseAll();
        if (briefingSeen_ < 0) briefingSeen_ = sceneFrames_;
        if (sceneFrames_ - briefingSeen_ > kReadBriefing) press("Canvas/ObjectivePanel/SkipButton");
        return;
    }
    briefingSeen_ = -1;
    // At the planting spot the bomb panel waits for its button.
    if (eyes_.shown("Canvas/BombPanel/PlantButton")) {
        releaseAll();
        if (!plantPressed_) plantPressed_ = press("Canvas/BombPanel/PlantButton");
        return;
    }
    plantPressed_ = false;
    // Cut scenes, the planting bar and the blast take the HUD away: hands off until it is back.
    if (!eyes_.shown("Canvas/HUD")) {
        releaseAll();
        return;
    }
    if (!levelStarted_) {
        levelStarted_ = true;
        say("level started: " + levelName());
    }
    play();
}

bool Bot::dialogs() {
    if (eyes_.shown("Canvas/LevelCompleteDialog")) {
        levelWon();
        return true;
    }
    auto lost = [&](const std::string& restart) {
        releaseAll();
        if (leaving_ || engine_.frame() < nextAction_) return;
        if (restartsUsed_ < options_.restarts) {
            if (!press(restart)) return;
            leaving_ = true;
            ++restartsUsed_;
            say("level lost: " + levelName() + ", restart " + std::to_string(restartsUsed_) + " of " +
                std::to_string(options_.restarts));
        } else {
            finish(Status::Failed, Failure::LevelLost, "level lost for good: " + levelName());
        }
    };
    if (eyes_.shown("Canvas/LevelFailedDialog")) {
        releaseAll();
        if (eyes_.shown("Canvas/LevelFailedDialog/ReviveOffer/ReviveButton")) {
            if (press("Canvas/LevelFailedDialog/ReviveOffer/ReviveButton"))
                say("revive taken: " + levelName());
        } else if (eyes_.shown("Canvas/LevelFailedDialog/Result/RestartButton")) {
            lost("Canvas/LevelFailedDialog/Result/RestartButton");
        }
        return true;
    }
    if (eyes_.shown("Canvas/TimeOverDialog")) {
        lost("Canvas/TimeOverDialog/RestartButton");
        return true;
    }
    if (eyes_.shown("Canvas/PauseDialog")) {
        releaseAll();
        press("Canvas/PauseDialog/ResumeButton");
        return true;
    }
    return false;
}

void Bot::levelWon() {
    releaseAll();
    if (!levelEnded_) {
        levelEnded_ = true;
        dialogSeen_ = sceneFrames_;
        ++levelsWon_;
        restartsUsed_ = 0;
        const std::string d = "Canvas/LevelCompleteDialog/";
        say("level won: " + levelName() + ", reward " + std::to_string(number(eyes_.text(d + "Reward"))) +
            ", head shots " + std::to_string(number(eyes_.text(d + "HeadShots"))) + ", total " +
            std::to_string(number(eyes_.text(d + "Total"))));
    }
    if (leaving_ || sceneFrames_ - dialogSeen_ < kSettle || engine_.frame() < nextAction_) return;
    const bool campaignDone = eyes_.shown("Canvas/GameCompleteDialog");
    if (campaignDone) say(std::string("campaign complete: ") + campaignName());
    if (onlyOneLevel() || (campaignDone && campaignIndex_ + 1 >= options_.campaigns.size())) {
        finishLine_ = onlyOneLevel() ? "finished: " + levelName() + " won"
                                     : "finished: " + std::to_string(levelsWon_) + " levels won";
        leaving_ = finishing_ = press(campaignDone ? "Canvas/GameCompleteDialog/MenuButton"
                                                   : "Canvas/LevelCompleteDialog/MenuButton");
        return;
    }
    if (campaignDone) {
        ++campaignIndex_;
        leaving_ = press("Canvas/GameCompleteDialog/MenuButton");
        return;
    }
    leaving_ = press("Canvas/LevelCompleteDialog/NextButton");
    if (leaving_) ++level_;
}

// ---- playing ----

void Bot::play() {
    const long f = engine_.frame();
    button("Reload", false);
    map_.visit(eyes_.self(), kLookedOver);
    std::vector<Sighting> seen = eyes_.zombies(false);
    // A bite flashes the screen red. With no biter in front, it is behind or beside: turn round
    // to face it, backing off, as a player does when the screen flashes.
    const bool biterInView = !seen.empty() && seen.front().distance < 2.5f;
    if (!biterInView && f - lastTurnAround_ > 120 && eyes_.shown("Canvas/HUD/DamageFlash")) {
        lastTurnAround_ = f;
        turnAroundUntil_ = f + 40;
        turnTo_ = -flat(eyes_.forward());
    }
    if (f < turnAroundUntil_ && !biterInView) {
        LookStep s = aim_.turnFlat(eyes_.forward(), turnTo_);
        look(s);
        button("Fire", false);
        axis("Joystick Move X", 0);
        axis("Joystick Move Y", -1);
        if (s.error > 15) return;
        turnAroundUntil_ = 0;
    }
    if (!seen.empty()) {
        const Sighting& t = seen.front();
        if (t.object != target_) {
            target_ = t.object;
            targetSince_ = f;
        }
        lastSighting_ = f;
        reloaded_ = false;
        goal_ = nullptr;
        LookStep s = aim_.toward(eyes_.eye(), eyes_.forward(), t.point);
        look(s);
        const float radius = t.head ? 0.15f : 0.3f;
        const float tolerance = std::max(0.5f, std::atan(radius / std::max(t.distance, 0.1f)) * kDegrees);
        // Near, the body fills much more of the view than the aim point's tolerance says, and a
        // biter at arm's length can hold the view a few degrees off it: trust the crosshair too.
        const bool onTarget = s.error < tolerance || eyes_.onCrosshair(t.object, 100);
        // Single-shot guns want a press per shot; automatic ones fire while the trigger is held.
        button("Fire", onTarget && (automaticGun_ || f % 2 == 0));
        // Close in on a far zombie, or one that has taken long to drop; back off from a biter.
        float forward = 0;
        if (t.distance < kNearest)
            forward = -1;
        else if ((t.distance > kFarthest || (f - targetSince_ > 60 * 8 && t.distance > kNearest + 4)) &&
                 s.error < 10)
            forward = 1;
        axis("Joystick Move X", 0);
        axis("Joystick Move Y", forward);
        return;
    }
    target_ = nullptr;
    button("Fire", false);
    // A quiet moment after a fight: top the magazine up.
    if (!reloaded_ && f - lastSighting_ > 90) {
        reloaded_ = true;
        button("Reload", true);
    }

    std::vector<Sighting> goals = eyes_.objectives();
    const Sighting* next = nullptr;
    for (const Sighting& g : goals) {
        auto it = setAside_.find(g.object);
        if (it != setAside_.end() && it->second > f) continue;
        next = &g;
        break;
    }
    if (next) {
        if (next->object != goal_) {
            goal_ = next->object;
            goalSince_ = f;
        }
        const bool hostage = next->object->get<Hostages>() != nullptr;
        bool arrived = false;
        walkToward(next->point, hostage ? 3.0f : 0.6f, arrived);
        if (arrived) setAside_[next->object] = hostage ? f + 60L * 60 * 60 : f + 600;
        if (f - goalSince_ > kGoalPatience) setAside_[next->object] = f + kSetAside;
        mode_ = Mode::Scan;
        turned_ = 0;
        scanFrames_ = 0;
        return;
    }
    goal_ = nullptr;
    if (auto arrow = eyes_.arrowDirection()) {
        bool arrived = false;
        walkToward(eyes_.self() + *arrow * 8.0f, 0.5f, arrived);
        return;
    }
    explore();
}

void Bot::walkToward(Vec3 point, float arriveWithin, bool& arrived) {
    const Vec3 self = eyes_.self();
    if (length(flat(point - self)) < arriveWithin) {
        arrived = true;
        return;
    }
    walkAlong(flat(map_.nextStop(self, point) - self));
}

void Bot::walkAlong(Vec3 direction) {
    LookStep s = aim_.turnFlat(eyes_.forward(), direction);
    look(s);
    float forward = s.error < 30 ? 1.0f : s.error < 70 ? 0.3f : 0.0f;
    unstick(forward > 0);
    if (engine_.frame() < sidestepUntil_) {
        axis("Joystick Move X", sidestepSign_);
        axis("Joystick Move Y", 0.3f);
    } else {
        axis("Joystick Move X", 0);
        axis("Joystick Move Y", forward);
    }
}

void Bot::unstick(bool moving) {
    const long f = engine_.frame();
    if (f - lastMoveCheck_ < 30) return;
    Vec3 here = flat(eyes_.eye());
    if (moving && f >= sidestepUntil_ && length(here - lastPosition_) < 0.25f) {
        sidestepSign_ = -sidestepSign_;
        sidestepUntil_ = f + 45;
    }
    lastPosition_ = here;
    lastMoveCheck_ = f;
}

// Nothing in sight: look all the way round, then go and see ground not yet explored.
void Bot::explore() {
    const long f = engine_.frame();
    const float yaw = BotAim::yawOf(eyes_.forward());
    if (mode_ == Mode::Scan) {
        if (scanFrames_ == 0) lastYaw_ = yaw;  // the scan starts from here
        turned_ += std::abs(deltaAngle(lastYaw_, yaw));
        lastYaw_ = yaw;
        axis("Joystick Move X", 0);
        axis("Joystick Move Y", 0);
        if (turned_ < 360) {
            look({kScanStep,
                  std::clamp(-BotAim::pitchOf(eyes_.forward()) * aim_.gain, -aim_.maxStep, aim_.maxStep), 0});
            // A view that will not turn: step about (and hop) until it does.
            if (++scanFrames_ > 60 && turned_ < 10) {
                if (!viewStuckSaid_) {
                    viewStuckSaid_ = true;
                    say("the view does not turn: " + levelName());
                }
                axis("Joystick Move Y", (scanFrames_ / 60) % 2 ? 1.0f : -1.0f);
                axis("Joystick Move X", (scanFrames_ / 120) % 2 ? 1.0f : -1.0f);
                button("Jump", scanFrames_ % 30 == 0);
            }
            return;
        }
        scanFrames_ = 0;
        button("Jump", false);
        if (auto spot = map_.unexplored(eyes_.self())) {
            roamTo_ = *spot;
        } else {
            // No map of the place: head the way that is open furthest.
            Vec3 best = eyes_.forward();
            float open = -1;
            for (int i = 0; i < 8; ++i) {
                float a = (yaw + 45.0f * static_cast<float>(i)) / kDegrees;
                Vec3 dir{std::sin(a), 0, std::cos(a)};
                if (float d = eyes_.openAhead(dir, 40); d > open + 1) {
                    open = d;
                    best = dir;
                }
            }
            roamTo_ = eyes_.self() + best * std::max(open - 1.0f, 1.0f);
        }
        mode_ = Mode::Roam;
        modeUntil_ = f + 60 * 15;
        return;
    }
    bool arrived = false;
    walkToward(roamTo_, 1.5f, arrived);
    if (arrived || f >= modeUntil_) {
        if (!arrived) map_.visit(roamTo_, 1.0f);
        mode_ = Mode::Scan;
        turned_ = 0;
        scanFrames_ = 0;
    }
}

}  // namespace gs
