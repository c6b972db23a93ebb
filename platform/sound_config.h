// The sound set-up as "setup" writes it for the DOS library: a "sound.cfg"
// of section-less keys with DOS card numbers. Allegro 4.4 ignores
// install_sound's path and reads only a [sound] section with its own key
// names, so the file is translated and handed over as an override.
#ifndef KESTRIX_PLATFORM_SOUND_CONFIG_H
#define KESTRIX_PLATFORM_SOUND_CONFIG_H

#include <string>

// Where "sound.cfg" is read from: beside the program when cfg_path is given
// (the game passes its own path), the current directory when it is null (the
// setup utility), otherwise the directory named by ALLEGRO. Empty when there
// is none, which means autodetection.
std::string plat_find_sound_cfg(const char* cfg_path);

// The [sound] section for 4.4 from the text of a 2.2 "sound.cfg":
// digi_card 0 stays 0 (no digital sound) and 1..6 (DOS cards) are dropped so
// the host's driver is autodetected; likewise midi_card; sb_freq (when above
// 0, held to the DOS cards' 11906..45454 Hz) becomes sound_freq; sb_port,
// sb_dma and sb_irq become sound_port, sound_dma and sound_irq; flip_pan,
// fm_port and mpu_port pass through.
std::string plat_translate_sound_cfg(const std::string& text);

// install_sound with the translated "sound.cfg" in force, 16 voices
// reserved. Returns install_sound's result (0 on success); without a sound
// device autodetection installs no driver and succeeds.
int plat_install_sound(int digi, int midi, const char* cfg_path);

// The same with "sound.cfg" from the current directory only, never from
// ALLEGRO's: the setup utility deletes the file so that it really detects.
int plat_install_sound_from_current_dir(int digi, int midi);

// The installed settings in the DOS numbering the setup dialog shows.
// 4.4 keeps no FM or MPU-401 port, so there are none to give. With another
// release of the library (allegro_internals/release.h), its own record is
// out of reach: then these are which drivers are in place and what the
// configuration asked for, which a driver may have changed.
struct PlatSoundSettings {
    int digi_card;  // 0 none, 1 "SB (autodetect)" for any installed driver
    int midi_card;  // 0 none, 1 for any installed driver
    int flip_pan;
    int freq;       // the rate the file asked for in Hz, 0 when none: 4.4
                    // does not tell the rate its driver chose
    int port;       // base port, DMA and IRQ as the file gave them, else -1;
    int dma;        // the host's driver has no use for them
    int irq;
};
PlatSoundSettings plat_sound_settings();

#endif
