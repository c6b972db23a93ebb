/*
 * Converts between the dialog's shared state and the sound settings, in both directions.
 * apply_sound_settings fills the indexes, texts and midi_uses_fm, which sound_config_text later
 * reads together with whatever the user has edited since.
 */
#include "setup/sound_settings.h"

#include <cstdio>

#include "setup/card_tables.h"
#include "setup/dialog_state.h"
#include "setup/main_dialog.h"

namespace {

std::string line(const char* key, const char* value)
{
    return std::string(key) + " = " + value + PLAT_LINE_END;
}

}  // namespace

std::string sound_config_text()
{
    // Twelve bytes hold the longest 32-bit int, "-2147483648", and its terminator.
    char digi[12], midi[12];
    std::snprintf(digi, sizeof digi, "%d", digi_index);
    std::snprintf(midi, sizeof midi, "%d", midi_index);
    // "SB Midi" plays through the Sound Blaster's own port.
    bool sb_midi = midi_index == 5;
    // The one MIDI port text goes to fm_port or mpu_port by midi_uses_fm, and the other line gets
    // an empty value. With midi_index 5 it also replaces the digital column's port in sb_port.
    return line("digi_card", digi) + line("midi_card", midi) + line("flip_pan", flip_stereo_ticked() ? "1" : "0") +
           line("sb_port", sb_midi ? midi_port_str : sb_port_str) + line("sb_dma", sb_dma_str) +
           line("sb_irq", sb_irq_str) + line("sb_freq", freq_text) +
           line("fm_port", midi_uses_fm ? midi_port_str : "") + line("mpu_port", midi_uses_fm ? "" : midi_port_str);
}

void apply_sound_settings(const PlatSoundSettings& s)
{
    digi_index = card_position(s.digi_card);
    midi_index = card_position(s.midi_card);
    midi_uses_fm = midi_cards[midi_index].uses_fm_port != 0;
    std::snprintf(freq_text, sizeof freq_text, "%d", s.freq);
    // The port is hexadecimal without a prefix, so 0x220 shows as "220"; DMA and IRQ are decimal.
    std::snprintf(sb_port_str, sizeof sb_port_str, "%x", (unsigned)s.port);
    std::snprintf(sb_dma_str, sizeof sb_dma_str, "%d", s.dma);
    std::snprintf(sb_irq_str, sizeof sb_irq_str, "%d", s.irq);
    std::snprintf(digi_name, sizeof digi_name, "%s", digi_cards[digi_index].name);
    std::snprintf(midi_name, sizeof midi_name, "%s", midi_cards[midi_index].name);
    if (s.flip_pan != 0) main_dialog[FLIP_STEREO_BOX].flags = D_SELECTED;
}

void get_sound_settings()
{
    apply_sound_settings(plat_sound_settings());
}
