// Between the dialog and the sound set-up: the text of "sound.cfg" made from
// the dialog, and the installed settings read back into it.
#ifndef KESTRIX_SETUP_SOUND_SETTINGS_H
#define KESTRIX_SETUP_SOUND_SETTINGS_H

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

#endif
