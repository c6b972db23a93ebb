/*
 * Runs the pop-up lists from which a card or a mixing frequency is picked. popup_list opens a
 * one-object dialog; the library asks that object's getter for the count and texts, and list_proc
 * decides when it closes. The selection stays in the object's d1, which popup_list limits to the
 * getter's present count and returns.
 */
#include "setup/popup_lists.h"

#include "setup/card_tables.h"
#include "setup/dialog_idle.h"
#include "setup/dialog_state.h"

namespace {

char* entry(const char* s)
{
    return const_cast<char*>(s);
}

int list_proc(int msg, DIALOG* d, int c)
{
    // A request from outside to leave closes the list first.
    if (msg == MSG_IDLE && dialog_idle()) return D_CLOSE;
    d_list_proc(msg, d, c);
    // The library's own answer is dropped, so a D_CLOSE from d_list_proc for another message does
    // not end the pop-up.
    return msg == MSG_DCLICK ? D_CLOSE : D_O_K;
}

}  // namespace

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
    if (index < 0) {
        if (list_size) *list_size = CARD_COUNT;
        return nullptr;
    }
    return index < CARD_COUNT ? entry(digi_cards[index].name) : nullptr;
}

char* midi_list_getter(int index, int* list_size)
{
    if (index < 0) {
        if (list_size) *list_size = CARD_COUNT;
        return nullptr;
    }
    return index < CARD_COUNT ? entry(midi_cards[index].name) : nullptr;
}

char* freq_list_getter(int index, int* list_size)
{
    // The entries run from 0 up to and including the card's default_freq_index: an index of 2
    // offers three labels. The count therefore changes with digi_index.
    int offered = digi_cards[card_position(digi_index)].default_freq_index + 1;
    if (index < 0) {
        if (list_size) *list_size = offered;
        return nullptr;
    }
    return index < offered ? entry(freq_labels[index]) : nullptr;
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
    int n = 0;
    // A negative index makes the getter store its count in n and return null.
    getter(-1, &n);
    return n;
}

int popup_list(DIALOG* list_dialog)
{
    popup_dialog(list_dialog, 0);
    DIALOG& list = list_dialog[0];
    // dp carries the getter as an untyped pointer, so it is cast back to its real type before the
    // call.
    int n = list_size(reinterpret_cast<char* (*)(int, int*)>(list.dp));
    // A shorter frequency list than last time moves the choice into it.
    if (list.d1 >= n) list.d1 = n - 1;
    // With no entries the line above gives -1; the result is still 0.
    if (list.d1 < 0) list.d1 = 0;
    return list.d1;
}
