#pragma once
// What the bot may know: only what a player could see. Zombies count as seen when they are
// inside the main camera's view and a ray from the camera reaches them; objectives when they are
// on screen the same way or marked on the level map; the guide arrow and the UI when shown.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace gs {

class Camera;
class Engine;
class GameObject;

// One thing in sight, with the point to aim or walk at.
struct Sighting {
    GameObject* object = nullptr;
    Vec3 point{0, 0, 0};
    float distance = 0;
    bool head = false;  // `point` is the zombie's head box
};

class BotEyes {
public:
    explicit BotEyes(Engine& engine) : engine_(engine) {}

    Camera* camera() const;
    Vec3 eye() const;
    Vec3 forward() const;
    // Where the player stands (the body the camera belongs to).
    Vec3 self() const;
    // Inside the camera's view: in front of it and within the screen.
    bool inView(Vec3 point) const;
    // Nothing solid between the camera and `point` but `target` (or one of its parts).
    bool lineOfSight(Vec3 point, const GameObject* target) const;
    bool sees(Vec3 point, const GameObject* target) const {
        return inView(point) && lineOfSight(point, target);
    }

    // Living zombies in sight, nearest first. `preferHead` picks the head box where it shows.
    std::vector<Sighting> zombies(bool preferHead) const;
    // Objectives to walk to (bomb, planting spot, drops and their pickups, hostages, the win
    // spot, the next waypoint, map markers), nearest first.
    std::vector<Sighting> objectives() const;
    // The crosshair (the middle of the view) lies on `target` before anything solid.
    bool onCrosshair(const GameObject* target, float range) const;
    // How far the view is open along `direction` from the eye, up to `range`.
    float openAhead(Vec3 direction, float range) const;
    // Where the guide arrow points, flat, while it is shown.
    std::optional<Vec3> arrowDirection() const;

    // The UI as the screen shows it.
    bool shown(std::string_view path) const;
    std::string text(std::string_view path) const;
    // How full a bar is (0 to 1), or -1 when it is not shown.
    float fill(std::string_view path) const;

private:
    bool partOfPlayer(const GameObject& o) const;
    Engine& engine_;
};

}  // namespace gs
