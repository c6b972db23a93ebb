/*
 * Pins down the 16.16 fixed-point functions and the fix class by exact raw values, where 0x10000
 * is 1.0. Tables of cases drive multiplication, division and conversion from double, checking both
 * the result and whether errno becomes ERANGE. Trigonometry, the class operators and calls made
 * with a null allegro_errno follow, the last in a child process, which keeps the changed pointer
 * out of the other tests.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <climits>

#include "platform/fix.h"
#include "support/child_process.h"

namespace {

struct Case {
    int32_t a, b, expect;
    bool range;
};

TEST(Fix, MulSaturatesWithTheSignOfTheExactResult)
{
    // Negative overflow stops at -0x7FFFFFFF, one above INT32_MIN: 32767 * -2 is -65534, too low
    // for 16.16.
    const Case cases[] = {
        {0x10000, 0x10000, 0x10000, false},
        {0x18000, -0x20000, -0x30000, false},
        {-1, 1, -1, false},  // floor of -1/65536
        {0x7FFF0000, 0x20000, 0x7FFFFFFF, true},
        {0x7FFF0000, -0x20000, -0x7FFFFFFF, true},  // 4.4 gives 0x80000000 here
        {-0x7FFF0000, -0x20000, 0x7FFFFFFF, true},
    };
    for (const Case& c : cases) {
        // Cleared for each case so that an ERANGE left by an earlier one is not counted here.
        errno = 0;
        EXPECT_EQ(fmul(c.a, c.b), c.expect) << c.a << " * " << c.b;
        EXPECT_EQ(errno == ERANGE, c.range) << c.a << " * " << c.b;
    }
}

TEST(Fix, DivTruncates)
{
    // The quotient is a * 65536 / b with the fraction dropped: raw 3 / -5 is 196608 / -5 =
    // -39321.6, giving -39321 where a floor would give -39322. Division by zero takes the sign of
    // the dividend, and 0 / 0 counts as positive.
    const Case cases[] = {
        {0x20000, 56756, 151348, false},  // 2 / cos 30
        {3, -5, -39321, false},
        {-3, 5, -39321, false},
        {0x10000, 0x30000, 21845, false},
        {0x10000, 0, 0x7FFFFFFF, true},
        {-0x10000, 0, -0x7FFFFFFF, true},
        {0, 0, 0x7FFFFFFF, true},
        {0x7FFF0000, 0x100, 0x7FFFFFFF, true},
        {-0x7FFF0000, 0x100, -0x7FFFFFFF, true},
        {0x7FFF0000, -0x100, -0x7FFFFFFF, true},
        {0x7FFF0000, 0x8000, 0x7FFFFFFF, true},     // 32767 / 0.5: a quotient of 32 bits
        {-0x40000000, 0x8000, -0x7FFFFFFF, true},   // exactly 2^31 is out of range too
        {0x3FFFFFFF, 0x8000, 0x7FFFFFFE, false},
    };
    for (const Case& c : cases) {
        errno = 0;
        EXPECT_EQ(fdiv(c.a, c.b), c.expect) << c.a << " / " << c.b;
        EXPECT_EQ(errno == ERANGE, c.range) << c.a << " / " << c.b;
    }
}

TEST(Fix, FromDoubleRoundsHalfAwayAndSaturates)
{
    // The limits are uneven: 32767.5 would fit in 32 bits as 0x7FFF8000 but already counts as out
    // of range, while -32767.5 converts normally and -32768.0 is still exact.
    struct {
        double d;
        int32_t expect;
        bool range;
    } cases[] = {
        {0.001, 66, false},
        {-0.5 / 65536, -1, false},
        {32767.0, 0x7FFF0000, false},
        {32767.5, 0x7FFFFFFF, true},
        {-32768.0, (int32_t)0x80000000u, false},
        {-32768.5, (int32_t)0x80000000u, true},
        {-32767.5, -0x7FFF8000, false},
    };
    for (auto& c : cases) {
        errno = 0;
        EXPECT_EQ(ftofix(c.d), c.expect) << c.d;
        EXPECT_EQ(errno == ERANGE, c.range) << c.d;
    }
    EXPECT_EQ(ftofix(1.7320508075688772), 113512);
}

TEST(Fix, TrigTablesAndSqrt)
{
    // A full circle is 256 units, so 64 << 16 is a quarter turn, the same value as 0x400000 below.
    EXPECT_EQ(fcos(0), 0x10000);
    EXPECT_EQ(fsin(0), 0);
    EXPECT_EQ(fcos(64 << 16), 0);
    EXPECT_EQ(fsin(64 << 16), 0x10000);
    EXPECT_EQ(facos(0x10001), 0);
    EXPECT_EQ(facos(0x10000), 0);
    EXPECT_EQ(facos(0), 64 << 16);
    EXPECT_EQ(fsqrt(4 << 16), 2 << 16);
    EXPECT_EQ(fsqrt(-5), 0);
    EXPECT_EQ(fatan2(0, 0), 0);
    EXPECT_EQ(fatan2(0x10000, 0), 0x400000);
    EXPECT_EQ(fatan2(-0x10000, 0), -0x400000);
    EXPECT_EQ(fatan2(0x10000, 0x10000), 32 << 16);
    EXPECT_EQ(fatan2(0x10000, -0x10000), 96 << 16);
    EXPECT_EQ(fatan2(-0x10000, -0x10000), -(96 << 16));
    // y/x out of range takes the vertical answer
    EXPECT_EQ(fatan2(0x7FFF0000, 1), 0x400000);
    EXPECT_EQ(fatan2(0x7FFF0000, 0x8000), 0x400000);
}

TEST(Fix, ClassFollowsTheLibraryOperators)
{
    fix a(3), b(2.5);
    EXPECT_EQ((a * b).v, ftofix(7.5));
    EXPECT_EQ((a / fix(4)).v, 0xC000);
    EXPECT_EQ((a * 2).v, 6 << 16);  // times an int is raw
    EXPECT_EQ((fix::raw(7) / 2).v, 3);  // divided by an int truncates raw
    EXPECT_EQ((fix::raw(-7) / 2).v, -3);
    EXPECT_EQ((a >> 1).v, 0x18000);
    EXPECT_EQ((fix::raw(-3) >> 1).v, -2);  // arithmetic shift
    EXPECT_EQ((a + 1).v, 4 << 16);  // plus an int adds whole units
    EXPECT_EQ((fix::raw(0x7FFFFFFF) + fix::raw(1)).v, INT32_MIN);  // sums wrap
    EXPECT_TRUE(a > 2);
    EXPECT_TRUE(fix::raw(1) > fix::raw(0));
    EXPECT_EQ((int)fix(2.5), 3);  // halves round up
    EXPECT_EQ((int)fix(-2.5), -2);
    EXPECT_EQ((fix::raw(0x7FFF0000) * fix(2)).v, 0x7FFFFFFF);
}

TEST(Fix, SafeBeforeTheLibraryStarts)
{
    ChildResult r = run_in_child([] {
        // Static objects of this program have started the library already;
        // take back the errno pointer it has before a start.
        allegro_errno = nullptr;
        // These arguments take the error and edge paths, which must work without the library's
        // errno pointer; the volatile result keeps the calls from being optimised away.
        volatile int32_t x = fmul(0x7FFF0000, 0x7FFF0000) + fdiv(1, 0) + ftofix(1e9) + facos(0x20000) +
                              fatan2(0x7FFF0000, 0x8000) + fatan2(0, 0) + fsqrt(-1);
        std::printf("%d\n", errno != 0 && x != 12345);
    });
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, "1\n");
}

}  // namespace
