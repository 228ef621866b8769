/*
 * Turns the waypoint tree of the selected level into a flat list, aims the arrow at the current
 * entry and moves on as waypoints are touched. `start` builds the list and its `length`, which the
 * other two methods use as the bound for `currentWayPoint`; while the list is empty the arrow is
 * left alone.
 */
#include "game/objectives/check_points.h"

#include "game/state/stored_keys.h"
#include "platform/physics/collider.h"
#include "platform/store/settings_store.h"

namespace gs {

namespace {
// Goes depth first, each object before its children, so the order in the hierarchy is the order of
// the route.
void collect(GameObject& o, std::vector<Ref<GameObject>>& out) {
    out.emplace_back(&o);
    for (GameObject* c : o.children()) collect(*c, out);
}
}  // namespace

void CheckPoints::reflect(Reflect<CheckPoints>& r) {
    r.field("WayPoints", &CheckPoints::WayPoints);
    r.field("tempWay", &CheckPoints::tempWay);
    r.field("Waypoint", &CheckPoints::Waypoint);
    r.field("Arrow", &CheckPoints::Arrow);
    r.field("selectedLevel", &CheckPoints::selectedLevel);
    r.field("currentWayPoint", &CheckPoints::currentWayPoint);
    r.field("length", &CheckPoints::length);
}

void CheckPoints::start() {
    auto* store = engine().service<SettingsStore>();
    selectedLevel = store ? store->getInt(keys::SelectedLevel) : 0;
    tempWay.clear();
    Waypoint.clear();
    if (selectedLevel >= 0 && selectedLevel < static_cast<int>(WayPoints.size())) {
        if (GameObject* parent = WayPoints[static_cast<std::size_t>(selectedLevel)].get()) {
            parent->setActive(true);
            collect(*parent, tempWay);
        }
    }
    // The first entry is the parent itself: a parent with three childless waypoints gives four
    // entries in `tempWay` and a `length` of 3. The check for empty keeps `begin() + 1` from
    // stepping past the end.
    if (!tempWay.empty()) Waypoint.assign(tempWay.begin() + 1, tempWay.end());
    length = static_cast<int>(Waypoint.size());
}

void CheckPoints::update() {
    if (currentWayPoint >= length || currentWayPoint < 0) return;
    GameObject* arrow = Arrow.get();
    GameObject* next = Waypoint[static_cast<std::size_t>(currentWayPoint)].get();
    if (arrow && next) arrow->transform().lookAtFlat(next->transform().position());
}

void CheckPoints::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("waypoint")) return;
    // With a `length` of 3, touching at index 0 or 1 enables the next collider; at index 2 there
    // is no next one.
    if (currentWayPoint >= 0 && currentWayPoint < length - 1)
        if (GameObject* next = Waypoint[static_cast<std::size_t>(currentWayPoint + 1)].get())
            if (auto* volume = next->get<Collider>()) volume->setEnabled(true);
    destroy(other.gameObject());
    currentWayPoint += 1;
}

}  // namespace gs
