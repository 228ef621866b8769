/*
 * Checks how long the mission briefing takes, what it types, and how the dialog box AnimatedDailog
 * types or skips its strings. The briefing tests build a LevelRig, let the panel open and step the
 * engine clock until play starts, expecting 50 ms a letter plus a closing delay. The dialog tests
 * need no level: they switch a bare object on and read the text area and the two indices. Times
 * count from the panel's opening, 0.3 s after set-up, so that wait has to be stepped first.
 */
#include <gtest/gtest.h>

#include "game/level/animated_dailog.h"
#include "game/state/stored_keys.h"
#include "level_rig.h"

using namespace gs;
using namespace gs::test;

namespace {

// Seconds from the panel opening (0.3 s after set-up) to the start of play.
double secondsToPlay(LevelRig& rig) {
    rig.fx.stepSeconds(0.3);
    EXPECT_TRUE(rig.panel->activeSelf());
    double opened = rig.fx.e().clock().time;
    rig.playUntilStarted();
    return rig.fx.e().clock().time - opened;
}

}  // namespace

TEST(Briefing, FortyLettersAtFiftyMillisecondsPlusTwoSecondsStartPlayAtFour) {
    LevelRig rig;
    GamePlay& gp = rig.build();
    // The length is pinned first because the total rests on it: 40 letters x 0.05 s = 2.0 s of
    // typing, plus the 2 s delay, is 4.0 s.
    ASSERT_EQ(rig.brief->LevelWiseText[0]->text().size(), 40u);
    EXPECT_NEAR(secondsToPlay(rig), 4.0, 0.05);
    EXPECT_EQ(rig.brief->LevelWiseText[0]->text().size(), 40u) << "typed out whole";
    EXPECT_TRUE(gp.timecheck);
    EXPECT_TRUE(rig.shown(gp.GamePlayUiMain));
    EXPECT_FALSE(rig.panel->activeSelf());
    EXPECT_TRUE(rig.shown(rig.level().enemy));
    EXPECT_FALSE(rig.shown(rig.level().CutScenes));
    EXPECT_TRUE(rig.shown(gp.SoundsOfEnvironment));
}

TEST(Briefing, TypesLetterByLetter) {
    LevelRig rig;
    rig.build();
    rig.fx.stepSeconds(0.3);
    Text& story = *rig.brief->LevelWiseText[0];
    std::size_t early = story.text().size();
    rig.fx.stepSeconds(1.0);
    EXPECT_LT(early, 3u);
    // One second at 50 ms a letter adds 20 letters to the one or so already there, hence about 21.
    EXPECT_NEAR(static_cast<double>(story.text().size()), 21.0, 1.5);
    // The expected story is cut to the length typed so far, so a skipped or swapped letter fails
    // wherever the typing stands.
    EXPECT_EQ(story.text(),
              std::string("Level 0 mission: clear the streets!!!!!!").substr(0, story.text().size()));
}

TEST(Briefing, EmptyTextStartsPlayAfterTheDelay) {
    LevelRig rig;
    rig.build([](GamePlay& g) { g.ObjectivePanel->get<TypeWriterEffects>()->LevelWiseText[0]->setText(""); });
    EXPECT_NEAR(secondsToPlay(rig), 2.0, 0.05);
}

