#include <gtest/gtest.h>

#include <string>

#include "child_process.h"
#include "dl2/io.h"

namespace {

std::string repeat(char c, int n) { return std::string((size_t)n, c); }

TEST(String, DefaultIsEmptyAndQuotesToTwoQuotes)
{
    String s;
    EXPECT_EQ(s.length(), 0);
    EXPECT_STREQ(s.chars(), "");
    EXPECT_STREQ(s.quoted().chars(), "\"\"");
}

TEST(String, ConstructionCutsSilentlyAt999)
{
    ChildResult r = run_in_child([] {
        String whole(repeat('a', 999).c_str());
        String cut(repeat('b', 1200).c_str());
        String assigned;
        assigned = repeat('c', 1500).c_str();
        std::printf("%d %d %d %d\n", whole.length(), cut.length(), assigned.length(), number_of_errors);
    });
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, "999 999 999 0\n");
}

TEST(String, AppendingPastTheLimitWarnsOncePerCall)
{
    ChildResult r = run_in_child([] {
        String s(repeat('x', 998).c_str());
        s.write('y');
        std::printf("after char: %d\n", s.length());
        s.write('z');
        std::printf("after overflow: %d %c\n", s.length(), s.char_at(998));
        String t(repeat('x', 998).c_str());
        t.write("abc");
        std::printf("text: %d %c %d\n", t.length(), t.char_at(998), number_of_errors);
    });
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out,
              "after char: 999\n"
              "*** Warning: string too long for char\n"
              "after overflow: 999 y\n"
              "*** Warning: string too long for char*\n"
              "text: 999 a 2\n");
}

TEST(String, TenthOverflowOfTheRunEndsTheProgram)
{
    ChildResult r = run_in_child([] {
        String a(repeat('x', 999).c_str());
        String b(repeat('x', 999).c_str());
        for (int i = 0; i < 9; i++) (i % 2 ? a : b).write('!');
        std::printf("nine survived\n");
        std::fflush(stdout);
        a.write("more");
        std::printf("not reached\n");
    });
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.out.find("nine survived\n"), std::string::npos);
    EXPECT_NE(r.out.find("*** Warning: string too long for char*\n*** Assertion failed at io.cpp line "),
              std::string::npos) << r.out;
    EXPECT_NE(r.out.find(": ++number_of_errors < 10\n"), std::string::npos);
    EXPECT_EQ(r.out.find("not reached"), std::string::npos);
}

TEST(String, SharingAndCopy)
{
    String a("abc");
    String b;
    b = a;
    b.write('d');  // appends change the shared text
    EXPECT_STREQ(a.chars(), "abcd");
    b = "new";  // assigning text takes a representation of its own
    EXPECT_STREQ(a.chars(), "abcd");
    EXPECT_STREQ(b.chars(), "new");

    String c = a.copy();
    c.write('e');
    EXPECT_STREQ(a.chars(), "abcd");
    EXPECT_STREQ(c.chars(), "abcde");

    a = a;
    EXPECT_STREQ(a.chars(), "abcd");
}

TEST(String, SetCharAtBeyondTheTextReportsAndKeepsTheText)
{
    ChildResult r = run_in_child([] {
        String s("abc");
        s.set_char_at(1, 'X');
        s.set_char_at(5, 'Y');
        std::printf("%s\n", s.chars());
    });
    EXPECT_EQ(r.out, "Called set_char_at with index = 5 but p->length = 3\naXc\n");
}

TEST(String, NegativeIndexFailsTheCheck)
{
    ChildResult r = run_in_child([] {
        String s("abc");
        s.char_at(-1);
    });
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.out.find(": 0 <= index\n"), std::string::npos) << r.out;
    r = run_in_child([] {
        String s("abc");
        s.char_at(3);
    });
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.out.find(": index < p->length\n"), std::string::npos) << r.out;
}

TEST(String, EqualsIsCaseSensitive)
{
    String s("Meadow");
    EXPECT_TRUE(s.equals("Meadow"));
    EXPECT_FALSE(s.equals("meadow"));
    EXPECT_TRUE(s.equals(String("Meadow")));
    EXPECT_FALSE(s.equals(String("Meadows")));
}

TEST(String, ToCharsIsBounded)
{
    String s("abcdef");
    char buf[5];
    EXPECT_STREQ(s.to_chars(buf, sizeof buf), "abcd");
}

TEST(String, QuotedEscapesTheFourSpecialCharacters)
{
    String s("a\"b\\c\td\ne");
    EXPECT_STREQ(s.quoted().chars(), "\"a\\\"b\\\\c\\td\\ne\"");
}

TEST(String, NumbersAreWrittenInPrintfForms)
{
    String s;
    s.write(-42).write(' ').write(2.5).write(" ok");
    EXPECT_STREQ(s.chars(), "-42 2.500000 ok");
}

}  // namespace
