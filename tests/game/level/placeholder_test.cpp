/*
 * Registers one test that always succeeds and exercises no game code.
 */
#include <gtest/gtest.h>
TEST(LevelSuite, Builds) { SUCCEED(); }
