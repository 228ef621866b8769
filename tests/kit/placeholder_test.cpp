/*
 * Passes whenever the test binary compiles and links, as it checks nothing else.
 */
#include <gtest/gtest.h>
TEST(KitModule, Builds) { SUCCEED(); }
