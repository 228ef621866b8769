#pragma once
// The mode and level selection screen: day or night campaign, then one of its unlocked levels,
// then on to gun selection.
#include <string>
#include <vector>

#include "platform/core/behaviour.h"

namespace gs {

class AsynLoadingScreen;
class Image;

class Level_Selection : public Behaviour {
public:
    Ref<AsynLoadingScreen> loadingScreen;
    Ref<GameObject> modeSelectionPanel;
    std::vector<Ref<GameObject>> SelectedTick;  // 0 day, 1 night
    Ref<GameObject> gotoLevelSelectionBtn;
    Ref<GameObject> levelSelectionPanel;
    Ref<GameObject> simpleModePanel;
    std::vector<Ref<GameObject>> UnlockImg;
    std::vector<Ref<GameObject>> LevelNumbers;
    std::vector<Ref<GameObject>> BacKBroundOfLevels;
    // Each carries its shine effect as a child named "Shine".
    std::vector<Ref<GameObject>> unlockedBackGround;
    std::vector<Ref<Image>> LevelImages;
    Ref<GameObject> nightModePanel;
    std::vector<Ref<GameObject>> UnlockImgNM;
    std::vector<Ref<GameObject>> LevelNumbersNM;
    std::vector<Ref<GameObject>> BacKBroundOfLevelsNM;
    std::vector<Ref<GameObject>> unlockedBackGroundNM;
    std::vector<Ref<Image>> LevelImagesNM;
    std::vector<Ref<GameObject>> RemoveItems;
    std::string GreenImages;  // tile sprite of an unlocked level
    std::string URLVandor;
    Ref<GameObject> modeMessage;
    Ref<GameObject> Continuebtn;
    bool testMode = false;  // a debug switch: opens every level on entry
    Ref<GameObject> AdNo1;
    Ref<GameObject> AdNo2;

    static void reflect(Reflect<Level_Selection>& r);
    void start() override;

    void selectMode(int selected);
    void GotoLevelSeletion();
    void SimpleMode();
    void NightMode();
    void Level_Select(int levelNo);
    void Level_Select_NM(int levelNo);
    void playGame();
    void Back2Main();
    void Back2ModeSelection();
    void RewardVideo();
    void OpenURL();
    void CrossPromo(std::string url);
    void Tarsel();

private:
    struct Grid {
        const char* unlockedKey;
        const char* selectedKey;
        Ref<GameObject>* panel;
        std::vector<Ref<GameObject>>* locks;
        std::vector<Ref<GameObject>>* numbers;  // null when the grid shows no labels
        std::vector<Ref<GameObject>>* frames;
        std::vector<Ref<GameObject>>* backgrounds;
        std::vector<Ref<Image>>* images;
    };
    Grid dayGrid();
    Grid nightGrid();
    void showGrid(const Grid& g);
    void selectLevel(const Grid& g, int levelNo);
    void open(const std::string& url);
};

}  // namespace gs
