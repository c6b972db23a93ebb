/*
 * Translates between PC scan codes and Allegro's key numbers in both directions. One table of
 * pairs is expanded on first use into two lookup arrays, and the held-key test and the keystroke
 * translation both go through them. Several Allegro keys may share a scan code, so the way there
 * yields a list and the way back a single code.
 */
#include "platform/keys.h"

#include <cctype>

#include "platform/allegro_base.h"

namespace {

// One scan code and the Allegro keys that answer for it. The list ends at -1, so three slots hold
// at most two keys.
struct KeyMap {
    int dos;
    int al4[3];
};

// The prefixed names are Allegro's numbers; the plain KEY_ names are the scan codes from keys.h.
#define A(k) __allegro_KEY_##k
const KeyMap key_table[] = {
    {1, {A(ESC), -1}}, {2, {A(1), -1}}, {3, {A(2), -1}}, {4, {A(3), -1}},
    {5, {A(4), -1}}, {6, {A(5), -1}}, {7, {A(6), -1}}, {8, {A(7), -1}},
    {9, {A(8), -1}}, {10, {A(9), -1}}, {11, {A(0), -1}}, {12, {A(MINUS), -1}},
    {13, {A(EQUALS), -1}}, {14, {A(BACKSPACE), -1}}, {15, {A(TAB), -1}}, {16, {A(Q), -1}},
    {17, {A(W), -1}}, {18, {A(E), -1}}, {19, {A(R), -1}}, {20, {A(T), -1}},
    {21, {A(Y), -1}}, {22, {A(U), -1}}, {23, {A(I), -1}}, {24, {A(O), -1}},
    {25, {A(P), -1}}, {26, {A(OPENBRACE), -1}}, {27, {A(CLOSEBRACE), -1}},
    {28, {A(ENTER), A(ENTER_PAD), -1}}, {29, {A(LCONTROL), A(RCONTROL), -1}},
    {30, {A(A), -1}}, {31, {A(S), -1}}, {32, {A(D), -1}}, {33, {A(F), -1}},
    {34, {A(G), -1}}, {35, {A(H), -1}}, {36, {A(J), -1}}, {37, {A(K), -1}},
    {38, {A(L), -1}}, {39, {A(COLON), -1}}, {40, {A(QUOTE), -1}}, {41, {A(TILDE), -1}},
    {42, {A(LSHIFT), -1}}, {43, {A(BACKSLASH), -1}}, {44, {A(Z), -1}}, {45, {A(X), -1}},
    {46, {A(C), -1}}, {47, {A(V), -1}}, {48, {A(B), -1}}, {49, {A(N), -1}},
    {50, {A(M), -1}}, {51, {A(COMMA), -1}}, {52, {A(STOP), -1}},
    {53, {A(SLASH), A(SLASH_PAD), -1}}, {54, {A(RSHIFT), -1}}, {55, {A(ASTERISK), -1}},
    {56, {A(ALT), A(ALTGR), -1}}, {57, {A(SPACE), -1}}, {58, {A(CAPSLOCK), -1}},
    {59, {A(F1), -1}}, {60, {A(F2), -1}}, {61, {A(F3), -1}}, {62, {A(F4), -1}},
    {63, {A(F5), -1}}, {64, {A(F6), -1}}, {65, {A(F7), -1}}, {66, {A(F8), -1}},
    {67, {A(F9), -1}}, {68, {A(F10), -1}}, {69, {A(NUMLOCK), -1}}, {70, {A(SCRLOCK), -1}},
    {71, {A(HOME), A(7_PAD), -1}}, {72, {A(UP), A(8_PAD), -1}}, {73, {A(PGUP), A(9_PAD), -1}},
    {74, {A(MINUS_PAD), -1}}, {75, {A(LEFT), A(4_PAD), -1}}, {76, {A(5_PAD), -1}},
    {77, {A(RIGHT), A(6_PAD), -1}}, {78, {A(PLUS_PAD), -1}}, {79, {A(END), A(1_PAD), -1}},
    {80, {A(DOWN), A(2_PAD), -1}}, {81, {A(PGDN), A(3_PAD), -1}},
    {82, {A(INSERT), A(0_PAD), -1}}, {83, {A(DEL), A(DEL_PAD), -1}},
    {84, {A(PRTSCR), -1}}, {86, {A(BACKSLASH2), -1}}, {87, {A(F11), -1}}, {88, {A(F12), -1}},
    {91, {A(LWIN), -1}}, {92, {A(RWIN), -1}}, {93, {A(MENU), -1}},
};
#undef A

struct Tables {
    int dos_to_al4[DOS_KEY_MAX][3];
    // One element longer than the highest key number, because al4_key_to_dos accepts
    // __allegro_KEY_MAX itself as an index.
    int al4_to_dos[__allegro_KEY_MAX + 1];
    Tables()
    {
        // Filling whole rows with -1 leaves unmapped scan codes with an empty, terminated list,
        // and mapped rows keep a terminator after their last key.
        for (auto& row : dos_to_al4) row[0] = row[1] = row[2] = -1;
        for (int& d : al4_to_dos) d = 0;
        for (const KeyMap& m : key_table) {
            for (int i = 0; i < 3 && m.al4[i] >= 0; i++) {
                dos_to_al4[m.dos][i] = m.al4[i];
                // Both keys of a pair lead back to one code: ENTER and ENTER_PAD each give 28.
                al4_to_dos[m.al4[i]] = m.dos;
            }
        }
    }
};

const Tables& tables()
{
    // Built on the first call and kept, so the row pointers handed out by dos_key_to_al4 stay
    // valid.
    static const Tables t;
    return t;
}

}  // namespace

const int* dos_key_to_al4(int scancode)
{
    // An out-of-range code gets a list holding only the terminator, so callers can loop without
    // checking for null.
    static const int none[1] = {-1};
    if (scancode < 0 || scancode >= DOS_KEY_MAX) return none;
    return tables().dos_to_al4[scancode];
}

int al4_key_to_dos(int al4key)
{
    if (al4key < 0 || al4key > __allegro_KEY_MAX) return 0;
    return tables().al4_to_dos[al4key];
}

int dos_key(int scancode)
{
    for (const int* k = dos_key_to_al4(scancode); *k >= 0; k++)
        if (key[*k]) return 1;
    return 0;
}

int dos_keypressed()
{
    return keypressed();
}

int dos_readkey()
{
    return dos_keystroke(readkey());
}

// Allegro packs its key number above the low eight bits and the character within them; only the
// key number needs the table.
int dos_keystroke(int k)
{
    int c = k & 0xff;
    // Under X11 Caps Lock toggles the server's lock whatever key_led_flag
    // says; player 1 accelerates with it, so undo its effect on typed names.
    if (!key_led_flag && (key_shifts & __allegro_KB_CAPSLOCK_FLAG) && c < 128 && std::isalpha(c))
        c = std::isupper(c) ? std::tolower(c) : std::toupper(c);
    const int scancode = al4_key_to_dos((k >> 8) & 0xff);
    // X11 types character 127 for the Delete key; the DOS keyboard typed
    // nothing, so text fields ignore it.
    if (scancode == KEY_DEL && c == 127) c = 0;
    // For Enter with character 13 this gives 28 * 256 + 13 = 7181, from the keypad as well. A key
    // without a scan code leaves the high byte 0 and keeps its character.
    return (scancode << 8) | c;
}
