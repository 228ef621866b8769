#pragma once
// A line or block of text. The change counter lets the renderer rebuild its glyphs only when
// the text or its look changed.
#include <string>

#include "platform/ui/graphic.h"

namespace gs {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
GS_ENUM_NAMES(TextAnchor, "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
              "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight");

class Text : public Graphic {
public:
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool bold = false;
    std::string font;  // "display" or "text" (platform/ui/fonts.h); empty for the text face

    static void reflect(Reflect<Text>& r);
    std::string assetProblem() const override;

    const std::string& text() const { return text_; }
    void setText(std::string value);
    // Bumped by every change of the text made through setText or markChanged.
    unsigned long changeCount() const { return changes_; }
    void markChanged() { ++changes_; }

private:
    std::string text_;
    unsigned long changes_ = 0;
};

}  // namespace gs
