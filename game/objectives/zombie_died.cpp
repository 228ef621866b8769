/*
 * Two payment paths share the marker, display and sound steps but write different stored counts:
 * pay() adds to Cash, Reward() to HeadShots. The store holds the balance, and the display is
 * written from it after each payment. Without a store the amount is not recorded, yet the marker
 * and the sound still come.
 */
#include "game/objectives/zombie_died.h"

#include "game/environment/textanim.h"
#include "game/state/stored_keys.h"
#include "platform/scene/resources.h"
#include "platform/store/settings_store.h"

namespace gs {

void ZombieDied::reflect(Reflect<ZombieDied>& r) {
    r.field("Cash", &ZombieDied::Cash);
    r.field("audios", &ZombieDied::audios);
    r.field("Clip", &ZombieDied::Clip);
    r.operation("Reward_50", &ZombieDied::Reward_50);
    r.operation("Reward_100", &ZombieDied::Reward_100);
    r.operation("Reward_150", &ZombieDied::Reward_150);
    r.operation("Reward_200", &ZombieDied::Reward_200);
    r.operation("Reward_250", &ZombieDied::Reward_250);
    r.operation("Reward_300", &ZombieDied::Reward_300);
}

void ZombieDied::start() {
    // Replaces whatever the reflected field held with the source on this object.
    audios = gameObject().get<AudioSource>();
    showCash();
}

void ZombieDied::pay(int amount, const char* marker) {
    if (auto* store = engine().service<SettingsStore>())
        store->setInt(keys::Cash, keys::add(store->getInt(keys::Cash), amount));
    spawnMarker(marker);
    showCash();
    playClip();
}

// Cash is untouched here, so showCash() writes the same balance again.
void ZombieDied::Reward(const std::string& path, int rewardAmount) {
    if (auto* store = engine().service<SettingsStore>())
        store->setInt(keys::HeadShots, keys::add(store->getInt(keys::HeadShots), rewardAmount));
    spawnMarker(path);
    showCash();
    playClip();
}

void ZombieDied::spawnMarker(const std::string& name) {
    GameObject* marker = Resources::load(engine(), name);
    // A name that loads nothing costs only the marker; the payment has already been stored.
    if (!marker) return;
    GameObject& copy =
        instantiate(*marker, marker->transform().localPosition(), marker->transform().localRotation());
    // Markers authored without their float-away text would otherwise stay on screen: they drift
    // up the way the shipped ones do.
    if (!copy.getInChildren<textanim>(true)) copy.add<textanim>().yValue = kMarkerDrift;
}

void ZombieDied::showCash() {
    Text* text = Cash.get();
    auto* store = engine().service<SettingsStore>();
    if (text && store) text->setText(std::to_string(store->getInt(keys::Cash)));
}

void ZombieDied::playClip() {
    if (AudioSource* source = audios.get(); source && Clip) source->playOneShot(Clip);
}

}  // namespace gs
