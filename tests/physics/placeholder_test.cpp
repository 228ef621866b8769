/*
 * Runs no physics; it passes once this file compiles and links.
 */
#include <gtest/gtest.h>
TEST(PhysicsModule, Builds) { SUCCEED(); }
