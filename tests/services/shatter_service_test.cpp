/*
 * Checks that shattering an object hides it and leaves loose pieces that fly apart and vanish
 * after their lifetime. The pieces are found through their debris component, and time is stepped
 * to watch them move and disappear.
 */
#include "platform/services/shatter_service.h"

#include <gtest/gtest.h>

#include "platform/services/services.h"
#include "tests/support/engine_fixture.h"

namespace gs {
namespace {

std::vector<GameObject*> debris(test::EngineFixture& e) {
    std::vector<GameObject*> out;
    for (auto* d : e.scene().findObjectsOfType<ShatterDebris>()) out.push_back(&d->gameObject());
    return out;
}

TEST(ShatterService, HidesTheObjectAndScattersDebrisThatGoesAway) {
    test::EngineFixture e;
    installServices(e.e(), true);
    auto& crate = e.spawn("Crate");
    // Gives the crate a child, so the check for pieces without children has something to catch.
    e.spawn("Lid", &crate);
    crate.setLayer(9);
    crate.transform().setPosition({5, 2, 0});
    e.e().service<ShatterService>()->shatter(crate);

    EXPECT_FALSE(crate.activeSelf());
    auto pieces = debris(e);
    // Stops on a wrong count, because pieces[0] is used further down.
    ASSERT_EQ(pieces.size(), static_cast<std::size_t>(BasicShatterService::kPieces));
    for (auto* p : pieces) {
        EXPECT_EQ(p->childCount(), 0u);
        EXPECT_EQ(p->parent(), nullptr);
        EXPECT_EQ(p->layer(), 9);
        // No time has passed yet, so the pieces must still be close to where the crate stood.
        EXPECT_LT(glm::length(p->transform().position() - Vec3{5, 2, 0}), 0.3f);
    }
    Vec3 before = pieces[0]->transform().position();
    e.stepSeconds(0.5);
    EXPECT_GT(glm::length(pieces[0]->transform().position() - before), 0.1f);  // they fly

    e.stepSeconds(BasicShatterService::kLifetime);
    // Searches afresh: the pointers in pieces must not be used once the debris is gone.
    EXPECT_TRUE(debris(e).empty());
    EXPECT_NE(e.scene().find("Crate"), nullptr);  // hidden, not destroyed
}

TEST(ShatterService, AHiddenObjectDoesNotShatterAgain) {
    test::EngineFixture e;
    installServices(e.e(), true);
    auto& glass = e.spawn("Glass");
    auto& shatter = *e.e().service<ShatterService>();
    shatter.shatter(glass);
    // The first call made the object inactive, so this one must add nothing; otherwise twice as
    // many pieces would be found.
    shatter.shatter(glass);
    EXPECT_EQ(debris(e).size(), static_cast<std::size_t>(BasicShatterService::kPieces));
}

}  // namespace
}  // namespace gs
