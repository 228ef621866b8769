#pragma once
// The main menu: cash and health, the health shop, settings (sound, sensitivity), the story
// panel, the exit dialog on the back key, store links, adverts, and the way to level selection.
#include <string>
#include <vector>

#include "platform/core/behaviour.h"

namespace gs {

class AsynLoadingScreen;
class Image;
class Slider;
class Text;

class MainMenus : public Behaviour {
public:
    std::string QuitGame;
    Ref<AsynLoadingScreen> loadingScreen;
    Ref<GameObject> ExitDialogue;
    Ref<GameObject> StoryPanel;
    Ref<GameObject> StoryButton;
    Ref<GameObject> VopBanner;
    Ref<GameObject> PlayButton;
    std::vector<Ref<GameObject>> removeitems;  // entries 0 and 1 hidden once adverts are removed
    std::string MoreGames_Link;
    std::string vOP2lINK;
    bool check = false;  // the exit dialog is open
    bool Sound_Check = true;
    Ref<Image> Sound_Btn;
    Ref<Image> tick;
    std::string Sound_On;
    std::string Sound_Off;
    Ref<Slider> HealthBar;
    Ref<Slider> Sensitivity;
    Ref<Text> GraphicsQualityText;  // the caption of the settings panel's graphics button
    Ref<Text> HealthTxt;
    Ref<Text> Popup;
    Ref<Text> Cash;
    Ref<GameObject> HealthDialogue;
    Ref<GameObject> PopupObj;
    Ref<GameObject> SettingsPanel;
    int clicks = 0;  // presses of the hidden free-coins button
    std::vector<std::string> URLS_OF_Games;
    std::vector<Ref<GameObject>> onoff;  // 0 sound-on icon, 1 sound-off icon
    bool adCalled = false;               // the exit dialog opened less than 2 seconds ago
    Ref<GameObject> WipeDialogue;        // asks before the Delete key wipes all progress
    // The story panel's OK closes it until the game quits, whatever the tick says.
    static bool storyClosed;

    static void reflect(Reflect<MainMenus>& r);
    void start() override;
    void update() override;

    void Play();
    void SoloMode();
    void SquadMode();
    void ShowSettingsPanel();
    void CloseSettingsPanel();
    void sens();
    // The settings panel's graphics button: low, medium, high and round again, stored and used at once.
    void GraphicsQuality();
    void Sound();
    void HealthAdd();
    void IncreaseHealth();
    void NoHealth();
    void RewardVideo();
    void RemoveAds();
    void FreeCoins();
    void clickCheckBox();
    void GSbutton();
    void Exit_Dialogue();
    void Exit_Yes();
    void Exit_No();
    void RateUsNow();
    void Rate_Us();
    void Promotion(std::string link);
    void GAME_Link(std::string GAME_1_LINK);
    void MoreGames();
    void Vop2();
    void Vop2Banner();
    void Wipe_Dialogue();
    void Wipe_Yes();
    void Wipe_No();

    Routine Deactive();
    Routine EnabrlAdVariabl();

private:
    void showHealth();
    void showCash();
    void open(const std::string& url);
};

}  // namespace gs
