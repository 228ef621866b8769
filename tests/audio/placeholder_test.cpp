#include <gtest/gtest.h>
TEST(AudioModule, Builds) { SUCCEED(); }
