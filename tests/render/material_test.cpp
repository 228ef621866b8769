// Materials: properties by name, shared between renderers, read from files or inline in scenes.
#include "platform/render/asset_path.h"
#include "platform/render/scene_lighting.h"
#include "tests/render/render_test_support.h"

using namespace gs;
using namespace gs::test;

namespace {

// Reading a name that was never set yields a neutral value: zero, the identity matrix or a null
// texture. The final check comes after those reads, so it also shows that a getter does not create
// the property it was asked for.
TEST(Material, PropertiesByNameWithNeutralDefaults) {
    Material m("Rain");
    EXPECT_EQ(m.getColor("_TintColor"), Color{});
    EXPECT_EQ(m.getFloat("_Rotation"), 0);
    EXPECT_EQ(m.getMatrix("rainViewMatrix"), Mat4(1.0f));
    EXPECT_EQ(m.getTexture("rainDepthTexture"), nullptr);
    EXPECT_FALSE(m.hasProperty("_Rotation"));

    Mat4 view = worldToCameraMatrix({1, 2, 3}, quatFromEuler({90, 0, 0}));
    auto depth = std::make_shared<RenderTexture>(256, 256, 32, RenderTextureFormat::Depth);
    m.setColor("_TintColor", {1, 0.5f, 0.25f, 0.45f});
    m.setFloat("_Rotation", 123.5f);
    m.setVector("_Wind", {1, 2, 3, 4});
    m.setMatrix("rainViewMatrix", view);
    m.setTexture("rainDepthTexture", depth);
    EXPECT_EQ(m.getColor("_TintColor"), (Color{1, 0.5f, 0.25f, 0.45f}));
    EXPECT_EQ(m.getFloat("_Rotation"), 123.5f);
    EXPECT_EQ(m.getVector("_Wind"), Vec4(1, 2, 3, 4));
    EXPECT_EQ(m.getMatrix("rainViewMatrix"), view);
    // Textures are held by shared pointer, so this compares identity: the same render texture must
    // come back, not an equal one.
    EXPECT_EQ(m.getTexture("rainDepthTexture"), depth);
    EXPECT_TRUE(m.hasProperty("_Rotation"));
    // Effects paint with the tint, models with the colour; both multiply.
    EXPECT_EQ(m.paintColor(), (Color{1, 0.5f, 0.25f, 0.45f}));
    m.setColor("_Color", {0.5f, 1, 1, 1});
    // Multiplied per channel: red 1 x 0.5 = 0.5, green 0.5 x 1 = 0.5, blue 0.25 x 1 and alpha 0.45
    // x 1. While _Color was unset the tint came through unchanged.
    EXPECT_EQ(m.paintColor(), (Color{0.5f, 0.5f, 0.25f, 0.45f}));
    // Names are exact: another spelling is another property.
    EXPECT_FALSE(m.hasProperty("_rotation"));
}

TEST(Material, SharedMaterialIsSeenByEveryRenderer) {
    RenderFixture f;
    auto shared = std::make_shared<Material>("Standard");
    auto& a = f.model("A", {0, 0, 0});
    auto& b = f.model("B", {1, 0, 0});
    // Both lists hold the same pointer, so the write made through one renderer below must show
    // through the other.
    a.materials = b.materials = {shared};
    a.sharedMaterial()->setColor("_Color", {1, 0, 0, 1});
    EXPECT_EQ(b.sharedMaterial()->color(), (Color{1, 0, 0, 1}));
    // A renderer without materials makes one, so a write is never lost.
    auto& c = f.model("C", {2, 0, 0});
    c.sharedMaterial()->setFloat("_Glow", 2);
    // The second call must return the material created by the first; a fresh one per call would
    // read 0 here.
    EXPECT_EQ(c.sharedMaterial()->getFloat("_Glow"), 2);
}

TEST(Material, FieldsReadFromSceneJson) {
    RenderFixture f;
    registerRenderClasses();
    auto& o = f.spawn("Rig");
    auto& cam = o.add<Camera>();
    auto& mr = o.add<MeshRenderer>();
    auto& lighting = o.add<SceneLighting>();
    ReadContext ctx(f.e(), "test.scene");
    // The keys cover different kinds of field: numbers, an enum by name, a nested rect given only
    // in part, a colour as hex text and a render texture built from an object.
    readFields(*Registry::global().find<Camera>(), &cam, Json::parse(R"({
        "fieldOfView": 40, "clearFlags": "Depth", "cullingMask": 16, "depth": -100, "orthographic": true,
        "rect": {"x": 0.5, "width": 0.5}, "backgroundColor": "#ff000080",
        "targetTexture": {"width": 128, "height": 128, "depthBits": 32, "format": "Depth"}})"),
               ctx);
    readFields(*Registry::global().find<MeshRenderer>(), &mr, Json::parse(R"({
        "mesh": "Zombie", "materials": ["Ground", {"shader": "Unlit", "color": [0, 1, 0]}]})"),
               ctx);
    readFields(*Registry::global().find<SceneLighting>(), &lighting,
               Json::parse(R"({"skybox": "DaySky", "fog": true, "fogDensity": 0.03})"), ctx);
    EXPECT_EQ(cam.fieldOfView, 40);
    EXPECT_EQ(cam.clearFlags, CameraClearFlags::Depth);
    EXPECT_EQ(cam.cullingMask, 16);
    EXPECT_TRUE(cam.orthographic);
    EXPECT_EQ(cam.rect.x, 0.5f);
    // The JSON gives the rect no height, so a partial rect keeps the default of 1 for what it
    // omits.
    EXPECT_EQ(cam.rect.height, 1);
    // Fatal on failure, because the next two checks dereference the target.
    ASSERT_TRUE(cam.targetTexture);
    EXPECT_TRUE(cam.targetTexture->depthOnly());
    EXPECT_EQ(cam.targetTexture->depthBits, 32);
    ASSERT_EQ(mr.materials.size(), 2u);
    // Pointer equality: loading the same name again has to return the one library object, which is
    // what makes edits to it visible to all its users.
    EXPECT_EQ(mr.materials[0], MaterialLibrary::global().load("Ground"));  // shared by name
    EXPECT_EQ(mr.materials[1]->shader, "Unlit");
    // Three numbers are enough for a colour; the missing alpha becomes 1.
    EXPECT_EQ(mr.materials[1]->color(), (Color{0, 1, 0, 1}));
    // The scene's settings are found through the lighting component itself. The cast takes its
    // RenderSettings base, so both sides are compared as the same pointer type.
    ASSERT_EQ(renderSettings(f.scene()), static_cast<RenderSettings*>(&lighting));
    EXPECT_EQ(renderSettings(f.scene())->skybox->shader, "Sky");
    EXPECT_TRUE(lighting.fog);

    // Written back, a library material is its name and one made in the scene keeps its properties.
    mr.materials[1]->setFloat("_Glow", 0.5f);
    Json back = writeFields(*Registry::global().find<MeshRenderer>(), &mr);
    EXPECT_EQ(back["materials"][0], "Ground");
    auto again = Material::fromJson(back["materials"][1]);
    EXPECT_EQ(again->shader, "Unlit");
    EXPECT_EQ(again->color(), (Color{0, 1, 0, 1}));
    EXPECT_EQ(again->getFloat("_Glow"), 0.5f);
}

