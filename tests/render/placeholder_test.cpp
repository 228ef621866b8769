/*
 * Passes once the test program builds and runs; it exercises no render code.
 */
#include <gtest/gtest.h>
TEST(RenderModule, Builds) { SUCCEED(); }
