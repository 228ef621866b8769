#include "platform/kit/piece_shatter.h"

#include <algorithm>

#include "platform/physics/box_collider.h"
#include "platform/render/mesh_renderer.h"

namespace gs {

void PieceShatterService::dress(GameObject& piece, GameObject& source) {
    auto& chunk = piece.add<MeshRenderer>();
    chunk.mesh = "Cube";
    const MeshRenderer* look = source.get<MeshRenderer>();
    if (!look) look = source.getInChildren<MeshRenderer>(true);
    if (look && !look->materials.empty())
        chunk.materials = {look->materials.front()};
    else  // a model that colours itself: charred pieces
        chunk.materials = {std::make_shared<Material>("Standard", Color{0.18f, 0.16f, 0.15f, 1})};
    if (const auto* box = source.get<BoxCollider>()) {
        const Vec3 whole = box->size * source.transform().lossyScale();
        piece.transform().setLocalScale(glm::max(whole * 0.2f, Vec3(0.2f)));
        // Big things are blown apart harder, so the pieces clear what they stood in.
        const float big = std::clamp(std::max({whole.x, whole.y, whole.z}) / 3.0f, 1.0f, 3.0f);
        if (auto* flight = piece.get<ShatterDebris>()) flight->velocity *= big;
    }
}

}  // namespace gs
