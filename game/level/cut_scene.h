#pragma once
// A day level's intro or story cut scene, driven by its own animation events and buttons: skip
// into play, close, complete the level from a story scene, and the two-part voice-over.
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/clip_ref.h"
#include "platform/core/behaviour.h"
#include "platform/ui/canvas.h"

namespace gs {

class GamePlay;

class cutScene : public Behaviour {
public:
    Ref<GamePlay> GP;
    Ref<GameObject> cutscene;  // the cut scene's root
    Ref<GameObject> CamUi;     // shown when the scene is skipped
    Ref<Canvas> MainCanvas;
    Ref<GameObject> Soldier;
    Ref<AudioSource> audioSource;
    ClipRef first, second;  // the two parts of the voice-over
    Ref<Animator> animator, animator1;
    bool ab = false;  // the voice-over has been started

    static void reflect(Reflect<cutScene>& r);

    void awake() override;
    void Skip();
    void SkipSecond();
    void LevelComplete();
    void SetIdle();
    Routine Starting();
};

}  // namespace gs
