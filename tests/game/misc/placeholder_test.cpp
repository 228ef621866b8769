/*
 * Holds a single test that succeeds without checking anything.
 */
#include <gtest/gtest.h>
TEST(Suite_misc, Builds) { SUCCEED(); }
