#pragma once
// The chapter screen: five chapters opened by day-campaign progress, each leading to its own
// level-selection scene.
#include "platform/core/behaviour.h"

namespace gs {

class Text;

class chapterBoolSet : public Behaviour {
public:
    Ref<GameObject> Lock2;
    Ref<GameObject> lock3;
    Ref<GameObject> lock4;
    Ref<GameObject> lock5;
    Ref<GameObject> RemoveItems;
    Ref<Text> Notify;

    static void reflect(Reflect<chapterBoolSet>& r);
    void start() override;

    void chap1Bool() { choose(1); }
    void chap2Bool() { choose(2); }
    void chap3Bool() { choose(3); }
    void chap4Bool() { choose(4); }
    void chap5Bool() { choose(5); }
    void play();
    void Back();
    void Vop2Link();
    void RewardVideo() {}
    Routine TextOff();
    // Starts the notice routine by its name (scenes may call it; nothing in code does).
    void StartTextOff() { startRoutine("TextOff", TextOff()); }

private:
    void choose(int chapter);
    void load(const char* scene);
};

}  // namespace gs
