#pragma once
// The root of a UI: how it is drawn, its draw order among canvases, and how the 1280 by 720
// phone layout is scaled to the actual screen.
#include "platform/core/behaviour.h"
#include "platform/ui/screen_rect.h"

namespace gs {

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };
GS_ENUM_NAMES(RenderMode, "ScreenSpaceOverlay", "ScreenSpaceCamera", "WorldSpace");

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
GS_ENUM_NAMES(ScaleMode, "ConstantPixelSize", "ScaleWithScreenSize");

// Height of a banner advert along the top of the screen, in canvas units of the 1280 by 720
// layout.
inline constexpr float kBannerHeight = 90;

class Canvas : public Component {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortOrder = 0;  // higher draws on top and gets the pointer first
    ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1280, 720};
    // 0 matches the width, 1 the height; in between blends them (in log space), so wider phones
    // and 4:3 tablets both keep the 16:9 layout on screen.
    float matchWidthOrHeight = 0.5f;
    float constantScale = 1;      // ConstantPixelSize: pixels per canvas unit
    Ref<GameObject> worldCamera;  // ScreenSpaceCamera: the camera's object
    float planeDistance = 100;    // ScreenSpaceCamera: distance in front of it
    // Canvas units along the top kept free for a banner advert (kBannerHeight on the menus): the
    // whole layout is drawn below that strip and inside the screen's width, shrunk evenly where it
    // would not fit, so no control ever sits under the banner or off the screen.
    float bannerSafeTop = 0;

    static void reflect(Reflect<Canvas>& r);

    // Pixels per canvas unit on the current screen.
    float scaleFactor() const;
    // The whole screen (below the banner strip) for screen-space canvases; for a world-space one
    // its own size at scale 1.
    ScreenRect screenRect() const;
    Vec2 screenSize() const;
    bool isScreenSpace() const { return renderMode != RenderMode::WorldSpace; }
    // The outermost canvas above (or at) this one: it decides the draw order and the scale.
    Canvas* rootCanvas() const;
    void setRenderMode(RenderMode mode) { renderMode = mode; }

private:
    float screenScale() const;        // the layout's scale on the whole screen
    float bannerStripPixels() const;  // the strip kept for the banner, in pixels
};

}  // namespace gs
