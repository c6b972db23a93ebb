/*
 * Replaces a list with one parsed from a tokeniser, bare or inside one outer pair of brackets.
 * Empty input or leftover tokens end the run with the file name, line and failed check.
 */
#include "dl2/list_file.h"

#include <cstdlib>

namespace {

void require_shape(bool ok, const char* check, Tokeniser& t)
{
    if (ok) return;
    message_out.write("*** Bad list file '") << t.get_file_name();
    message_out.write("' at line ").write(t.get_line()).write(": failed check ").write(check).write("\n");
    std::exit(1);
}

}  // namespace

RList* load_list_file(RList*& root, Tokeniser& t, ListFileShape shape)
{
    // root must be null or own its list; pointers to the old list are dead from here on.
    delete root;
    root = new RList(t);
    require_shape(!t.currently_eof(), "!t.currently_eof()", t);
    if (shape == ListFileShape::one_outer_list) {
        require_shape(t.currently_char() && t.get_char() == '(', "t.currently_char() && t.get_char() == '('", t);
        t.next();
        parse_list(root, t, false);
        t.next();
    } else {
        parse_list(root, t, true);
        t.next();
    }
    require_shape(t.currently_eof(), "t.currently_eof()", t);
    return root;
}

RList* load_list_file(RList*& root, String path, ListFileShape shape)
{
    Tokeniser t(path);
    return load_list_file(root, t, shape);
}
