// Reading a whole list file into a value tree, as the level bank and the
// options file both do, with the checks on the file's shape.
#ifndef DL2_LIST_FILE_H
#define DL2_LIST_FILE_H

#include "dl2/io.h"
#include "dl2/rnode.h"

enum class ListFileShape {
    // The whole file is one list: "( ... )" (the level bank).
    one_outer_list,
    // The file is a sequence of values up to its end (the options file).
    top_level_lists,
};

// Deletes `root` (the tree of the previous load, if any), reads the file at
// `path` into a new root list, stores it in `root` and returns it. An empty
// file, one not of the shape, or anything after its contents ends the
// program with a message naming the file and the failed check; syntax
// errors end it through the Tokeniser. The caller then walks the records,
// reports what is wrong with report_error and calls exit_if_errors().
RList* load_list_file(RList*& root, String path, ListFileShape shape);

// The same over a Tokeniser already opened (its first token current).
RList* load_list_file(RList*& root, Tokeniser& t, ListFileShape shape);

#endif
