#include "setup/config_file.h"

#include <cstdio>
#include <string>

#include "platform/paths.h"
#include "platform/plat.h"
#include "platform/safe_file.h"
#include "setup/card_tables.h"
#include "setup/dialog.h"

namespace {

std::string line(const char* key, const char* value)
{
    return std::string(key) + " = " + value + PLAT_LINE_END;
}

}  // namespace

std::string sound_config_text()
{
    char digi[12], midi[12];
    std::snprintf(digi, sizeof digi, "%d", digi_index);
    std::snprintf(midi, sizeof midi, "%d", midi_index);
    // "SB Midi" plays through the Sound Blaster's own port.
    bool sb_midi = midi_index == 5;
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

namespace {

const char SOUND_CFG[] = "sound.cfg";
const char SOUND_BAK[] = "sound.bak";
const unsigned NEW_FILE_MODE = 0664;
// The most of the start-up file held in memory: a few lines are a sound
// configuration, and a file of any size still gets its backup on disk.
const size_t MOST_HELD = 1 << 20;

// "sound.cfg" as it was at start-up: its mode, for when a detection has
// deleted it, and its bytes, for when no backup could be made.
enum class StartFile { absent, read, unreadable };
StartFile start_cfg = StartFile::absent;
unsigned start_cfg_mode = NEW_FILE_MODE;
std::string start_cfg_bytes;

unsigned new_cfg_mode()
{
    return start_cfg == StartFile::absent ? NEW_FILE_MODE : start_cfg_mode;
}

bool write_cfg(const std::string& bytes)
{
    return plat_write_file(SOUND_CFG, new_cfg_mode(), [&bytes](std::FILE* f) {
               return std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
           }) == FileWrite::written;
}

}  // namespace

bool write_sound_config()
{
    return write_cfg(sound_config_text());
}

bool copy_file(const char* source, const char* target)
{
    // A new copy has the source's mode, so that putting it back keeps it.
    unsigned mode;
    return plat_file_mode(source, mode) && plat_copy_file(source, target, mode) == FileWrite::written;
}

bool delete_sound_config()
{
    return plat_delete_file_behind(SOUND_CFG);
}

void back_up_sound_config()
{
    if (!plat_file_exists(SOUND_CFG)) return;
    start_cfg = StartFile::unreadable;
    if (!plat_file_mode(SOUND_CFG, start_cfg_mode)) start_cfg_mode = NEW_FILE_MODE;
    if (plat_read_file(SOUND_CFG, start_cfg_bytes, MOST_HELD)) start_cfg = StartFile::read;
    // A file this run cannot write cannot change, so there is nothing to put
    // back, and a backup would outlive the run.
    if (!plat_file_exists(SOUND_BAK) && plat_file_writable(SOUND_CFG)) copy_file(SOUND_CFG, SOUND_BAK);
}

bool sound_config_can_go_back()
{
    return start_cfg != StartFile::unreadable || plat_file_exists(SOUND_BAK);
}

void keep_sound_config()
{
    if (write_sound_config()) plat_delete_file_behind(SOUND_BAK);
}

void restore_sound_config()
{
    if (plat_file_exists(SOUND_BAK)) {
        plat_replace_file(SOUND_BAK, SOUND_CFG);
        return;
    }
    switch (start_cfg) {
    case StartFile::absent:
        // The one a test wrote.
        delete_sound_config();
        break;
    case StartFile::read: {
        std::string now;
        if (!plat_read_file(SOUND_CFG, now, MOST_HELD) || now != start_cfg_bytes) write_cfg(start_cfg_bytes);
        break;
    }
    case StartFile::unreadable:
        // Nothing to put back: the file stays as it is.
        break;
    }
}
