/*
 * Installs and removes sound for the dialog; a failed install returns before get_sound_settings,
 * leaving the dialog's values alone.
 */
#include "setup/sound_install.h"

#include "platform/plat.h"
#include "platform/sound_config.h"
#include "setup/dialog_state.h"
#include "setup/sound_settings.h"

bool install_sound_here()
{
    if (plat_install_sound_from_current_dir(DIGI_AUTODETECT, MIDI_AUTODETECT) != 0) return false;
    get_sound_settings();
    return true;
}

void remove_installed_sound()
{
    if (sound_installed) remove_sound();
}
