/*
 * Succeeds without checks, so it only shows that the tests build.
 */
#include <gtest/gtest.h>
TEST(StoreModule, Builds) { SUCCEED(); }
