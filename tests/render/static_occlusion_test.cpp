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
    // The baked shade at `world` as a frame shows it: interpolated across the triangle of `r`'s
    // first part, facing along `normal`, that the point lies on.
    static float shadeAt(MeshRenderer& r, Vec3 world, Vec3 normal = {0, 1, 0}) {
        const Mesh* m = r.partMesh(0);
        const Mat4& toWorld = r.transform().localToWorldMatrix();
        for (std::size_t k = 0; k + 2 < m->indices.size(); k += 3) {
            const Vertex* v[3];
            Vec3 p[3];
            for (int i = 0; i < 3; ++i) {
                v[i] = &m->vertices[m->indices[k + std::size_t(i)]];
                p[i] = Vec3(toWorld * Vec4(v[i]->position, 1));
            }
            if (glm::dot(v[0]->normal, normal) < 0.99f) continue;
            Vec3 e1 = p[1] - p[0], e2 = p[2] - p[0], face = glm::cross(e1, e2);
            float area = glm::dot(face, face);
            if (area <= 0) continue;
            Vec3 q = world - face * (glm::dot(world - p[0], face) / area);  // onto the face's plane
            if (std::abs(glm::dot(world - p[0], glm::normalize(face))) > 0.2f) continue;
            float b1 = glm::dot(glm::cross(q - p[0], e2), face) / area;
            float b2 = glm::dot(glm::cross(e1, q - p[0]), face) / area;
            if (b1 < -1e-4f || b2 < -1e-4f || b1 + b2 > 1 + 1e-4f) continue;
            return v[0]->occlusion * (1 - b1 - b2) + v[1]->occlusion * b1 + v[2]->occlusion * b2;
        }
        return -1;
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
    const float corner = Yard::shadeAt(y.floor, {1.8f, 0, 3.8f});
    const float underTable = Yard::shadeAt(y.floor, {-3, 0, -3});
    EXPECT_GT(open, 0.95f) << "nothing stands within reach";
    EXPECT_LT(wallFoot, 0.75f);
    EXPECT_LT(corner, wallFoot - 0.08f) << "two walls shut out more than one";
    EXPECT_LT(underTable, 0.8f);

    // The wall itself is darker at its foot than at its top.
    const float foot = Yard::shadeAt(wall, {2, 0.1f, -2}, {-1, 0, 0});
    const float top = Yard::shadeAt(wall, {2, 2.9f, -2}, {-1, 0, 0});
    EXPECT_LT(foot, top - 0.2f);

    // The frame draws the baked meshes; a map of depth alone (the rain's roof map) the plain ones.
    y.camera("Eye", {0, 5, -12}, {20, 0, 0});
    Camera& roof = y.camera("Roof", {0, 12, 0}, {90, 0, 0});
    roof.depth = -10;
    roof.targetTexture = std::make_shared<RenderTexture>(64, 64, 32, RenderTextureFormat::Depth);
    y.stepFrames(1);
    const Mesh* cube = MeshLibrary::global().primitive("Cube");
    EXPECT_NE(y.floor.partMesh(0), cube);
    ASSERT_EQ(y.backend->lastPasses().size(), 2u);
    for (const CameraPass& pass : y.backend->lastPasses()) {
        bool map = pass.target != nullptr, drawnBaked = false, drawnPlain = false;
        for (const DrawItem& item : pass.opaque)
            drawnBaked |= item.mesh == y.floor.partMesh(0), drawnPlain |= item.mesh == cube;
        EXPECT_EQ(drawnBaked, !map) << (map ? "depth map" : "view");
        EXPECT_EQ(drawnPlain, map) << (map ? "depth map" : "view");
    }
}

// Where the shade is even, a face's grid is thinned to few lines; what is drawn stays within the
// bake's tolerance of the full grid everywhere on the face.
TEST(StaticOcclusion, EvenShadeIsLaidWithFewVerticesAndStaysTrueToTheFullGrid) {
    auto bake = [](float tolerance, std::vector<float>* shades, std::size_t* vertices) {
        Yard y;
        y.box("Wall", {2.25f, 1.5f, 0}, {0.5f, 3, 10});
        y.box("Crate", {-3, 0.4f, -3}, {0.8f, 0.8f, 0.8f});
        OcclusionBake settings;
        settings.tolerance = tolerance;
        bakeStaticOcclusion(y.root, settings);
        *vertices = y.floor.partMesh(0)->vertices.size();
        for (float x = -4.9f; x < 4.9f; x += 0.37f)
            for (float z = -4.9f; z < 4.9f; z += 0.41f) shades->push_back(Yard::shadeAt(y.floor, {x, 0, z}));
    };
    std::vector<float> full, thinned;
    std::size_t fullVertices = 0, thinnedVertices = 0;
    bake(0, &full, &fullVertices);
    bake(0.05f, &thinned, &thinnedVertices);
    ASSERT_EQ(full.size(), thinned.size());
    float worst = 0;
    for (std::size_t i = 0; i < full.size(); ++i) {
        ASSERT_GE(full[i], 0) << "a point of the floor fell between its triangles";
        ASSERT_GE(thinned[i], 0) << "a point of the floor fell between its triangles";
        worst = std::max(worst, std::abs(full[i] - thinned[i]));
    }
    EXPECT_LE(worst, 0.1f) << "each line may stray by the tolerance, across and along";
    EXPECT_LT(thinnedVertices * 4, fullVertices * 3) << "the open middle of the floor needs few lines";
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

// Far scenery is only marked still: its shadow depth is kept, and it draws its own meshes, unshaded.
// A renderer that may move stays free, and one given another mesh is no longer still.
TEST(StaticOcclusion, WithoutShadeStillRenderersAreMarkedAndKeepTheirMeshes) {
    Yard y;
    MeshRenderer& house = y.box("House", {3, 2, 0}, {4, 4, 4});
    MeshRenderer& crate = y.box("Crate", {-2, 0.5f, 0}, {1, 1, 1});
    crate.gameObject().add<Mover>();
    OcclusionBake settings;
    settings.shade = false;
    OcclusionBakeReport report = bakeStaticOcclusion(y.root, settings);
    EXPECT_EQ(report.renderers, 2u);
    EXPECT_EQ(report.vertices, 0u);
    for (MeshRenderer* r : {&y.floor, &house}) {
        EXPECT_TRUE(r->still()) << r->gameObject().name();
        EXPECT_EQ(r->partMesh(0), MeshLibrary::global().primitive("Cube")) << "nothing baked";
    }
    EXPECT_FALSE(crate.still());
    house.mesh = "Sphere";
    ASSERT_NE(house.model(), nullptr);  // as the renderer finds it on the next frame
    EXPECT_FALSE(house.still()) << "a new mesh is not the still one";
}

TEST(StaticOcclusion, HeadlessRunsDoNotBake) {
    Yard y;
    y.box("Wall", {2.25f, 1.5f, 0}, {0.5f, 3, 10});
    y.root.add<StaticOcclusion>();
    y.stepFrames(1);
    EXPECT_EQ(y.floor.partMesh(0), MeshLibrary::global().primitive("Cube"));
}

}  // namespace
