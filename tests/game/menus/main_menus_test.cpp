/*
 * Tests one MainMenus component on hand-made objects, calling its button handlers directly instead
 * of clicking through a loaded scene. Each Menu brings its own engine and empty memory store, and
 * leaves the host object inactive. A test first seeds the store, then calls open(), which
 * activates the host and steps a frame so that the menu reads what was seeded. Results are read
 * back from the store, the widgets and the GameManager. GameManager and MainMenus::storyClosed are
 * shared by the whole process, so constructing a Menu resets them.
 */
#include <gtest/gtest.h>

#include "game/menus/main_menus.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_system.h"
#include "platform/ui/slider.h"
#include "tests/game/menus/menu_fixture.h"

using namespace gs;
using namespace gs::test;

namespace {

struct Menu : MenuFixture {
    Menu() {
        controls = &installInput(fx.e(), true);
        auto& host = obj("MainMenu");
        // The host stays inactive until open(), so values a test stores after construction are in
        // place before the menu runs.
        host.setActive(false);
        menu = &host.add<MainMenus>();
        menu->ExitDialogue = &obj("Exit");
        menu->ExitDialogue->setActive(false);
        menu->StoryPanel = &obj("Story");
        menu->HealthDialogue = &obj("HealthDialog");
        menu->PopupObj = &obj("PopupPanel");
        menu->Popup = &text("Popup");
        menu->Cash = &text("Cash");
        menu->HealthTxt = &text("Health");
        menu->HealthBar = &obj("HealthBar").add<Slider>();
        menu->HealthBar->maxValue = 100;
        menu->Sensitivity = &obj("Sensitivity").add<Slider>();
        menu->Sensitivity->maxValue = 10;
        // No test stores 2.5, so finding it in the store after opening shows that it came from
        // this slider.
        menu->Sensitivity->setValue(2.5f);
        menu->WipeDialogue = &obj("WipeDialog");
        menu->WipeDialogue->setActive(false);
        // The flag is static and outlives a Menu, so without this reset a story closed in one test
        // would stay closed in the next.
        MainMenus::storyClosed = false;  // a new run of the game
    }
    void open() {
        menu->gameObject().setActive(true);
        fx.stepFrames(1);
    }
    // The key is down for one frame and up for the next, so two calls in a row count as two
    // presses and not as one long hold.
    void press(Key key) {
        controls->setKey(key, true);
        fx.stepFrames(1);
        controls->setKey(key, false);
        fx.stepFrames(1);
    }

    VirtualControls* controls = nullptr;
    MainMenus* menu = nullptr;
};

}  // namespace

TEST(MainMenus, FirstOpeningWritesItsDefaults) {
    Menu m;
    m.store->setInt(keys::Cash, 75);
    m.open();
    // hasKey tells a zero that was written from a key that was never stored.
    EXPECT_TRUE(m.store->hasKey(keys::GS));
    EXPECT_EQ(m.store->getInt(keys::GS), 0);
    EXPECT_EQ(m.store->getInt(keys::Health), 40);
    EXPECT_FLOAT_EQ(m.store->getFloat(keys::Sensitivity), 2.5f);
    EXPECT_EQ(m.menu->HealthTxt->text(), "40");
    EXPECT_FLOAT_EQ(m.menu->HealthBar->value(), 40);
    EXPECT_EQ(m.menu->Cash->text(), "75");
    EXPECT_TRUE(m.menu->StoryPanel->activeSelf());

    Menu ticked;  // the story panel stays away once its box was ticked
    ticked.store->setInt(keys::GS, 1);
    ticked.store->setInt(keys::Health, 60);
    ticked.open();
    EXPECT_FALSE(ticked.menu->StoryPanel->activeSelf());
    // 60 differs from the default of 40, so this fails if opening writes the default over a stored
    // value.
    EXPECT_EQ(ticked.store->getInt(keys::Health), 60);
}

TEST(MainMenus, HealthCostsTwoThousand) {
    // The two sides of the price: 2000 is just enough and leaves 0, while 1999 is one short and
    // must change neither cash nor health. A purchase adds 20, from 40 to 60.
    const struct {
        int cash;
        bool bought;
    } cases[] = {{2000, true}, {1999, false}};
    for (auto& c : cases) {
        Menu m;
        m.store->setInt(keys::Cash, c.cash);
        m.open();
        m.menu->HealthAdd();
        EXPECT_TRUE(m.menu->HealthDialogue->activeSelf());
        m.menu->IncreaseHealth();
        EXPECT_FALSE(m.menu->HealthDialogue->activeSelf());
        EXPECT_EQ(m.store->getInt(keys::Cash), c.bought ? 0 : c.cash);
        EXPECT_EQ(m.store->getInt(keys::Health), c.bought ? 60 : 40);
        EXPECT_EQ(m.menu->HealthTxt->text(), c.bought ? "60" : "40");
        EXPECT_EQ(m.menu->Popup->text(), c.bought ? "" : "Not Enough Cash");
    }
    Menu full;
    full.store->setInt(keys::Health, 100);
    full.open();
    // The constructor leaves this dialogue active, so it is closed by hand here. At 100 health
    // HealthAdd must then leave it closed.
    full.menu->HealthDialogue->setActive(false);
    full.menu->HealthAdd();
    EXPECT_FALSE(full.menu->HealthDialogue->activeSelf());
}

