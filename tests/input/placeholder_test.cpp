/*
 * Passes once the test binary compiles, links and runs.
 */
#include <gtest/gtest.h>
TEST(InputModule, Builds) { SUCCEED(); }
