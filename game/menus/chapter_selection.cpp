/*
 * Shows one story panel and its highlight by index while hiding the others, and reveals the next
 * button once start has set isPress.
 */
#include "game/menus/chapter_selection.h"

#include "game/menus/menu_helpers.h"

namespace gs {

void ChapterSelection::reflect(Reflect<ChapterSelection>& r) {
    r.field("Nabour", &ChapterSelection::Nabour);
    r.field("Pos", &ChapterSelection::Pos);
    r.field("NextBtn", &ChapterSelection::NextBtn);
    r.field("tempPos", &ChapterSelection::tempPos);
    r.field("isPress", &ChapterSelection::isPress);
    r.field("StoryPanel", &ChapterSelection::StoryPanel);
    r.field("Highlighter", &ChapterSelection::Highlighter);
    r.field("i", &ChapterSelection::i);
    r.operation("ChapterStory", &ChapterSelection::ChapterStory);
    r.operation("Animatorfasle", &ChapterSelection::Animatorfasle);
}

void ChapterSelection::ChapterStory(int n) {
    if (isPress) menus::show(NextBtn, true);
    // The loop length comes from StoryPanel alone and the counter is a member, so with three
    // panels i ends at 3, and an n outside 0 to 2 hides all three.
    for (i = 0; i < static_cast<int>(StoryPanel.size()); ++i) {
        menus::showEntry(StoryPanel, i, i == n);
        menus::showEntry(Highlighter, i, i == n);
    }
}

}  // namespace gs
