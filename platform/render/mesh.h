#pragma once
// Triangle meshes built in code (the primitives) and composite models made of primitives, read
// from assets/models/<name>.json.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/material.h"

namespace gs {

struct Vertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
    float occlusion = 1;  // the share of the sky's light that reaches it (baked for still geometry)
};

struct Mesh {
    std::string name;
    std::vector<Vertex> vertices;
    std::vector<unsigned> indices;
    // A batch of parts drawn as one (BatchedDraw): per vertex, the index of the part that moves it.
    std::vector<float> part;
    Vec3 boundsCenter{0, 0, 0};
    float boundsRadius = 0;  // bounding sphere about boundsCenter, in mesh space

    // Open surfaces (planes, quads) are drawn from both sides; closed ones only from outside.
    bool twoSided = false;
    // The same shape in fewer triangles, for where it is seen small: far off, or in a shadow or
    // depth map (the round primitives have one; null where there is nothing to save).
    const Mesh* coarse = nullptr;

    void computeBounds();
    // Turns every triangle so that (b - a) x (c - a) points along its vertices' normals.
    void orientTriangles();
    // The backend's buffers for this mesh, made on first draw.
    struct GpuHandle {
        virtual ~GpuHandle() = default;
    };
    mutable std::unique_ptr<GpuHandle> gpu;
};

// Unit-sized primitives: "Cube" (1 on a side), "Sphere" (diameter 1), "Capsule" and "Cylinder"
// (height 2, diameter 1, along Y), "Plane" (10 by 10 on XZ, facing up), "Quad" (1 by 1 on XY).
// `coarse`: the version with fewer segments that a primitive's `coarse` points to.
std::unique_ptr<Mesh> buildPrimitive(std::string_view name, bool coarse = false);
bool isPrimitive(std::string_view name);

struct ModelPart {
    const Mesh* mesh = nullptr;
    Mat4 local{1.0f};
    Color color{};
    // The part's own surface ("material": a name from assets/materials/); a renderer's materials
    // list, when it has one, takes precedence.
    MaterialRef material;
};

struct Model {
    std::string name;
    std::vector<ModelPart> parts;
    Vec3 boundsCenter{0, 0, 0};
    float boundsRadius = 0;
};

// Meshes and models by name, built once per process and shared.
class MeshLibrary {
public:
    static MeshLibrary& global();
    // A primitive or a model file; null with `error` filled when it cannot be had.
    const Model* model(std::string_view name, std::string* error = nullptr);
    const Mesh* primitive(std::string_view name);
    // Every model definition shipped in assets/models/ (names without extension).
    static std::vector<std::string> shippedModels();

private:
    std::map<std::string, std::unique_ptr<Mesh>, std::less<>> meshes_;
    std::vector<std::unique_ptr<Mesh>> coarse_;
    std::map<std::string, std::unique_ptr<Model>, std::less<>> models_;
};

}  // namespace gs
