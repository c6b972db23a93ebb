// The setup utility's dialog state as it reaches "sound.cfg": the choices
// in its lists, the read-back of installed settings and the nine lines.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <vector>
#include <string>

#include "setup/buttons.h"
#include "setup/card_tables.h"
#include "setup/config_file.h"
#include "setup/dialog.h"
#include "setup/start.h"
#include "support/child_process.h"

namespace {

// The file's text after `steps`, each run from the dialog as it starts.
std::string config_after(const std::function<void()>& steps)
{
    // The steps change global dialog state, so each call runs them in a child of its own. In one
    // process the 16129 left by the lower frequency case would reach the MPU-401 case after it,
    // which expects 0.
    ChildResult r = run_in_child([&] {
        steps();
        std::fputs(sound_config_text().c_str(), stdout);
    });
    EXPECT_EQ(r.exit_code, 0) << r.out;
    return r.out;
}

// The values are texts, not numbers, so that a case can expect an empty one: an empty mpu_port
// gives the line "mpu_port = " with nothing after the sign.
std::string config(const char* digi, const char* midi, const char* flip, const char* sb_port, const char* dma,
                   const char* irq, const char* freq, const char* fm_port, const char* mpu_port)
{
    return std::string("digi_card = ") + digi + "\nmidi_card = " + midi + "\nflip_pan = " + flip +
           "\nsb_port = " + sb_port + "\nsb_dma = " + dma + "\nsb_irq = " + irq + "\nsb_freq = " + freq +
           "\nfm_port = " + fm_port + "\nmpu_port = " + mpu_port + "\n";
}

void tick_flip_stereo()
{
    main_dialog[FLIP_STEREO_BOX].flags |= D_SELECTED;
}

// Choosing a digital card also picks the last frequency in its list, so going back to None gives
// 11906, not the 0 of the untouched dialog. There is one MIDI port text, "388" at first: it goes
// to fm_port, to mpu_port instead for MPU-401 (entry 6), and to both sb_port and fm_port for SB
// Midi (entry 5).
TEST(SetupConfigText, TheNineLinesFollowTheDialog)
{
    struct Case {
        const char* what;
        std::function<void()> steps;
        std::string text;
    } cases[] = {
        {"the dialog as it starts", [] {}, config("0", "0", "0", "220", "1", "7", "0", "388", "")},
        {"SoundBlaster Pro, at its highest frequency", [] { choose_digi_card(5); },
         config("5", "0", "0", "220", "1", "7", "22727", "388", "")},
        {"SoundBlaster 16", [] { choose_digi_card(6); }, config("6", "0", "0", "220", "1", "7", "45454", "388", "")},
        {"SB (autodetect)", [] { choose_digi_card(1); }, config("1", "0", "0", "220", "1", "7", "16129", "388", "")},
        {"back to None", [] { choose_digi_card(6), choose_digi_card(0); },
         config("0", "0", "0", "220", "1", "7", "11906", "388", "")},
        {"a lower frequency", [] { choose_digi_card(6), choose_frequency(1); },
         config("6", "0", "0", "220", "1", "7", "16129", "388", "")},
        {"MPU-401 takes the port as its own", [] { choose_midi_card(6); },
         config("0", "6", "0", "220", "1", "7", "0", "", "388")},
        {"SB Midi plays through the Sound Blaster's port", [] { choose_midi_card(5); },
         config("0", "5", "0", "388", "1", "7", "0", "388", "")},
        {"back from MPU-401 to OPL3", [] { choose_midi_card(6), choose_midi_card(4); },
         config("0", "4", "0", "220", "1", "7", "0", "388", "")},
        {"Flip Stereo: ticked", tick_flip_stereo, config("0", "0", "1", "220", "1", "7", "0", "388", "")},
        {"typed texts as they stand",
         [] {
             std::snprintf(sb_port_str, sizeof sb_port_str, "240");
             std::snprintf(sb_irq_str, sizeof sb_irq_str, "5");
             sb_dma_str[0] = 0;
             std::snprintf(midi_port_str, sizeof midi_port_str, "330");
             // Choosing the card after typing shows that the choice moves the typed 330 to
             // mpu_port and does not put 388 back.
             choose_midi_card(6);
         },
         config("0", "6", "0", "240", "", "5", "0", "", "330")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(config_after(c.steps), c.text);
    }
}

// The frequency comes before port, dma and irq here, while config() takes it after them, so the
// same numbers stand in a different order in the two calls of a case.
PlatSoundSettings installed(int digi, int midi, int flip, int freq, int port, int dma, int irq)
{
    PlatSoundSettings s;
    s.digi_card = digi;
    s.midi_card = midi;
    s.flip_pan = flip;
    s.freq = freq;
    s.port = port;
    s.dma = dma;
    s.irq = irq;
    return s;
}

// The card names on the buttons, then the file's text.
std::string shown_after(const std::function<void()>& steps)
{
    ChildResult r = run_in_child([&] {
        steps();
        std::printf("%s / %s\n%s", digi_name, midi_name, sound_config_text().c_str());
    });
    EXPECT_EQ(r.exit_code, 0) << r.out;
    return r.out;
}

// An id outside 0 to 6 is shown as entry 1, autodetect. The port is written in hexadecimal, dma
// and irq in decimal, so -1 gives "ffffffff" for the one and "-1" for the others, and 0x220 gives
// "220".
TEST(SetupReadBack, InstalledSettingsAsTheDialogShowsThem)
{
    const int alsa = 0x414c5341;
    struct Case {
        const char* what;
        std::function<void()> steps;
        std::string shown;
    } cases[] = {
        {"a host driver beyond the tables is the autodetect entry",
         [=] { apply_sound_settings(installed(alsa, alsa, 0, 0, -1, -1, -1)); },
         "SB (autodetect) / OPL (autodetect)\n" + config("1", "1", "0", "ffffffff", "-1", "-1", "0", "388", "")},
        {"ids below the tables too", [] { apply_sound_settings(installed(-1, 7, 0, 0, -1, -1, -1)); },
         "SB (autodetect) / OPL (autodetect)\n" + config("1", "1", "0", "ffffffff", "-1", "-1", "0", "388", "")},
        {"nothing installed is None, the MIDI port keeps its text",
         [] {
             // Other cards are chosen first because the dialog already starts at None, and the
             // case would otherwise pass even if the cards were never set. The frequency is kept
             // as given: 22727, though None's list holds only 11906.
             choose_digi_card(6);
             choose_midi_card(6);
             std::snprintf(midi_port_str, sizeof midi_port_str, "330");
             apply_sound_settings(installed(0, 0, 0, 22727, 0x220, 1, 10));
         },
         "None / None\n" + config("0", "0", "0", "220", "1", "10", "22727", "330", "")},
        {"an id within the tables is its own entry, whatever the port",
         [] { apply_sound_settings(installed(6, 6, 0, 45454, 0x7fffffff, 3, 5)); },
         "SoundBlaster 16 / MPU-401\n" + config("6", "6", "0", "7fffffff", "3", "5", "45454", "", "388")},
        {"the widest numbers fit whole",
         [] { apply_sound_settings(installed(1, 0, 0, -2147483647 - 1, -1, -2147483647 - 1, -2147483647 - 1)); },
         "SB (autodetect) / None\n" +
             config("1", "0", "0", "ffffffff", "-2147483648", "-2147483648", "-2147483648", "388", "")},
        {"a flip ticks the box", [] { apply_sound_settings(installed(1, 0, 1, 0, -1, -1, -1)); },
         "SB (autodetect) / None\n" + config("1", "0", "1", "ffffffff", "-1", "-1", "0", "388", "")},
        {"no flip leaves a ticked box ticked",
         [] {
             // The tick has to come first: this shows that a flip of 0 does not clear it.
             tick_flip_stereo();
             apply_sound_settings(installed(1, 0, 0, 0, -1, -1, -1));
         },
         "SB (autodetect) / None\n" + config("1", "0", "1", "ffffffff", "-1", "-1", "0", "388", "")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(shown_after(c.steps), c.shown);
    }
}

TEST(SetupReadBack, AFlipLeavesTheBoxSelectedAndNothingElse)
{
    ChildResult r = run_in_child([] {
        // Three other flags are set and the selected one is not. The exact comparison below then
        // holds only if the flags are replaced; a bit merely ORed in would leave the three and
        // print 0.
        main_dialog[FLIP_STEREO_BOX].flags = D_GOTFOCUS | D_GOTMOUSE | D_DIRTY;
        apply_sound_settings(installed(1, 0, 1, 0, -1, -1, -1));
        std::printf("%d", main_dialog[FLIP_STEREO_BOX].flags == D_SELECTED);
    });
    EXPECT_EQ(r.out, "1");
}

TEST(SetupLists, EntriesAndTheFrequenciesEachCardOffers)
{
    EXPECT_EQ(list_size(digi_list_getter), 7);
    EXPECT_EQ(list_size(midi_list_getter), 7);
    EXPECT_STREQ(digi_list_getter(5, nullptr), "SoundBlaster Pro");
    EXPECT_STREQ(midi_list_getter(6, nullptr), "MPU-401");
    // A negative index is the list protocol's question for the size, answered with null in place
    // of a text; here even the pointer for the size is null.
    EXPECT_EQ(digi_list_getter(-1, nullptr), nullptr);

    ChildResult r = run_in_child([] {
        // The cards are chosen in turn in one child, so each choice has to replace the list and
        // frequency of the card before, as when four entries shrink to three from card 4 to card
        // 5.
        for (int card = 0; card < CARD_COUNT; card++) {
            choose_digi_card(card);
            int n = list_size(freq_list_getter);
            std::printf("%d:%d %s %s|", card, n, freq_list_getter(n - 1, nullptr), freq_text);
        }
    });
    EXPECT_EQ(r.out,
              "0:1 11906 (386) 11906|1:2 16129 (486) 16129|2:2 16129 (486) 16129|3:2 16129 (486) 16129|"
              "4:4 45454 (Pentium) 45454|5:3 22727 (486-DX2) 22727|6:4 45454 (Pentium) 45454|");
}

TEST(SetupCommandLine, NothingOrNodetectFirst)
{
    struct Case {
        // Only args[1] decides, compared whole and in exact case; later arguments change nothing,
        // so "-nodetect foo -x" passes and "foo -nodetect" does not.
        std::vector<const char*> args;
        bool accepted;
        bool detect;
    } cases[] = {
        {{"setup"}, true, true},
        {{"setup", "-nodetect"}, true, false},
        {{"setup", "-nodetect", "foo", "-x"}, true, false},
        {{"setup", "-x"}, false, true},
        {{"setup", "-NODETECT"}, false, true},
        {{"setup", "-nodetectx"}, false, true},
        {{"setup", "nodetect"}, false, true},
        {{"setup", ""}, false, true},
        {{"setup", "foo", "-nodetect"}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.size() > 1 ? c.args[1] : "(none)");
        // Starting from the opposite value shows that the parser itself writes the result: for
        // "setup" alone it goes in false and must come out true.
        bool detect = !c.detect;
        EXPECT_EQ(parse_setup_arguments((int)c.args.size(), c.args.data(), &detect), c.accepted);
        // For a refused command line the value of detect is left open.
        if (c.accepted) {
            EXPECT_EQ(detect, c.detect);
        }
    }
}

TEST(SetupCommandLine, UsageText)
{
    ChildResult r = run_in_child(print_usage);
    EXPECT_EQ(r.out,
              "setup [options]\n\nValid options are:\n"
              "       -nodetect       Bypasses automatic soundcard detection on startup\n");
}

}  // namespace
