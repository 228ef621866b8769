#pragma once
// A picture (a sprite by name; the renderer maps names to textures) or a plain colour. Filled
// images show only a part of themselves: bars, radial timers, loading rings.
#include <string>

#include "platform/ui/graphic.h"

namespace gs {

enum class ImageType { Simple, Sliced, Tiled, Filled };
GS_ENUM_NAMES(ImageType, "Simple", "Sliced", "Tiled", "Filled");

enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
GS_ENUM_NAMES(FillMethod, "Horizontal", "Vertical", "Radial90", "Radial180", "Radial360");

class Image : public Graphic {
public:
    std::string sprite;  // empty draws a plain rectangle of `color`
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    // Where the fill starts: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top; radial ones
    // 0 bottom, 1 right, 2 top, 3 left (Radial180: 0 bottom, 1 left, 2 top, 3 right).
    int fillOrigin = 0;
    bool fillClockwise = true;
    // A full-turn radial fill may start anywhere: turns clockwise from the top (0.25 right).
    // Negative starts at `fillOrigin`.
    float fillStart = -1;

    static void reflect(Reflect<Image>& r);
    void awake() override { setFillAmount(fillAmount_); }  // an authored value is clamped too

    float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1; a value that is not a number reads as empty.
    void setFillAmount(float amount);
    void setSprite(std::string name) { sprite = std::move(name); }

private:
    float fillAmount_ = 1;
};

}  // namespace gs
