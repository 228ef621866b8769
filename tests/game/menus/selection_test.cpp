/*
 * Builds the level and chapter menu components on a test engine and checks which locks, tiles and
 * frames they show, what they store and what they leave in GameManager. Levels wires the level
 * screen on an inactive host, so a test can first write progress into the store and then call
 * open() to start the screen on it. The chapter tests wire their objects inline on a plain
 * MenuFixture. Inputs are stored unlock values and direct method calls; results are read from
 * active flags, sprites, stored selections and GameManager fields.
 */
#include <gtest/gtest.h>

#include "game/menus/chapter_bool_set.h"
#include "game/menus/chapter_selection.h"
#include "game/menus/level_selection.h"
#include "tests/game/menus/menu_fixture.h"

using namespace gs;
using namespace gs::test;

namespace {

// A level selection screen with ten day tiles, nine night tiles and both pages.
struct Levels : MenuFixture {
    Levels() {
        auto& host = obj("LevelSelection");
        // The host stays inactive while the component is added and its fields are filled, so its
        // startup code first runs in open(), with all references in place.
        host.setActive(false);
        ls = &host.add<Level_Selection>();
        Level_Selection& l = *ls;
        l.modeSelectionPanel = &obj("ModePage");
        l.levelSelectionPanel = &obj("LevelPage");
        l.simpleModePanel = &obj("DayGrid");
        l.nightModePanel = &obj("NightGrid");
        l.SelectedTick = objs("Tick", 2);
        l.gotoLevelSelectionBtn = &obj("Next");
        l.Continuebtn = &obj("Continue");
        l.UnlockImg = objs("DayLock", 10);
        l.BacKBroundOfLevels = objs("DayFrame", 10);
        for (int i = 0; i < 10; ++i) {
            auto& bg = obj("DayBg" + std::to_string(i));
            // The tests look this child up by the name "Shine" under its background, so it has to
            // be a child of that object and keep the name.
            obj("Shine", &bg).setActive(false);
            l.unlockedBackGround.emplace_back(&bg);
            l.LevelImages.emplace_back(&image("DayTile" + std::to_string(i)));
        }
        l.UnlockImgNM = objs("NightLock", 9);
        l.BacKBroundOfLevelsNM = objs("NightFrame", 9);
        l.unlockedBackGroundNM = objs("NightBg", 9);
        l.LevelNumbersNM = objs("NightNumber", 9);
        l.GreenImages = "tile_open";
        // These lists start hidden, so an active entry after open() was switched on by the screen
        // itself. The lock images are left out, because for them the change to look for is being
        // hidden.
        for (auto* list : {&l.BacKBroundOfLevels, &l.unlockedBackGround, &l.BacKBroundOfLevelsNM,
                           &l.LevelNumbersNM, &l.unlockedBackGroundNM})
            for (auto& o : *list) o->setActive(false);
    }
    // Stored progress and testMode have to be set before this call, since the frame stepped here
    // is where the screen applies them.
    void open() {
        ls->gameObject().setActive(true);
        fx.stepFrames(1);
    }
    Level_Selection* ls = nullptr;
};

}  // namespace

