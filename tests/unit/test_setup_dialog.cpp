// The setup utility's dialogs as Allegro 4.4 reads them.
#include <gtest/gtest.h>

#include <cstring>

#include "setup/dialog.h"

namespace {

// Counts entries until one has a null proc, the end mark of an Allegro dialog array. A table
// without that mark would be read past its end.
int objects(const DIALOG* d)
{
    int n = 0;
    while (d[n].proc) n++;
    return n;
}

TEST(SetupDialog, TwentySixObjectsAndTheEndMark)
{
    EXPECT_EQ(objects(main_dialog), 26);
    EXPECT_STREQ(static_cast<const char*>(main_dialog[FLIP_STEREO_BOX].dp), "Flip Stereo:");
    // 27 is the ASCII code of Escape, so that key presses the button.
    EXPECT_EQ(main_dialog[EXIT_WITHOUT_SAVING_BUTTON].key, 27);
    EXPECT_EQ(main_dialog[AUTODETECT_BUTTON].key, 'a');
}

TEST(SetupDialog, NoListHasASelectionArrayAndNoTextAFont)
{
    // 4.4 reads dp2 of a list as its multiple selection and of a text as
    // its font.
    for (DIALOG* d : {main_dialog, digi_list_dialog, midi_list_dialog, freq_list_dialog})
        for (int i = 0; d[i].proc; i++) {
            SCOPED_TRACE(i);
            // i still walks whole tables here, so an object added to one of them later is covered
            // without a change to the test.
            EXPECT_EQ(d[i].dp2, nullptr);
            EXPECT_EQ(d[i].dp3, nullptr);
        }
}

TEST(SetupDialog, EditFieldsTypeTheirLimitIntoBuffersThatHoldAnyReadBack)
{
    const struct {
        int object;
        char* text;
        int limit;
    } edits[] = {{SB_PORT_EDIT, sb_port_str, 3}, {SB_IRQ_EDIT, sb_irq_str, 1}, {SB_DMA_EDIT, sb_dma_str, 1},
                 {MIDI_PORT_EDIT, midi_port_str, 3}};
    for (const auto& e : edits) {
        SCOPED_TRACE(e.object);
        EXPECT_EQ(main_dialog[e.object].proc, d_edit_proc);
        // Compares pointers, not text: the edit field has to type straight into the shared buffer.
        EXPECT_EQ(main_dialog[e.object].dp, e.text);
        // d1 counts characters without the terminating zero, so a limit of 3 needs four bytes.
        EXPECT_EQ(main_dialog[e.object].d1, e.limit);
    }
    // The longest text of a 32-bit int has 11 characters, so a buffer needs at least 12 bytes with
    // the terminator.
    EXPECT_GE(EDIT_TEXT_SIZE, (int)std::strlen("-2147483648") + 1);
    EXPECT_EQ(main_dialog[DIGI_CARD_BUTTON].dp, digi_name);
    EXPECT_EQ(main_dialog[MIDI_CARD_BUTTON].dp, midi_name);
    EXPECT_EQ(main_dialog[FREQ_BUTTON].dp, freq_text);
}

TEST(SetupDialog, PopUpListsCloseThemselvesOnADoubleClickOnly)
{
    for (DIALOG* d : {digi_list_dialog, midi_list_dialog, freq_list_dialog}) {
        EXPECT_EQ(objects(d), 1);
        EXPECT_EQ(d[0].x, 240);
        EXPECT_EQ(d[0].y, 100);
        // D_EXIT is the flag by which an Allegro object asks to close its dialog.
        EXPECT_TRUE(d[0].flags & D_EXIT);
        EXPECT_EQ(d[0].proc(MSG_KEY, &d[0], 0), D_O_K) << "Enter does nothing";
        EXPECT_EQ(d[0].proc(MSG_DCLICK, &d[0], 0), D_CLOSE);
    }
}

}  // namespace
