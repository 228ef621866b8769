#include "game/level/bought_goods.h"

#include <algorithm>
#include <cmath>

#include "game/state/stored_keys.h"
#include "game/weapons/weapon_behavior.h"
#include "platform/kit/first_person_player.h"
#include "platform/store/settings_store.h"

namespace gs {

namespace {
constexpr int kStartingHealth = 40;  // what the menus store on a first visit
constexpr int kShopUpgradeable = 5;  // shop guns 0 to 4 carry upgrade panels

// Gun selection: each level of a statistic moves it by this share of the gun's own value.
constexpr float kDamagePerLevel = 0.15f, kRangePerLevel = 0.15f;
constexpr float kSteadierPerLevel = 0.12f, kZoomPerLevel = 0.08f;
// The weapon shop's one-time upgrades.
constexpr float kShopDamage = 1.25f, kShopMagazine = 1.5f, kShopScope = 0.85f;

int level(const SettingsStore& s, int gun, const char* suffix) {
    return std::clamp(s.getInt(keys::gun(gun, suffix)), 0, 20);  // a damaged store stays in bounds
}
}  // namespace

void applyBoughtHealth(FirstPersonPlayer& player, const SettingsStore& store) {
    if (!store.hasKey(keys::Health)) return;
    int bought = std::clamp(store.getInt(keys::Health), kStartingHealth, 1000);
    float scale = static_cast<float>(bought) / kStartingHealth;
    player.maximumHitPoints *= scale;
    player.hitPoints = player.maximumHitPoints;
}

void applyBoughtUpgrades(WeaponBehavior& w, const SettingsStore& s, int gun) {
    const bool shopGun = gun >= 0 && gun < kShopUpgradeable;
    auto bought = [&](keys::UpgradeKind kind) {
        return shopGun && s.getString(keys::sniper(gun, kind)) == keys::UnlockText;
    };

    float damage = static_cast<float>(w.damage) * (1 + kDamagePerLevel * level(s, gun, keys::DamageLevel));
    if (bought(keys::UpgradeKind::Damage)) damage *= kShopDamage;
    w.damage = static_cast<int>(std::lround(damage));

    w.range *= 1 + kRangePerLevel * level(s, gun, keys::RangeLevel);

    float steadier = std::max(0.4f, 1 - kSteadierPerLevel * level(s, gun, keys::StabilityLevel));
    w.kickUp *= steadier;
    w.kickSide *= steadier;

    // A bigger magazine starts full; each magazine level carries one more magazine in reserve.
    if (bought(keys::UpgradeKind::Magazines)) {
        bool full = w.bulletsLeft >= w.bulletsPerClip;
        w.bulletsPerClip = static_cast<int>(std::lround(w.bulletsPerClip * kShopMagazine));
        if (full) w.bulletsLeft = w.bulletsPerClip;
    }
    w.ammo = std::min(w.maxAmmo, w.ammo + w.bulletsPerClip * level(s, gun, keys::MagazinesLevel));

    float zoom = std::max(0.4f, 1 - kZoomPerLevel * level(s, gun, keys::ScopeLevel));
    if (bought(keys::UpgradeKind::Scope)) zoom *= kShopScope;
    w.scopeZoom = zoom;
    w.zoomFOV *= zoom;
}

}  // namespace gs
