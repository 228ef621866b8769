/*
 * Reads the stored quality, falls back to medium, and passes it to the renderer.
 */
#include "game/state/graphics_quality.h"

#include "game/state/stored_keys.h"
#include "platform/render/renderer.h"

namespace gs {

GraphicsQuality storedGraphicsQuality(const SettingsStore* store) {
    int v = store ? store->getInt(keys::GraphicsQuality, 1) : 1;
    return v >= 0 && v <= 2 ? GraphicsQuality(v) : GraphicsQuality::Medium;
}

void applyGraphicsQuality(Engine& engine) {
    if (auto* r = engine.service<Renderer>()) r->setQuality(storedGraphicsQuality(engine.service<SettingsStore>()));
}

GraphicsQuality nextGraphicsQuality(GraphicsQuality q) {
    // High is 2, so (2 + 1) % 3 gives 0, which is low.
    return GraphicsQuality((int(q) + 1) % 3);
}

std::string graphicsQualityCaption(GraphicsQuality q) {
    // The typed null pointer picks the names of this enum; `q` must be 0 to 2 to index them.
    return "Graphics: " + gsEnumNames(static_cast<GraphicsQuality*>(nullptr))[std::size_t(q)];
}

}  // namespace gs
