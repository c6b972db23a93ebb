// The sound cards the dialog offers, in the DOS library's driver numbering,
// and the mixing frequencies of the Sound Blaster cards.
#ifndef KESTRIX_SETUP_CARD_TABLES_H
#define KESTRIX_SETUP_CARD_TABLES_H

#include <cstdint>

struct DigiCardInfo {
    char name[18];
    int16_t default_freq_index;  // the highest of freq_labels the card offers
};

struct MidiCardInfo {
    char name[18];
    uint8_t uses_fm_port;  // else the MPU-401 port
};

constexpr int CARD_COUNT = 7;
extern const DigiCardInfo digi_cards[CARD_COUNT];
extern const MidiCardInfo midi_cards[CARD_COUNT];

// Each label starts with the frequency in Hz, five digits.
constexpr int FREQ_LABEL_COUNT = 4;
constexpr int FREQ_LABEL_SIZE = 16;
constexpr int FREQ_DIGITS = 5;
extern const char freq_labels[FREQ_LABEL_COUNT][FREQ_LABEL_SIZE];

// The table position for an installed driver: an id within the tables is
// its own position; any other (every host driver here) is shown as entry 1,
// the "autodetect" entry, which the game reads as "the host's driver".
int card_position(int driver_id);

#endif
