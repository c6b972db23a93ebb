/*
 * Checks the mapping between the DOS scan codes in the game's KEY_ constants and Allegro's own key
 * numbers, in both directions. Several Allegro keys can share one scan code, so dos_key_to_al4
 * yields a list ended by a negative number, while al4_key_to_dos yields a single code, or 0 for
 * none. Held keys and keystrokes are then tested on top of that mapping, through the globals key
 * and key_shifts.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>

#include "platform/allegro_base.h"
#include "platform/keys.h"
#include "support/saved_value.h"

namespace {

// Literal numbers are compared because the round trip below would not notice a constant that
// changed together with its mapping.
TEST(Keys, ScanCodesTheGameStores)
{
    EXPECT_EQ(KEY_ESC, 1);
    EXPECT_EQ(KEY_TAB, 15);
    EXPECT_EQ(KEY_T, 20);
    EXPECT_EQ(KEY_ENTER, 28);
    EXPECT_EQ(KEY_CONTROL, 29);
    EXPECT_EQ(KEY_H, 35);
    EXPECT_EQ(KEY_LSHIFT, 42);
    EXPECT_EQ(KEY_X, 45);
    EXPECT_EQ(KEY_C, 46);
    EXPECT_EQ(KEY_COMMA, 51);
    EXPECT_EQ(KEY_STOP, 52);
    EXPECT_EQ(KEY_RSHIFT, 54);
    EXPECT_EQ(KEY_ALT, 56);
    EXPECT_EQ(KEY_SPACE, 57);
    EXPECT_EQ(KEY_CAPSLOCK, 58);
    EXPECT_EQ(KEY_F1, 59);
    EXPECT_EQ(KEY_F4, 62);
    EXPECT_EQ(KEY_F10, 68);
    EXPECT_EQ(KEY_HOME, 71);
    EXPECT_EQ(KEY_UP, 72);
    EXPECT_EQ(KEY_PGUP, 73);
    EXPECT_EQ(KEY_LEFT, 75);
    EXPECT_EQ(KEY_RIGHT, 77);
    EXPECT_EQ(KEY_END, 79);
    EXPECT_EQ(KEY_DOWN, 80);
    EXPECT_EQ(KEY_PGDN, 81);
    EXPECT_EQ(KEY_INSERT, 82);
    EXPECT_EQ(KEY_DEL, 83);
    EXPECT_EQ(KEY_F11, 87);
    EXPECT_EQ(KEY_F12, 88);
}

TEST(Keys, EveryMappedKeyRoundTrips)
{

    // A code without keys runs the inner loop zero times and passes unnoticed, so the loop after
    // this one checks such codes by themselves.
    for (int dos = 0; dos < DOS_KEY_MAX; dos++) {
        for (const int* k = dos_key_to_al4(dos); *k >= 0; k++) {
            EXPECT_EQ(al4_key_to_dos(*k), dos) << "scan code " << dos;

        }
    }
    // Codes without a key and codes out of range still yield a readable list, whose first element
    // is the end mark.
    for (int none : {0, 85, 89, 90, 94, 127, -1, 128})
        EXPECT_EQ(*dos_key_to_al4(none), -1) << none;
}

// Every scan code and the Allegro 4.4 key numbers measured for it here (a
// '+' joins keys that answer for the same code); codes not listed have none.
TEST(Keys, EveryScanCodeMatchesTheMeasuredTable)
{
    const char* measured =
        "1:59 2:28 3:29 4:30 5:31 6:32 7:33 8:34 9:35 10:36 11:27 12:61 13:62 14:63 15:64 "
        "16:17 17:23 18:5 19:18 20:20 21:25 22:21 23:9 24:15 25:16 26:65 27:66 28:67+91 "
        "29:117+118 30:1 31:19 32:4 33:6 34:7 35:8 36:10 37:11 38:12 39:68 40:69 41:60 "
        "42:115 43:70 44:26 45:24 46:3 47:22 48:2 49:14 50:13 51:72 52:73 53:74+86 54:116 "
        "55:87 56:119+120 57:75 58:126 59:47 60:48 61:49 62:50 63:51 64:52 65:53 66:54 "
        "67:55 68:56 69:125 70:124 71:78+44 72:84+45 73:80+46 74:88 75:82+41 76:42 "
        "77:83+43 78:89 79:79+38 80:85+39 81:81+40 82:76+37 83:77+90 84:92 86:71 87:57 "
        "88:58 91:121 92:122 93:123";
    std::map<int, std::set<int>> table;
    std::map<int, int> owner;
    std::istringstream in(measured);
    std::string entry;
    // Entries are split at white space, so each piece of the literal above has to end with a space
    // or two entries would run together.
    while (in >> entry) {
        const size_t colon = entry.find(':');
        const int dos = std::stoi(entry.substr(0, colon));
        std::istringstream keys(entry.substr(colon + 1));
        std::string k;
        while (std::getline(keys, k, '+')) {
            // For 28:67+91, table[28] becomes {67, 91}, and owner maps both 67 and 91 back to 28.
            table[dos].insert(std::stoi(k));
            owner[std::stoi(k)] = dos;
        }
    }
    for (int dos = 0; dos < DOS_KEY_MAX; dos++) {
        std::set<int> got;
        for (const int* k = dos_key_to_al4(dos); *k >= 0; k++) got.insert(*k);
        // Indexing creates an empty set for a code that is not listed, so such a code must have no
        // keys at all.
        EXPECT_EQ(got, table[dos]) << "scan code " << dos;
    }
    for (int al4 = 0; al4 < __allegro_KEY_MAX; al4++)
        EXPECT_EQ(al4_key_to_dos(al4), owner.count(al4) ? owner[al4] : 0) << "4.4 key " << al4;
}

// The cursor keys and their keypad twins give one code, such as 72 for both Up and keypad 8. Keys
// without a code and numbers out of range, here -5 and 999, give 0.
TEST(Keys, GreyCursorKeysShareTheKeypadCodes)
{
    struct {
        int al4, dos;
    } cases[] = {
        {__allegro_KEY_ESC, 1},      {__allegro_KEY_H, 35},       {__allegro_KEY_F1, 59},
        {__allegro_KEY_UP, 72},      {__allegro_KEY_8_PAD, 72},   {__allegro_KEY_LEFT, 75},
        {__allegro_KEY_4_PAD, 75},   {__allegro_KEY_ENTER_PAD, 28}, {__allegro_KEY_RCONTROL, 29},
        {__allegro_KEY_ALTGR, 56},   {__allegro_KEY_DEL_PAD, 83}, {__allegro_KEY_PAUSE, 0},
        {__allegro_KEY_SEMICOLON, 0}, {-5, 0},                    {999, 0},
    };
    for (auto& c : cases) EXPECT_EQ(al4_key_to_dos(c.al4), c.dos) << c.al4;
}

TEST(Keys, HeldKeysReadThroughTheTable)
{
    // Holding keypad 8 must count as holding Up, since both answer for scan code 72.
    key[__allegro_KEY_8_PAD] = 1;
    EXPECT_EQ(dos_key(KEY_UP), 1);
    EXPECT_EQ(dos_key(KEY_DOWN), 0);
    // Tests the release and also leaves the global array clear for other tests.
    key[__allegro_KEY_8_PAD] = 0;
    EXPECT_EQ(dos_key(KEY_UP), 0);
    EXPECT_EQ(dos_key(-1), 0);
    EXPECT_EQ(dos_key(200), 0);
}

// A keystroke holds the key in the bits above the low byte and the typed character in that byte.
// Enter becomes 28 * 256 + 13 = 7181. Delete loses its 127 and leaves 83 * 256 = 21248, while the
// keypad's Delete keeps its '.'.
TEST(Keys, KeyStrokesCarryTheScanCodeAndTheDeleteKeyTypesNothing)
{
    struct {
        int al4, c, dos, typed;
    } cases[] = {
        {__allegro_KEY_ENTER, 13, KEY_ENTER, 13},
        {__allegro_KEY_A, 'a', KEY_A, 'a'},
        {__allegro_KEY_BACKSPACE, 8, KEY_BACKSPACE, 8},
        {__allegro_KEY_F1, 0, KEY_F1, 0},
        // X11 types 127 for Delete; on DOS it typed nothing.
        {__allegro_KEY_DEL, 127, KEY_DEL, 0},
        {__allegro_KEY_DEL_PAD, '.', KEY_DEL, '.'},
        {__allegro_KEY_PAUSE, 0, 0, 0},
    };
    SavedValue saved_shifts{key_shifts};
    // Cleared so that the shift state left by earlier code cannot influence the conversion.
    key_shifts = 0;
    for (auto& c : cases)
        EXPECT_EQ(dos_keystroke(c.al4 << 8 | c.c), c.dos << 8 | c.typed) << c.al4;
}

}  // namespace
