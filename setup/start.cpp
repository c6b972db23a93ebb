/*
 * Reads the command line and presents the compiled-in bytes as library objects. A static
 * constructor fills the palette, tune and sample before main(), and the accessors fetch them
 * through setup_data. The tune and sample point at the compiled bytes without copying, so they
 * must not be passed to the library's destroy functions.
 */
#include "setup/start.h"

#include <cstdio>
#include <cstring>

#include "setup/setup_data_bytes.h"

bool parse_setup_arguments(int argc, const char* const* argv, bool* detect)
{
    *detect = true;
    if (argc < 2) return true;
    // Only the first argument is compared, and it must match exactly; on false, main prints the
    // usage and returns 1.
    if (std::strcmp(argv[1], "-nodetect") != 0) return false;
    *detect = false;
    return true;
}

void print_usage()
{
    std::fputs("setup [options]\n"
               "\n"
               "Valid options are:\n"
               "       -nodetect       Bypasses automatic soundcard detection on startup\n",
               stdout);
}

namespace {

PALETTE palette_object;
MIDI midi_object;
SAMPLE sample_object;

// Before main(), as the library's compiled datafiles are.
struct SetupDataConstructor {
    SetupDataConstructor() { construct_setup_data(); }
} setup_data_constructor;

}  // namespace

// The accessors index this table by SETUP_PALETTE, TEST_MIDI and TEST_SAMPLE, so the rows must
// keep to those positions.
DATAFILE setup_data[] = {
    {palette_object, DAT_PALETTE, (long)sizeof(PALETTE), nullptr},
    {&midi_object, DAT_MIDI, (long)sizeof(MIDI), nullptr},
    {&sample_object, DAT_SAMPLE, (long)sizeof(SAMPLE), nullptr},
    {nullptr, DAT_END, 0, nullptr},
};

void construct_setup_data()
{
    for (int i = 0; i < 256; i++) {
        // Three bytes an entry: entry 255 reads bytes 765 to 767, the last of the 768.
        palette_object[i].r = setup_palette_bytes[i * 3];
        palette_object[i].g = setup_palette_bytes[i * 3 + 1];
        palette_object[i].b = setup_palette_bytes[i * 3 + 2];
        palette_object[i].filler = 0;
    }

    // Tracks past TEST_MIDI_TRACKS keep null data and length 0, which the player takes as unused.
    std::memset(&midi_object, 0, sizeof midi_object);
    midi_object.divisions = TEST_MIDI_DIVISIONS;
    for (int i = 0; i < TEST_MIDI_TRACKS; i++) {
        midi_object.track[i].data = test_midi_track_data[i];
        midi_object.track[i].len = test_midi_track_length[i];
    }

    // As create_sample(8, 0, 8000, 26920) makes it, over the compiled bytes.
    sample_object.bits = 8;
    sample_object.stereo = 0;
    sample_object.freq = TEST_SAMPLE_FREQ;
    sample_object.priority = 128;
    sample_object.len = TEST_SAMPLE_LENGTH;
    sample_object.loop_start = 0;
    // The loop spans the whole sample, so play_sample with its loop argument TRUE repeats all of
    // it until stop_sample.
    sample_object.loop_end = TEST_SAMPLE_LENGTH;
    sample_object.param = (unsigned long)-1;
    sample_object.data = test_sample_bytes;
}

RGB* setup_palette()
{
    return static_cast<RGB*>(setup_data[SETUP_PALETTE].dat);
}

MIDI* test_midi()
{
    return static_cast<MIDI*>(setup_data[TEST_MIDI].dat);
}

SAMPLE* test_sample()
{
    return static_cast<SAMPLE*>(setup_data[TEST_SAMPLE].dat);
}
