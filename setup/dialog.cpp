/*
 * Holds the dialog's state and runs its pop-ups. The main dialog is copied from a constant
 * template before main(), and its changing texts are pointers into the global buffers, so code
 * that rewrites a buffer changes what the next redraw shows. Pop-up lists get their entries
 * through getter callbacks, and popup_list turns the selection into a valid index for the button
 * that opened the list. Message boxes and lists poll dialog_idle while they wait and close
 * themselves on a request to leave, which then reaches the main dialog.
 */
#include "setup/dialog.h"

#include "setup/buttons.h"
#include "setup/card_tables.h"

int digi_index = 0;
int midi_index = 0;
char digi_name[CARD_NAME_SIZE] = "None";
char midi_name[CARD_NAME_SIZE] = "None";
// Matches midi_index 0, whose table entry uses the FM port; the two have to change together.
bool midi_uses_fm = true;
// Port texts are hexadecimal without a prefix, as the read-back prints them; IRQ and DMA are
// decimal.
char sb_port_str[EDIT_TEXT_SIZE] = "220";
char sb_irq_str[EDIT_TEXT_SIZE] = "7";
char sb_dma_str[EDIT_TEXT_SIZE] = "1";
char midi_port_str[EDIT_TEXT_SIZE] = "388";
char freq_text[FREQ_TEXT_SIZE] = "0";
bool sound_installed = false;

namespace {

// The library's dialog fields and list callbacks take non-const pointers; the literals and table
// names passed through here must not be written to.
char* text(const char* s)
{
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

// Its constructor does the filling during static initialization. It has to stay below the
// template, since objects in one source file are initialized in order of definition.
struct MainDialogInit {
    MainDialogInit() { init_main_dialog(); }
} main_dialog_init;

}  // namespace

DIALOG main_dialog[MAIN_DIALOG_OBJECTS + 1];

void init_main_dialog()
{
    // Runs up to and including MAIN_DIALOG_OBJECTS, so the end mark with its null procedure is
    // copied too. The copy also resets the flags, which unticks the stereo box.
    for (int i = 0; i <= MAIN_DIALOG_OBJECTS; i++) main_dialog[i] = main_dialog_template[i];
    main_dialog[DIGI_CARD_BUTTON].dp = digi_name;
    // The edit fields type straight into these buffers. Their d1 in the template is the typing
    // limit, 3 characters for a port, well within EDIT_TEXT_SIZE.
    main_dialog[SB_PORT_EDIT].dp = sb_port_str;
    main_dialog[SB_IRQ_EDIT].dp = sb_irq_str;
    main_dialog[SB_DMA_EDIT].dp = sb_dma_str;
    main_dialog[MIDI_CARD_BUTTON].dp = midi_name;
    main_dialog[MIDI_PORT_EDIT].dp = midi_port_str;
    main_dialog[FREQ_BUTTON].dp = freq_text;
}

bool flip_stereo_ticked()
{
    return (main_dialog[FLIP_STEREO_BOX].flags & D_SELECTED) != 0;
}

bool dialog_idle()
{
    plat_idle();
    return plat_quit_requested();
}

namespace {

// The box's frame is its idle object; a request from outside to leave
// closes the box first.
int message_box_frame_proc(int msg, DIALOG* d, int c)
{
    // Other messages, and idle ones without a request, go on to the normal frame procedure.
    if (msg == MSG_IDLE && dialog_idle()) return D_CLOSE;
    return d_shadow_box_proc(msg, d, c);
}

int list_proc(int msg, DIALOG* d, int c)
{
    // A request from outside to leave closes the list first.
    if (msg == MSG_IDLE && dialog_idle()) return D_CLOSE;
    // The result is dropped on purpose: passing it on would let the library's procedure decide
    // when the pop-up closes.
    d_list_proc(msg, d, c);
    return msg == MSG_DCLICK ? D_CLOSE : D_O_K;
}

}  // namespace

// alert builds its own dialog and takes the frame procedure from the global gui_shadow_box_proc,
// so that pointer is swapped just for the call. It must be put back afterwards, or later users of
// the shadow box would get the idle check as well.
void message_box(const char* line1, const char* line2, const char* button)
{
    DIALOG_PROC frame = gui_shadow_box_proc;
    gui_shadow_box_proc = message_box_frame_proc;
    alert(line1, line2, nullptr, button, nullptr, 0, 0);
    gui_shadow_box_proc = frame;
}

DIALOG digi_list_dialog[2] = {
    {digi_list_proc, 240, 100, 160, 70, 255, 5, 0, D_EXIT, 0, 0, (void*)digi_list_getter, nullptr, nullptr},
    {nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr},
};

DIALOG midi_list_dialog[2] = {
    {midi_list_proc, 240, 100, 160, 70, 255, 5, 0, D_EXIT, 0, 0, (void*)midi_list_getter, nullptr, nullptr},
    {nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr},
};

DIALOG freq_list_dialog[2] = {
    {freq_list_proc, 240, 100, 160, 50, 255, 5, 0, D_EXIT, 0, 0, (void*)freq_list_getter, nullptr, nullptr},
    {nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr},
};

char* digi_list_getter(int index, int* list_size)
{
    // A negative index asks for the count, which goes out through the pointer; the null result is
    // then not an entry.
    if (index < 0) {
        if (list_size) *list_size = CARD_COUNT;
        return nullptr;
    }
    return index < CARD_COUNT ? text(digi_cards[index].name) : nullptr;
}

char* midi_list_getter(int index, int* list_size)
{
    if (index < 0) {
        if (list_size) *list_size = CARD_COUNT;
        return nullptr;
    }
    return index < CARD_COUNT ? text(midi_cards[index].name) : nullptr;
}

char* freq_list_getter(int index, int* list_size)
{
    // The stored index is the last one offered, so the count is one more: "SoundBlaster Pro" has 2
    // and offers 3 entries, "None" has 0 and offers 1. card_position keeps the table lookup in
    // range.
    int offered = digi_cards[card_position(digi_index)].default_freq_index + 1;
    if (index < 0) {
        if (list_size) *list_size = offered;
        return nullptr;
    }
    return index < offered ? text(freq_labels[index]) : nullptr;
}

int digi_list_proc(int msg, DIALOG* d, int c)
{
    return list_proc(msg, d, c);
}

int midi_list_proc(int msg, DIALOG* d, int c)
{
    return list_proc(msg, d, c);
}

int freq_list_proc(int msg, DIALOG* d, int c)
{
    return list_proc(msg, d, c);
}

int list_size(char* (*getter)(int, int*))
{
    // Stays 0 if the getter stores no count.
    int n = 0;
    getter(-1, &n);
    return n;
}

// The choice is read from the list's d1 and not from popup_dialog's result, so closing with Escape
// also yields an entry and the caller applies it.
int popup_list(DIALOG* list_dialog)
{
    popup_dialog(list_dialog, 0);
    DIALOG& list = list_dialog[0];
    // dp holds the getter as an untyped pointer, so it is cast back to the exact callback type.
    // With 3 entries now and d1 still 3 from a list of 4, the choice becomes 2.
    int n = list_size(reinterpret_cast<char* (*)(int, int*)>(list.dp));
    // A shorter frequency list than last time moves the choice into it.
    if (list.d1 >= n) list.d1 = n - 1;
    // Catches an empty list, where n - 1 is -1; the result is then 0 although no such entry
    // exists.
    if (list.d1 < 0) list.d1 = 0;
    return list.d1;
}
