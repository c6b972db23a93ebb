#include <gtest/gtest.h>

#include "platform/allegro_base.h"
#include "platform/keys.h"

namespace {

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

    for (int dos = 0; dos < DOS_KEY_MAX; dos++) {
        for (const int* k = dos_key_to_al4(dos); *k >= 0; k++) {
            EXPECT_EQ(al4_key_to_dos(*k), dos) << "scan code " << dos;

        }
    }
    for (int none : {0, 85, 89, 90, 94, 127, -1, 128})
        EXPECT_EQ(*dos_key_to_al4(none), -1) << none;
}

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
    key[__allegro_KEY_8_PAD] = 1;
    EXPECT_EQ(dos_key(KEY_UP), 1);
    EXPECT_EQ(dos_key(KEY_DOWN), 0);
    key[__allegro_KEY_8_PAD] = 0;
    EXPECT_EQ(dos_key(KEY_UP), 0);
    EXPECT_EQ(dos_key(-1), 0);
    EXPECT_EQ(dos_key(200), 0);
}

}  // namespace
