/*
 * Builds the numbered store keys; a changed format would no longer find values saved under the old
 * one.
 */
#include "game/state/stored_keys.h"

namespace gs::keys {

// The sign is dropped, so -2 and 2 share the key "Gun2".
std::string gun(int n) { return "Gun" + std::to_string(n < 0 ? -n : n); }

std::string gun(int n, const char* suffix) { return gun(n) + suffix; }

const char* shopGun(int number) {
    static const char* const names[] = {DoubleGun, QK, ShotGun, Scar, SMG3, Carbine, HMG64, Grenade};
    return number >= 1 && number <= 8 ? names[number - 1] : nullptr;
}

std::string sniper(int position, UpgradeKind kind) {
    int d = position < 0 ? 0 : position % 10;
    // Position 3 with Scope (2) gives "Sniper33"; position 12 uses the digit 2.
    return "Sniper" + std::string(static_cast<std::size_t>(kind), static_cast<char>('0' + d));
}

std::string enableDisable(int position) {
    return position == 0 ? std::string("EnableDisable") : "EnableDisable" + std::to_string(position);
}

}  // namespace gs::keys
