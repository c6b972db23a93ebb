/*
 * Shows that the test program builds and a String knows its length.
 */
#include <gtest/gtest.h>
#include "dl2/io.h"
TEST(Smoke, Builds) { String s("abc"); EXPECT_EQ(s.length(), 3); }