TEST(LevelSelection, FreshStoreOpensOnlyLevelZeroAndALockedPickHidesContinue) {
    Levels s;
    s.open();
    EXPECT_TRUE(s.ls->modeSelectionPanel->activeSelf());
    EXPECT_FALSE(s.ls->levelSelectionPanel->activeSelf());
    EXPECT_FALSE(s.ls->Continuebtn->activeSelf());
    s.ls->selectMode(0);
    EXPECT_TRUE(s.fx.logged("Level Is Selected !"));
    // The mode picked before this call decides the grid: mode 0 shows the day grid here, and mode
    // 1 shows the night grid in the next test.
    s.ls->GotoLevelSeletion();
    EXPECT_TRUE(s.ls->simpleModePanel->activeSelf());
    EXPECT_FALSE(s.ls->nightModePanel->activeSelf());
    // With no progress stored the unlocked level counts as 0, so tile 0 loses its lock and takes
    // the open sprite while tile 1 stays locked.
    EXPECT_FALSE(s.ls->UnlockImg[0]->activeSelf());
    EXPECT_TRUE(s.ls->UnlockImg[1]->activeSelf());
    EXPECT_EQ(s.ls->LevelImages[0]->sprite, "tile_open");
    EXPECT_EQ(s.ls->LevelImages[1]->sprite, "");
    EXPECT_TRUE(s.ls->BacKBroundOfLevels[0]->activeSelf()) << "the newest level starts framed";
    EXPECT_TRUE(s.ls->unlockedBackGround[0]->find("Shine")->activeSelf());

    s.ls->Level_Select(0);
    EXPECT_TRUE(s.ls->Continuebtn->activeSelf());
    EXPECT_EQ(s.store->getInt(keys::SelectedLevel), 0);
    // Level 0 has to be picked first: Continue starts hidden, so only after a valid pick has shown
    // it can the locked pick be seen to hide it again.
    s.ls->Level_Select(1);
    EXPECT_FALSE(s.ls->Continuebtn->activeSelf());
    EXPECT_EQ(s.store->getInt(keys::SelectedLevel), 0) << "a locked level is not stored";
    EXPECT_EQ(GameManager::Instance().CurrentLevelNumber, 1) << "but the game state follows it";
}

TEST(LevelSelection, StoresTheChosenLevelOfEachCampaign) {
    Levels s;
    // An unlocked value is the highest open index. Day 4 opens levels 0 to 4, so level 3 is a
    // valid pick that is not the newest one; night 2 shows numbers 0 to 2 and leaves number 3
    // hidden.
    s.store->setInt(keys::UnlockedLevel, 4);
    s.store->setInt(keys::UnlockedLevelNM, 2);
    s.open();
    s.ls->Level_Select(3);
    EXPECT_EQ(s.store->getInt(keys::SelectedLevel), 3);
    EXPECT_EQ(GameManager::Instance().CurrentLevelNumber, 3);
    // Frame and background are exchanged on the picked tile: level 3 shows its frame without the
    // background, and level 2, open but not picked, shows the reverse.
    EXPECT_TRUE(s.ls->BacKBroundOfLevels[3]->activeSelf());
    EXPECT_FALSE(s.ls->unlockedBackGround[3]->activeSelf());
    EXPECT_FALSE(s.ls->BacKBroundOfLevels[2]->activeSelf());
    EXPECT_TRUE(s.ls->unlockedBackGround[2]->activeSelf());
    s.ls->selectMode(1);
    s.ls->GotoLevelSeletion();
    EXPECT_TRUE(s.ls->nightModePanel->activeSelf());
    EXPECT_TRUE(s.ls->LevelNumbersNM[2]->activeSelf());
    EXPECT_FALSE(s.ls->LevelNumbersNM[3]->activeSelf());
    s.ls->Level_Select_NM(2);
    EXPECT_EQ(s.store->getInt(keys::SelectedLevelNM), 2);
    // The night pick is stored under its own key, so the day choice of 3 survives it.
    EXPECT_EQ(s.store->getInt(keys::SelectedLevel), 3);
}

TEST(LevelSelection, EveryEntryResetsTheCampaignToDay) {
    {
        // The inner block ends the first screen before the second is built, so two fixtures never
        // exist at once.
        Levels s;
        s.open();
        s.ls->selectMode(1);
        EXPECT_TRUE(GameManager::Instance().nightMode);
    }
    Levels again;
    again.open();
    EXPECT_FALSE(GameManager::Instance().nightMode);
}

TEST(LevelSelection, TestModeOpensEveryLevel) {
    Levels s;
    s.ls->testMode = true;
    s.store->setInt(keys::UnlockedLevel, 2);
    s.open();
    // Test mode overwrites the stored progress with the last index of each campaign: 2 becomes 9
    // for the ten day tiles, and the unset night value becomes 8 for the nine night tiles.
    EXPECT_EQ(s.store->getInt(keys::UnlockedLevel), 9);
    EXPECT_EQ(s.store->getInt(keys::UnlockedLevelNM), 8);
}

