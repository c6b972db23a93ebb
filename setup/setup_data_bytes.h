// The bytes of the setup utility's compiled-in data, written by the build
// (tools/setupgen): the palette, the test tune's three tracks and the test
// sound.
#ifndef KESTRIX_SETUP_SETUP_DATA_BYTES_H
#define KESTRIX_SETUP_SETUP_DATA_BYTES_H

constexpr int SETUP_PALETTE_BYTES = 256 * 3;  // r, g, b in 0..63
constexpr int TEST_MIDI_DIVISIONS = 192;      // ticks a quarter note
constexpr int TEST_MIDI_TRACKS = 3;
constexpr int TEST_SAMPLE_FREQ = 8000;
constexpr int TEST_SAMPLE_LENGTH = 26920;     // 8-bit unsigned mono

extern const unsigned char setup_palette_bytes[SETUP_PALETTE_BYTES];
// The track data without chunk headers, as the library's MIDI holds it.
extern unsigned char* const test_midi_track_data[TEST_MIDI_TRACKS];
extern const int test_midi_track_length[TEST_MIDI_TRACKS];
extern unsigned char test_sample_bytes[TEST_SAMPLE_LENGTH];

#endif
