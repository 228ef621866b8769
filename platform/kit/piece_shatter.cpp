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
    if (look && !look->materials.empty()) chunk.materials = {look->materials.front()};
    if (const auto* box = source.get<BoxCollider>()) {
        Vec3 size = box->size * source.transform().lossyScale() * 0.2f;
        piece.transform().setLocalScale(glm::max(size, Vec3(0.2f)));
    }
}

}  // namespace gs
