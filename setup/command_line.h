// The setup utility's command line: nothing, or "-nodetect" first.
#ifndef KESTRIX_SETUP_COMMAND_LINE_H
#define KESTRIX_SETUP_COMMAND_LINE_H

// False for any other first argument. *detect tells whether the installed
// card is detected at start-up; arguments after the first are ignored.
bool parse_setup_arguments(int argc, const char* const* argv, bool* detect);

// The usage text, on standard output.
void print_usage();

#endif
