/*
 * Finds, for a sprite name, the camera target and the part of it that shows that sprite.
 * Components join a process-wide list when enabled and leave it when disabled or destroyed;
 * spritePicture() walks that list in the order they were enabled and takes the first that has the
 * name and a usable colour target.
 */
#include "platform/render/sprite_pictures.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/render/camera.h"

namespace gs {

namespace {
// The enabled ones, of every engine in the process; a handful at most.
std::vector<SpritePictures*>& live() {
    static std::vector<SpritePictures*> all;
    return all;
}
void forget(SpritePictures* p) {
    auto& all = live();
    all.erase(std::remove(all.begin(), all.end(), p), all.end());
}
}  // namespace

void SpritePictures::reflect(Reflect<SpritePictures>& r) {
    r.field("sprites", &SpritePictures::sprites);
    r.field("columns", &SpritePictures::columns);
    r.field("rows", &SpritePictures::rows);
}

SpritePictures::~SpritePictures() {
    forget(this);
}

void SpritePictures::onEnable() {
    // Leaving first keeps a component in the list at most once.
    forget(this);
    live().push_back(this);
}

void SpritePictures::onDisable() {
    forget(this);
}

std::string SpritePictures::assetProblem() const {
    auto* cam = gameObject().get<Camera>();
    if (!cam || !cam->targetTexture || cam->targetTexture->depthOnly())
        return "SpritePictures: needs a Camera with a colour targetTexture on its object";
    if (columns < 1 || rows < 1 || sprites.size() > std::size_t(columns) * std::size_t(rows))
        return "SpritePictures: " + std::to_string(sprites.size()) + " sprites do not fit " +
               std::to_string(columns) + " x " + std::to_string(rows) + " cells";
    return {};
}

std::optional<SpritePicture> spritePicture(std::string_view sprite) {
    if (sprite.empty()) return std::nullopt;
    for (SpritePictures* p : live()) {
        auto it = std::find(p->sprites.begin(), p->sprites.end(), sprite);
        // assetProblem() only reports a bad setup, so its conditions are tested again here;
        // columns and rows are divisors below.
        if (it == p->sprites.end() || p->columns < 1 || p->rows < 1) continue;
        auto* cam = p->gameObject().get<Camera>();
        if (!cam || !cam->targetTexture || cam->targetTexture->depthOnly()) continue;
        int i = int(it - p->sprites.begin());
        int col = i % p->columns, row = i / p->columns;
        if (row >= p->rows) continue;
        float w = 1.0f / float(p->columns), h = 1.0f / float(p->rows);
        SpritePicture pic;
        pic.target = cam->targetTexture.get();
        // Rows count from the top but v from the bottom, hence the 1 - . With 4 columns and 2
        // rows, sprite 5 is column 1, row 1: uvMin (0.25, 0), uvMax (0.5, 0.5).
        pic.uvMin = {col * w, 1.0f - (row + 1) * h};
        pic.uvMax = {(col + 1) * w, 1.0f - row * h};
        return pic;
    }
    return std::nullopt;
}

}  // namespace gs
