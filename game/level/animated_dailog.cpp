/*
 * Reveals strings one letter at a time, with StringIndex and characterIndex as the shared position
 * that the Display() routine advances and TextComplete() moves ahead to skip.
 */
#include "game/level/animated_dailog.h"

namespace gs {

bool AnimatedDailog::Fulltext = false;

void AnimatedDailog::reflect(Reflect<AnimatedDailog>& r) {
    r.field("textArea", &AnimatedDailog::textArea);
    r.field("Strings", &AnimatedDailog::Strings);
    r.field("speed", &AnimatedDailog::speed);
    r.field("StringIndex", &AnimatedDailog::StringIndex);
    r.field("characterIndex", &AnimatedDailog::characterIndex);
    r.field("Audio", &AnimatedDailog::Audio);
    r.operation("TextComplete", &AnimatedDailog::TextComplete);
}

void AnimatedDailog::onEnable() {
    // Entry 0 must exist before the area's text is stored in it.
    if (Strings.empty()) Strings.emplace_back();
    if (Text* t = textArea.get()) {
        // Taken before the area is blanked, or the text would be lost.
        Strings[0] = t->text();
        t->setText({});
    }
    StringIndex = 0;
    characterIndex = 0;
    startRoutine("Display", Display());
}

void AnimatedDailog::start() {
    startRoutine("Display", Display());
    if (AudioSource* a = Audio.get()) a->gameObject().setActive(true);
}

void AnimatedDailog::update() {
    if (characterIndex == 0) Fulltext = true;
}

Routine AnimatedDailog::Display() {
    for (;;) {
        co_await seconds(speed);
        // Keeps waiting instead of ending, so typing goes on once the index is valid again.
        if (StringIndex < 0 || StringIndex >= static_cast<int>(Strings.size())) continue;
        const std::string& s = Strings[static_cast<std::size_t>(StringIndex)];
        int length = static_cast<int>(s.size());
        // On the last entry "Hi" shows nothing, H, then Hi, and stops with the index at 3.
        if (characterIndex <= length) {
            if (Text* t = textArea.get()) t->setText(s.substr(0, static_cast<std::size_t>(characterIndex)));
            characterIndex += 1;
            if (StringIndex + 1 < static_cast<int>(Strings.size()) && characterIndex == length) {
                if (Text* t = textArea.get()) t->setText({});
                // Later entries type at this pace, whatever speed was set.
                speed = 0.045f;
                StringIndex += 1;
                characterIndex = 0;
            }
        }
    }
}

// The first call jumps to the end of the entry; Display() writes it whole on its next step and
// moves past the length, so it rests there. A second call then starts the next entry, if there is
// one.
void AnimatedDailog::TextComplete() {
    if (StringIndex < 0 || StringIndex >= static_cast<int>(Strings.size())) return;
    int length = static_cast<int>(Strings[static_cast<std::size_t>(StringIndex)].size());
    if (characterIndex < length) {
        characterIndex = length;
    } else if (StringIndex + 1 < static_cast<int>(Strings.size())) {
        StringIndex += 1;
        characterIndex = 0;
    }
}

}  // namespace gs
