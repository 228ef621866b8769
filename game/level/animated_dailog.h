#pragma once
// A simple typewriter for a sequence of strings in one text area, with a skip button.
#include <string>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/core/behaviour.h"
#include "platform/ui/text.h"

namespace gs {

class AnimatedDailog : public Behaviour {
public:
    Ref<Text> textArea;
    std::vector<std::string> Strings;  // entry 0 is taken from the text area on opening
    float speed = 0.1f;                // seconds per letter
    static bool Fulltext;
    int StringIndex = 0;
    int characterIndex = 0;
    Ref<AudioSource> Audio;

    static void reflect(Reflect<AnimatedDailog>& r);

    void onEnable() override;
    void start() override;
    void update() override;
    void TextComplete();

private:
    Routine Display();
};

}  // namespace gs
