#include <gtest/gtest.h>
TEST(AnimModule, Builds) { SUCCEED(); }
