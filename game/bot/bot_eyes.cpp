/*
 * Answers questions about the scene as it stands now, from the main camera's position: which
 * zombies and objectives are in sight, what the crosshair rests on, how far a direction is open
 * and what the UI shows. Candidates for zombies() and objectives() are tested for sight, then
 * returned nearest first. The ray tests pass over the camera's root object and its children, which
 * count as the player's own body. No result is cached, so a Sighting's object pointer must not
 * outlive the object it names.
 */
#include "game/bot/bot_eyes.h"

#include <algorithm>
#include <array>

#include "game/objectives/air_drop.h"
#include "game/objectives/check_points.h"
#include "game/objectives/hostages.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/kit/enemy_agent.h"
#include "platform/kit/hit_zone.h"
#include "platform/kit/map_marker.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace gs {

namespace {

// Objects the player walks into to set off an objective, by the tag the character reacts to.
constexpr std::array kTouchTags{"bombpick", "plant", "diffuse", "Win", "Health", "Timer", "waypoint"};

// Where a zombie's body is best hit: the middle of its standing height.
constexpr float kChestHeight = 0.9f;

bool isTouchTag(const GameObject& o) {
    return std::any_of(kTouchTags.begin(), kTouchTags.end(), [&](const char* t) { return o.compareTag(t); });
}

// A touch objective still waits for the player while its trigger volume is on (the planting
// spot turns solid and the win spot switches off once reached).
bool stillTouchable(const GameObject& o) {
    auto* c = o.get<Collider>();
    // Without a collider there is no volume to switch off, so the object counts as still waiting.
    return !c || (c->enabled() && c->isTrigger);
}

bool sameOrPart(const GameObject& hit, const GameObject* target) {
    return target && (&hit == target || hit.isChildOf(*target));
}

void sortNearest(std::vector<Sighting>& v) {
    std::stable_sort(v.begin(), v.end(),
                     [](const Sighting& a, const Sighting& b) { return a.distance < b.distance; });
}

}  // namespace

Camera* BotEyes::camera() const {
    return Camera::main(engine_);
}

Vec3 BotEyes::eye() const {
    Camera* c = camera();
    return c ? c->gameObject().transform().position() : vec3::zero;
}

Vec3 BotEyes::forward() const {
    Camera* c = camera();
    return c ? c->gameObject().transform().forward() : vec3::forward;
}

Vec3 BotEyes::self() const {
    Camera* c = camera();
    GameObject* body = c ? c->gameObject().root() : nullptr;
    return body ? body->transform().position() : eye();
}

bool BotEyes::inView(Vec3 point) const {
    Camera* c = camera();
    if (!c) return false;
    Vec3 v = c->worldToViewportPoint(point);
    // A point behind the camera can also project into the 0 to 1 square, so depth is checked too.
    // Walls are not considered here.
    return v.z > 0.05f && v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1;
}

bool BotEyes::partOfPlayer(const GameObject& o) const {
    Camera* c = camera();
    if (!c) return false;
    GameObject* player = c->gameObject().root();
    return player && (&o == player || o.isChildOf(*player));
}

bool BotEyes::lineOfSight(Vec3 point, const GameObject* target) const {
    auto* physics = engine_.service<PhysicsWorld>();
    if (!physics || !camera()) return false;
    Vec3 from = eye();
    float d = distance(from, point);
    // Too close to have a direction; the division by d below needs this guard.
    if (d < 1e-3f) return true;
    // The first hit outside the player's body decides the answer, so this loop relies on hits
    // coming nearest first. Triggers are left out because they do not block sight.
    for (const RaycastHit& h :
         physics->raycastAll(from, (point - from) / d, d, kAllLayers, QueryTriggers::Ignore)) {
        const GameObject& o = h.object();
        if (partOfPlayer(o)) continue;
        if (sameOrPart(o, target) || sameOrPart(h.collider->gameObject(), target)) return true;
        // Something solid in front of the point hides it; a hit right at the point is its surface.
        return h.distance >= d - 0.3f;
    }
    return true;
}

bool BotEyes::onCrosshair(const GameObject* target, float range) const {
    auto* physics = engine_.service<PhysicsWorld>();
    if (!physics || !camera() || !target) return false;
    // Triggers are included here so that a target whose collider is a trigger can be found. Other
    // triggers are passed through, and the first solid hit that is not the target ends the search.
    for (const RaycastHit& h : physics->raycastAll(eye(), forward(), range, kAllLayers, QueryTriggers::Use)) {
        const GameObject& o = h.object();
        if (partOfPlayer(o)) continue;
        if (sameOrPart(o, target) || sameOrPart(h.collider->gameObject(), target)) return true;
        if (h.collider->isTrigger) continue;
        return false;
    }
    // Reaching nothing means no target, whereas lineOfSight() takes an empty ray as a clear view.
    return false;
}

