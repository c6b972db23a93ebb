/*
 * Constant tables behind the pop-up lists, indexed by driver number, so the order of the rows
 * matters.
 */
#include "setup/card_tables.h"

const DigiCardInfo digi_cards[CARD_COUNT] = {
    {"None", 0},
    {"SB (autodetect)", 1},
    {"SoundBlaster 1.0", 1},
    {"SoundBlaster 1.5", 1},
    {"SoundBlaster 2.0", 3},
    {"SoundBlaster Pro", 2},
    {"SoundBlaster 16", 3},
};

const MidiCardInfo midi_cards[CARD_COUNT] = {
    {"None", 1},
    {"OPL (autodetect)", 1},
    {"OPL2", 1},
    {"Dual OPL2", 1},
    {"OPL3", 1},
    {"SB Midi", 1},
    {"MPU-401", 0},
};

// Ordered from lowest to highest: a card with index 2 offers entries 0 to 2.
const char freq_labels[FREQ_LABEL_COUNT][FREQ_LABEL_SIZE] = {
    "11906 (386)",
    "16129 (486)",
    "22727 (486-DX2)",
    "45454 (Pentium)",
};

int card_position(int driver_id)
{
    // 6 stays 6, while -1 and 7 both become 1.
    return driver_id >= 0 && driver_id < CARD_COUNT ? driver_id : 1;
}
