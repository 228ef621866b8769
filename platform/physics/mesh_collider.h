#pragma once
// A static triangle mesh (level geometry). It never joins a moving body's shape: under a body
// it still stands on its own and follows its transform.
#include <cstdint>
#include <vector>

#include "platform/physics/collider.h"

namespace gs {

class MeshCollider : public Collider {
public:
    std::vector<Vec3> vertices;  // authored
    std::vector<int> triangles;  // authored: three vertex indices per triangle

    static void reflect(Reflect<MeshCollider>& r) {
        r.inherit<Collider>();
        r.field("vertices", &MeshCollider::vertices);
        r.field("triangles", &MeshCollider::triangles);
    }
    // Replaces the mesh; the world rebuilds its shape on the next step.
    void setMesh(std::vector<Vec3> v, std::vector<int> t) {
        vertices = std::move(v);
        triangles = std::move(t);
        ++version_;
    }
    ColliderShape shape() const override {
        ColliderShape s;
        s.kind = ColliderShape::Kind::Mesh;
        s.vertices = &vertices;
        s.triangles = &triangles;
        s.meshVersion = version_ ^ (std::uint64_t(vertices.size()) << 20) ^ (std::uint64_t(triangles.size()) << 40);
        return s;
    }

private:
    std::uint64_t version_ = 0;
};

}  // namespace gs