TEST(MainMenus, BackKeyOpensAndClosesTheExitDialogAtMostOnceInTwoSeconds) {
    Menu m;
    m.open();
    m.press(Key::Escape);
    EXPECT_TRUE(m.menu->ExitDialogue->activeSelf());
    m.press(Key::Escape);
    EXPECT_FALSE(m.menu->ExitDialogue->activeSelf());
    m.press(Key::Escape);
    EXPECT_FALSE(m.menu->ExitDialogue->activeSelf()) << "a third press within two seconds of the opening";
    // Lets the two seconds counted from the opening run out, after which the key works again.
    m.fx.stepSeconds(2.0);
    m.press(Key::Escape);
    EXPECT_TRUE(m.menu->ExitDialogue->activeSelf());
    m.menu->Exit_No();
    EXPECT_FALSE(m.menu->check);
}

TEST(MainMenus, FreeCoinsOnlyFromThe21stPress) {
    Menu m;
    m.open();
    // No frames pass between the calls, so the count of calls alone decides. The first twenty must
    // leave no trace, not even the key of the unlocked level.
    for (int i = 0; i < 20; ++i) m.menu->FreeCoins();
    EXPECT_EQ(m.store->getInt(keys::Cash), 0);
    EXPECT_FALSE(m.store->hasKey(keys::UnlockedLevel));
    m.menu->FreeCoins();
    EXPECT_EQ(m.store->getInt(keys::Cash), 1000000);
    EXPECT_EQ(m.store->getInt(keys::UnlockedLevel), 9);
}

TEST(MainMenus, DeleteKeyAsksFirstThenLeavesOnlyNos) {
    Menu m;
    m.store->setInt(keys::Cash, 5000);
    m.store->setString(keys::QK, "unlocked");
    m.open();
    m.press(Key::Delete);
    EXPECT_TRUE(m.menu->WipeDialogue->activeSelf()) << "the wipe asks first";
    EXPECT_EQ(m.store->getInt(keys::Cash), 5000);
    m.menu->Wipe_No();
    EXPECT_FALSE(m.menu->WipeDialogue->activeSelf());
    EXPECT_EQ(m.store->getString(keys::QK), "unlocked") << "keeping the progress keeps it all";

    m.press(Key::Delete);
    m.menu->Wipe_Yes();
    EXPECT_FALSE(m.menu->WipeDialogue->activeSelf());
    // Read before another frame runs. Listing the whole store catches any key that survived the
    // wipe, whatever its name.
    auto entries = m.store->entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].key, "Nos");
    EXPECT_EQ(m.store->getInt(keys::Nos), 0);
    m.fx.stepFrames(1);
    EXPECT_EQ(m.menu->Cash->text(), "0");
    EXPECT_EQ(m.menu->Popup->text(), "Progress deleted");
}

TEST(MainMenus, StoredSensitivityIsWhereTheSliderStarts) {
    Menu m;
    // Differs from the slider's own 2.5, so the test shows which of the two wins when both exist.
    m.store->setFloat(keys::Sensitivity, 6.0f);
    m.open();
    EXPECT_FLOAT_EQ(m.menu->Sensitivity->value(), 6.0f);
    EXPECT_FLOAT_EQ(m.store->getFloat(keys::Sensitivity), 6.0f) << "a visit keeps the player's setting";
}

TEST(MainMenus, StoryOkClosesItForTheRunAndTheTickForGood) {
    Menu first;
    first.open();
    first.menu->GSbutton();
    EXPECT_FALSE(first.menu->StoryPanel->activeSelf()) << "OK closes the story without the tick";
    // A stored 1 would hide the story in later runs too, which is the job of the tick box and not
    // of OK.
    EXPECT_NE(first.store->getInt(keys::GS), 1);

    Menu again;  // the main menu opened again in the same run
    // Set after construction, because the constructor has just cleared it, and before open(),
    // which is when the menu looks at it.
    MainMenus::storyClosed = true;
    again.open();
    EXPECT_FALSE(again.menu->StoryPanel->activeSelf());

    Menu nextRun;  // the game started anew shows the story until its box is ticked
    nextRun.open();
    EXPECT_TRUE(nextRun.menu->StoryPanel->activeSelf());
}

TEST(MainMenus, SoundSwitchPausesAudioAndTellsTheGameState) {
    Menu m;
    // Index 0 is the icon for sound on, index 1 the one for sound off.
    m.menu->onoff = m.objs("SoundIcon", 2);
    installAudio(m.fx.e(), true);
    auto* audio = m.fx.e().service<AudioSystem>();
    m.open();
    m.menu->Sound();
    EXPECT_TRUE(audio->listenerPaused());
    EXPECT_FALSE(GameManager::Instance().sound);
    EXPECT_FALSE(m.menu->onoff[0]->activeSelf());
    EXPECT_TRUE(m.menu->onoff[1]->activeSelf());
    m.menu->Sound();
    EXPECT_FALSE(audio->listenerPaused());
    EXPECT_TRUE(GameManager::Instance().sound);
    EXPECT_TRUE(m.menu->onoff[0]->activeSelf());
}
