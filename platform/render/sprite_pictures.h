#pragma once
// Named sprites drawn as pictures a camera took: the camera's target is cut into a grid of
// `columns` x `rows` cells, read from the top left, and sprite i of `sprites` shows cell i. Any
// Image showing one of these sprite names draws that cell, so the menus' gun pictures are the
// gun models photographed once at load (a still target), and code that swaps sprites swaps them.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/render/render_texture.h"

namespace gs {

class SpritePictures : public Behaviour {
public:
    std::vector<std::string> sprites;
    int columns = 1;
    int rows = 1;

    static void reflect(Reflect<SpritePictures>& r);
    ~SpritePictures() override;
    void onEnable() override;
    void onDisable() override;
    std::string assetProblem() const override;
};

struct SpritePicture {
    RenderTexture* target = nullptr;
    Vec2 uvMin{0, 0}, uvMax{1, 1};  // (0, 0) bottom left of the target
};

// The picture an enabled SpritePictures gives `sprite`, if any.
std::optional<SpritePicture> spritePicture(std::string_view sprite);

}  // namespace gs
