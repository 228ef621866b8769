#pragma once
// The player's graphics quality, kept in the store with the other settings and handed to the
// renderer at start and whenever the settings panel changes it.
#include "platform/core/engine.h"
#include "platform/render/render_quality.h"
#include "platform/store/settings_store.h"

namespace gs {

// "GraphicsQuality": 0 low, 1 medium, 2 high; medium when absent or out of range.
GraphicsQuality storedGraphicsQuality(const SettingsStore* store);
// Hands the stored quality to the engine's renderer (nothing happens without one).
void applyGraphicsQuality(Engine& engine);
// The next quality after `q`, wrapping from high to low (the settings panel's button).
GraphicsQuality nextGraphicsQuality(GraphicsQuality q);
// The button's caption: "Graphics: Low", "Graphics: Medium", "Graphics: High".
std::string graphicsQualityCaption(GraphicsQuality q);

}  // namespace gs
