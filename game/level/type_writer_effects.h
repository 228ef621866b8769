#pragma once
// The mission briefing: types the level's text letter by letter while its sound plays, then a
// fixed delay after the last letter starts play. Reopened in level-end mode for bomb scenes.
#include <string>
#include <vector>

#include "game/level/twe_objective_text.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/clip_ref.h"
#include "platform/core/behaviour.h"
#include "platform/render/camera.h"
#include "platform/ui/text.h"

namespace gs {

class TypeWriterEffects : public Behaviour {
public:
    bool isNightMode = false;
    float delayCompletCalling = 0;  // seconds from the last letter to the start of play
    bool dayMode = false;
    bool SoundPlay = true;
    bool isLevelendStory = false;  // set by the level controller for a bomb scene
    bool isLevel7Story = false;
    std::vector<std::string> LevelsDescription;
    std::vector<std::string> LevelsEndDescription;
    std::vector<Ref<Text>> LevelWiseText;  // the authored content is the message
    std::vector<Ref<Text>> EndLevelWiseText;
    std::vector<TWEObjectiveText> levelEndObjective;
    int levelEndObjectiveNumber = 0;
    std::vector<float> letterPause;
    std::vector<ClipRef> levelSound;
    Ref<Text> Level7ObjectiveText;
    ClipRef level72cutSceneSound;
    Ref<AudioSource> efxSource;
    std::string msg;
    std::vector<ClipRef> levelEndCutSceneSound;
    Ref<Camera> weaponcamera2;
    bool isLevel7Called = false;
    bool isWriting = true;

    static void reflect(Reflect<TypeWriterEffects>& r);

    void onEnable() override;

    void GamePlayNormal();
    void NightModeEnabler();
    Routine TypeText(Ref<Text> WritablText, std::string Messagetext);
    void RandomizeSE(ClipRef clip);
    Routine OnTypingComplete();
    void CallTypingComplete();
    void StartGame();
    void StartGame_NightMode();
    void Skip(Text* WritablText, const std::string& Messagetext);

private:
    void type(const Ref<Text>& text);
    void showText(const Ref<Text>& text, bool shown);
};

}  // namespace gs
