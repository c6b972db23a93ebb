/*
 * Writes small sample files into a scratch directory and checks how the game finds, decodes and
 * reports them. Byte builders put together IFF and WAV images field by field, and write_file
 * stores them where the search path will look. Code that may end the program, or that loads
 * samples or installs a driver, runs in a child process, and the test compares its printed output
 * with an exact text. Path lookups that are expected to succeed run in the test process itself.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/sound.h"
#include "game/startup.h"
#include "support/child_process.h"
#include "support/scratch_dir.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Copies exactly four characters without a terminator, so a short tag needs its padding, as in
// "fmt ".
void put(Bytes& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }
// Highest byte first, as IFF wants it: 44 becomes 0, 0, 0, 44.
void put_be32(Bytes& b, uint32_t v)
{
    for (int s = 24; s >= 0; s -= 8) b.push_back((unsigned char)(v >> s));
}
// Lowest byte first, as RIFF wants it, in n bytes: 11025 in four bytes becomes 0x11, 0x2B, 0, 0.
void put_le(Bytes& b, uint32_t v, int n)
{
    for (int i = 0; i < n; i++) b.push_back((unsigned char)(v >> (8 * i)));
}

// FORM <len> 8SVX VHDR <vhdr_len> <vhdr> BODY <body_len> <body>
Bytes iff(uint32_t vhdr_len, uint32_t body_len, const Bytes& body)
{
    // body_len is written as given and not taken from body, so that a file can promise more data
    // than it holds. No padding follows an odd header, which lets a test shift BODY off its usual
    // place.
    Bytes b;
    put(b, "FORM");
    // Counts the bytes really present after this field: with a 20-byte header and a 4-byte body, 4
    // + 8 + 20 + 8 + 4 = 44.
    put_be32(b, 4 + 8 + vhdr_len + 8 + (uint32_t)body.size());
    put(b, "8SVX");
    put(b, "VHDR");
    put_be32(b, vhdr_len);
    for (uint32_t i = 0; i < vhdr_len; i++) b.push_back(0);
    put(b, "BODY");
    put_be32(b, body_len);
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

// A mono 8-bit PCM WAV of n points.
Bytes wav(int n)
{
    Bytes b;
    put(b, "RIFF");
    // 36 is the fixed part after this field: 4 for "WAVE", 24 for the format chunk and 8 for the
    // head of the data chunk.
    put_le(b, 36 + n, 4);
    put(b, "WAVE");
    put(b, "fmt ");
    put_le(b, 16, 4);
    // From here on: PCM, one channel, points per second, bytes per second, bytes per point, bits
    // per point. One byte per point makes both rates equal.
    put_le(b, 1, 2);
    put_le(b, 1, 2);
    put_le(b, 11025, 4);
    put_le(b, 11025, 4);
    put_le(b, 1, 2);
    put_le(b, 8, 2);
    put(b, "data");
    put_le(b, n, 4);
    // Unsigned 8-bit points rest at 128; this ramp climbs from 128 to 188 and starts over every 16
    // points.
    for (int i = 0; i < n; i++) b.push_back((unsigned char)(128 + (i % 16) * 4));
    return b;
}

void write_file(const char* path, const Bytes& b)
{
    // ASSERT_TRUE leaves only this helper: the test is marked as failed but its next lines still
    // run.
    ASSERT_TRUE(write_bytes(path, b)) << path;
}

// The twelve effects kept as WAV; with skid.iff, written apart, they make the 13 samples of
// load_sounds.
const char* const effect_files[] = {"engine.wav", "splat.wav",   "thump2.wav",  "orch5.wav", "ploop.wav",
                                    "warp.wav",   "bounce0.wav", "bounce1.wav", "bounce2.wav", "lap.wav",
                                    "bong.wav",   "warning.wav"};

// Starts with the quote that closes the file name, so a test puts its own name in front.
const char* const missing_report_tail = "' in path:\n(0) = snd\\\n(1) = ..\\snd\\\n(2) = .\\\n";

// Every test runs in a scratch directory of its own with an empty snd/.
class Sound : public ::testing::Test {
protected:
    void SetUp() override { mkdir("snd", 0755); }
    static void write_all_samples()
    {
        for (const char* f : effect_files) write_file((std::string("snd/") + f).c_str(), wav(64));
        write_file("snd/skid.iff", iff(20, 4, {1, 2, 3, 4}));
    }
    ScratchDir scratch{"kestrix-sound"};
};

// What load_iff_sample printed and what it made of the file.
std::string iff_outcome()
{
    // A null sample is an ordinary outcome here, so the child exits with 0 either way; a crash or
    // an early exit shows in the two checks below.
    ChildResult r = run_in_child([] {
        plat_early_init();
        SAMPLE* s = load_iff_sample("skid.iff", sound_path);
        if (!s) {
            std::printf("null\n");
            return;
        }
        std::printf("bits %d freq %d len %lu:", s->bits, s->freq, s->len);
        for (unsigned long i = 0; i < s->len; i++) std::printf(" %d", ((unsigned char*)s->data)[i]);
        std::printf("\n");
    });
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.exit_code, 0);
    return r.out;
}

TEST_F(Sound, IffBodyBecomesUnsigned8BitAt10000Hz)
{
    // Signed points become unsigned by a shift of 128: 0x00 gives 128, 0x7F (127) gives 255, 0x80
    // (-128) gives 0 and 0xFF (-1) gives 127. The voice header is all zeros, so the 10000 Hz
    // cannot come from it.
    write_file("snd/skid.iff", iff(20, 4, {0x00, 0x7F, 0x80, 0xFF}));
    EXPECT_EQ(iff_outcome(), "bits 8 freq 10000 len 4: 128 255 0 127\n");
}

TEST_F(Sound, IffMalformedFilesAreReportedAndGiveNoSample)
{
    Bytes not_form = iff(20, 4, {1, 2, 3, 4});
    not_form[0] = 'F', not_form[1] = 'R', not_form[2] = 'O', not_form[3] = 'M';

    // Holds a BODY tag, yet the message must name 8SVX, which is looked for first.
    Bytes no_8svx;
    put(no_8svx, "FORM");
    put_be32(no_8svx, 12);
    put(no_8svx, "AIFF");
    put(no_8svx, "BODY");

    Bytes no_body;
    put(no_body, "FORM");
    put_be32(no_body, 32);
    put(no_body, "8SVX");
    put(no_body, "VHDR");
    put_be32(no_body, 20);
    for (int i = 0; i < 20; i++) no_body.push_back(0);

    Bytes no_length;
    put(no_length, "FORM");
    put_be32(no_length, 8);
    put(no_length, "8SVX");
    put(no_length, "BODY");
    // One byte where the four-byte length belongs.
    no_length.push_back(0);

    // With a 20-byte voice header the BODY tag starts at byte 40 (12 + 8 + 20); with 19 bytes it
    // starts at 39 and is not found. The short body promises 8 bytes and holds 5.
    struct Case {
        const char* what;
        Bytes file;
        const char* message;
    } cases[] = {
        {"empty file", {}, "File 'skid.iff' is not IFF type\n"},
        {"three bytes", {'F', 'O', 'R'}, "File 'skid.iff' is not IFF type\n"},
        {"other first tag", not_form, "File 'skid.iff' is not IFF type\n"},
        {"no 8SVX", no_8svx, "Cannot find 8SVX hunk in IFF file 'skid.iff'\n"},
        {"no BODY", no_body, "Cannot find BODY hunk in IFF file 'skid.iff'\n"},
        // A voice header of 19 bytes puts BODY off the four-byte grid.
        {"misaligned BODY", iff(19, 4, {1, 2, 3, 4}), "Cannot find BODY hunk in IFF file 'skid.iff'\n"},
        {"short body", iff(20, 8, {1, 2, 3, 4, 5}), "IFF sound sample 'skid.iff' is missing data\n"},
        {"no body length", no_length, "IFF sound sample 'skid.iff' is missing data\n"},
        {"body too large to hold", iff(20, 0xFFFFFFFFu, {1, 2, 3, 4}), "No memory for sound sample 'skid.iff'\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write_file("snd/skid.iff", c.file);
        EXPECT_EQ(iff_outcome(), std::string(c.message) + "null\n");
    }
}

TEST_F(Sound, IffThatCannotBeOpenedIsReported)
{
    write_file("snd/skid.iff", iff(20, 4, {1, 2, 3, 4}));
    // No descriptor left: the open fails even for root.
    ChildResult r = run_in_child([] {
        plat_early_init();
        // dup returns the lowest free descriptor. With the limit set to that number, every number
        // below it is taken and none above it is allowed.
        int fd = dup(0);
        close(fd);
        rlimit lim{(rlim_t)fd, (rlim_t)fd};
        setrlimit(RLIMIT_NOFILE, &lim);
        SAMPLE* s = load_iff_sample("skid.iff", sound_path);
        std::printf("%s\n", s ? "sample" : "null");
    });
    EXPECT_EQ(r.out, "Error opening file: skid.iff\nnull\n");
}

TEST_F(Sound, MissingSampleFileIsReportedWithThePathAndEndsTheProgram)
{
    for (const char* name : {"thump2.wav", "skid.iff"}) {
        SCOPED_TRACE(name);
        ChildResult r = run_in_child([name] {
            plat_early_init();
            if (std::string(name) == "skid.iff")
                load_iff_sample(name, sound_path);
            else
                load_sample_in_path(name, sound_path);
            std::printf("not reached\n");
        });
        EXPECT_EQ(r.out, std::string("Unable to find file: '") + name + missing_report_tail);
        EXPECT_TRUE(r.exited);
        EXPECT_EQ(r.exit_code, 1);
    }
}

TEST_F(Sound, FirstDirectoryOfThePathHoldingTheFileWins)
{
    char path[1000];
    mkdir("a", 0755);
    // From inside "a" all three directories of the path differ: a/snd, the outer snd, and "a"
    // itself.
    ASSERT_EQ(chdir("a"), 0);
    mkdir("snd", 0755);
    write_file("x.wav", wav(8));
    find_in_path(path, "x.wav", sound_path);
    EXPECT_STREQ(path, ".\\x.wav");
    // The files are added from the last directory of the path to the first, so each new one has to
    // win over those already there.
    write_file("../snd/x.wav", wav(8));
    find_in_path(path, "x.wav", sound_path);
    EXPECT_STREQ(path, "..\\snd\\x.wav");
    write_file("snd/x.wav", wav(8));
    find_in_path(path, "x.wav", sound_path);
    EXPECT_STREQ(path, "snd\\x.wav");
}

TEST_F(Sound, APathTooLongForTheBufferIsPassedOverNeverCut)
{
    mkdir("a", 0755);
    ASSERT_EQ(chdir("a"), 0);
    write_file("../snd/abcdef.wav", wav(8));
    write_file("abcdef.wav", wav(8));
    // "..\snd\abcdef.wav" needs 18 bytes, ".\abcdef.wav" 13.
    char path[13];
    // snd\abcdef.wav does not exist here, the copy in ..\snd is too long, and the last candidate
    // fills the buffer exactly, terminator included.
    find_in_path(path, "abcdef.wav", sound_path);
    EXPECT_STREQ(path, ".\\abcdef.wav");

    // Now the only copy left is the one that does not fit, which counts as not found and ends the
    // program.
    unlink("abcdef.wav");
    ChildResult r = run_in_child([] {
        char small[13];
        find_in_path(small, "abcdef.wav", sound_path);
        std::printf("found '%s'\n", small);
    });
    EXPECT_EQ(r.out, std::string("Unable to find file: 'abcdef.wav") + missing_report_tail);
    EXPECT_EQ(r.exit_code, 1);
}

TEST_F(Sound, UnreadableWavGivesANullSampleSilently)
{
    // The search finds the file, so the program goes on; it is the decoding that fails on a header
    // with nothing behind it.
    write_file("snd/bad.wav", {'R', 'I', 'F', 'F', 0, 0, 0, 0});
    ChildResult r = run_in_child([] {
        plat_early_init();
        SAMPLE* s = load_sample_in_path("bad.wav", sound_path);
        std::printf("%s\n", s ? "sample" : "null");
        // The wrappers take the missing sample without complaint.
        play_sample_safe(s, 255, 128, 1000, 0);
        adjust_sample_safe(s, 255, 128, 1000, 0);
        stop_sample_safe(s);
        std::printf("done\n");
    });
    EXPECT_EQ(r.out, "null\ndone\n");
    EXPECT_EQ(r.exit_code, 0);
}

TEST_F(Sound, LoadSoundsInstallsTheDriverAndLoadsEveryEffectInOrder)
{
    write_all_samples();
    ChildResult r = run_in_child([] {
        plat_early_init();
        use_sound = true;
        load_sounds();
        SAMPLE* all[] = {sample_engine, sample_splat, sample_skid,    sample_thump2,  sample_orch5,
                         sample_ploop,  sample_warp,  sample_bounce0, sample_bounce1, sample_bounce2,
                         sample_lap,    sample_bong,  sample_warning};
        int loaded = 0;
        for (SAMPLE* s : all) loaded += s != nullptr;
        // The 10000 Hz shows that the skid went through the IFF loader, since the WAV files here
        // have 11025.
        std::printf("sound_on %d loaded %d skid %d Hz\n", (int)sound_on, loaded, sample_skid->freq);
    });
    EXPECT_EQ(r.out, "sound_on 1 loaded 13 skid 10000 Hz\n");
}

TEST_F(Sound, LoadSoundsEndsTheProgramOnTheFirstMissingFile)
{
    write_all_samples();
    // Two files are missing, but only the one loaded first may be reported, because the program
    // ends there.
    unlink("snd/ploop.wav");
    unlink("snd/lap.wav");
    ChildResult r = run_in_child([] {
        plat_early_init();
        use_sound = true;
        load_sounds();
        std::printf("not reached\n");
    });
    EXPECT_EQ(r.out, std::string("Unable to find file: 'ploop.wav") + missing_report_tail);
    EXPECT_EQ(r.exit_code, 1);
}

TEST_F(Sound, NoSoundLoadsNothingAndNeedsNoFiles)
{
    ChildResult r = run_in_child([] {
        plat_early_init();
        use_sound = false;
        load_sounds();
        std::printf("sound_on %d engine %p warning %p\n", (int)sound_on, (void*)sample_engine, (void*)sample_warning);
    });
    // "(nil)" is how glibc prints a null pointer with %p.
    EXPECT_EQ(r.out, "sound_on 0 engine (nil) warning (nil)\n");
    EXPECT_EQ(r.exit_code, 0);
}

}  // namespace