TEST(Material, BadMaterialsFailWithOneClearLine) {
    RenderFixture f;
    auto& mr = f.spawn("Thing").add<MeshRenderer>();
    struct Case {
        const char* json;
        const char* expected;
    };
    // In order: a name the library lacks, a name that is really a path, a misspelt key, a colour
    // with too few numbers, and an entry that is neither a name nor an object.
    for (Case c : {Case{R"(["NoSuchMaterial"])", "no material \"NoSuchMaterial\""},
                   Case{R"(["../../etc/passwd"])", "bad material name"},
                   Case{R"([{"shader": "Unlit", "colour": [1, 0, 0]}])", "unknown material key \"colour\""},
                   Case{R"([{"color": [1, 0]}])", "\"color\" needs 3 to 4 numbers"},
                   Case{R"([7])", "a material name"}}) {
        SCOPED_TRACE(c.json);
        ReadContext ctx(f.e(), "level.scene");
        ctx.objectPath = "Thing";
        try {
            // A throw is the expected outcome. If the read returns, the next statement records the
            // failure; only LoadError is caught here.
            readFields(*Registry::global().find<MeshRenderer>(), &mr,
                       Json::parse(std::string("{\"materials\": ") + c.json + "}"), ctx);
            ADD_FAILURE() << "accepted";
        } catch (const LoadError& e) {
            // Matched as a substring, so the rest of the message may change, but the reason and
            // the scene's file name must both stay in it.
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("level.scene"), std::string::npos) << e.what();
        }
    }
}

