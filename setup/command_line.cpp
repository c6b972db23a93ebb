/*
 * Checks the first argument alone and reports through the result whether it was acceptable.
 */
#include "setup/command_line.h"

#include <cstdio>
#include <cstring>

bool parse_setup_arguments(int argc, const char* const* argv, bool* detect)
{
    *detect = true;
    // Without arguments detection stays on, and argv[1] is not looked at.
    if (argc < 2) return true;
    if (std::strcmp(argv[1], "-nodetect") != 0) return false;
    *detect = false;
    return true;
}

void print_usage()
{
    std::fputs("setup [options]\n"
               "\n"
               "Valid options are:\n"
               "       -nodetect       Bypasses automatic soundcard detection on startup\n",
               stdout);
}
