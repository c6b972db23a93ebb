// Installing sound from "sound.cfg" in the current directory, as the game
// will read it, and taking it away again before the next installation.
#ifndef KESTRIX_SETUP_SOUND_INSTALL_H
#define KESTRIX_SETUP_SOUND_INSTALL_H

// Autodetection of both cards with "sound.cfg" in force: true on success,
// when the installed settings are read back into the dialog.
bool install_sound_here();

// remove_sound when a driver is installed: a second install_sound would
// report success and keep the first one's settings.
void remove_installed_sound();

#endif
