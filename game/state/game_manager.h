#pragma once
// The one process-wide record of transient choices and counters, shared by every scene.
// Created on first use, never saved: what must survive a restart lives in the settings store.
#include <string>

namespace gs {

class GameManager {
public:
    static GameManager* instance;
    // Returns the single record, creating it on the first call.
    static GameManager& Instance();

    GameManager() = default;

    bool allowTPisTrue = false;  // third-person flag as it was when a bullet-camera shot was fired
    bool nightMode = false;      // the night campaign is chosen
    bool isBulletFired = false;  // a bullet-camera shot is in flight; no win is declared meanwhile
    bool isTPdisplaying = false;
    int totalEnemies = 0;  // kill target of the current level
    int enemiesDied = 0;   // kills in the current level
    int CurrentLevelNumber = 0;
    bool sound = true;
    bool dead = false;
    std::string GunName;
    bool Weapon = false;
    bool SelOneGun = false;
    bool Freemode = false;
    bool buylasergun = false;
    bool Training = true;
    int Trafficlevel = 5;
    bool Chap1 = false;
    bool chap2 = false;
    bool Chap3 = false;
    bool Chap4 = false;
    bool Chap5 = false;
    int GunNum = 0;  // chosen gun N of the gun-selection list: weapon slot N + 2
    float ZoomedUiDelay = 3.0f;

    // Tests start each case from a fresh record; the game itself never replaces it.
    static void resetForTests();
};

}  // namespace gs
