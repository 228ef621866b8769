// Baked shade: what the still geometry of a level does to the sky's light at each vertex.
#include "platform/render/static_occlusion.h"

#include "tests/render/render_test_support.h"

using namespace gs;
using namespace gs::test;

namespace {

struct Yard : RenderFixture {
    GameObject& root = spawn("Geometry");
    MeshRenderer& floor = box("Floor", {0, -0.05f, 0}, {10, 0.1f, 10});

    MeshRenderer& box(std::string name, Vec3 position, Vec3 scale, GameObject* parent = nullptr) {
        MeshRenderer& r = model(std::move(name), position);
        r.transform().setLocalScale(scale);
        r.gameObject().setParent(parent ? parent : &root);
        return r;
    }
    // The baked value of the vertex of `r`'s first part nearest `world`, on faces along `normal`.
    static float shadeAt(MeshRenderer& r, Vec3 world, Vec3 normal = {0, 1, 0}) {
        const Mesh* m = r.partMesh(0);
        const Mat4& toWorld = r.transform().localToWorldMatrix();
        float best = 1e9f, value = -1;
        for (const Vertex& v : m->vertices) {
            if (glm::dot(v.normal, normal) < 0.99f) continue;
            float d = glm::length(Vec3(toWorld * Vec4(v.position, 1)) - world);
            if (d < best) best = d, value = v.occlusion;
        }
        return value;
    }
};

// Stands for anything scripted that may move or go away.
struct Mover : Behaviour {};

TEST(StaticOcclusion, CornersAndTheFootOfWallsDarkenOpenGroundStaysLit) {
    Yard y;
    MeshRenderer& wall = y.box("WallEast", {2.25f, 1.5f, 0}, {0.5f, 3, 10});
    y.box("WallNorth", {-1.5f, 1.5f, 4.25f}, {7, 3, 0.5f});
    y.box("Table", {-3, 0.8f, -3}, {1.2f, 0.05f, 1.2f});
    OcclusionBakeReport report = bakeStaticOcclusion(y.root);
    EXPECT_EQ(report.renderers, 4u);

    const float open = Yard::shadeAt(y.floor, {-4.5f, 0, -0.5f});
    const float wallFoot = Yard::shadeAt(y.floor, {1.8f, 0, -2});
    const float corner = Yard::shadeAt(y.floor, {1.6f, 0, 3.3f});
    const float underTable = Yard::shadeAt(y.floor, {-3, 0, -3});
    EXPECT_GT(open, 0.95f) << "nothing stands within reach";
    EXPECT_LT(wallFoot, 0.75f);
    EXPECT_LT(corner, wallFoot - 0.08f) << "two walls shut out more than one";
    EXPECT_LT(underTable, 0.8f);

    // The wall itself is darker at its foot than at its top.
    const float foot = Yard::shadeAt(wall, {2, 0.1f, -2}, {-1, 0, 0});
    const float top = Yard::shadeAt(wall, {2, 2.9f, -2}, {-1, 0, 0});
    EXPECT_LT(foot, top - 0.2f);

    // The frame draws the baked meshes.
    y.camera("Eye", {0, 5, -12}, {20, 0, 0});
    y.stepFrames(1);
    bool drawnBaked = false;
    for (const DrawItem& item : y.backend->lastPasses().front().opaque) drawnBaked |= item.mesh == y.floor.partMesh(0);
    EXPECT_TRUE(drawnBaked);
    EXPECT_NE(y.floor.partMesh(0), MeshLibrary::global().primitive("Cube"));
}

TEST(StaticOcclusion, WhatMayMoveNeitherShadesNorIsShaded) {
    Yard y;
    MeshRenderer& barrel = y.box("Barrel", {0, 0.6f, 0}, {0.7f, 1.2f, 0.7f});
    barrel.gameObject().add<Mover>();
    MeshRenderer& lid = y.box("Lid", {0, 0.65f, 0}, {1, 0.1f, 1}, &barrel.gameObject());
    bakeStaticOcclusion(y.root);
    EXPECT_GT(Yard::shadeAt(y.floor, {0.4f, 0, 0}), 0.95f) << "no shade left where the barrel stood";
    EXPECT_EQ(barrel.partMesh(0), MeshLibrary::global().primitive("Cube"));
    EXPECT_EQ(lid.partMesh(0), MeshLibrary::global().primitive("Cube"));
}

TEST(StaticOcclusion, HeadlessRunsDoNotBake) {
    Yard y;
    y.box("Wall", {2.25f, 1.5f, 0}, {0.5f, 3, 10});
    y.root.add<StaticOcclusion>();
    y.stepFrames(1);
    EXPECT_EQ(y.floor.partMesh(0), MeshLibrary::global().primitive("Cube"));
}

}  // namespace