TEST(RenderTexture, BadTargetsFailWithOneClearLine) {
    RenderFixture f;
    auto& cam = f.spawn("Rain").add<Camera>();
    // std::pair deduces const char* for both members, so literals of different lengths still form
    // one list. The cases are a zero width, an unknown format name, and a string where an object
    // is expected.
    for (auto [json, expected] : {std::pair{R"({"width": 0, "height": 64})", "out of range"},
                                  std::pair{R"({"width": 64, "format": "Stencil"})", "unknown enum value"},
                                  std::pair{R"("Depth")", "a render texture"}}) {
        SCOPED_TRACE(json);
        ReadContext ctx(f.e(), "rain.scene");
        try {
            readFields(*Registry::global().find<Camera>(), &cam,
                       Json::parse(std::string("{\"targetTexture\": ") + json + "}"), ctx);
            ADD_FAILURE() << "accepted";
        } catch (const LoadError& e) {
            EXPECT_NE(std::string(e.what()).find(expected), std::string::npos) << e.what();
        }
    }
}

TEST(Models, EveryShippedModelAndMaterialLoads) {
    auto models = MeshLibrary::shippedModels();
    // With an empty list the loop would pass without having checked anything.
    ASSERT_FALSE(models.empty());
    for (auto& name : models) {
        SCOPED_TRACE(name);
        std::string error;
        const Model* m = MeshLibrary::global().model(name, &error);
        ASSERT_NE(m, nullptr) << error;
        EXPECT_FALSE(m->parts.empty());
        // In metres: a spent case is the one thing smaller than a hand.
        EXPECT_GT(m->boundsRadius, name == "shell_casing" ? 0.01f : 0.1f);
    }
    for (const char* p : {"Cube", "Sphere", "Capsule", "Cylinder", "Plane", "Quad"}) {
        SCOPED_TRACE(p);
        const Mesh* mesh = MeshLibrary::global().primitive(p);
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->indices.size() % 3, 0u);
        // Fatal, because the triangle check below uses these indices to reach into the vertices.
        for (unsigned i : mesh->indices) ASSERT_LT(i, mesh->vertices.size());
        for (auto& v : mesh->vertices) ASSERT_NEAR(glm::length(v.normal), 1, 1e-4f);
        // No triangle folded to nothing (the poles of round shapes), in either version; the
        // coarse one keeps the size in fewer triangles.
        for (const Mesh* m : {mesh, mesh->coarse}) {
            // A primitive may have no coarse version; then only the full mesh is checked.
            if (!m) continue;
            for (std::size_t t = 0; t < m->indices.size(); t += 3) {
                Vec3 a = m->vertices[m->indices[t]].position, b = m->vertices[m->indices[t + 1]].position,
                     c = m->vertices[m->indices[t + 2]].position;
                // The cross product's length is twice the triangle's area, so it is near zero when
                // two corners coincide or all three lie on a line.
                ASSERT_GT(glm::length(glm::cross(b - a, c - a)), 1e-6f) << "triangle " << t / 3;
            }
        }
        if (mesh->coarse) {
            // At most two thirds of the full index count, written without division: a full mesh of
            // 300 indices allows 200, since 200 x 3 = 300 x 2.
            EXPECT_LE(mesh->coarse->indices.size() * 3, mesh->indices.size() * 2);
            EXPECT_NEAR(mesh->coarse->boundsRadius, mesh->boundsRadius, mesh->boundsRadius * 0.05f);
        }
    }
    auto folder = findRenderAssetFolder("materials");
    for (auto& e : std::filesystem::directory_iterator(folder)) {
        SCOPED_TRACE(e.path().string());
        std::string error;
        // Each entry's file name without its extension is used as the material name, so anything
        // placed in this folder has to load as a material.
        EXPECT_NE(MaterialLibrary::global().load(e.path().stem().string(), &error), nullptr) << error;
    }
}

}  // namespace
