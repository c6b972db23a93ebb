/*
 * Turns tokens into a tree of typed values, and prints, deletes and checks that tree. parse_list
 * works through parse_into, where a simple token becomes a node whose constructor takes the
 * Tokeniser's current value, and an opening parenthesis becomes a list filled by a nested call.
 * Loaders then ask the nodes for values; a wrong kind or an out-of-range field goes through
 * report_error, which raises error_count and lets the loader go on. exit_if_errors looks at that
 * count, so it belongs after the walk over the tree. Syntax errors end the program at once.
 */
#include "dl2/rnode.h"

#include <climits>
#include <cstdlib>

#include "dl2/text_out.h"
#include "platform/system.h"

int error_count = 0;

namespace {

// Deep enough for any file the game writes (four levels), shallow enough
// that reading, printing and deleting a tree stay far from the stack's end.
const int max_depth = 500;

}  // namespace

// The value tree's list reports its broken checks through the standard
// library's assertion, as the rest of the reading side does.
void RList::dl2_failed(const char* expression, int line)
{
    plat_assert_fail(expression, __FILE_NAME__, line);
}

void RList::dl2_header_failed(const char* expression, int line)
{
    plat_assert_fail(expression, "rnode.h", line);
}

RNode::RNode(Tokeniser& t) : file_name(t.get_file_name()), line(t.get_line())
{
    init_links();
}

RNode::~RNode()
{
    unlink();
}

void RNode::report_error(String message)
{
    message_out << file_name;
    message_out.write(":").write(line).write(": ") << message;
    message_out.write("\n");
    // The count stops at INT_MAX, since overflowing an int is undefined and exit_if_errors takes a
    // count of zero to mean that nothing was reported.
    if (error_count < INT_MAX) error_count++;
}

// Joins `what` and the printed value: an integer 12 asked for a string reports "String expected,
// 12". The value may be a long list, hence the clipped buffer.
void RNode::report_expected(const char* what)
{
    ClippedText message;
    message.write(what);
    print(message);
    report_error(message.text());
}

// This and the getters below run when the node's class does not override them, which means the
// value is of another kind.
bool RNode::get_bool()
{
    report_expected("Boolean expected, ");
    return false;
}

char RNode::get_char()
{
    report_expected("Char expected, ");
    return 0;
}

int RNode::get_int()
{
    report_expected("Integer expected, ");
    return 0;
}

double RNode::get_double()
{
    report_expected("Double expected, ");
    return 0.0;
}

String RNode::get_identifier()
{
    report_expected("Identifier expected, ");
    return String();
}

String RNode::get_string()
{
    report_expected("String expected, ");
    return String();
}

// The neutral result here is null, so a caller tests it before use, as HillList::read and
// LevelNode::read do.
RList* RNode::get_list()
{
    report_expected("List expected, ");
    return nullptr;
}

RBool::RBool(Tokeniser& t) : RNode(t), value(t.get_bool()) {}

void RBool::print(Output& out) const
{
    out.write(value ? "#t" : "#f");
}

RInt::RInt(Tokeniser& t) : RNode(t), value(t.get_int()) {}

void RInt::print(Output& out) const
{
    out.write(value);
}

RDouble::RDouble(Tokeniser& t) : RNode(t), value(t.get_double()) {}

void RDouble::print(Output& out) const
{
    out.write(value);
}

RIdentifier::RIdentifier(Tokeniser& t) : RNode(t), value(t.get_identifier()) {}

void RIdentifier::print(Output& out) const
{
    out << value;
}

RString::RString(Tokeniser& t) : RNode(t), value(t.get_string()) {}

void RString::print(Output& out) const
{
    // Streamed rather than through String::quoted(), whose result is cut to
    // what a String holds.
    write_quoted(out, value);
}

RList::RList(Tokeniser& t) : RNode(t) {}

// A child that is a list deletes its own children in turn, so this recurses as deep as the lists
// are nested, which parse_into bounds.
RList::~RList()
{
    delete_all();
}

void RList::print(Output& out) const
{
    print_list(out, *this);
}

Output& print_list(Output& out, const RList& list)
{
    out.write("(");
    for (RNode* child = list.begin(); child; child = child->next()) {
        child->print(out);
        if (child->next()) out.write(" ");
    }
    return out.write(")");
}

void exit_if_errors()
{
    if (error_count == 0) return;
    message_out.write(error_count).write(error_count == 1 ? " error" : " errors").write("\n\n");
    std::exit(1);
}

namespace {

[[noreturn]] void unexpected_symbol(RList* list, Tokeniser& t)
{
    ClippedText message;
    message.write("Unexpected symbol: ") << t.describe();
    message.write("\n").write("Current list = ");
    print_list(message, *list);
    t.error(message.text());
}

// Returns with the ")" that ends `list` still current, so that the caller can check it and step
// over it.
RList* parse_into(RList* list, Tokeniser& t, bool top_level, int depth)
{
    for (;;) {
        RNode* value = nullptr;
        switch (t.get_type()) {
        case TOKEN_EOF:
            if (top_level) return list;
            t.error("End of file during parsing");
        case TOKEN_BOOL: value = new RBool(t); break;
        case TOKEN_INT: value = new RInt(t); break;
        case TOKEN_DOUBLE: value = new RDouble(t); break;
        case TOKEN_IDENTIFIER: value = new RIdentifier(t); break;
        case TOKEN_STRING: value = new RString(t); break;
        case TOKEN_CHAR:
            if (t.get_char() == ')') return list;
            if (t.get_char() != '(') unexpected_symbol(list, t);
            // parse_list starts at depth 0, so 500 lists may nest inside the starting list and the
            // 501st "(" is refused.
            if (depth >= max_depth) t.error("Lists nested more than 500 deep");
            {
                // Linked before it is filled, so the tree holds everything
                // read whatever ends the reading.
                RList* sublist = new RList(t);
                sublist->append_to(list);
                // Steps over the "("; without this the nested call would see the same "(" and open
                // another list.
                t.next();
                parse_into(sublist, t, false, depth + 1);
            }
            if (!(t.currently_char() && t.get_char() == ')')) {
                ClippedText message;
                message.write("Expected ')': ") << t.describe();
                t.error(message.text());
            }
            // Steps over the sublist's ")". The sublist is linked already and `value` is null, so
            // the append below must be skipped.
            t.next();
            continue;
        default: unexpected_symbol(list, t);
        }
        // The node took its value from the token when it was built, so next() may now replace that
        // token.
        value->append_to(list);
        t.next();
    }
}

}  // namespace

RList* parse_list(RList* list, Tokeniser& t, bool top_level)
{
    return parse_into(list, t, top_level, 0);
}

namespace {

void report_range(int value, const char* name, int min, int max, RNode* where)
{
    ClippedText message;
    message.write(name).write(" field out of range (").write(min).write("...").write(max).write(") ").write(value);
    where->report_error(message.text());
}

}  // namespace

int clamp_field(int value, const char* name, int min, int max, RNode* where)
{
    // With bounds -1024..3072, 5000 becomes 3072 and -2000 becomes -1024; the report shows the
    // value as it was before.
    int result = value < min ? min : value > max ? max : value;
    if (result != value && where) report_range(value, name, min, max, where);
    return result;
}

int wrap_field(int value, const char* name, int min, int max, RNode* where)
{
    // This is a step to the far bound, not a modulo: in 0..9, both 10 and 25 become 0, and -1
    // becomes 9.
    int result = value < min ? max : value > max ? min : value;
    if (result != value && where) report_range(value, name, min, max, where);
    return result;
}
