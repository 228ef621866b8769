/*
 * Turns a mesh name into a model on demand and keeps what depends on it in step. setBakedParts,
 * markStill and worldBounds go through model(), which compares the name with the last one
 * resolved, so a changed name takes effect at the next such call, not when it is written.
 */
#include "platform/render/mesh_renderer.h"

namespace gs {

MaterialRef MeshRenderer::sharedMaterial() {
    if (materials.empty() || !materials[0]) {
        if (materials.empty()) materials.emplace_back();
        materials[0] = std::make_shared<Material>("Standard");
    }
    return materials[0];
}

void MeshRenderer::setSharedMaterial(MaterialRef m) {
    if (materials.empty()) materials.emplace_back();
    materials[0] = std::move(m);
}

std::string MeshRenderer::assetProblem() const {
    std::string error;
    if (MeshLibrary::global().model(mesh, &error)) return {};
    return "MeshRenderer.mesh: " + error;
}

void MeshRenderer::setBakedParts(std::vector<std::shared_ptr<const Mesh>> parts) {
    // This call also settles a pending name change, which would otherwise wipe the new parts at
    // the next model().
    if (!model()) return;
    baked_ = std::move(parts);
    still_ = !baked_.empty();
}

bool MeshRenderer::markStill() {
    if (!model()) return false;
    return still_ = true;
}

const Model* MeshRenderer::model() {
    // The second test covers an empty name, equal to the initial resolved_; after a failure,
    // reported_ prevents repeated lookups.
    if (resolved_ != mesh || (!model_ && !reported_)) {
        baked_.clear();
        still_ = false;
        resolved_ = mesh;
        reported_ = false;
        std::string error;
        model_ = MeshLibrary::global().model(mesh, &error);
        if (!model_) {
            reported_ = true;
            engine().log("MeshRenderer on " + gameObject().path() + ": " + error);
        }
    }
    return model_;
}

std::pair<Vec3, float> MeshRenderer::worldBounds() {
    const Model* m = model();
    if (!m) return {transform().position(), 0};
    const Mat4& w = transform().localToWorldMatrix();
    // The largest axis scale: 1, 2 and 3 turn radius 0.5 into 1.5.
    float s = std::max({glm::length(Vec3(w[0])), glm::length(Vec3(w[1])), glm::length(Vec3(w[2]))});
    return {Vec3(w * Vec4(m->boundsCenter, 1)), m->boundsRadius * s};
}

}  // namespace gs
