#pragma once
// Every key of the settings store, in one place. Code reads and writes keys only through these.
#include <algorithm>
#include <climits>
#include <string>

namespace gs::keys {

// Progress and currency.
inline constexpr const char* Cash = "Cash";
inline constexpr const char* TotalCash = "TotalCash";
inline constexpr const char* HeadShots = "HeadShots";
inline constexpr const char* Medals = "Medals";
inline constexpr const char* UnlockedLevel = "UnlockedLevel";
inline constexpr const char* UnlockedLevelNM = "UnlockedLevelNM";
inline constexpr const char* SelectedLevel = "SelectedLevel";
inline constexpr const char* SelectedLevelNM = "SelectedLevelNM";
inline constexpr const char* rated = "rated";
inline constexpr const char* removeads = "removeads";

// Guns of the gun-selection list.
inline constexpr const char* CurrentGun = "CurrentGun";
inline constexpr const char* DamageLevel = "DamageLevel";
inline constexpr const char* RangeLevel = "RangeLevel";
inline constexpr const char* StabilityLevel = "StabilityLevel";
inline constexpr const char* MagazinesLevel = "MagazinesLevel";
inline constexpr const char* ScopeLevel = "ScopeLevel";
inline constexpr const char* SilenceActDeAct = "SilenceActDeAct";
// "Gun" + N: 1 when gun N is owned.
std::string gun(int n);
// "Gun" + N + suffix, for example gun(2, SilenceActDeAct) is "Gun2SilenceActDeAct".
std::string gun(int n, const char* suffix);

// Weapon shop unlocks ("unlocked" when owned), shop gun numbers 1 to 8.
inline constexpr const char* DoubleGun = "DoubleGun";
inline constexpr const char* QK = "QK";
inline constexpr const char* ShotGun = "ShotGun";
inline constexpr const char* Scar = "Scar";
inline constexpr const char* SMG3 = "SMG3";
inline constexpr const char* Carbine = "Carbine";
inline constexpr const char* HMG64 = "HMG64";
inline constexpr const char* Grenade = "Grenade";
inline constexpr const char* unlockedText = "unlocked";  // an owned shop item
inline constexpr const char* UnlockText = "Unlock";      // a bought upgrade
// The shop key of shop gun number 1 to 8; null for any other number.
const char* shopGun(int number);

// Upgrades: "Sniper" + the digit d repeated k times, k the kind.
enum class UpgradeKind { Silencer = 1, Scope = 2, Range = 3, Stability = 4, Magazines = 5, Damage = 6 };
std::string sniper(int position, UpgradeKind kind);
// Silencer switch of shop position 0 to 4: "EnableDisable", "EnableDisable1" ... "EnableDisable4".
std::string enableDisable(int position);

// Settings and flags.
inline constexpr const char* Health = "Health";
inline constexpr const char* Sensitivity = "Sensitivity";
inline constexpr const char* GraphicsQuality = "GraphicsQuality";  // 0 low, 1 medium, 2 high
inline constexpr const char* GS = "GS";
inline constexpr const char* Mode = "Mode";
inline constexpr const char* Nos = "Nos";
inline constexpr const char* vop = "vop";
inline constexpr const char* accept = "accept";
inline constexpr const char* AdsAccept = "AdsAccept";
inline constexpr const char* reward2x = "reward2x";
inline constexpr const char* revive = "revive";
inline constexpr const char* reward = "reward";
inline constexpr const char* status = "status";
inline constexpr const char* country = "country";
inline constexpr const char* countryCode = "countryCode";

// A stored count plus an amount, held to the int range: a balance edited to the limit must not
// wrap round to a debt (or worse, overflow).
inline int add(int stored, long long amount) {
    return static_cast<int>(std::clamp<long long>(stored + amount, INT_MIN, INT_MAX));
}

}  // namespace gs::keys
