#pragma once
// Draws a mesh (a primitive or a composite model) with shared materials.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace gs {

class MeshRenderer : public Component {
public:
    std::string mesh = "Cube";  // a primitive name or a model from assets/models/
    // Part i of a model uses materials[i], or the last one when there are fewer; a model part's own
    // colour multiplies the material colour.
    std::vector<MaterialRef> materials;

    static void reflect(Reflect<MeshRenderer>& r) {
        r.field("mesh", &MeshRenderer::mesh);
        r.field("materials", &MeshRenderer::materials);
    }

    // The first shared material; one is made (white "Standard") when there is none, so writes to
    // it are never lost.
    MaterialRef sharedMaterial();
    void setSharedMaterial(MaterialRef m);
    // Null (and one log line) when the mesh name is unknown.
    const Model* model();
    std::string assetProblem() const override;
    // World-space bounding sphere; radius 0 without a model.
    std::pair<Vec3, float> worldBounds();

    // Meshes of this renderer's own for some of its model's parts (baked light, static_occlusion.h),
    // by part index; null entries keep the model's mesh. They go when the mesh name changes.
    void setBakedParts(std::vector<std::shared_ptr<const Mesh>> parts);
    // Still with no baked parts (far scenery); false without a model.
    bool markStill();
    // Baked or marked: part of a level's geometry that nothing moves or removes but a change of
    // level. It goes with the baked parts when the mesh name changes.
    bool still() const { return still_; }
    // The material part i draws with: this renderer's list (its last entry for parts past its end)
    // before the part's own; null when neither names one.
    const Material* partMaterial(std::size_t i) {
        const Model* m = model();
        const Material* mat =
            materials.empty() ? nullptr : materials[std::min(i, materials.size() - 1)].get();
        return mat ? mat : (m && i < m->parts.size() ? m->parts[i].material.get() : nullptr);
    }
    const Mesh* partMesh(std::size_t i) {
        const Model* m = model();
        if (!m || i >= m->parts.size()) return nullptr;
        return i < baked_.size() && baked_[i] ? baked_[i].get() : m->parts[i].mesh;
    }

private:
    std::vector<std::shared_ptr<const Mesh>> baked_;
    bool still_ = false;
    std::string resolved_;
    const Model* model_ = nullptr;
    bool reported_ = false;
};

// Put `BatchedDraw` on the root of something made of many small renderers that move apart (a
// zombie's limbs). The lit parts under it go to the GPU in a draw per material, each part moved
// by its own matrix in the vertex shader, instead of a draw each: a phone's driver, and a browser
// that checks every call, spend more on a draw than on a part's few hundred vertices. They are
// culled, sized and lit as one, by the bounds of them all; see-through and unlit parts, and parts
// with meshes of their renderer's own (baked), draw on their own as before.
class BatchedDraw : public Component {
public:
    static void reflect(Reflect<BatchedDraw>&) {}
};

}  // namespace gs
