// The "User Options" menu: its rows and what they edit, the keyboard set-up,
// the keys put to use when the menu redraws, and the volume slider's sound.
// The mouse speed is seen through the library's hook as Allegro 4.4.3 has it
// (src/x/xsystem.c, _xwin_mouse_interrupt); that test skips with another
// release.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/car.h"
#include "gui/options_menu.h"
#include "support/menu_key_script.h"
#include "support/scripted_machine.h"
#include "support/sound_recorder.h"
#include "support/allegro_internals.h"
#include "support/test_race_fixture.h"

#if KESTRIX_ALLEGRO_INTERNALS
#include <allegro/platform/aintunix.h>
#endif

namespace {

// The member initialisers take the snapshot when the object is created and the destructor puts it
// back, so a test that stops early at an ASSERT restores the options too.
struct Kept {
    int cars = perm_number_of_cars, volume = perm_volume, slowness = perm_mouse_slowness;
    int left = key_1_left, right = key_1_right, reverse = key_2_reverse;
    ~Kept()
    {
        perm_number_of_cars = cars;
        perm_volume = volume;
        perm_mouse_slowness = slowness;
        key_1_left = left;
        key_1_right = right;
        key_2_reverse = reverse;
        // The cars hold their own copies of the key codes, so restoring the options alone would
        // leave them driving with a test's keys.
        assign_player_keys();
    }
};

class OptionsMenuTest : public RaceTest {
protected:
    // This hides the base class's function of the same name, so the base has to be called by hand.
    // The menu is built once for the suite and shared by its tests.
    static void SetUpTestSuite()
    {
        RaceTest::SetUpTestSuite();
        build_options_menu();
    }
    void SetUp() override
    {
        RaceTest::SetUp();
        view_x = view_y = 0;
        // The menus outlive each test, so a selection left by the one before would shift every
        // count of Down strokes.
        options_menu->current = nullptr;
        keyboard()->current = nullptr;
    }
    // Finds a row by its index, which starts at 1 and counts the spacers. The result is null when
    // no row has that index.
    static Button* row(Menu* m, int index)
    {
        Button* b = m->buttons->begin();
        while (b && b->index != index) b = b->next();
        return b;
    }
    // Row 9 is itself a menu. The cast gives null if something else stands there, which the first
    // test checks before it uses the result.
    static Menu* keyboard() { return dynamic_cast<Menu*>(row(options_menu, 9)); }
    static std::vector<std::string> texts(Menu* m)
    {
        std::vector<std::string> v;
        for (Button* b = m->buttons->begin(); b; b = b->next()) v.push_back(b->text.chars());
        return v;
    }
    // A member of the fixture, so the values are taken before SetUp runs and put back after
    // TearDown.
    Kept kept;
};

TEST_F(OptionsMenuTest, TheRowsInOrderAndWhatEachEdits)
{
    EXPECT_STREQ(options_menu->text.chars(), "User Options");
    // The empty texts are the spacers at rows 4, 8 and 10. They take up an index, so the graphics
    // modes are rows 5 to 7 and the way back is row 11.
    EXPECT_EQ(texts(options_menu),
              (std::vector<std::string>{"Number of cars", "Sound volume", "Mouse slowness", "",
                                        "Graphics Mode:  640 x  480", "Graphics Mode:  800 x  600",
                                        "Graphics Mode: 1280 x 1024", "", "Keyboard Setup", "", "Back to Main Menu"}));
    auto* cars = dynamic_cast<NumberButton*>(row(options_menu, 1));
    ASSERT_NE(cars, nullptr);
    // Makes sure that the number of cars is a plain number row, as the cast above does not rule
    // out a slider.
    EXPECT_EQ(dynamic_cast<SliderButton*>(cars), nullptr);
    EXPECT_EQ(cars->value, &perm_number_of_cars);
    EXPECT_EQ(cars->min, 1);
    EXPECT_EQ(cars->max, 10);
    auto* volume = dynamic_cast<SliderButton*>(row(options_menu, 2));
    ASSERT_NE(volume, nullptr);
    EXPECT_EQ(volume->value, &perm_volume);
    EXPECT_EQ(volume->min, 0);
    EXPECT_EQ(volume->max, 255);
    // This callback is what makes a step of the volume audible. The mouse slowness has no such
    // effect and gets no_action.
    EXPECT_EQ(volume->callback, volume_changed);
    auto* slowness = dynamic_cast<SliderButton*>(row(options_menu, 3));
    ASSERT_NE(slowness, nullptr);
    EXPECT_EQ(slowness->value, &perm_mouse_slowness);
    EXPECT_EQ(slowness->min, 1);
    EXPECT_EQ(slowness->max, 5);
    EXPECT_EQ(slowness->callback, no_action);
    int (*const modes[])() = {select_mode_640x480, select_mode_800x600, select_mode_1280x1024};
    for (int i = 0; i < 3; i++) {
        auto* mode = dynamic_cast<CallbackButton*>(row(options_menu, 5 + i));
        ASSERT_NE(mode, nullptr) << i;
        EXPECT_EQ(mode->callback, modes[i]) << i;
    }
    for (int spacer : {4, 8, 10}) EXPECT_TRUE(row(options_menu, spacer)->is_inactive()) << spacer;
    // Pressing the way back gives -1, which ends this menu. run_options_menu() then returns 0 to
    // its caller, as the next test shows.
    EXPECT_EQ(row(options_menu, 11)->press(0), -1);

    // Escape is the way back from the keyboard set-up.
    ASSERT_NE(keyboard(), nullptr);
    EXPECT_EQ(texts(keyboard()), (std::vector<std::string>{"Player 1 Forwards #1", "Player 1 Forwards #2",
                                                           "Player 1 Reverse", "Player 1 Left", "Player 1 Right", "",
                                                           "Player 2 Forwards #1", "Player 2 Forwards #2",
                                                           "Player 2 Reverse", "Player 2 Left", "Player 2 Right"}));
    // Entry i belongs to row i + 1. The null stands for the spacer at row 6, between the two
    // players' keys.
    int* const targets[] = {&key_1_forwards_a, &key_1_forwards_b, &key_1_reverse, &key_1_left,
                            &key_1_right,      nullptr,           &key_2_forwards_a, &key_2_forwards_b,
                            &key_2_reverse,    &key_2_left,       &key_2_right};
    for (int i = 0; i < 11; i++) {
        auto* k = dynamic_cast<KeyButton*>(row(keyboard(), i + 1));
        if (!targets[i]) {
            EXPECT_EQ(k, nullptr);
            EXPECT_TRUE(row(keyboard(), i + 1)->is_inactive());
            continue;
        }
        ASSERT_NE(k, nullptr) << i;
        EXPECT_EQ(k->target, targets[i]) << i;
    }
    // Built once.
    Menu* built = options_menu;
    // A second call must keep the menu that exists, or pointers to its rows and the current
    // selection would be lost.
    build_options_menu();
    EXPECT_EQ(options_menu, built);
}

TEST_F(OptionsMenuTest, EachRowChangesItsOption)
{
    // Results count from 3 cars, volume 255 and slowness 2. Right adds one car, and with Alt held
    // it goes to the maximum of 10. A twentieth of 255 is 12 in whole numbers, so one step down
    // gives 243. In the typed case Enter opens the number, Backspace removes the 3 and the second
    // Enter accepts the 7.
    struct {
        const char* what;
        std::vector<int> held;
        std::vector<int> strokes;
        int* option;
        int result;
    } cases[] = {
        {"Right", {}, {stroke(KEY_RIGHT)}, &perm_number_of_cars, 4},
        {"Alt and Right", {KEY_ALT}, {stroke(KEY_RIGHT)}, &perm_number_of_cars, 10},
        {"typed over the old number", {}, {enter_stroke, backspace_stroke, '7', enter_stroke}, &perm_number_of_cars, 7},
        {"the volume by a twentieth", {}, {stroke(KEY_DOWN), stroke(KEY_LEFT)}, &perm_volume, 243},
        {"the mouse slowness by 1", {KEY_LSHIFT}, {stroke(KEY_DOWN), stroke(KEY_DOWN), stroke(KEY_RIGHT)},
         &perm_mouse_slowness, 3},
    };
    for (auto& c : cases) {
        perm_number_of_cars = 3;
        perm_volume = 255;
        perm_mouse_slowness = 2;
        // Without a selection the menu starts on its first row, so one Down reaches the volume and
        // two reach the mouse slowness.
        options_menu->current = nullptr;
        hold_keys(c.held);
        MenuKeyScript script;
        for (int k : c.strokes) script.add(k);
        // "Back to Main Menu" keeps the main menu running.
        for (int k : {stroke(KEY_END), enter_stroke}) script.add(k);
        EXPECT_EQ(run_options_menu(), 0) << c.what;
        // Keys still held would change what the strokes of the next case do.
        hold_keys(c.held, false);
        EXPECT_EQ(*c.option, c.result) << c.what;
        EXPECT_EQ(script.dry, 0) << c.what;
    }
}

TEST_F(OptionsMenuTest, AChosenKeyDrivesWhenTheOptionsMenuRedraws)
{
    // Down to "Keyboard Setup" (the spacers are passed over), into it, down
    // to "Player 1 Left"; Enter opens the key chooser, a retrace a stroke,
    // and Z goes down well after that.
    ScriptedMachine machine;
    MenuKeyScript script;
    // From row 1 the six strokes visit rows 2, 3, 5, 6, 7 and 9, as the spacers 4 and 8 are
    // skipped.
    for (int i = 0; i < 6; i++) script.add(stroke(KEY_DOWN));
    script.add(enter_stroke);
    // From "Player 1 Forwards #1" these three pass #2 and Reverse and stop at Left.
    for (int i = 0; i < 3; i++) script.add(stroke(KEY_DOWN));
    script.add(enter_stroke);
    const int z_down = 100;
    machine.key_down(z_down, KEY_Z);
    // Escape leaves the set-up, and the options menu's redraw applies the
    // key.
    script.add(escape_stroke);
    // The second Escape leaves the options menu itself, so that run_options_menu() returns.
    script.add(escape_stroke);
    // Starts from a code other than that of Z, and gives it to the car as well, so the checks
    // below cannot pass on old values.
    key_1_left = 45;
    assign_player_keys();
    EXPECT_EQ(run_options_menu(), 0);
    // The chooser must have waited for the key to go down, and not have taken the Enter that
    // opened it.
    EXPECT_GE(machine.tick(), z_down);
    EXPECT_EQ(key_1_left, KEY_Z);
    // The options file stores key codes as plain numbers, so this number has to keep its meaning
    // for saved files to stay valid.
    EXPECT_EQ(KEY_Z, 44);
    EXPECT_EQ(player1_car->left_key, 44);
}

#if KESTRIX_ALLEGRO_INTERNALS

int moved_x, moved_y;
// Takes the place of the library's own handler and records the movement that reaches it after the
// game has scaled it.
void library_mouse_handler(int x, int y, int, int, int)
{
    moved_x = x;
    moved_y = y;
}

TEST_F(OptionsMenuTest, TheOptionsMenuPutsTheKeysAndTheMouseSpeedToUseWhenItRedraws)
{
    if (const char* why = internals_off()) GTEST_SKIP() << why;
    key_1_right = 30;
    key_2_reverse = 31;
    perm_mouse_slowness = 4;
    auto kept_handler = _xwin_mouse_interrupt;
    // Has to be in place before the draw and the polling below, so that the scaled movement ends
    // here and not in the library's handler.
    _xwin_mouse_interrupt = library_mouse_handler;
    // Shows that setting the option alone does not reach the car: the draw below makes the change.
    EXPECT_NE(player1_car->right_key, 30);
    options_menu->draw();
    EXPECT_EQ(player1_car->right_key, 30);
    EXPECT_EQ(player2_car->reverse_key, 31);
    // The editors' pointer goes half as far as the X pointer.
    plat_mouse_poll_enable(true);
    // Calls whatever stands in the hook by now, as the library would on a movement of the X
    // pointer. At slowness 4 the factor is one half, so 8 and -6 arrive as 4 and -3.
    _xwin_mouse_interrupt(8, -6, 0, 0, 0);
    plat_mouse_poll_enable(false);
    EXPECT_EQ(moved_x, 4);
    EXPECT_EQ(moved_y, -3);
    perm_mouse_slowness = 2;
    // The redraw is what puts the speed to use, and Kept restores only the option, so the usual
    // slowness is applied here before the library's handler goes back.
    options_menu->draw();
    _xwin_mouse_interrupt = kept_handler;
}

#endif

TEST_F(OptionsMenuTest, EachStepOfTheVolumeSliderIsHeardAtItsNewVolume)
{
    RecordedSound sound;
    ASSERT_TRUE(sound.installed);
    SAMPLE* kept_warning = sample_warning;
    // The test owns this sample. It destroys it at the end and then gives the global its old
    // pointer back.
    sample_warning = load_sample_in_path("warning.wav", sound_path);
    ASSERT_NE(sample_warning, nullptr);
    sound_on = true;
    perm_volume = 255;
    auto* volume = dynamic_cast<SliderButton*>(row(options_menu, 2));
    // One step is 12, a twentieth of 255 in whole numbers, so the volume falls to 243. The sound
    // must already play at 243 and not at the old 255.
    volume->decrease(1);
    Playing p = playing(sample_warning);
    EXPECT_EQ(perm_volume, 243);
    EXPECT_EQ(p.count, 1);
    EXPECT_EQ(p.volume, 243);
    // 128 is the middle of Allegro's range for pan.
    EXPECT_EQ(p.pan, 128);
    // The sound plays at one and a half times its recorded rate: a sample of 22050 Hz would give
    // 33075.
    EXPECT_EQ(p.frequency, sample_warning->freq * 1500 / 1000);
    EXPECT_FALSE(p.looped);
    // With the sound off, nothing plays.
    stop_sample(sample_warning);
    sound_on = false;
    volume->decrease(1);
    EXPECT_EQ(playing(sample_warning).count, 0);
    // The slider goes on working in silence: another step of 12 from 243 gives 231.
    EXPECT_EQ(perm_volume, 231);
    destroy_sample(sample_warning);
    sample_warning = kept_warning;
}

}  // namespace
