/*
 * One test that passes whenever this test binary compiles and links.
 */
#include <gtest/gtest.h>
TEST(SceneModule, Builds) { SUCCEED(); }
