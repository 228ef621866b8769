#pragma once
// Switches the story panel and highlight shown for the chosen chapter.
#include <vector>

#include "platform/core/behaviour.h"

namespace gs {

class ChapterSelection : public Behaviour {
public:
    std::vector<Ref<GameObject>> Nabour;
    Ref<GameObject> Pos;
    Ref<GameObject> NextBtn;
    Vec3 tempPos{0, 0, 0};
    bool isPress = false;
    std::vector<Ref<GameObject>> StoryPanel;
    std::vector<Ref<GameObject>> Highlighter;
    int i = 0;  // where the last ChapterStory loop stopped

    static void reflect(Reflect<ChapterSelection>& r);
    void start() override { isPress = true; }

    void ChapterStory(int n);
    void Animatorfasle() {}
};

}  // namespace gs
