/*
 * Joins a file name to each directory prefix in turn and takes the first path that exists. A miss
 * is null from find_file, but a printed search path and exit status 1 from find_file_or_die.
 */
#include "dl2/file_search.h"

#include <cstdio>
#include <cstdlib>

#include "dl2/io.h"
#include "platform/paths.h"

const char* const data_path[] = {"data\\", "..\\data\\", "..\\..\\data\\", ".\\", nullptr};

char* find_file(const char* name, const char* const* dirs)
{
    const int size = 260;
    char* path = new char[size];
    for (int i = 0; dirs[i]; i++) {
        // A prefix and name that do not fit cannot name a DOS file.
        int n = std::snprintf(path, size, "%s%s", dirs[i], name);
        if (n < 0 || n >= size) continue;
        if (plat_file_exists(path)) return path;
    }
    return nullptr;
}

char* find_file_or_die(const char* name, const char* const* dirs)
{
    if (char* p = find_file(name, dirs)) return p;
    message_out.write("Unable to find file: '").write(name).write("'\n\n");
    message_out.write("Search path = \n");
    for (int i = 0; dirs[i]; i++) message_out.write("[").write(i).write("] ").write(dirs[i]).write("\n");
    std::exit(1);
}
