// "sound.cfg" in the current directory, as the game will read it: its text
// made from the dialog, sound installed from it and the installed settings
// read back into the dialog, and its backup "sound.bak", taken at start-up
// so that the user can leave without saving.
//
// Both files are the user's and are written under the platform's rules for
// them (platform/safe_file.h): replaced whole or not at all, a read-only
// file left alone, a link written through, the mode kept. A file a
// detection deleted comes back with the mode it had at start-up, a backup
// has the mode of its file, and a new file is made with mode 0664 (less the
// umask). A copy or write that fails leaves both files as they were. No
// message is shown.
#ifndef KESTRIX_SETUP_CONFIG_FILE_H
#define KESTRIX_SETUP_CONFIG_FILE_H

#include <string>

#include "platform/sound_config.h"

// The nine lines of "sound.cfg" as the dialog stands, each "key = value"
// with the host's line end.
std::string sound_config_text();

// Fills the dialog from installed settings. The MIDI port keeps its text
// (the host keeps none), and the stereo flip only ever ticks the box.
void apply_sound_settings(const PlatSoundSettings& s);

// The same from what is installed now; after every successful install.
void get_sound_settings();

// Autodetection of both cards with "sound.cfg" in force: true on success,
// when the installed settings are read back into the dialog.
bool install_sound_here();

// remove_sound when a driver is installed: a second install_sound would
// report success and keep the first one's settings.
void remove_installed_sound();

// "sound.cfg" from the dialog's settings.
bool write_sound_config();

// The whole of `source` as `target`; nothing at all when the source cannot
// be read or the target not written.
bool copy_file(const char* source, const char* target);

// Deletes "sound.cfg" (the file a link names, keeping the link), unless the
// user cannot write it; true when it is gone.
bool delete_sound_config();

// Start-up: remembers "sound.cfg" as it is and copies it to "sound.bak",
// unless this run cannot write it (read-only, say); a "sound.bak" already
// there (from a run that was cut short) holds the last choice the user kept
// and stays as it is.
void back_up_sound_config();

// Whether "Exit Without Saving" could put "sound.cfg" back as it was at
// start-up: there was none, its bytes are held, or a backup is there. A
// detection or test must not delete or write a file that could not go back.
bool sound_config_can_go_back();

// "Exit and Save": the dialog's settings into "sound.cfg", and only then
// the backup goes.
void keep_sound_config();

// "Exit Without Saving": "sound.bak" back in place in one step; without a
// backup the start-up file is put back, or when there was none, the one a
// test wrote goes.
void restore_sound_config();

#endif