float BotEyes::openAhead(Vec3 direction, float range) const {
    auto* physics = engine_.service<PhysicsWorld>();
    if (!physics) return range;
    for (const RaycastHit& h :
         physics->raycastAll(eye(), normalized(direction), range, kAllLayers, QueryTriggers::Ignore))
        if (!partOfPlayer(h.object())) return h.distance;
    // A clear ray gives the full range, as does a missing physics service, so the result means "at
    // least this far".
    return range;
}

std::vector<Sighting> BotEyes::zombies(bool preferHead) const {
    std::vector<Sighting> out;
    Vec3 from = eye();
    for (EnemyAgent* z : engine_.findObjectsOfType<EnemyAgent>()) {
        if (z->dead() || !z->enabled()) continue;
        GameObject& body = z->gameObject();
        Vec3 chest = body.transform().position() + vec3::up * kChestHeight;
        std::optional<Vec3> head;
        for (HitZone* zone : body.getAllInChildren<HitZone>())
            if (zone->isHead) head = zone->gameObject().transform().position();
        // With preferHead the head is tried before the chest; otherwise the head is only a
        // fallback, for example when a low wall covers the chest. Each zombie gives at most one
        // sighting, and none if neither point is seen.
        if (preferHead && head && sees(*head, &body)) {
            out.push_back({&body, *head, distance(from, *head), true});
        } else if (sees(chest, &body)) {
            out.push_back({&body, chest, distance(from, chest), false});
        } else if (head && sees(*head, &body)) {
            out.push_back({&body, *head, distance(from, *head), true});
        }
    }
    sortNearest(out);
    return out;
}

std::vector<Sighting> BotEyes::objectives() const {
    std::vector<Sighting> out;
    Vec3 from = eye();
    auto add = [&](GameObject& o, bool onMap) {
        Vec3 p = o.transform().position();
        // The second try, half a unit higher, helps when the object's origin is hidden at floor
        // level. The sighting still carries the origin, not the raised point.
        if (onMap || sees(p, &o) || sees(p + vec3::up * 0.5f, &o))
            out.push_back({&o, p, distance(from, p), false});
    };
    auto visit = [&](GameObject* o) {
        if (!o->activeInHierarchy()) return;
        // The order of these tests matters: an active marker lists the object even when it is out
        // of sight, before its tag or collider is looked at.
        if (auto* marker = o->get<MapMarker>(); marker && marker->isActive) {
            add(*o, true);
            return;
        }
        if (isTouchTag(*o)) {
            if (stillTouchable(*o)) add(*o, false);
            // Returns even when the object is spent, so a used touch objective is not listed by
            // the tests below.
            return;
        }
        if (auto* drop = o->get<AirDrop>(); drop && !drop->isDrop) {
            add(*o, false);
            return;
        }
        if (auto* hostage = o->get<Hostages>(); hostage && hostage->alive) add(*o, false);
    };
    engine_.activeScene().forEach(visit);
    sortNearest(out);
    return out;
}

std::optional<Vec3> BotEyes::arrowDirection() const {
    for (CheckPoints* c : engine_.findObjectsOfType<CheckPoints>()) {
        GameObject* arrow = c->Arrow.get();
        if (!arrow || !arrow->activeInHierarchy()) continue;
        Vec3 f = arrow->transform().forward();
        f.y = 0;
        // An arrow pointing straight up or down has no length left once flattened, so the next one
        // is tried.
        if (length(f) > 1e-3f) return normalized(f);
    }
    return std::nullopt;
}

bool BotEyes::shown(std::string_view path) const {
    GameObject* o = engine_.find(path);
    return o && o->activeInHierarchy();
}

std::string BotEyes::text(std::string_view path) const {
    GameObject* o = engine_.find(path);
    Text* t = o && o->activeInHierarchy() ? o->get<Text>() : nullptr;
    // An empty result can mean a hidden or missing object as well as a blank text; shown() tells
    // these apart.
    return t ? t->text() : std::string();
}

float BotEyes::fill(std::string_view path) const {
    GameObject* o = engine_.find(path);
    Image* i = o && o->activeInHierarchy() ? o->get<Image>() : nullptr;
    // The -1 marks an image that is missing or hidden, keeping it distinct from an empty bar at 0.
    return i ? i->fillAmount() : -1.0f;
}

}  // namespace gs
