/*
 * Always passes, so it only shows that the test program builds.
 */
#include <gtest/gtest.h>
TEST(NavModule, Builds) { SUCCEED(); }
