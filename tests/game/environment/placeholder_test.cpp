/*
 * Passes as soon as the test program compiles, links and runs.
 */
#include <gtest/gtest.h>
TEST(Suite_environment, Builds) { SUCCEED(); }
