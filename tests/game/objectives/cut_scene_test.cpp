/*
 * Checks how a cut scene ends and how its two-part voice-over runs. CutSceneRig builds the day
 * controller and then a cut scene whose own object is also the root it hides. Skipping or
 * completing switches that root off and starts play, restores the canvas or completes the level.
 */
#include <gtest/gtest.h>

#include "game/level/cut_scene.h"
#include "tests/game/objectives/actor_rig.h"

namespace gs::test {
namespace {

ClipRef clipOf(const char* name, float seconds) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    // At 1000 samples a second the sample count equals the length in milliseconds: 1.5 seconds
    // become 1500 samples.
    clip->sampleRate = 1000;
    clip->samples.assign(static_cast<std::size_t>(seconds * 1000), 0.1f);
    return clip;
}

struct CutSceneRig {
    ActorRig rig;
    GamePlay* gp;
    GameObject* root;
    cutScene* cs;
    AudioSource* voice;

    CutSceneRig() {
        // Built before the cut scene, which is expected to hold the controller before a frame has
        // been stepped.
        gp = &rig.day();
        root = &rig.spawn("IntroCutScene");
        cs = &root->add<cutScene>();
        cs->cutscene = root;
        cs->CamUi = &rig.spawn("CamUi");
        cs->CamUi->setActive(false);
        voice = &rig.spawn("Voice").add<AudioSource>();
        voice->playOnAwake = false;
        cs->audioSource = voice;
        cs->first = clipOf("first", 1.5f);
        cs->second = clipOf("second", 10);
    }
};

TEST(cutScene, FindsTheControllerAndSkipsIntoPlay) {
    CutSceneRig s;
    EXPECT_EQ(s.cs->GP.get(), s.gp);
    s.rig.fx.stepFrames(1);
    s.cs->Skip();
    EXPECT_TRUE(s.gp->gamestarted);
    EXPECT_TRUE(s.gp->timecheck);
    EXPECT_TRUE(s.cs->CamUi->activeSelf());
    EXPECT_FALSE(s.root->activeSelf());
}

TEST(cutScene, SkippingTheSecondPartPutsTheCanvasBackOnTheScreen) {
    CutSceneRig s;
    auto& canvas = s.rig.spawn("Canvas").add<Canvas>();
    canvas.renderMode = RenderMode::WorldSpace;
    s.cs->MainCanvas = &canvas;
    s.cs->SkipSecond();
    EXPECT_EQ(canvas.renderMode, RenderMode::ScreenSpaceOverlay);
    EXPECT_FALSE(s.root->activeSelf());
}

TEST(cutScene, TheVoiceOverPlaysItsTwoPartsOnce) {
    CutSceneRig s;
    s.cs->SetIdle();
    EXPECT_EQ(s.voice->oneShotCount(), 1u);
    s.rig.seconds(0.5);
    s.cs->SetIdle();  // a second event starts nothing
    EXPECT_EQ(s.voice->oneShotCount(), 1u);
    s.rig.seconds(1.2);  // the first part is over and the second follows
    EXPECT_EQ(s.voice->oneShotCount(), 1u);
    // The count covers sounds still playing. The second part starts at about 1.5 seconds and lasts
    // 10, so it is over before the 12.7 reached here.
    s.rig.seconds(11);
    EXPECT_EQ(s.voice->oneShotCount(), 0u);
}

TEST(cutScene, AStoryScenesCompletionGoesThroughTheControllersGuard) {
    CutSceneRig s;
    s.rig.fx.stepFrames(1);
    s.cs->LevelComplete();
    EXPECT_TRUE(s.gp->LevelCompleteCounter);
    EXPECT_FALSE(s.root->activeSelf());
    EXPECT_EQ(s.rig.store->getInt(keys::Medals), 1);
    // Completion switched the root off; it is put back on so that the second call meets an active
    // scene and still pays no second medal.
    s.root->setActive(true);
    s.cs->LevelComplete();
    EXPECT_EQ(s.rig.store->getInt(keys::Medals), 1);
}

}  // namespace
}  // namespace gs::test
