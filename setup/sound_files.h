// "sound.cfg" in the current directory and its backup "sound.bak", taken at
// start-up so that the user can leave without saving.
//
// Both are the user's files: one is only ever replaced whole, by a complete
// new file renamed over it; a file the user cannot write is left alone; a
// symbolic link is followed and its target replaced; a file keeps its mode
// (also when a detection deleted it on the way), a backup has the mode of
// its file, and a new file is made with mode 0664 (less the umask). A copy
// or write that fails leaves both files as they were. No message is shown.
#ifndef KESTRIX_SETUP_SOUND_FILES_H
#define KESTRIX_SETUP_SOUND_FILES_H

// A regular file (read-only ones included) under the name, through a link.
bool sound_file_exists(const char* name);

// "sound.cfg" from the dialog's settings.
bool write_sound_config();

// The whole of `source` as `target`; nothing at all when the source cannot
// be read or the target not written.
bool copy_file(const char* source, const char* target);

// Deletes "sound.cfg" (the target of a link, keeping the link), unless the
// user cannot write it.
bool delete_sound_config();

// Start-up: remembers "sound.cfg" as it is and copies it to "sound.bak";
// a "sound.bak" already there (from a run that was cut short) holds the
// last choice the user kept and stays as it is.
void back_up_sound_config();

// "Exit and Save": the dialog's settings into "sound.cfg", and only then
// the backup goes.
void keep_sound_config();

// "Exit Without Saving": "sound.bak" back in place in one step; without a
// backup the start-up file is put back, or when there was none, the one a
// test wrote goes.
void restore_sound_config();

#endif
