// The sound set-up as the library installed it, for setup's dialog. Read
// against Allegro 4.4.3: src/sound.c (_sound_installed, and what
// install_sound reads from the configuration into _sound_flip_pan,
// _sound_freq, _sound_port, _sound_dma and _sound_irq, where a driver may
// change it).
#include "platform/allegro_internals/sound_read_back.h"

#include "platform/allegro_internals/release.h"

#if KESTRIX_ALLEGRO_INTERNALS

#include "platform/allegro_base.h"
#include <allegro/internal/aintern.h>

void allegro_read_back_sound(PlatSoundSettings& s)
{
    if (!allegro_internals_usable()) return;
    s.digi_card = (_sound_installed && digi_card != DIGI_NONE) ? 1 : 0;
    s.midi_card = (_sound_installed && midi_card != MIDI_NONE) ? 1 : 0;
    s.flip_pan = _sound_flip_pan ? 1 : 0;
    if (_sound_freq > 0) s.freq = _sound_freq;
    s.port = _sound_port;
    s.dma = _sound_dma;
    s.irq = _sound_irq;
}

#else

void allegro_read_back_sound(PlatSoundSettings&)
{
    allegro_internals_usable();
}

#endif
