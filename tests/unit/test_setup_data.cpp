// The setup utility's compiled-in data: the dialog's colours, a test tune
// the library can play, and a test sound of the stated form.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "setup/start.h"

namespace {

TEST(SetupData, TheDatafileHoldsPaletteTuneAndSoundInOrder)
{
    EXPECT_EQ(setup_data[0].type, DAT_PALETTE);
    EXPECT_EQ(setup_data[1].type, DAT_MIDI);
    EXPECT_EQ(setup_data[2].type, DAT_SAMPLE);
    EXPECT_EQ(setup_data[3].type, DAT_END);
}

TEST(SetupData, ThePaletteHoldsTheDialogsColours)
{
    const struct {
        int index, r, g, b;
    } colours[] = {{0, 0, 0, 0}, {1, 0, 0, 32}, {2, 63, 63, 32}, {5, 20, 20, 20}, {8, 33, 33, 33}, {255, 63, 63, 63}};
    const RGB* pal = setup_palette();
    for (const auto& c : colours) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(pal[c.index].r, c.r);
        EXPECT_EQ(pal[c.index].g, c.g);
        EXPECT_EQ(pal[c.index].b, c.b);
    }
    // The OR of the three components stays within 63 exactly when each of them does, since a
    // larger one sets bit 6 or 7: 64 | 0 | 0 is 64.
    for (int i = 0; i < 256; i++) EXPECT_LE(pal[i].r | pal[i].g | pal[i].b, 63) << i;
}

// The events of one track, read as the library's player reads them.
struct Track {
    bool well_formed = true;
    bool ended = false;
    std::vector<int> programs, pans, channels;
    int notes_on = 0, notes_off = 0;
    long ticks = 0;
};

// Every event must bring its own status byte, and a track holding a kind of event not handled here
// comes back with well_formed false.
Track read_track(const unsigned char* p, int len)
{
    Track t;
    int i = 0;
    // Each byte gives seven bits, high ones first, and a set top bit says that another follows:
    // 0x83 0x60 is 3 * 128 + 96 = 480. Four bytes without an end, or no bytes left, fail the
    // track.
    auto delta = [&] {
        long v = 0;
        for (int n = 0; n < 4 && i < len; n++) {
            unsigned char b = p[i++];
            v = (v << 7) | (b & 0x7f);
            if (!(b & 0x80)) return v;
        }
        t.well_formed = false;
        return 0L;
    };
    while (i < len && t.well_formed && !t.ended) {
        t.ticks += delta();
        if (i >= len) break;
        unsigned char status = p[i++];
        if (status == 0xFF) {
            unsigned char type = p[i++];
            int n = p[i++];
            if (type == 0x2F && n == 0) t.ended = true;
            i += n;
        } else if ((status & 0xF0) == 0x90 || (status & 0xF0) == 0x80 || (status & 0xF0) == 0xB0) {
            t.channels.push_back(status & 0x0F);
            // The declarators are initialised in order, so a is the first byte and b the second.
            unsigned char a = p[i++], b = p[i++];
            if (a > 127 || b > 127) t.well_formed = false;
            // A note-on with velocity 0 counts as a note-off, as in the MIDI standard.
            if ((status & 0xF0) == 0x90) (b ? t.notes_on : t.notes_off)++;
            if ((status & 0xF0) == 0x80) t.notes_off++;
            if ((status & 0xF0) == 0xB0 && a == 10) t.pans.push_back(b);
        } else if ((status & 0xF0) == 0xC0) {
            t.channels.push_back(status & 0x0F);
            t.programs.push_back(p[i++]);
        } else {
            t.well_formed = false;
        }
    }
    // The end event has to be the last thing in the track, so bytes after it fail the check as
    // well.
    t.well_formed = t.well_formed && t.ended && i == len;
    return t;
}

TEST(SetupData, TheTuneIsAMetaTrackAndTwoPianoHandsPannedApart)
{
    const MIDI* m = test_midi();
    EXPECT_EQ(m->divisions, 192);
    const unsigned char meta[] = {0x00, 0xFF, 0x58, 0x04, 0x04, 0x02, 0x18, 0x08, 0x00, 0xFF, 0x59, 0x02, 0x00,
                                  0x00, 0x00, 0xFF, 0x51, 0x03, 0x05, 0xF1, 0xEA, 0x00, 0xFF, 0x2F, 0x00};
    // Fatal on failure, because the comparison below reads 25 bytes from the track.
    ASSERT_EQ(m->track[0].len, 25);
    EXPECT_EQ(std::vector<unsigned char>(m->track[0].data, m->track[0].data + 25),
              std::vector<unsigned char>(meta, meta + 25));
    const int pans[] = {0, 127};
    for (int hand = 0; hand < 2; hand++) {
        SCOPED_TRACE(hand);
        // Track 0 holds the meta events, so hand 0 is track 1 and plays on channel 0.
        Track t = read_track(m->track[hand + 1].data, m->track[hand + 1].len);
        EXPECT_TRUE(t.well_formed);
        EXPECT_EQ(t.programs, std::vector<int>{0});
        EXPECT_EQ(t.pans, std::vector<int>{pans[hand]});
        for (int c : t.channels) EXPECT_EQ(c, hand);
        EXPECT_GT(t.notes_on, 4);
        EXPECT_EQ(t.notes_on, t.notes_off);
        // 192 ticks a quarter note make 768 a bar of four.
        EXPECT_EQ(t.ticks % (4 * 192), 0) << "whole bars, so the loop keeps time";
    }
    for (int i = 3; i < MIDI_TRACKS; i++) EXPECT_EQ(m->track[i].data, nullptr);
}

TEST(SetupData, TheTestSoundIsShortEightBitMonoAndLoopsOnSilence)
{
    const SAMPLE* s = test_sample();
    EXPECT_EQ(s->bits, 8);
    EXPECT_EQ(s->stereo, 0);
    EXPECT_EQ(s->freq, 8000);
    ASSERT_EQ(s->len, 26920u);
    EXPECT_EQ(s->loop_start, 0u);
    EXPECT_EQ(s->loop_end, 26920u);
    const unsigned char* d = static_cast<const unsigned char*>(s->data);
    int loud = 0;
    // Unsigned eight-bit samples rest at 128, so values below 88 or above 168 count as loud.
    for (unsigned long i = 0; i < s->len; i++) loud += std::abs(d[i] - 128) > 40;
    EXPECT_GT(loud, 2000) << "a sound that can be heard";
    // Both ends lie within 2 of the rest value because the loop joins the last sample to the
    // first, and a jump there would click.
    EXPECT_LE(std::abs(d[0] - 128), 2);
    EXPECT_LE(std::abs(d[s->len - 1] - 128), 2);
}

}  // namespace
