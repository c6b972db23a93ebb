/*
 * Builds the setup screen as one table of library GUI objects. The constant template holds the
 * layout; init_main_dialog copies it into main_dialog, then attaches the dialog_state buffers to
 * the objects whose text changes. Those objects and the rest of the program share the buffers, so
 * typed text needs no copying back. Rows are reached by the enum in main_dialog.h, so adding or
 * moving one means renumbering there.
 */
#include "setup/main_dialog.h"

#include "setup/dialog_procs.h"
#include "setup/dialog_state.h"

namespace {

char* text(const char* s)
{
    // dp is not const, but the literals passed here go to labels and buttons, which only draw
    // them. The edit objects, which write through dp, get buffers instead.
    return const_cast<char*>(s);
}

// Places, sizes, colours, keys and flags; the texts that change are set by
// init_main_dialog.
const DIALOG main_dialog_template[MAIN_DIALOG_OBJECTS + 1] = {
    // proc, x, y, w, h, fg, bg, key, flags, d1, d2, dp, dp2, dp3
    {d_clear_proc, 0, 0, 0, 0, 255, 1, 0, 0, 0, 0, nullptr, nullptr, nullptr},
    {d_box_proc, 40, 40, 160, 220, 255, 8, 0, 0, 0, 0, nullptr, nullptr, nullptr},
    {d_box_proc, 440, 40, 160, 220, 255, 8, 0, 0, 0, 0, nullptr, nullptr, nullptr},
    {d_ctext_proc, 320, 4, 1, 1, 255, 1, 0, 0, 0, 0, text("Kestrix Sound Setup"), nullptr, nullptr},
    {d_ctext_proc, 320, 15, 1, 1, 255, 1, 0, 0, 0, 0, text("by Rhys Annock"), nullptr, nullptr},
    {d_text_proc, 55, 25, 1, 1, 255, 1, 0, 0, 0, 0, text("Digital Settings"), nullptr, nullptr},
    {d_text_proc, 470, 25, 1, 1, 255, 1, 0, 0, 0, 0, text("Midi Settings"), nullptr, nullptr},
    {exit_without_saving_proc, 240, 440, 160, 25, 255, 5, 27, D_EXIT, 0, 0, text("Exit Without Saving"), nullptr,
     nullptr},
    {autodetect_proc, 240, 40, 160, 25, 255, 5, 'a', D_EXIT, 0, 0, text("Autodetect Settings"), nullptr, nullptr},
    {d_text_proc, 50, 60, 160, 15, 255, 8, 0, 0, 0, 0, text("Card Name:"), nullptr, nullptr},
    {digi_card_proc, 50, 70, 140, 25, 255, 5, 0, D_EXIT, 0, 0, nullptr, nullptr, nullptr},
    {d_text_proc, 50, 100, 160, 15, 255, 8, 0, 0, 0, 0, text("Base Address:"), nullptr, nullptr},
    {d_edit_proc, 50, 110, 120, 15, 255, 8, 0, 0, 3, 0, nullptr, nullptr, nullptr},
    {d_text_proc, 50, 130, 120, 15, 255, 8, 0, 0, 0, 0, text("IRQ:"), nullptr, nullptr},
    {d_edit_proc, 50, 140, 120, 15, 255, 8, 0, 0, 1, 0, nullptr, nullptr, nullptr},
    {d_text_proc, 50, 160, 120, 15, 255, 8, 0, 0, 0, 0, text("DMA:"), nullptr, nullptr},
    {d_edit_proc, 50, 170, 120, 15, 255, 8, 0, 0, 1, 0, nullptr, nullptr, nullptr},
    {d_check_proc, 50, 190, 140, 12, 255, 8, 0, 0, 0, 0, text("Flip Stereo:"), nullptr, nullptr},
    {test_settings_proc, 240, 360, 160, 25, 255, 5, 0, D_EXIT, 0, 0, text("Test Settings"), nullptr, nullptr},
    {exit_and_save_proc, 240, 400, 160, 25, 255, 5, 0, D_EXIT, 0, 0, text("Exit and Save"), nullptr, nullptr},
    {d_text_proc, 450, 60, 160, 15, 255, 8, 0, 0, 0, 0, text("Card Name:"), nullptr, nullptr},
    {midi_card_proc, 450, 70, 140, 25, 255, 5, 0, D_EXIT, 0, 0, nullptr, nullptr, nullptr},
    {d_text_proc, 450, 100, 160, 15, 255, 8, 0, 0, 0, 0, text("Port:"), nullptr, nullptr},
    {d_edit_proc, 450, 110, 120, 15, 255, 8, 0, 0, 3, 0, nullptr, nullptr, nullptr},
    {d_text_proc, 50, 215, 120, 15, 255, 8, 0, 0, 0, 0, text("Mixing Frequency:"), nullptr, nullptr},
    {freq_proc, 50, 230, 140, 25, 255, 5, 0, D_EXIT, 0, 0, nullptr, nullptr, nullptr},
    {nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr},
};

// Statics in one file are constructed from top to bottom, so this has to stay below the template:
// its rows are complete when the constructor copies them.
struct MainDialogInit {
    MainDialogInit() { init_main_dialog(); }
} main_dialog_init;

}  // namespace

// Without an initializer this is zeroed before constructors run, so nothing clears it again after
// main_dialog_init, defined above it, has filled it.
DIALOG main_dialog[MAIN_DIALOG_OBJECTS + 1];

void init_main_dialog()
{
    // The end mark is copied too: rows 0 to 25 are objects, row 26 has the null proc at which the
    // library stops. This comes before the dp lines, since the template's null dp would overwrite
    // them.
    for (int i = 0; i <= MAIN_DIALOG_OBJECTS; i++) main_dialog[i] = main_dialog_template[i];
    main_dialog[DIGI_CARD_BUTTON].dp = digi_name;
    main_dialog[SB_PORT_EDIT].dp = sb_port_str;
    main_dialog[SB_IRQ_EDIT].dp = sb_irq_str;
    main_dialog[SB_DMA_EDIT].dp = sb_dma_str;
    main_dialog[MIDI_CARD_BUTTON].dp = midi_name;
    main_dialog[MIDI_PORT_EDIT].dp = midi_port_str;
    main_dialog[FREQ_BUTTON].dp = freq_text;
}
