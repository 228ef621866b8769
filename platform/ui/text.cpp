/*
 * Registers the text's fields, reports a font that cannot be used and counts changes of the text.
 */
#include "platform/ui/text.h"

#include "platform/ui/fonts.h"

namespace gs {

void Text::reflect(Reflect<Text>& r) {
    r.inherit<Graphic>();
    r.field("text", &Text::text_);
    r.field("fontSize", &Text::fontSize);
    r.field("alignment", &Text::alignment);
    r.field("bold", &Text::bold);
    r.field("font", &Text::font);
    r.operation("setText", &Text::setText);
}

std::string Text::assetProblem() const {
    return font.empty() ? std::string() : fontProblem(font);
}

void Text::setText(std::string value) {
    // Setting the same text again leaves the counter alone, so callers may do it every frame
    // cheaply.
    if (value == text_) return;
    text_ = std::move(value);
    ++changes_;
}

}  // namespace gs
