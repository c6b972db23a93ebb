/*
 * Checks the path from text to a tree of values and back: reading, printing, asking a value for a
 * kind it does not have, bringing numbers into range, and the checks on the shape of a whole file.
 * Many tests turn text into a tree with parse and compare what printed makes of it. Errors that do
 * not end the program add to the global error_count, so tests that raise it here set it back to
 * zero before they finish. Cases that end the process run in a child and are judged by its exit
 * status and output.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "dl2/list_file.h"
#include "dl2/rnode.h"
#include "dl2/tokeniser.h"
#include "support/child_process.h"
#include "support/text_input.h"

namespace {

// Reads `text` as a sequence of top-level values.
std::unique_ptr<RList> parse(const std::string& text)
{
    // The tokeniser is deleted on return while the tree lives on, so tests that later ask a value
    // for its line or file name count on the value not needing it.
    std::unique_ptr<Tokeniser> t(tokenise(text));
    std::unique_ptr<RList> root(new RList(*t));
    // With true the values run to the end of the text with no closing parenthesis. The root is
    // therefore a list that the text does not show: "a 1" prints as "(a 1)".
    parse_list(root.get(), *t, true);
    return root;
}

// Goes through the same print that the messages and the round trip depend on, so a change of
// format shows in many tests at once.
std::string printed(const RNode& value)
{
    TextOutput out;
    value.print(out);
    return out.text;
}

// Same kinds, values and order all the way down.
bool same_tree(const RNode* a, const RNode* b)
{
    // With a null on either side the two are the same only if both are null.
    if (!a || !b) return a == b;
    if (a->is_list() != b->is_list()) return false;
    // Compares the kind by the is_ questions and the value by its printed text, because a get_
    // call of the wrong kind would print a message and raise error_count. Doubles therefore count
    // as equal when their six printed decimals agree.
    if (!a->is_list()) return a->is_bool() == b->is_bool() && a->is_int() == b->is_int() &&
                              a->is_double() == b->is_double() && a->is_string() == b->is_string() &&
                              a->is_identifier() == b->is_identifier() && printed(*a) == printed(*b);
    const RNode* x = static_cast<const RList*>(a)->begin();
    const RNode* y = static_cast<const RList*>(b)->begin();
    for (; x && y; x = x->next(), y = y->next())
        if (!same_tree(x, y)) return false;
    // The loop stops at the end of the shorter list. For (a b) against (a b c), x is null and y
    // stands on c, so the trees differ.
    return !x && !y;
}

TEST(RNode, OuterListGivesSixKindsInOrder)
{
    std::unique_ptr<Tokeniser> t(tokenise("(name 1 2.5 \"s\" #t ())"));
    // Must start as null, since load_list_file deletes the tree the pointer already holds.
    RList* root = nullptr;
    // In this shape the outer parentheses are the root itself, so it has six values. parse would
    // wrap them in a further list of size 1.
    load_list_file(root, *t, ListFileShape::one_outer_list);
    std::unique_ptr<RList> owned(root);
    ASSERT_EQ(root->size(), 6);
    RNode* v = root->begin();
    EXPECT_TRUE(v->is_identifier());
    EXPECT_TRUE(v->get_identifier().equals("name"));
    v = v->next();
    EXPECT_TRUE(v->is_int());
    EXPECT_EQ(v->get_int(), 1);
    v = v->next();
    EXPECT_TRUE(v->is_double());
    EXPECT_EQ(v->get_double(), 2.5);
    v = v->next();
    EXPECT_TRUE(v->is_string());
    EXPECT_TRUE(v->get_string().equals("s"));
    v = v->next();
    EXPECT_TRUE(v->is_bool());
    EXPECT_TRUE(v->get_bool());
    v = v->next();
    EXPECT_TRUE(v->is_list());
    // A list answers get_list with itself, so no second object comes into being that would need an
    // owner.
    EXPECT_EQ(v->get_list(), v);
    EXPECT_TRUE(v->get_list()->is_empty());
    EXPECT_FALSE(v->is_char());
    EXPECT_EQ(printed(*root), "(name 1 2.500000 \"s\" #t ())");
    // Holds only while earlier tests leave the shared counter at zero. The is_ questions and the
    // matching get_ calls must not raise it.
    EXPECT_EQ(error_count, 0);
}

TEST(RNode, PrintAndReadAgainGivesTheSameTree)
{
    std::string long_text = "\"";
    // Every third character is an escaped quote: 333 quotes and 666 x make 999 characters in
    // memory. Printed, each quote takes two characters and the string gets its own pair, so 666 +
    // 666 + 2 = 1334.
    for (int i = 0; i < 999; i++) long_text += i % 3 ? "x" : "\\\"";
    long_text += "\"";
    const std::string cases[] = {
        "(LevelList (LevelNode (name \"Oval \\\"1\\\"\") (width 640) (TrackList (TrackNode (x -1.5) (y 0.05))) (HillList)))",
        "a -7 -0.5 3. #f \"tab\\there\\nand \\\\\" (()) (x (y (z)))",
        "(key_1_left 45) ; comment\n(perm_selected_level \"\")\r\n(b;c#d x)",
        long_text,
        "(-2147483648 2147483647 1234567.125)",
    };
    for (const std::string& text : cases) {
        std::unique_ptr<RList> first = parse(text);
        std::string once = printed(*first);
        // The print carries the root's own parentheses, which parse would read as one more level.
        // Cutting the first and last character turns "(a 1)" back into "a 1".
        std::unique_ptr<RList> second = parse(once.substr(1, once.size() - 2));
        EXPECT_TRUE(same_tree(first.get(), second.get())) << text;
        EXPECT_EQ(printed(*second), once) << text;
    }
    // A 999-character string with quotes prints to more than a String holds
    // and must keep its closing quote.
    std::unique_ptr<RList> root = parse(long_text);
    std::string out = printed(*root->begin());
    EXPECT_GT(out.size(), 1000u);
    EXPECT_EQ(out.back(), '"');
}

TEST(RNode, WrongKindIsReportedAndCounted)
{
    struct Case {
        const char* text;
        // The lambdas capture nothing, so they convert to plain function pointers.
        bool (*ask)(RNode*);  // true when the neutral value came back
        const char* message;
    } cases[] = {
        {"\n2.5", [](RNode* v) { return v->get_int() == 0; }, "mem:2: Integer expected, 2.500000\n"},
        {"1", [](RNode* v) { return v->get_double() == 0.0; }, "mem:1: Double expected, 1\n"},
        {"abc", [](RNode* v) { return v->get_string().length() == 0; }, "mem:1: String expected, abc\n"},
        {"\"s\\n\"", [](RNode* v) { return v->get_identifier().length() == 0; }, "mem:1: Identifier expected, \"s\\n\"\n"},
        {"(1 (2))", [](RNode* v) { return !v->get_bool(); }, "mem:1: Boolean expected, (1 (2))\n"},
        {"#t", [](RNode* v) { return v->get_list() == nullptr; }, "mem:1: List expected, #t\n"},
        {"5", [](RNode* v) { return v->get_char() == 0; }, "mem:1: Char expected, 5\n"},
    };
    error_count = 0;
    // Kept as a running total, so a case that counts twice fails as surely as one that does not
    // count.
    int expected_count = 0;
    for (const Case& c : cases) {
        std::unique_ptr<RList> root = parse(c.text);
        testing::internal::CaptureStdout();
        bool neutral = c.ask(root->begin());
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_TRUE(neutral) << c.text;
        EXPECT_EQ(out, c.message) << c.text;
        EXPECT_EQ(error_count, ++expected_count) << c.text;
    }
    error_count = 0;
}

// A value too long to show whole is reported clipped, counted once, and
// neither warns nor ends the run.
TEST(RNode, WrongKindOfALongValueIsReportedClipped)
{
    // 300 words of five characters and two parentheses make 1502, more than the message can show.
    std::string text = "(";
    for (int i = 0; i < 300; i++) text += "word ";
    text += ")";
    ChildResult r = run_in_child([&] {
        std::unique_ptr<RList> root = parse(text);
        // Only the child's copy is set, and the count it prints is the one checked below.
        error_count = 0;
        int value = root->begin()->get_int();
        std::printf("value %d, count %d\n", value, error_count);
    });
    EXPECT_EQ(r.exit_code, 0);
    const std::string head = "mem:1: Integer expected, (word word ";
    ASSERT_EQ(r.out.compare(0, head.size(), head), 0) << r.out;
    const std::string tail = "...\nvalue 0, count 1\n";
    // Without this, a shorter output would make the subtraction in the next check wrap round to a
    // huge position.
    ASSERT_GE(r.out.size(), tail.size());
    EXPECT_EQ(r.out.substr(r.out.size() - tail.size()), tail);
    // The text after "mem:1: " is clipped to 999 characters with the three dots counted in. Those
    // dots are also in tail, hence the -3: 7 + 999 + 21 - 3 = 1024.
    EXPECT_EQ(r.out.size(), std::string("mem:1: ").size() + 999 + tail.size() - 3);
}

TEST(RNode, ValueKeepsTheLineTheReaderStoodOn)
{
    std::unique_ptr<RList> root = parse("(a\n  b 2\n  c)\n\n\"x\ny\" z");
    RList* list = root->begin()->get_list();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->get_line(), 1);
    RNode* a = list->begin();
    EXPECT_EQ(a->get_line(), 2);  // its line feed was read with it
    EXPECT_EQ(a->next()->get_line(), 2);
    EXPECT_EQ(a->next()->next()->get_line(), 3);
    EXPECT_EQ(list->next()->get_line(), 6);  // the string ends on line 6
    EXPECT_TRUE(list->get_file_name().equals("mem"));
}

TEST(RNode, ExitIfErrorsCountsInWords)
{
    // With a count of 0 exit_if_errors prints nothing and returns, and the child then ends
    // normally with code 0.
    struct { int count; const char* out; int code; } cases[] = {{1, "1 error\n\n", 1}, {2, "2 errors\n\n", 1}, {0, "", 0}};
    for (auto& c : cases) {
        ChildResult r = run_in_child([&] {
            error_count = c.count;
            exit_if_errors();
        });
        EXPECT_EQ(r.exit_code, c.code) << c.count;
        EXPECT_EQ(r.out, c.out) << c.count;
    }
}

TEST(RNode, ClampAndWrap)
{
    struct Case {
        // Both functions have the same signature, so one table serves them. Clamping stops at the
        // nearer limit, while wrapping comes in again at the other end: in 0...255, -1 gives 255
        // and 256 gives 0.
        int (*op)(int, const char*, int, int, RNode*);
        int value, min, max, result;
        const char* message;
    } cases[] = {
        {clamp_field, 5000, -1024, 3072, 3072, "mem:1: height field out of range (-1024...3072) 5000\n"},
        {clamp_field, -5000, -1024, 3072, -1024, "mem:1: height field out of range (-1024...3072) -5000\n"},
        {clamp_field, 3072, -1024, 3072, 3072, ""},
        {wrap_field, -1, 0, 255, 255, "mem:1: height field out of range (0...255) -1\n"},
        {wrap_field, 256, 0, 255, 0, "mem:1: height field out of range (0...255) 256\n"},
        {wrap_field, 0, 0, 255, 0, ""},
    };
    std::unique_ptr<RList> root = parse("(height 5000)");
    error_count = 0;
    for (const Case& c : cases) {
        testing::internal::CaptureStdout();
        // The node lends only its file and line. The number in the message is the value passed in,
        // so -5000 is reported although the text says 5000.
        int result = c.op(c.value, "height", c.min, c.max, root->begin());
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(result, c.result) << c.value;
        EXPECT_EQ(out, c.message) << c.value;
        // Without a value to report on, the change is silent.
        testing::internal::CaptureStdout();
        EXPECT_EQ(c.op(c.value, "height", c.min, c.max, nullptr), c.result);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    }
    // Four of the six cases are out of range. Their second calls, without a node, change the value
    // but must not count, or this would be 8.
    EXPECT_EQ(error_count, 4);
    error_count = 0;
}

std::string syntax_error(const std::string& where_and_what)
{
    // The file name is part of the wrapper, so callers begin with the line number, as in "2: End
    // of file during parsing".
    return "Tokeniser reports the following error:\n\nmem:" + where_and_what + "\n\nTokeniser errors are serious!\n";
}

TEST(RNode, ReaderErrorsEndTheProgram)
{
    struct { const char* name; std::string text; std::string out; } cases[] = {
        {"end of file inside a list", "(a (b\n", syntax_error("2: End of file during parsing")},
        {"unexpected character", "(a 1 [ b)",
         syntax_error("1: Unexpected symbol: (char, '[' (91))\nCurrent list = (a 1)")},
        {"unexpected character at top level", "(x) ]", syntax_error("1: Unexpected symbol: (char, ']' (93))\nCurrent list = ((x))")},
        {"too deep", std::string(501, '(') + std::string(501, ')'), syntax_error("1: Lists nested more than 500 deep")},
    };
    for (auto& c : cases) {
        ChildResult r = run_in_child([&] { parse(c.text); });
        EXPECT_EQ(r.exit_code, 1) << c.name;
        EXPECT_EQ(r.out, c.out) << c.name;
    }
    // As deep as allowed reads, prints and is deleted.
    std::unique_ptr<RList> deep = parse(std::string(500, '(') + std::string(500, ')'));
    // The extra pair belongs to the root, which the limit of 500 does not count.
    EXPECT_EQ(printed(*deep), "(" + std::string(500, '(') + std::string(500, ')') + ")");
}

TEST(RNode, UnexpectedSymbolListIsClipped)
{
    std::string text = "(";
    for (int i = 0; i < 400; i++) text += "abcdefgh ";
    // The bracket makes the reader stop and print the list so far, by now 400 words or about 3600
    // characters.
    text += "[";
    ChildResult r = run_in_child([&] { parse(text); });
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.out.find("Current list = (abcdefgh abcdefgh"), std::string::npos);
    EXPECT_NE(r.out.find("...\n\nTokeniser errors are serious!\n"), std::string::npos);
    // The clipping must be silent, with no warning mixed into the error text.
    EXPECT_EQ(r.out.find("Warning"), std::string::npos);
}

TEST(ListFile, ShapeChecksRejectTheFile)
{
    const ListFileShape outer = ListFileShape::one_outer_list;
    const ListFileShape top = ListFileShape::top_level_lists;
    struct { const char* name; std::string text; ListFileShape shape; std::string out; } cases[] = {
        {"empty, outer", "", outer, "*** Bad list file 'mem' at line 1: failed check !t.currently_eof()\n"},
        {"only comments, top", ";;; a\n;;; b\n", top, "*** Bad list file 'mem' at line 3: failed check !t.currently_eof()\n"},
        {"not a list, outer", "LevelList", outer,
         "*** Bad list file 'mem' at line 1: failed check t.currently_char() && t.get_char() == '('\n"},
        {"more after the list, outer", "(a)\n(b)", outer, "*** Bad list file 'mem' at line 2: failed check t.currently_eof()\n"},
        {"stray parenthesis with more, top", "(a 1) ) (b 2)", top, "*** Bad list file 'mem' at line 1: failed check t.currently_eof()\n"},
        {"list not closed, outer", "(a (b)", outer, syntax_error("1: End of file during parsing")},
    };
    for (auto& c : cases) {
        ChildResult r = run_in_child([&] {
            std::unique_ptr<Tokeniser> t(tokenise(c.text));
            RList* root = nullptr;
            load_list_file(root, *t, c.shape);
        });
        EXPECT_EQ(r.exit_code, 1) << c.name;
        EXPECT_EQ(r.out, c.out) << c.name;
    }
}

TEST(ListFile, LoadsBothShapes)
{
    RList* root = nullptr;
    std::unique_ptr<Tokeniser> t(tokenise("(perm_volume 255)\n(key_1_left 45) ; trailing\n"));
    load_list_file(root, *t, ListFileShape::top_level_lists);
    // With top_level_lists the root holds the file's lists, hence the double parentheses. With
    // one_outer_list below, the file's only list is the root.
    EXPECT_EQ(printed(*root), "((perm_volume 255) (key_1_left 45))");
    // A stray parenthesis at the very end stops the reading and is let pass.
    t.reset(tokenise("(a 1) )"));
    load_list_file(root, *t, ListFileShape::top_level_lists);  // deletes the previous tree
    EXPECT_EQ(printed(*root), "((a 1))");
    t.reset(tokenise(";;; header\n(LevelList (LevelNode (name \"x\")))\n; end"));
    load_list_file(root, *t, ListFileShape::one_outer_list);
    EXPECT_EQ(printed(*root), "(LevelList (LevelNode (name \"x\")))");
    EXPECT_EQ(root->get_line(), 2);
    delete root;
}

TEST(ListFile, LoadsFromAPath)
{
    ScratchFile file("list_file_test.tmp", "(x 1)\n(y \"two\")\n");
    RList* root = nullptr;
    load_list_file(root, String(file.name), ListFileShape::top_level_lists);
    EXPECT_EQ(printed(*root), "((x 1) (y \"two\"))");
    // A tree read from a path gives that path as its file name, where text in memory gives "mem".
    EXPECT_TRUE(root->begin()->get_file_name().equals(file.name));
    delete root;
}

TEST(RList, BrokenListFailsTheStandardAssertion)
{
    ChildResult r = run_in_child([] {
        // Standard output away: the message must be on standard error.
        int null_fd = open("/dev/null", O_WRONLY);
        dup2(null_fd, 1);
        std::unique_ptr<RList> root = parse("(a b)");
        RList* list = root->begin()->get_list();
        // Breaks the rule that both ends of a list are null together or not at all. size() has to
        // notice this rather than return a number.
        list->lptr_end = nullptr;
        list->size();
    });
    EXPECT_TRUE(r.signalled);
    EXPECT_EQ(r.signal, SIGABRT);
    // The message names a source line, so moving that assertion within rnode.cpp changes the text
    // expected here.
    EXPECT_EQ(r.out, "Assertion failed at rnode.cpp line 247: lptr_begin == null\n");
}

}  // namespace