TEST(Briefing, LevelSixAddsSevenSecondsAtEveryOpeningAndTypesItsSecondPart) {
    LevelRig rig;
    rig.store->setInt(keys::SelectedLevel, 6);
    GamePlay& gp =
        rig.build([](GamePlay& g) { g.level72CutScene = &g.gameObject().scene().create("Part2Cut"); });
    // Switched off by hand so that finding it shown later proves the briefing opened it.
    gp.level72CutScene->setActive(false);
    rig.fx.stepSeconds(0.3);
    // The usual 2 s plus level 6's seven.
    EXPECT_FLOAT_EQ(rig.brief->delayCompletCalling, 9);
    // First part: 40 letters and 9 s, then the second part opens instead of play.
    rig.fx.stepSeconds(2.0 + 9.0 + 0.05);
    EXPECT_FALSE(gp.gamestarted);
    EXPECT_TRUE(rig.shown(gp.level72CutScene));
    EXPECT_FALSE(rig.shown(rig.level().CutScenes));
    EXPECT_FALSE(rig.brief->LevelWiseText[6]->gameObject().activeSelf());
    // "Part two" is 8 letters, then the same delay again.
    rig.fx.stepSeconds(0.4 + 9.0 - 0.1);
    EXPECT_FALSE(gp.gamestarted);
    EXPECT_EQ(rig.brief->Level7ObjectiveText->text(), "Part two");
    rig.fx.stepSeconds(0.2);
    EXPECT_TRUE(gp.gamestarted);
    EXPECT_FALSE(rig.shown(gp.level72CutScene));

    rig.panel->setActive(false);
    rig.panel->setActive(true);
    // Seven is added to the value left by the last opening, 9 + 7 = 16, not to the original 2.
    EXPECT_FLOAT_EQ(rig.brief->delayCompletCalling, 16);
}

TEST(AnimatedDailog, ClearsEachStringButTheLastOneLetterBeforeItsEnd) {
    EngineFixture fx;
    registerGameClasses(Registry::global());
    GameObject& obj = fx.spawn("Dialog");
    // Kept inactive while its fields are filled, because switching it on starts the display.
    obj.setActive(false);
    auto& d = obj.add<AnimatedDailog>();
    Text& area = fx.spawn("Area").add<Text>();
    area.setText("abcd");
    d.textArea = &area;
    d.Strings = {"", "ef"};
    obj.setActive(true);
    fx.stepFrames(1);
    // The first opening runs two display routines side by side; reopen to watch a single one.
    obj.setActive(false);
    area.setText("abcd");
    obj.setActive(true);
    // Opening moves the area's text into the first string, replacing the empty one, and blanks the
    // area.
    EXPECT_EQ(d.Strings[0], "abcd");
    EXPECT_EQ(area.text(), "");

    std::vector<std::string> seen;
    for (int i = 0; i < 120; ++i) {
        fx.stepFrames(1);
        // Only changes are recorded, so a text that stays up for several frames is listed once.
        if (seen.empty() || seen.back() != area.text()) seen.push_back(area.text());
    }
    auto saw = [&](const std::string& s) { return std::find(seen.begin(), seen.end(), s) != seen.end(); };
    // "abc" is set and cleared in the same step: the last letters never reach the screen.
    EXPECT_TRUE(saw("ab"));
    EXPECT_FALSE(saw("abc"));
    EXPECT_FALSE(saw("abcd"));
    EXPECT_EQ(area.text(), "ef");
    EXPECT_FLOAT_EQ(d.speed, 0.045f);
    fx.stepSeconds(1);
    EXPECT_EQ(area.text(), "ef") << "the last string stays whole";
}

TEST(AnimatedDailog, SkipShowsTheWholeStringThenMovesOn) {
    EngineFixture fx;
    registerGameClasses(Registry::global());
    GameObject& obj = fx.spawn("Dialog");
    obj.setActive(false);
    auto& d = obj.add<AnimatedDailog>();
    Text& area = fx.spawn("Area").add<Text>();
    d.textArea = &area;
    d.Strings = {"first", "second line", "third"};
    d.speed = 10;  // nothing moves on its own during the test
    obj.setActive(true);
    d.StringIndex = 1;
    d.TextComplete();
    // "second line" has 11 characters, so the first skip puts the index at its end; the next skip
    // finds the string complete, steps to string 2 and restarts at letter 0.
    EXPECT_EQ(d.characterIndex, 11);
    d.TextComplete();
    EXPECT_EQ(d.StringIndex, 2);
    EXPECT_EQ(d.characterIndex, 0);
}
