#pragma once
// How level actors reach the controller of the loaded level: the day one when the scene has it,
// else the night one, through the small interface the night controller implements.
namespace gs {

class Engine;
class GameObject;
class GamePlay;

// What the level actors ask of the night campaign's controller.
class NightLevelController {
public:
    virtual ~NightLevelController() = default;
    // Its `LevelCompleteCounter`: completion has begun.
    virtual bool completionStarted() const = 0;
    // Adds to its `totaltime` and refreshes the countdown text at once.
    virtual void addCountdownTime(float seconds) = 0;
    // Hides its HUD (`GamePlayUiMain`).
    virtual void hideHud() = 0;
    virtual void LevelCompleteWait(int blastScene) = 0;
};

// The day controller of the loaded scene, active or not; null when there is none.
GamePlay* dayController(const Engine& engine);
// The night controller of the loaded scene; null when there is none.
NightLevelController* nightController(const Engine& engine);
// The night controller on this very object; null when there is none.
NightLevelController* nightControllerOn(const GameObject& object);

}  // namespace gs
