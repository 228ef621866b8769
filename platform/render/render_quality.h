#pragma once
// The graphics quality a player picks: what each level of it draws. Low is for the weakest
// phones (no shadows, no normal maps, no baked shade, a smaller frame scaled up); high adds finer,
// softer shadows that reach further and angle-filtered textures.
#include "platform/core/reflect.h"

namespace gs {

enum class GraphicsQuality { Low, Medium, High };
GS_ENUM_NAMES(GraphicsQuality, "Low", "Medium", "High");

struct QualitySettings {
    float resolutionScale = 1;  // of the window, for the 3D view (the UI is always sharp)
    bool fxaa = true;           // edge smoothing as one pass over the finished view
    int shadowMapSize = 1024;   // 0: no shadows
    int shadowTaps = 1;         // filtered samples per pixel (1, 4 or 9), each a 2x2 comparison
    float shadowRange = 30;     // metres around the view that cast and receive shadows
    bool normalMaps = true;
    int anisotropy = 1;  // most texture samples along a slanted surface, where the driver offers it
    bool trilinear = false;  // colour maps blend two mip levels (normal maps always read one)
    bool ambientOcclusion = true;  // the baked shade in corners, at the foot of walls and under props

    static QualitySettings of(GraphicsQuality q);
};

inline QualitySettings QualitySettings::of(GraphicsQuality q) {
    QualitySettings s;
    switch (q) {
        case GraphicsQuality::Low:
            s.resolutionScale = 0.6f, s.fxaa = false, s.shadowMapSize = 0, s.shadowTaps = 0;
            s.normalMaps = false, s.ambientOcclusion = false;
            break;
        case GraphicsQuality::Medium:
            // A mid-range phone's share: four fifths of the window, smoothed on the way up, and
            // shadows softened by the map's own filtered comparison.
            s.resolutionScale = 0.8f;
            break;
        case GraphicsQuality::High:
            s.shadowMapSize = 2048, s.shadowTaps = 9, s.shadowRange = 45, s.anisotropy = 4, s.trilinear = true;
            break;
    }
    return s;
}

}  // namespace gs
