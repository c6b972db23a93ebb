/*
 * Checks the Tokeniser on text it accepts and on text or calls that end the program. Accepted text
 * is mostly read in the test's own process through tokenise(), which returns with the first token
 * already current; the getters look at that token and next() moves on. An error exits with code 1,
 * so those cases run in a child process and the tests compare its exit code and captured output.
 * Overlong texts lie between the two: they print warnings and carry on, until the tenth warning of
 * a run ends it, so they need a child process as well.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "dl2/tokeniser.h"
#include "support/child_process.h"
#include "support/text_input.h"

namespace {

// Every token up to the end, each as describe() shows it and the line the
// Tokeniser stands on with it current.
std::vector<std::string> tokens_of(const std::string& text)
{
    // The caller owns the Tokeniser that tokenise() returns, hence the unique_ptr here and in the
    // other tests.
    std::unique_ptr<Tokeniser> t(tokenise(text));
    std::vector<std::string> out;
    // The bound keeps a Tokeniser that never reports the end from hanging the run: the list then
    // stops at 100 entries and fails the comparison.
    for (int guard = 0; guard < 100; guard++) {
        // The entry is pushed before the check for the end, so the end of input is itself the last
        // entry. "(a b)" therefore gives five entries, not four.
        out.push_back(std::string(t->describe().chars()) + "@" + std::to_string(t->get_line()));
        if (t->currently_eof()) break;
        t->next();
    }
    return out;
}

struct TokenCase {
    const char* name;
    std::string input;
    std::vector<std::string> tokens;
};

// Must stay above token_cases: both are filled at run time in the order they are declared, and the
// table appends line numbers to this text.
const std::string eof = "(UNKNOWN! current = -1, type = -1)";

// The clipped case works out as follows: "(identifier, " takes 13 characters and "..." takes 3, so
// 999 - 13 - 3 = 983 letters remain and the closing parenthesis is lost. In the cases with a minus
// that no digit follows, the minus yields no token, and the character after it is read next, even
// a blank: "- 5" gives ' ' and then 5.
const TokenCase token_cases[] = {
    {"list of identifiers", "(a b)",
     {"(char, '(' (40))@1", "(identifier, a)@1", "(identifier, b)@1", "(char, ')' (41))@1", eof + "@1"}},
    {"number then identifier", "12abc", {"(int, 12)@1", "(identifier, abc)@1", eof + "@1"}},
    {"negative integer", "-7", {"(int, -7)@1", eof + "@1"}},
    {"negative double", "-0.5", {"(double, -0.500000)@1", eof + "@1"}},
    {"full stop without digits", "3.", {"(double, 3.000000)@1", eof + "@1"}},
    {"full stop before a number", ".5", {"(char, '.' (46))@1", "(int, 5)@1", eof + "@1"}},
    {"two full stops", "1.2.3", {"(double, 1.200000)@1", "(char, '.' (46))@1", "(int, 3)@1", eof + "@1"}},
    {"booleans", "#t #f", {"(bool, #t)@1", "(bool, #f)@1", eof + "@1"}},
    {"hash and a word", "#true", {"(bool, #t)@1", "(identifier, rue)@1", eof + "@1"}},
    {"hash and another letter", "#x", {"(char, '#' (35))@1", "(identifier, x)@1", eof + "@1"}},
    {"hash at the end", "#", {"(char, '#' (35))@1", eof + "@1"}},
    {"minus before a letter", "-x", {"(identifier, x)@1", eof + "@1"}},
    {"minus before a parenthesis", "-(", {"(char, '(' (40))@1", eof + "@1"}},
    {"minus before a blank", "- 5", {"(char, ' ' (32))@1", "(int, 5)@1", eof + "@1"}},
    {"semicolon and hash inside an identifier", "a;b#c\"d)", {"(identifier, a;b#c\"d)@1", "(char, ')' (41))@1", eof + "@1"}},
    {"semicolon after a blank", "a ;b c\nd", {"(identifier, a)@1", "(identifier, d)@2", eof + "@2"}},
    {"comment at the end without line feed", "a ; the end", {"(identifier, a)@1", eof + "@1"}},
    {"comment right after a number", "5;x\n6", {"(int, 5)@2", "(int, 6)@2", eof + "@2"}},
    {"string with escapes", "\"q\\\"b\\\\n\\nt\\t\"", {"(string, \"q\"b\\n\nt\t\")@1", eof + "@1"}},
    {"string over three lines", "\"a\nb\nc\" x", {"(string, \"a\nb\nc\")@3", "(identifier, x)@3", eof + "@3"}},
    // An identifier ends on the line feed, which the reader has already
    // counted; a number also skips the blanks after it.
    {"line of a value at the end of its line", "a\nb", {"(identifier, a)@2", "(identifier, b)@2", eof + "@2"}},
    {"number skips the lines after it", "12\n\n x", {"(int, 12)@3", "(identifier, x)@3", eof + "@3"}},
    // A token that ends on the line feed has it counted already; one that
    // ends on a carriage return not yet.
    {"line feeds", "(a\nb)\n", {"(char, '(' (40))@1", "(identifier, a)@2", "(identifier, b)@2", "(char, ')' (41))@3", eof + "@3"}},
    {"carriage returns", "(a\r\nb)\r\n", {"(char, '(' (40))@1", "(identifier, a)@1", "(identifier, b)@2", "(char, ')' (41))@2", eof + "@3"}},
    {"long comment", ";" + std::string(5000, 'c') + "\n42", {"(int, 42)@2", eof + "@2"}},
    {"other characters", "[\xe9", {"(char, '[' (91))@1", "(char, '\xe9' (233))@1", eof + "@1"}},
    {"32-bit bounds", "2147483647 -2147483648", {"(int, 2147483647)@1", "(int, -2147483648)@1", eof + "@1"}},
    {"description of a long token is clipped", std::string(999, 'k'),
     {"(identifier, " + std::string(999 - 13 - 3, 'k') + "...@1", eof + "@1"}},
    {"empty input", "", {eof + "@1"}},
    {"blanks and comments only", " \t\v\f;x\n;y", {eof + "@2"}},
};

TEST(Tokeniser, TokensAndLines)
{
    // Whole lists are compared, so a missing or extra token fails a case just as a wrong one does.
    for (const TokenCase& c : token_cases) EXPECT_EQ(tokens_of(c.input), c.tokens) << c.name;
}

TEST(Tokeniser, ValuesAreExact)
{
    // These are compared without a tolerance: reading "0.05" has to give the very double the
    // compiler makes of 0.05, not a neighbour one bit away.
    struct { const char* text; double value; } doubles[] = {
        {"0.05", 0.05}, {"0.100000", 0.1}, {"1.100000", 1.1}, {"-2.500000", -2.5},
        {"123.456", 123.456}, {"0.000001", 0.000001},
    };
    for (auto& d : doubles) {
        std::unique_ptr<Tokeniser> t(tokenise(d.text));
        ASSERT_EQ(t->get_type(), TOKEN_DOUBLE) << d.text;
        EXPECT_EQ(t->get_double(), d.value) << d.text;
    }
    // Reading a value does not use the token up, so each next() below is needed to reach the
    // following one. "-0" is an integer token with the value 0.
    std::unique_ptr<Tokeniser> t(tokenise("-0 42 \"s\" name #f ("));
    EXPECT_EQ(t->get_int(), 0);
    t->next();
    EXPECT_EQ(t->get_int(), 42);
    t->next();
    EXPECT_TRUE(t->get_string().equals("s"));
    t->next();
    EXPECT_TRUE(t->get_identifier().equals("name"));
    t->next();
    EXPECT_FALSE(t->get_bool());
    t->next();
    EXPECT_TRUE(t->currently_char());
    EXPECT_EQ(t->get_char(), '(');
    t->next();
    EXPECT_TRUE(t->currently_eof());
    t->next();  // stays at the end
    EXPECT_TRUE(t->currently_eof());
    EXPECT_TRUE(t->get_file_name().equals("mem"));
}

TEST(Tokeniser, LongNumbersStayFinite)
{
    // Digits beyond what a double can use are read and dropped.
    std::unique_ptr<Tokeniser> t(tokenise("0.1234567890123456789 " + std::string(300, '9') + ".5"));
    // Cutting the number after 15 decimals loses about 6.8e-16, which is within the tolerance of
    // 1e-15; the digits after that may be dropped but must not disturb the value.
    EXPECT_NEAR(t->get_double(), 0.123456789012345, 1e-15);
    t->next();
    EXPECT_EQ(t->get_type(), TOKEN_DOUBLE);
    // 300 nines are just under 1e300, well inside the range of a double, so the digits dropped
    // from the mantissa must still count towards the size.
    EXPECT_GT(t->get_double(), 9e299);
    EXPECT_TRUE(std::isfinite(t->get_double()));
}

TEST(Tokeniser, LongestTextsAreKept)
{
    // 999 characters are the most a String holds. The quotes are not part of the text, so both
    // tokens fit exactly.
    std::unique_ptr<Tokeniser> t(tokenise("\"" + std::string(999, 's') + "\" " + std::string(999, 'k')));
    EXPECT_EQ(t->get_string().length(), 999);
    t->next();
    EXPECT_EQ(t->get_identifier().length(), 999);
}

TEST(Tokeniser, ReadsAFile)
{
    ScratchFile file("tokeniser_test.tmp", "; header\n(x 1)\n");
    Tokeniser t{String(file.name)};
    EXPECT_TRUE(t.currently_char());
    EXPECT_EQ(t.get_line(), 2);
    t.next();
    EXPECT_TRUE(t.get_identifier().equals("x"));
    EXPECT_TRUE(t.get_file_name().equals(file.name));
}

struct FatalCase {
    const char* name;
    std::string input;
    std::string message;
};

// Builds the whole output of a failed read, blank lines included. The argument starts with the
// line number, as in "2: NUL character in string: ...", and "mem" is the file name of text read
// from memory.
std::string syntax_error(const std::string& where_and_what)
{
    return "Tokeniser reports the following error:\n\nmem:" + where_and_what + "\n\nTokeniser errors are serious!\n";
}

// A string literal passed to std::string would stop at its first NUL, so the character is made by
// count and joined on with +. Like eof, it has to be declared before the table that uses it.
const std::string nul(1, '\0');

// The reports show the text read so far with its escapes written out again: a line feed in the
// input appears as backslash and n. The integer cases start one past each bound: 2147483647 is
// still accepted, 2147483648 is not.
const FatalCase fatal_cases[] = {
    {"unknown escape", "\"ab\\q\"", syntax_error("1: Unrecognised escape sequence: \\q")},
    {"NUL in a string", "(name\n \"Mea" + nul + "dow\")", syntax_error("2: NUL character in string: \"Mea\"")},
    {"NUL after escapes", "\"a\\\"b\\tc" + nul + "\"", syntax_error("1: NUL character in string: \"a\\\"b\\tc\"")},
    {"NUL first", "x \"" + nul + "\"", syntax_error("1: NUL character in string: \"\"")},
    {"end inside a string", "x \"ab\ncd", syntax_error("2: End of file before end of string: \"ab\\ncd\"")},
    {"end after a backslash", "\"ab\\", syntax_error("1: End of file before end of string: \"ab\"")},
    {"integer too large", "2147483648", syntax_error("1: Integer does not fit in 32 bits")},
    {"negative integer too large", "-2147483649", syntax_error("1: Integer does not fit in 32 bits")},
    {"very long integer", std::string(50, '7'), syntax_error("1: Integer does not fit in 32 bits")},
};

TEST(Tokeniser, SyntaxErrorsEndTheProgram)
{
    for (const FatalCase& c : fatal_cases) {
        // Some inputs fail while tokenise() reads the first token, others, such as those starting
        // with x, only in a later next(). The child therefore reads on to the end.
        ChildResult r = run_in_child([&] {
            std::unique_ptr<Tokeniser> t(tokenise(c.input));
            while (!t->currently_eof()) t->next();
        });
        EXPECT_TRUE(r.exited) << c.name;
        EXPECT_EQ(r.exit_code, 1) << c.name;
        EXPECT_EQ(r.out, c.message) << c.name;
    }
}

// A text longer than a String holds keeps its first 999 characters; each
// one dropped is a String overflow warning, and the run goes on until the
// tenth warning of the run, which ends it.
TEST(Tokeniser, OverlongTextsKeepWhatAStringHolds)
{
    const std::string warning = "*** Warning: string too long for char\n";
    auto repeat = [](const std::string& s, int n) {
        std::string r;
        for (int i = 0; i < n; i++) r += s;
        return r;
    };
    // The number of warnings is the length less 999: 1004 letters drop 5, and "a" with 1007
    // letters drops 9, the most a run survives. An escape counts as the one character it stands
    // for, so 999 escaped quotes and "abc" drop 3.
    struct Case {
        const char* name;
        std::string input;
        int warnings;
        std::string kept;  // the first token's text; the next token is x
    } cases[] = {
        {"identifier of 1000", std::string(1000, 'k') + " x", 1, std::string(999, 'k')},
        {"identifier ending on a parenthesis", std::string(1004, 'k') + "(x", 5, std::string(999, 'k')},
        {"string of 999 escapes and 3 more", "\"" + repeat("\\\"", 999) + "abc\"x", 3, std::string(999, '"')},
        {"string of 1008", "\"a" + std::string(1007, 's') + "\" x", 9, "a" + std::string(998, 's')},
    };
    for (const Case& c : cases) {
        ChildResult r = run_in_child([&] {
            std::unique_ptr<Tokeniser> t(tokenise(c.input));
            // The text is copied before next() replaces the current token.
            const String first = t->get_type() == TOKEN_STRING ? t->get_string() : t->get_identifier();
            std::printf("%d %d ", first.length(), (int)(std::string(first.chars()) == c.kept));
            if (t->get_type() != TOKEN_STRING) {
                // What follows the identifier is read as usual.
                t->next();
                // In the case "(x" the identifier stops at the parenthesis, which comes as a token
                // of its own before x.
                if (t->currently_char()) t->next();
            } else {
                t->next();
            }
            std::printf("%s\n", t->get_identifier().chars());
        });
        EXPECT_EQ(r.exit_code, 0) << c.name << "\n" << r.out;
        // The warnings come first because the overlong text is the first token, read inside
        // tokenise() before the child prints anything. "999 1 x" is the kept length, the match
        // with the expected text, and the token after it.
        EXPECT_EQ(r.out, repeat(warning, c.warnings) + "999 1 x\n") << c.name;
    }

    // The tenth dropped character of the run ends it; the nine before it
    // need not come from the same text.
    ChildResult r = run_in_child([&] {
        // 1003 letters drop 4 and give the first four warnings; the string would drop 7, but its
        // sixth is the tenth of the run.
        std::unique_ptr<Tokeniser> t(tokenise(std::string(1003, 'k') + " \"" + std::string(1006, 's') + "\""));
        std::printf("survived four\n");
        t->next();
        std::printf("not reached\n");
    });
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.exit_code, 1);
    // The tenth warning is still printed before the assertion ends the run. The comparison stops
    // ahead of the line number in io.cpp, so edits to that file do not break the test.
    const std::string expected_start = repeat(warning, 4) + "survived four\n" + repeat(warning, 6) +
                                       "*** Assertion failed at io.cpp line ";
    EXPECT_EQ(r.out.substr(0, expected_start.size()), expected_start) << r.out;
    EXPECT_NE(r.out.find(": ++number_of_errors < 10\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("not reached"), std::string::npos);
}

// 998 tabs fit in a String, but written out as escapes they take 1996 characters, so the report
// has to be cut and marked with "...". The cut must not add overflow warnings, which could end the
// run before the report is out.
TEST(Tokeniser, LongTextOfAStringThatCannotBeReadIsReportedClipped)
{
    struct {
        std::string end;
        const char* report;
    } cases[] = {
        {"", "mem:1: End of file before end of string: \"\\t\\t"},
        {nul + "\"", "mem:1: NUL character in string: \"\\t\\t"},
    };
    for (const auto& c : cases) {
        ChildResult r = run_in_child([&] {
            std::unique_ptr<Tokeniser> t(tokenise("\"" + std::string(998, '\t') + c.end));
            (void)t;
        });
        EXPECT_EQ(r.exit_code, 1) << c.report;
        EXPECT_NE(r.out.find(c.report), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("...\n\nTokeniser errors are serious!\n"), std::string::npos) << c.report;
        EXPECT_EQ(r.out.find("Warning"), std::string::npos) << c.report;
    }
}

// Asking for the wrong kind is reported as a fault of the calling code, without file and line. No
// value is converted: get_double() refuses the integer 5.
TEST(Tokeniser, WrongKindIsACodingError)
{
    struct { const char* input; void (*get)(Tokeniser&); const char* message; } cases[] = {
        {"(", [](Tokeniser& t) { t.get_int(); }, "tried to get_int, but current token = (char, '(' (40))\n"},
        {"5", [](Tokeniser& t) { t.get_double(); }, "tried to get_double, but current token = (int, 5)\n"},
        {"5.5", [](Tokeniser& t) { t.get_char(); }, "tried to get_char, but current token = (double, 5.500000)\n"},
        {"\"s\"", [](Tokeniser& t) { t.get_identifier(); }, "tried to get_identifier, but current token = (string, \"s\")\n"},
        {"s", [](Tokeniser& t) { t.get_string(); }, "tried to get_string, but current token = (identifier, s)\n"},
        {"", [](Tokeniser& t) { t.get_bool(); }, "tried to get_bool, but current token = (UNKNOWN! current = -1, type = -1)\n"},
    };
    for (auto& c : cases) {
        ChildResult r = run_in_child([&] {
            std::unique_ptr<Tokeniser> t(tokenise(c.input));
            c.get(*t);
        });
        EXPECT_EQ(r.exit_code, 1) << c.input;
        EXPECT_EQ(r.out, std::string("Coding error in Tokeniser call: ") + c.message) << c.input;
    }
}

TEST(Tokeniser, MissingFileEndsTheProgram)
{
    // The constructor opens the file itself, so creating the object is enough to end the child.
    ChildResult r = run_in_child([] { Tokeniser t{String("no_such_file.lst")}; });
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, "Unable to open file 'no_such_file.lst' for reading\n");
}

TEST(Tokeniser, ErrorNamesFileAndLine)
{
    ChildResult r = run_in_child([] {
        std::unique_ptr<Tokeniser> t(tokenise("\n\nx"));
        t->error("Something odd");
    });
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, syntax_error("3: Something odd"));
}

}  // namespace
