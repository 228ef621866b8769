#pragma once
// Small steps every menu screen repeats: showing authored objects that may be missing, list
// entries that may be out of range, texts, and the stored progress.
#include <string>
#include <vector>

#include "game/state/stored_keys.h"
#include "platform/core/behaviour.h"
#include "platform/store/settings_store.h"
#include "platform/ui/text.h"

namespace gs::menus {

inline void show(const Ref<GameObject>& object, bool visible) {
    if (auto* o = object.get()) o->setActive(visible);
}

inline void showAll(const std::vector<Ref<GameObject>>& list, bool visible) {
    for (auto& o : list) show(o, visible);
}

template <class T>
T* entry(const std::vector<Ref<T>>& list, int index) {
    if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
    return list[static_cast<std::size_t>(index)].get();
}

inline void showEntry(const std::vector<Ref<GameObject>>& list, int index, bool visible) {
    if (auto* o = entry(list, index)) o->setActive(visible);
}

// Shows or hides the object a component sits on (texts whose objects are markers, buttons).
template <class C>
void showOwner(const Ref<C>& component, bool visible) {
    if (auto* c = component.get()) c->gameObject().setActive(visible);
}

inline void setText(const Ref<Text>& text, std::string value) {
    if (auto* t = text.get()) t->setText(std::move(value));
}

inline SettingsStore* storeOf(const Component& c) {
    return c.engine().service<SettingsStore>();
}

// Reads of a store that may be missing: zero and empty, as a fresh store answers.
inline int readInt(const SettingsStore* s, const std::string& key) {
    return s ? s->getInt(key) : 0;
}
inline bool holds(const SettingsStore* s, const std::string& key, const char* text) {
    return s && s->getString(key) == text;
}

// The weapon shop's guns 1 to 7 are guns 1 to 7 of gun selection (weapon slots 3 to 9 in play):
// a gun bought on either screen is owned on both, each under its own key.
inline constexpr int kSharedGuns = 7;
inline bool boughtInShop(const SettingsStore* s, int gun) {
    const char* key = gun >= 1 && gun <= kSharedGuns ? keys::shopGun(gun) : nullptr;
    return key && holds(s, key, keys::unlockedText);
}
inline bool ownedInGunSelection(const SettingsStore* s, int gun) {
    return readInt(s, keys::gun(gun)) == 1;
}

// Store pages the menus link to that are fixed in the program rather than authored.
inline constexpr const char* kSiblingGamePage = "https://store.grimshot.game/app/com.grimshot.nightshift";
inline constexpr const char* kCrossPromoPage = "https://store.grimshot.game/app/com.grimshot.deadroads";

}  // namespace gs::menus
