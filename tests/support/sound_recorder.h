// A digital sound driver for tests that plays nothing and remembers what
// each voice was told, so a test sees the library's voices as a sound card
// would, and what is playing a given sample.
#ifndef KESTRIX_TESTS_SOUND_RECORDER_H
#define KESTRIX_TESTS_SOUND_RECORDER_H

#include "platform/plat.h"

namespace recorder {

inline const int voices = 32;
struct Voice {
    const SAMPLE* sample;
    bool playing;
    int mode, volume, pan, frequency;
};
inline Voice v[voices];

inline int detect(int) { return 1; }
inline int init(int, int) { return 0; }
inline void exit_driver(int) {}
inline int set_mixer_volume(int) { return 0; }
inline int get_mixer_volume() { return 255; }
inline void init_voice(int i, const SAMPLE* s) { v[i] = Voice{s, false, 0, 0, 0, 0}; }
inline void release_voice(int i) { v[i].sample = nullptr; }
inline void start_voice(int i) { v[i].playing = true; }
inline void stop_voice(int i) { v[i].playing = false; }
inline void loop_voice(int i, int mode) { v[i].mode = mode; }
inline int get_position(int i) { return v[i].playing ? 0 : -1; }
inline void set_position(int, int) {}
inline int get_volume(int i) { return v[i].volume; }
inline void set_volume(int i, int x) { v[i].volume = x; }
inline int get_frequency(int i) { return v[i].frequency; }
inline void set_frequency(int i, int x) { v[i].frequency = x; }
inline int get_pan(int i) { return v[i].pan; }
inline void set_pan(int i, int x) { v[i].pan = x; }
inline void sweep(int, int, int) {}
inline void stop_sweep(int) {}

// A driver of the given id whose start is `start`.
inline DIGI_DRIVER make_driver(int id, const char* name, int (*start)(int, int))
{
    return {id, name, name, name, voices, 0, voices, voices, detect, start, exit_driver,
            set_mixer_volume, get_mixer_volume, nullptr, nullptr, nullptr, init_voice, release_voice, start_voice,
            stop_voice, loop_voice, get_position, set_position, get_volume, set_volume, sweep, stop_sweep,
            get_frequency, set_frequency, sweep, stop_sweep, get_pan, set_pan, sweep, stop_sweep, sweep, sweep, sweep,
            0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
}

inline const int id = AL_ID('T', 'E', 'S', 'T');
inline DIGI_DRIVER driver = make_driver(id, "recorder", init);
// A card that is found but refuses to start.
inline int refuse(int, int)
{
    ustrzcpy(allegro_error, ALLEGRO_ERROR_SIZE, "the card did not answer");
    return -1;
}
inline const int broken_id = AL_ID('B', 'R', 'K', 'N');
inline DIGI_DRIVER broken = make_driver(broken_id, "broken", refuse);

inline _DRIVER_INFO list[] = {{id, &driver, 1}, {broken_id, &broken, 0}, {0, nullptr, 0}};
inline _DRIVER_INFO* drivers() { return list; }

}  // namespace recorder

// What plays a sample: volume, pan, frequency (in thousandths, for the
// 1000 Hz samples used here) and whether it loops.
struct Playing {
    int count = 0;
    int volume = -1, pan = -1, frequency = -1;
    bool looped = false;
};

inline Playing playing(const SAMPLE* s)
{
    Playing p;
    for (const recorder::Voice& v : recorder::v) {
        if (v.sample != s || !v.playing) continue;
        p.count++;
        p.volume = v.volume;
        p.pan = v.pan;
        p.frequency = v.frequency;
        p.looped = v.mode & PLAYMODE_LOOP;
    }
    return p;
}

// The recorder as the installed sound card, with the game's sound on, for
// as long as this lives.
class RecordedSound {
public:
    RecordedSound()
    {
        plat_early_init();
        old_drivers = system_driver->digi_drivers;
        system_driver->digi_drivers = recorder::drivers;
        installed = install_sound(recorder::id, MIDI_NONE, nullptr) == 0;
    }
    ~RecordedSound()
    {
        remove_sound();
        system_driver->digi_drivers = old_drivers;
    }
    RecordedSound(const RecordedSound&) = delete;
    RecordedSound& operator=(const RecordedSound&) = delete;

    bool installed = false;

private:
    _DRIVER_INFO* (*old_drivers)() = nullptr;
};

#endif
