/*
 * Start-up values of the settings shared by the buttons and the configuration writer; they hold
 * until installed settings are read back or the user changes them.
 */
#include "setup/dialog_state.h"

#include "setup/main_dialog.h"

int digi_index = 0;
int midi_index = 0;
char digi_name[CARD_NAME_SIZE] = "None";
char midi_name[CARD_NAME_SIZE] = "None";
bool midi_uses_fm = true;
char sb_port_str[EDIT_TEXT_SIZE] = "220";
char sb_irq_str[EDIT_TEXT_SIZE] = "7";
char sb_dma_str[EDIT_TEXT_SIZE] = "1";
char midi_port_str[EDIT_TEXT_SIZE] = "388";
char freq_text[FREQ_TEXT_SIZE] = "0";
bool sound_installed = false;

bool flip_stereo_ticked()
{
    return (main_dialog[FLIP_STEREO_BOX].flags & D_SELECTED) != 0;
}
