/*
 * Follows a sound.cfg from disk to the installed driver: it is searched for, translated into a
 * [sound] section, and put in force while sound is installed. Translation is checked as text in,
 * text out, while the search and the installation use real files in a scratch directory.
 * Installation runs in a child process that prints the resulting settings as one line, which the
 * parent compares whole. The search also depends on the ALLEGRO environment variable, so tests
 * that use files must control it as well as the current directory.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/plat.h"
#include "platform/sound_config.h"
#include "support/another_release.h"
#include "support/child_process.h"
#include "support/scratch_dir.h"

namespace {

TEST(SoundConfigTranslation, SetupFilesBecomeTheSoundSectionOf44)
{
    // The section is compared whole, so order and repeats count: three sb_freq lines give three
    // sound_freq lines. A card line survives only with the value 0; the other values tried here
    // produce no line, which leaves the choice to autodetection. Keys starting with sb_ come out
    // with sound_, fm_port and mpu_port keep their names, and empty values are dropped.
    struct Case {
        const char* what;
        const char* file;
        const char* section;
    } cases[] = {
        {"the setup dialog's fresh state",
         "digi_card = 0\r\nmidi_card = 0\r\nflip_pan = 0\r\nsb_port = 220\r\nsb_dma = 1\r\nsb_irq = 7\r\n"
         "sb_freq = 0\r\nfm_port = 388\r\nmpu_port = \r\n",
         "[sound]\ndigi_card = 0\nmidi_card = 0\nflip_pan = 0\nsound_port = 220\nsound_dma = 1\nsound_irq = 7\n"
         "fm_port = 388\n"},
        {"a DOS card, MPU-401, flipped stereo",
         "digi_card = 6\r\nmidi_card = 6\r\nflip_pan = 1\r\nsb_port = 220\r\nsb_dma = 1\r\nsb_irq = 5\r\n"
         "sb_freq = 45454\r\nfm_port = \r\nmpu_port = 330\r\n",
         "[sound]\nflip_pan = 1\nsound_port = 220\nsound_dma = 1\nsound_irq = 5\nsound_freq = 45454\n"
         "mpu_port = 330\n"},
        {"every DOS card autodetects", "digi_card = 1\ndigi_card = 2\ndigi_card = 3\ndigi_card = 4\ndigi_card = 5\n",
         "[sound]\n"},
        {"unknown cards autodetect", "digi_card = 7\nmidi_card = -1\ndigi_card = ALSA\ndigi_card = \n", "[sound]\n"},
        {"line ends without CR, spacing, a last line without end", "  digi_card=0 \nsb_freq =\t22727",
         "[sound]\ndigi_card = 0\nsound_freq = 22727\n"},
        {"comments, sections, unknown keys and junk are skipped", "# digi_card = 0\n[sound]\nvolume = 3\njunk\n",
         "[sound]\n"},
        {"a rate that is no number is dropped", "sb_freq = fast\nsb_freq = -5\n", "[sound]\n"},
        {"a hand-written rate is held to the cards' range", "sb_freq = 1\nsb_freq = 44100\nsb_freq = 1000000\n",
         "[sound]\nsound_freq = 11906\nsound_freq = 44100\nsound_freq = 45454\n"},
        {"a lone CR ends a line, as the library reads one",
         "sb_port = 220\rdigi_card = 3\rsound_freq = 1\r\nsb_freq = 1\rsb_irq = 5", "[sound]\nsound_port = 220\nsound_freq = 11906\nsound_irq = 5\n"},
        {"an empty file", "", "[sound]\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Rates are clamped, not refused: 1 becomes 11906, 1000000 becomes 45454 and 44100 passes
        // unchanged. The values 0, -5 and "fast" give no line at all.
        EXPECT_EQ(plat_translate_sound_cfg(c.file), c.section);
    }
}

// Each test runs in a scratch directory of its own, ALLEGRO unset.
class SoundConfigFile : public ::testing::Test {
protected:
    // A value inherited from the caller's environment could lead the search to a file outside the
    // scratch directory.
    void SetUp() override { unsetenv("ALLEGRO"); }
    void TearDown() override { unsetenv("ALLEGRO"); }
    // A fatal assertion only returns from the function it stands in, so after a failed write the
    // calling test still runs on.
    static void write_text(const char* path, const char* text) { ASSERT_TRUE(write_bytes(path, text)) << path; }
    ScratchDir scratch{"kestrix-soundcfg"};
    // Must stay declared after scratch, because members are initialised in declaration order.
    const std::string& dir = scratch.path();
};

TEST_F(SoundConfigFile, CurrentDirectoryThenTheAllegroDirectory)
{
    mkdir("cfg", 0755);
    EXPECT_EQ(plat_find_sound_cfg(nullptr), "");
    setenv("ALLEGRO", (dir + "/cfg").c_str(), 1);
    EXPECT_EQ(plat_find_sound_cfg(nullptr), "") << "nothing in ALLEGRO's directory yet";
    write_text("cfg/sound.cfg", "digi_card = 0\r\n");
    EXPECT_EQ(plat_find_sound_cfg(nullptr), dir + "/cfg/sound.cfg");
    write_text("sound.cfg", "digi_card = 0\r\n");
    // The current directory wins over ALLEGRO's, and its file is returned as a bare relative name.
    EXPECT_EQ(plat_find_sound_cfg(nullptr), "sound.cfg");
    unlink("sound.cfg");
    mkdir("sound.cfg", 0755);
    EXPECT_EQ(plat_find_sound_cfg(nullptr), dir + "/cfg/sound.cfg") << "a directory is no file";
}

TEST_F(SoundConfigFile, WithAProgramPathTheCurrentDirectoryIsNotRead)
{
    // The same file is reachable by both routes, so only the form of the answer tells them apart:
    // "sound.cfg" would mean the current directory was read, the full path means ALLEGRO was used.
    write_text("sound.cfg", "digi_card = 0\r\n");
    setenv("ALLEGRO", dir.c_str(), 1);
    // The test program's own directory holds none, so ALLEGRO's is next.
    EXPECT_EQ(plat_find_sound_cfg("/anywhere/kestrix"), dir + "/sound.cfg");
}

// Installs sound with the file in force and reports what the library made
// of it, and whether any of the override is left afterwards.
std::string install_outcome(bool current_dir_only = false)
{
    // The release check is decided here, so that a warning about another
    // release is not part of what the child prints.
    allegro_internals_usable();
    // Installing changes state for the whole process; in a child, each call starts without what an
    // earlier call installed or configured.
    ChildResult r = run_in_child([=] {
        plat_early_init();
        int result = current_dir_only ? plat_install_sound_from_current_dir(DIGI_AUTODETECT, MIDI_AUTODETECT)
                                      : plat_install_sound(DIGI_AUTODETECT, MIDI_NONE, nullptr);
        PlatSoundSettings s = plat_sound_settings();
        // The null default makes a missing key distinguishable: "nothing" is printed only if no
        // sound_freq remains in the configuration.
        const char* left = get_config_string("sound", "sound_freq", nullptr);
        std::printf("result %d digi %d midi %d flip %d freq %d port %d dma %d irq %d left %s\n", result, s.digi_card,
                    s.midi_card, s.flip_pan, s.freq, s.port, s.dma, s.irq, left ? left : "nothing");
    });
    EXPECT_EQ(r.exit_code, 0);
    return r.out;
}

TEST_F(SoundConfigFile, InstallHonoursTheFileAndDropsTheOverrideAfterwards)
{
    write_text("sound.cfg", "digi_card = 0\r\nmidi_card = 0\r\nflip_pan = 1\r\nsb_freq = 22727\r\n");
    EXPECT_EQ(install_outcome(), "result 0 digi 0 midi 0 flip 1 freq 22727 port -1 dma -1 irq -1 left nothing\n");
}

TEST_F(SoundConfigFile, TheFilesPortsDmaAndIrqAreReadBack)
{
    write_text("sound.cfg", "digi_card = 0\r\nsb_port = 240\r\nsb_dma = 3\r\nsb_irq = 10\r\n");
    // The port is read as hexadecimal, so 240 is 2 * 256 + 4 * 16 = 576, while the interrupt 10
    // stays decimal.
    EXPECT_EQ(install_outcome(), "result 0 digi 0 midi 0 flip 0 freq 0 port 576 dma 3 irq 10 left nothing\n");
}

TEST_F(SoundConfigFile, TheSetupUtilityReadsTheCurrentDirectoryOnly)
{
    mkdir("cfg", 0755);
    write_text("cfg/sound.cfg", "digi_card = 0\r\nsb_freq = 22727\r\n");
    setenv("ALLEGRO", (dir + "/cfg").c_str(), 1);
    // Had the file in ALLEGRO's directory been read, freq would be 22727 here instead of 0.
    EXPECT_EQ(install_outcome(true), "result 0 digi 0 midi 0 flip 0 freq 0 port -1 dma -1 irq -1 left nothing\n");
    write_text("sound.cfg", "digi_card = 0\r\nflip_pan = 1\r\nsb_freq = 16129\r\n");
    EXPECT_EQ(install_outcome(true), "result 0 digi 0 midi 0 flip 1 freq 16129 port -1 dma -1 irq -1 left nothing\n");
    // A file from DOS under its upper-case name is the one setup writes.
    ASSERT_EQ(rename("sound.cfg", "SOUND.CFG"), 0);
    EXPECT_EQ(install_outcome(true), "result 0 digi 0 midi 0 flip 1 freq 16129 port -1 dma -1 irq -1 left nothing\n");
}

TEST_F(SoundConfigFile, NoFileMeansAutodetectionWhichSucceedsWithoutADevice)
{
    // The unit tests run without a display or sound device.
    EXPECT_EQ(install_outcome(), "result 0 digi 0 midi 0 flip 0 freq 0 port -1 dma -1 irq -1 left nothing\n");
}

// With another release of the library its own record is out of reach: what
// setup shows is then what the configuration asked for, read as install_sound
// reads it, which is what the library installed from these files too.
TEST(SoundConfigOfAnotherRelease, TheDialogShowsWhatTheFileAskedFor)
{
    if (const char* why = not_the_release_read_against()) GTEST_SKIP() << why;
    const struct {
        const char* file;  // null: none
        const char* shown;
    } cases[] = {
        {"digi_card = 0\r\nflip_pan = 1\r\nsb_freq = 22727\r\nsb_port = 240\r\nsb_dma = 3\r\nsb_irq = 10\r\n",
         "result 0 digi 0 midi 0 flip 1 freq 22727 port 576 dma 3 irq 10 left nothing\n"},
        {nullptr, "result 0 digi 0 midi 0 flip 0 freq 0 port -1 dma -1 irq -1 left nothing\n"},
    };
    FreshProcess fresh;
    // The statement runs in a process of its own, so the pretended release does not reach other
    // tests. Exit code 1 means a row differed and 2 that a file could not be written. A differing
    // line goes to stderr, where it appears in the failure message.
    EXPECT_EXIT(
        {
            play_another_release();
            unsetenv("ALLEGRO");
            bool all = true;
            for (const auto& c : cases) {
                std::string shown;
                {
                    // Each row needs its own directory, or the row without a file could find the
                    // first row's sound.cfg. The inner block also matters at the end: std::exit
                    // destroys no local objects, so the directory object must be gone before it is
                    // called.
                    ScratchDir scratch{"kestrix-soundcfg"};
                    if (c.file && !write_bytes("sound.cfg", c.file)) std::exit(2);
                    shown = install_outcome();
                }
                if (shown != c.shown) std::fprintf(stderr, "%s", shown.c_str());
                all = all && shown == c.shown;
            }
            std::exit(all ? 0 : 1);
        },
        testing::ExitedWithCode(0), testing::MatchesRegex(another_release_told));
}

}  // namespace
