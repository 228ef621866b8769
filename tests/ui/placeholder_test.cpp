/*
 * Passes whenever it runs, proving only that the program builds.
 */
#include <gtest/gtest.h>
TEST(UiModule, Builds) { SUCCEED(); }
