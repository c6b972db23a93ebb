// Writes the setup utility's compiled-in data as C++ source: a palette that
// holds the dialog's colours, a short looped piano tune in two hands panned
// apart, and a chime of four notes for the left, right and centre test.
#include <cmath>
#include <cstdio>
#include <vector>

#include "setup/setup_data_bytes.h"

namespace {

using Bytes = std::vector<unsigned char>;

Bytes make_palette()
{
    // Everything but the dialog's own colours is a grey ramp.
    Bytes p(SETUP_PALETTE_BYTES);
    for (int i = 0; i < 256; i++) p[i * 3] = p[i * 3 + 1] = p[i * 3 + 2] = (unsigned char)(i >> 2);
    const struct {
        int index;
        unsigned char r, g, b;
    } dialog[] = {{0, 0, 0, 0}, {1, 0, 0, 32}, {2, 63, 63, 32}, {5, 20, 20, 20}, {8, 33, 33, 33}, {255, 63, 63, 63}};
    for (const auto& c : dialog) {
        p[c.index * 3] = c.r;
        p[c.index * 3 + 1] = c.g;
        p[c.index * 3 + 2] = c.b;
    }
    return p;
}

void put_delta(Bytes& t, int ticks)
{
    // A variable-length quantity, most significant group first.
    unsigned char groups[5];
    int n = 0;
    do {
        groups[n++] = (unsigned char)(ticks & 0x7f);
        ticks >>= 7;
    } while (ticks > 0);
    while (n > 1) t.push_back((unsigned char)(groups[--n] | 0x80));
    t.push_back(groups[0]);
}

struct Note {
    int start;  // ticks
    int length;
    int key;
};

// One hand of the tune: a piano on `channel`, panned to `pan`, ending at
// `length` ticks so that the loop keeps time.
Bytes make_hand(int channel, int pan, int velocity, const std::vector<Note>& notes, int length)
{
    struct Event {
        int tick;
        bool on;
        int key;
    };
    std::vector<Event> events;
    for (const Note& n : notes) {
        events.push_back({n.start, true, n.key});
        events.push_back({n.start + n.length - 12, false, n.key});
    }
    // Stable by time, releases before the next press at the same tick.
    for (size_t i = 1; i < events.size(); i++)
        for (size_t j = i; j > 0; j--) {
            const Event& a = events[j - 1];
            const Event& b = events[j];
            if (a.tick > b.tick || (a.tick == b.tick && a.on && !b.on))
                std::swap(events[j - 1], events[j]);
            else
                break;
        }

    Bytes t = {0x00, (unsigned char)(0xC0 | channel), 0x00,                    // acoustic grand piano
               0x00, (unsigned char)(0xB0 | channel), 0x0A, (unsigned char)pan};  // pan
    int now = 0;
    for (const Event& e : events) {
        put_delta(t, e.tick - now);
        now = e.tick;
        t.push_back((unsigned char)((e.on ? 0x90 : 0x80) | channel));
        t.push_back((unsigned char)e.key);
        t.push_back((unsigned char)(e.on ? velocity : 0x40));
    }
    put_delta(t, length - now);
    const unsigned char end[] = {0xFF, 0x2F, 0x00};
    t.insert(t.end(), end, end + 3);
    return t;
}

std::vector<Bytes> make_tune()
{
    // 4/4, C major, 389610 microseconds a quarter note (about 154 a minute).
    Bytes meta = {0x00, 0xFF, 0x58, 0x04, 0x04, 0x02, 0x18, 0x08, 0x00, 0xFF, 0x59, 0x02, 0x00,
                  0x00, 0x00, 0xFF, 0x51, 0x03, 0x05, 0xF1, 0xEA, 0x00, 0xFF, 0x2F, 0x00};
    const int q = TEST_MIDI_DIVISIONS;
    // Four bars: a rising tune for the right hand (on the left speaker) ...
    std::vector<Note> melody;
    const struct {
        int key, quarters;
    } tune[] = {{72, 1}, {76, 1}, {79, 1}, {76, 1}, {77, 1}, {81, 1}, {79, 2},
                {76, 1}, {79, 1}, {84, 1}, {79, 1}, {74, 1}, {71, 1}, {72, 2}};
    int at = 0;
    for (const auto& n : tune) {
        melody.push_back({at, n.quarters * q, n.key});
        at += n.quarters * q;
    }
    // ... and half-note bass for the left hand (on the right speaker).
    std::vector<Note> bass;
    const int bass_keys[] = {48, 55, 53, 55, 48, 52, 55, 48};
    for (int i = 0; i < 8; i++) bass.push_back({i * 2 * q, 2 * q, bass_keys[i]});
    const int four_bars = 16 * q;
    return {meta, make_hand(0, 0, 96, melody, four_bars), make_hand(1, 127, 72, bass, four_bars)};
}

Bytes make_chime()
{
    // Four struck notes of equal length that die away, so the loop joins
    // on silence.
    const double keys_hz[] = {659.26, 523.25, 587.33, 392.00};
    const int per_note = TEST_SAMPLE_LENGTH / 4;
    const double pi = 3.14159265358979323846;
    Bytes s(TEST_SAMPLE_LENGTH);
    for (int n = 0; n < 4; n++)
        for (int i = 0; i < per_note; i++) {
            double t = (double)i / TEST_SAMPLE_FREQ;
            double attack = i < 80 ? i / 80.0 : 1.0;
            double decay = std::exp(-4.0 * i / per_note) * (1.0 - (double)i / per_note);
            double w = std::sin(2 * pi * keys_hz[n] * t) + 0.3 * std::sin(4 * pi * keys_hz[n] * t);
            int v = 128 + (int)std::lround(90.0 * attack * decay * w);
            s[n * per_note + i] = (unsigned char)(v < 0 ? 0 : v > 255 ? 255 : v);
        }
    return s;
}

void write_array(std::FILE* f, const char* decl, const Bytes& b)
{
    std::fprintf(f, "%s = {", decl);
    for (size_t i = 0; i < b.size(); i++) std::fprintf(f, "%s%u,", i % 20 == 0 ? "\n   " : " ", b[i]);
    std::fprintf(f, "\n};\n\n");
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: setupgen OUTPUT.cpp\n");
        return 1;
    }
    std::FILE* f = std::fopen(argv[1], "w");
    if (!f) {
        std::perror(argv[1]);
        return 1;
    }
    std::fprintf(f, "// Made by setupgen; do not edit.\n#include \"setup/setup_data_bytes.h\"\n\n");
    write_array(f, "const unsigned char setup_palette_bytes[SETUP_PALETTE_BYTES]", make_palette());
    std::vector<Bytes> tracks = make_tune();
    char decl[64];
    for (int i = 0; i < TEST_MIDI_TRACKS; i++) {
        std::snprintf(decl, sizeof decl, "static unsigned char track_%d[%zu]", i, tracks[i].size());
        write_array(f, decl, tracks[i]);
    }
    std::fprintf(f, "unsigned char* const test_midi_track_data[TEST_MIDI_TRACKS] = {track_0, track_1, track_2};\n");
    std::fprintf(f, "const int test_midi_track_length[TEST_MIDI_TRACKS] = {%zu, %zu, %zu};\n\n", tracks[0].size(),
                 tracks[1].size(), tracks[2].size());
    write_array(f, "unsigned char test_sample_bytes[TEST_SAMPLE_LENGTH]", make_chime());
    if (std::fclose(f) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
