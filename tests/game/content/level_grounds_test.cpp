// Every level stands on a ground of its own place, textured, and its geometry bakes its shade.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/state/stored_keys.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/static_occlusion.h"
#include "platform/scene/scene_manager.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/game_fixture.h"

using namespace gs;

namespace {

// Loads both campaign scenes, each in a fresh engine, and walks their levels by path. For each
// level the walls give a middle point, the widest flat surface at ground height under it is taken
// as the ground, and that surface's material must hold a decodable texture. Material names gather
// in one set across both scenes, so the final count spans all 19 levels. A failed ASSERT ends the
// whole test, leaving later levels unchecked.
TEST(LevelGrounds, EveryLevelStandsOnATexturedGroundOfItsOwn) {
    struct Campaign {
        const char* scene;
        int levels;
    };
    std::set<std::string> grounds;
    for (const Campaign& c : {Campaign{"GamePlay", 10}, Campaign{"GamePlay NightMode", 9}}) {
        test::EngineFixture fx;
        test::installWholeGame(fx.e());
        ASSERT_TRUE(fx.e().service<SceneManager>()->loadSceneNow(c.scene));
        for (int n = 0; n < c.levels; ++n) {
            const std::string root = "Levels/Level" + std::to_string(n);
            SCOPED_TRACE(std::string(c.scene) + " " + root);
            GameObject* geometry = fx.e().find(root + "/Geometry");
            ASSERT_NE(geometry, nullptr);
            EXPECT_NE(geometry->get<StaticOcclusion>(), nullptr) << "the level bakes its shade";
            // The middle of the walled ground.
            Vec3 lo(1e9f), hi(-1e9f);
            for (int w = 0; w < 4; ++w)
                if (GameObject* wall = fx.e().find(root + "/Geometry/Wall (" + std::to_string(w) + ")")) {
                    // Half the scale stands for half the size, which holds for unit-sized,
                    // unrotated boxes.
                    const Vec3 p = wall->transform().position(), s = wall->transform().lossyScale() * 0.5f;
                    lo = glm::min(lo, p - s), hi = glm::max(hi, p + s);
                }
            // If no wall is found, the starting extremes cancel out and the middle is the origin.
            const Vec3 middle = (lo + hi) * 0.5f;
            // The flat surface at ground height under it, largest first.
            MeshRenderer* ground = nullptr;
            float area = 0;
            for (MeshRenderer* r : geometry->getAllInChildren<MeshRenderer>(true)) {
                const Vec3 p = r->transform().position(), s = r->transform().lossyScale() * 0.5f;
                const float top = p.y + s.y;
                // A slab 0.1 thick centred at y = -0.05 has its top at 0 and passes; a 2 m crate
                // standing on it is skipped.
                if (top < -0.06f || top > 0.06f || std::abs(middle.x - p.x) > s.x || std::abs(middle.z - p.z) > s.z)
                    continue;
                // Half extents give a quarter of the true area, which ranks the same: 10 by 20
                // counts as 50. On a tie the first one found stays.
                if (s.x * s.z > area) area = s.x * s.z, ground = r;
            }
            ASSERT_NE(ground, nullptr) << "something to stand on in the middle";
            MaterialRef m = ground->materials.empty() ? nullptr : ground->materials.front();
            // The renderer's own first material wins; the model's first part is only the fallback.
            if (!m && ground->model() && !ground->model()->parts.empty()) m = ground->model()->parts[0].material;
            ASSERT_NE(m, nullptr);
            const Texture* texture = m->getImage("_MainTexture");
            ASSERT_NE(texture, nullptr) << ground->gameObject().path() << " is textured";
            std::string error;
            // Decoding catches an image that is referenced but cannot be read.
            EXPECT_FALSE(texture->decode(&error).empty()) << error;
            grounds.insert(m->name);
        }
    }
    // Streets, bars, farms, yards, quays, parks and churchyards do not share one ground.
    EXPECT_GE(grounds.size(), 8u);
}

}  // namespace
