// The options file "lre125.ini": looked up at start-up in a fixed list of
// places and read into the options, written back at exit to the file that
// was read or, when there was none, to the first place that takes it.
#ifndef KESTRIX_GUI_OPTIONS_FILE_H
#define KESTRIX_GUI_OPTIONS_FILE_H

#include "dl2/io.h"
#include "dl2/tokeniser.h"

// Where the file was found at load (a DOS path); null when it was not.
extern char* config_path;
// True while load_config runs: an exit from inside the load saves nothing.
extern bool loading_config;

// Reads the options file, registers save_config as an exit hook and builds
// the options menu. Errors in the file are reported and counted, and end
// the program once the whole file has been read.
void load_config();
// The exit hook: writes every option back; when no place can be written,
// says so and ends the program with code 1.
void save_config();

// Every item of an options file, read from the Tokeniser's current token
// to the end, into the options. Problems are reported (file and line) and
// counted; the caller ends the program on them.
void read_config(Tokeniser& t);
// The fifteen lines of the file, exactly as they are saved.
Output& write_config(Output& out);

// The places searched for the file and the places it is created in, in
// order, with the "winbootdir" entry first when that is set; null-ended.
const char* const* config_search_list();
const char* const* config_save_list();

#endif
