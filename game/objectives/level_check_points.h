#pragma once
// Missions won by reaching an objective: shows the level's objective-complete message and
// completes the level two seconds later through the controller on the same object.
#include "platform/audio/audio_source.h"
#include "platform/audio/clip_ref.h"
#include "platform/core/behaviour.h"
#include "platform/ui/text.h"

namespace gs {

class LevelCheckPoints : public Behaviour {
public:
    Ref<AudioSource> checkpointSound;
    ClipRef ObjectiveCompleteSound;
    int selectedLevel = 0;
    Ref<Text> Objective;
    Ref<GameObject> ObjectiveComplete;  // the message panel

    static constexpr float kCompleteAfter = 2;

    static void reflect(Reflect<LevelCheckPoints>& r);

    void start() override;
    void ObjectiveCompleted();
    void playSound();
    void completeLevel();

    // The message of a level; null where the authored text stands.
    static const char* objectiveText(int level);
};

}  // namespace gs