TEST(ChapterScreen, ChaptersOpenWithDayProgress) {
    // Each further chapter needs five more day levels: chapter 2 opens at 5, chapter 3 at 10,
    // chapter 4 at 15 and chapter 5 at 20. The rows 4 and 5 sit on either side of the first
    // threshold.
    const struct {
        int unlocked;
        bool open2, open3, open4, open5;
    } cases[] = {{0, false, false, false, false}, {4, false, false, false, false},
                 {5, true, false, false, false},  {10, true, true, false, false},
                 {15, true, true, true, false},   {20, true, true, true, true}};
    for (auto& c : cases) {
        // A new fixture for each row keeps the locks and stored progress of one row out of the
        // next.
        MenuFixture f;
        f.store->setInt(keys::UnlockedLevel, c.unlocked);
        auto& host = f.obj("Chapters");
        host.setActive(false);
        auto& ch = host.add<chapterBoolSet>();
        ch.Lock2 = &f.obj("Lock2");
        ch.lock3 = &f.obj("Lock3");
        ch.lock4 = &f.obj("Lock4");
        ch.lock5 = &f.obj("Lock5");
        host.setActive(true);
        f.fx.stepFrames(1);
        SCOPED_TRACE(c.unlocked);
        // A chapter is open when its lock object is hidden, hence the negation.
        EXPECT_EQ(!ch.Lock2->activeSelf(), c.open2);
        EXPECT_EQ(!ch.lock3->activeSelf(), c.open3);
        EXPECT_EQ(!ch.lock4->activeSelf(), c.open4);
        EXPECT_EQ(!ch.lock5->activeSelf(), c.open5);
        // Chapter 1 has no lock, and its flag is set whatever the stored progress is.
        EXPECT_TRUE(GameManager::Instance().Chap1);
    }
}

TEST(ChapterScreen, ChapterButtonsKeepOneFlagAndStoryPanelsFollow) {
    MenuFixture f;
    auto& ch = f.obj("Chapters").add<chapterBoolSet>();
    auto& gm = GameManager::Instance();
    ch.chap3Bool();
    EXPECT_TRUE(gm.Chap3);
    EXPECT_FALSE(gm.Chap1 || gm.chap2 || gm.Chap4 || gm.Chap5);
    // The second button follows the first without a reset, so it must clear the flag that chapter
    // 3 has just set.
    ch.chap5Bool();
    EXPECT_TRUE(gm.Chap5);
    EXPECT_FALSE(gm.Chap3);

    auto& story = f.obj("Story").add<ChapterSelection>();
    story.StoryPanel = f.objs("Panel", 3);
    story.Highlighter = f.objs("Highlight", 3);
    story.NextBtn = &f.obj("Next");
    // Hidden beforehand, so that its being active later can be put down to ChapterStory.
    story.NextBtn->setActive(false);
    f.fx.stepFrames(1);
    story.ChapterStory(2);
    EXPECT_TRUE(story.NextBtn->activeSelf());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(story.StoryPanel[i]->activeSelf(), i == 2);
        EXPECT_EQ(story.Highlighter[i]->activeSelf(), i == 2);
    }
}

TEST(ChapterScreen, NoticeRoutineShowsForTwoSeconds) {
    MenuFixture f;
    auto& ch = f.obj("Chapters").add<chapterBoolSet>();
    auto& notice = f.text("Notify");
    notice.gameObject().setActive(false);
    ch.Notify = &notice;
    ch.StartTextOff();
    f.fx.stepFrames(2);
    EXPECT_EQ(notice.text(), "CHAPTER UNLOCKED");
    EXPECT_TRUE(notice.gameObject().activeSelf());
    // Slightly more than the two seconds of display, so the check does not depend on the exact
    // frame in which the routine hides the text.
    f.fx.stepSeconds(2.1);
    EXPECT_FALSE(notice.gameObject().activeSelf());
}
