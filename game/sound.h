// Sound effects: the driver, the sample files and the play, stop and adjust
// calls that accept a sample that was never loaded.
#ifndef KESTRIX_GAME_SOUND_H
#define KESTRIX_GAME_SOUND_H

#include "platform/plat.h"

// Where sample files are looked up, in order; null-terminated.
extern const char* const sound_path[];

// The driver is installed and the effect samples are loaded.
extern bool sound_on;

extern SAMPLE* sample_engine;
extern SAMPLE* sample_splat;
extern SAMPLE* sample_skid;
extern SAMPLE* sample_thump2;
extern SAMPLE* sample_orch5;
extern SAMPLE* sample_ploop;
extern SAMPLE* sample_warp;
extern SAMPLE* sample_bounce0;
extern SAMPLE* sample_bounce1;
extern SAMPLE* sample_bounce2;
extern SAMPLE* sample_lap;
extern SAMPLE* sample_bong;
extern SAMPLE* sample_warning;

// Writes the first directory + name that holds the file into path. When no
// directory does, lists the path on message_out and exits with code 1.
void find_in_path(char* path, int path_size, const char* name, const char* const* dirs);
template <int N>
inline void find_in_path(char (&path)[N], const char* name, const char* const* dirs)
{
    find_in_path(path, N, name, dirs);
}

// A WAV (or any format the library reads); null when it cannot be read. The
// file must exist somewhere in dirs.
SAMPLE* load_sample_in_path(const char* name, const char* const* dirs);

// The body of an IFF 8SVX file as an 8-bit 10000 Hz sample; null, with a
// message, when the file is not one. The file must exist somewhere in dirs.
SAMPLE* load_iff_sample(const char* name, const char* const* dirs);

void play_sample_safe(SAMPLE* s, int volume, int pan, int frequency, int loop);
void stop_sample_safe(SAMPLE* s);
void adjust_sample_safe(SAMPLE* s, int volume, int pan, int frequency, int loop);

// install_sound honouring "sound.cfg"; a refusal is fatal.
bool install_sound_or_exit(int digi, int midi, const char* cfg_path);

// Once, from start_game: the driver and every effect sample, unless
// "-no-sound" was given.
void load_sounds();

#endif
