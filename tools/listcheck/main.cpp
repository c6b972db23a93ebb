// listcheck: reads a file in the parenthesised-list syntax with the game's
// own reader, reports its errors as the game would and, when there are
// none, prints it back.
//
//   listcheck [-outer | -top] [-plain] FILE
//
// -outer: the whole file is one list, as the level bank; its first element
//         names it and every further element is a record.
// -top:   (the default) a sequence of values up to the end, as the options
//         file; every value is a record.
// -plain: no record rules, only the reader and the file's shape.
// A record is a list whose first element is an identifier.
//
// Exit code 0 when the file is good, 1 after any error, 2 on bad usage.
#include <cstdio>
#include <cstring>

#include "dl2/io.h"
#include "dl2/list_file.h"
#include "dl2/rnode.h"
#include "dl2/tokeniser.h"

namespace {

void usage()
{
    std::fprintf(stderr, "usage: listcheck [-outer | -top] [-plain] FILE\n");
}

void check_record(RNode* value)
{
    RList* record = value->get_list();
    if (!record) return;
    if (!record->begin()) {
        record->report_error("Empty record");
        return;
    }
    record->begin()->get_identifier();
}

}  // namespace

int main(int argc, char** argv)
{
    ListFileShape shape = ListFileShape::top_level_lists;
    bool records = true;
    const char* name = nullptr;
    for (int i = 1; i < argc; i++) {
        if (std::strcmp(argv[i], "-outer") == 0)
            shape = ListFileShape::one_outer_list;
        else if (std::strcmp(argv[i], "-top") == 0)
            shape = ListFileShape::top_level_lists;
        else if (std::strcmp(argv[i], "-plain") == 0)
            records = false;
        else if (argv[i][0] == '-' || name) {
            usage();
            return 2;
        } else
            name = argv[i];
    }
    if (!name) {
        usage();
        return 2;
    }

    // A host path, opened as it stands rather than as a DOS name.
    std::FILE* f = std::fopen(name, "rb");
    if (!f) {
        message_out.write("Unable to open file '").write(name).write("' for reading\n");
        return 1;
    }
    RList* root = nullptr;
    {
        Tokeniser t(new InputFile(f), String(name));
        load_list_file(root, t, shape);
    }
    std::fclose(f);

    if (records) {
        RNode* value = root->begin();
        if (shape == ListFileShape::one_outer_list) {
            if (!value)
                root->report_error("Empty list");
            else {
                value->get_identifier();
                value = value->next();
            }
        }
        for (; value; value = value->next()) check_record(value);
    }
    exit_if_errors();

    if (shape == ListFileShape::one_outer_list) {
        print_list(message_out, *root);
        message_out.write("\n");
    } else {
        for (RNode* value = root->begin(); value; value = value->next()) {
            value->print(message_out);
            message_out.write("\n");
        }
    }
    delete root;
    if (!message_out.close()) return 1;
    return 0;
}
