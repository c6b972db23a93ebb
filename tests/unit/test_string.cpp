/*
 * Checks String, the quoted form that the tokeniser reads back, and the byte streams. A String
 * holds at most 999 characters: construction and assignment from text cut silently, while an
 * append that does not fit warns and raises number_of_errors, a counter shared by the whole
 * process whose tenth increment ends the program. Tests that overflow or trip a check therefore
 * run in child processes, which keeps the count and the exit away from the other tests.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "dl2/io.h"
#include "support/child_process.h"
#include "support/text_input.h"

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
        // The final 0 shows that neither the constructor nor the assignment counted an error.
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
        // Only the 'a' fits, at index 998. Two characters are lost but the call counts once, so
        // the total is 2 together with the 'z' above.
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
        // The overflows alternate between two strings to show that the count belongs to the run
        // and not to a String: five fall on b and four on a, and the tenth comes from a different
        // write overload.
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
    // Assignment between Strings shares one text, so a write through either is seen by both until
    // one is assigned new text or copy() is used.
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

    // With a shared representation, self-assignment must not release the text before taking it
    // again.
    a = a;
    EXPECT_STREQ(a.chars(), "abcd");
}

TEST(String, SetCharAtBeyondTheTextReportsAndKeepsTheText)
{
    ChildResult r = run_in_child([] {
        String s("abc");
        s.set_char_at(1, 'X');
        // An index past the end is only reported when setting a character, whereas char_at ends
        // the program for it, even at index 3 of a three-character text.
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
    r = run_in_child([] {
        String s("abc");
        s.set_char_at(-1, 'x');
    });
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.out.find("*** Assertion failed at io.cpp line "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(": 0 <= index\n"), std::string::npos) << r.out;
}

TEST(String, EqualsIsCaseSensitive)
{
    String s("Meadow");
    EXPECT_TRUE(s.equals("Meadow"));
    EXPECT_FALSE(s.equals("meadow"));
    EXPECT_TRUE(s.equals(String("Meadow")));
    EXPECT_FALSE(s.equals(String("Meadows")));
    // Byte for byte: a zero byte inside the text is part of it.
    s.write('\0');
    // The lengths are 7 and 6, though a comparison that stops at the first zero byte would call
    // them equal.
    EXPECT_FALSE(s.equals("Meadow"));
    EXPECT_FALSE(s.equals(String("Meadow")));
}

TEST(String, AppendsItsOwnText)
{
    String s("ab");
    // The source is the string's own buffer. Copying until the terminator would overwrite that
    // terminator and run on, so the amount to copy has to be fixed before the first byte is
    // written.
    s.write(s.chars());
    EXPECT_STREQ(s.chars(), "abab");
    s << s;
    EXPECT_STREQ(s.chars(), "abababab");
}

TEST(String, ToCharsIsBounded)
{
    String s("abcdef");
    char buf[5];
    // Five bytes leave room for four characters and the terminating zero.
    EXPECT_STREQ(s.to_chars(buf, sizeof buf), "abcd");
}

TEST(String, QuotedEscapesTheFourSpecialCharactersAndReadsBack)
{
    String s("a\"b\\c\td\ne");
    EXPECT_STREQ(s.quoted().chars(), "\"a\\\"b\\\\c\\td\\ne\"");
    std::unique_ptr<Tokeniser> t(tokenise(s.quoted().chars()));
    ASSERT_EQ(t->get_type(), TOKEN_STRING);
    EXPECT_TRUE(t->get_string().equals(s));
}

// The writers rely on the closing quote: a quoted form longer than a String
// holds keeps it, loses its end a whole escape at a time and warns once.
TEST(String, QuotedTooLongKeepsItsClosingQuote)
{
    // The two quotes leave 997 places for the content. With 996 letters and a '"', the
    // two-character escape would need 998, so it is dropped whole; 995 letters and a backslash
    // need exactly 997 and fit. Of 999 newlines, 498 escapes fill 996 places, and the one left
    // over stays unused because half an escape would spoil the reading back.
    struct Case {
        std::string text, quoted;
        bool warns;
    } cases[] = {
        {repeat('a', 997), "\"" + repeat('a', 997) + "\"", false},
        {repeat('a', 998), "\"" + repeat('a', 997) + "\"", true},
        {repeat('a', 999), "\"" + repeat('a', 997) + "\"", true},
        {repeat('a', 996) + "\"", "\"" + repeat('a', 996) + "\"", true},
        {repeat('a', 995) + "\\", "\"" + repeat('a', 995) + "\\\\\"", false},
        {repeat('\n', 999), "\"" + [] { std::string e; for (int i = 0; i < 498; i++) e += "\\n"; return e; }() + "\"", true},
    };
    for (const Case& c : cases) {
        ChildResult r = run_in_child([&] {
            String q = String(c.text.c_str()).quoted();
            std::printf("%d %s\n", number_of_errors, q.chars());
            std::unique_ptr<Tokeniser> t(tokenise(q.chars()));
            std::printf("%d\n", t->get_type() == TOKEN_STRING && t->currently_eof() == false);
        });
        const std::string warning = c.warns ? "*** Warning: string too long for char\n" : "";
        EXPECT_EQ(r.exit_code, 0) << c.text.size();
        // The warning is expected first because quoted() runs before anything is printed.
        EXPECT_EQ(r.out, warning + (c.warns ? "1 " : "0 ") + c.quoted + "\n1\n") << c.text.size();
    }
}

TEST(String, NumbersAreWrittenInPrintfForms)
{
    String s;
    s.write(-42).write(' ').write(2.5).write(" ok");
    EXPECT_STREQ(s.chars(), "-42 2.500000 ok");
}

TEST(Streams, FilesWriteAndReadBytesUnchanged)
{
    const char* name = "streams_test.tmp";
    {
        OutputFile out(name);
        // The byte 0xff must come back as 255: read as a signed char it would be -1, the end
        // marker, and cut the loop below short. The numbers follow without a separator, so -3 and
        // 0.25 read as "-30.250000".
        out.write("a\r\n").write('\xff').write(-3).write(0.25);
        EXPECT_TRUE(out.ok());
    }
    {
        InputFile in{String(name)};
        std::string got;
        for (int c; (c = in.read_char()) != -1;) {
            ASSERT_GE(c, 0);
            ASSERT_LE(c, 255);
            got += (char)c;
        }
        EXPECT_EQ(got, "a\r\n\xff-30.250000");
        // Reading again after the end must keep giving -1.
        EXPECT_EQ(in.read_char(), -1);
    }
    std::remove(name);
}

TEST(Streams, AFileThatCannotBeOpenedTakesWritesHarmlessly)
{
    OutputFile out("no_such_directory\\x.lst");
    out.write("text").write('c').write(1).write(1.0);
    EXPECT_FALSE(out.ok());
    // close() reports the failure as well, so a caller that checks only there still learns of it.
    EXPECT_FALSE(out.close());
}

}  // namespace
