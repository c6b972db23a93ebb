// The menu rows: what Enter, Left and Right do to each kind, the line editor
// and the key chooser.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "gui/button.h"
#include "gui/key_names.h"
#include "gui/line_editor.h"
#include "gui/menu.h"
#include "platform/quit_request.h"
#include "support/child_process.h"
#include "support/menu_key_script.h"
#include "support/menu_screen.h"
#include "support/scripted_machine.h"

namespace {

// Drives the line editor and each kind of menu row with scripted input and checks the value left
// behind. Strokes are queued in a MenuKeyScript, whose dry count must stay 0, while modifiers and
// the key chooser work from keys held down, with a ScriptedMachine changing them at set ticks.
// Rows write through a pointer to a variable of the test, so each case starts from a fresh value
// and compares it after the press or the menu run. Cases that end the program run in a child
// process. Characters pass through unsigned char here so that none becomes a negative stroke.
int typed(char c) { return (unsigned char)c; }

// The limit counts characters, without the terminating zero: with 3, the strokes a, b, c, d leave
// "abc".
struct EditCase {
    const char* start;
    int limit;
    std::vector<int> strokes;
    const char* result;
};

TEST(LineEditor, TypesWithinTheLimitAndEveryEndKeepsTheText)
{
    MenuScreen display;
    const EditCase cases[] = {
        // Backspace at the start of an empty text does nothing.
        {"", 10, {backspace_stroke, typed('a'), enter_stroke}, "a"},
        {"ab", 10, {backspace_stroke, typed('c'), enter_stroke}, "ac"},
        // Escape keeps what was typed: there is no cancel.
        {"ab", 10, {typed('c'), escape_stroke}, "abc"},
        {"", 3, {typed('a'), typed('b'), typed('c'), typed('d'), enter_stroke}, "abc"},
        // Keys without a character, the Delete key among them, do nothing.
        {"x", 10, {stroke(KEY_DEL), stroke(KEY_F5), stroke(KEY_LEFT), enter_stroke}, "x"},
        {"x", 10, {typed('y'), stroke(KEY_UP)}, "xy"},
        {"x", 10, {typed('y'), stroke(KEY_DOWN)}, "xy"},
        {"x", 10, {typed('y'), typed('\n')}, "xy"},
    };
    for (const EditCase& c : cases) {
        MenuKeyScript script;
        for (int k : c.strokes) script.add(k);
        char buffer[100];
        // The editor changes the text in place, so the literal is first copied into a writable
        // buffer with room for more than any case's limit.
        snprintf(buffer, sizeof buffer, "%s", c.start);
        edit_line(200, buffer, c.limit);
        EXPECT_STREQ(buffer, c.result) << "from \"" << c.start << "\"";
        // Together these two show that the last stroke, and no earlier one, ended the editing: dry
        // stays 0 if no further stroke was asked for, and an empty queue means none was left over.
        EXPECT_EQ(script.dry, 0) << "from \"" << c.start << "\"";
        EXPECT_TRUE(script.keys.empty()) << "from \"" << c.start << "\"";
    }
}

TEST(LineEditor, TypedCharactersGoStraightOntoTheScreenFromTheCentre)
{
    MenuScreen display;
    // From a blank screen, any pixel of colour 19 must have come from the editor.
    clear_to_color(screen, 0);
    MenuKeyScript script{typed('W'), enter_stroke};
    char buffer[8] = "";
    edit_line(100, buffer, 5);
    // The character cell at x 320..327, the row's fill around it.
    EXPECT_GT(count_colour(screen, 19, 319, 99, 328, 108), 0);
    // The first character starts at the centre, so nothing may appear to its left. The work bitmap
    // must stay free of the text colour too, as the editor draws directly on the screen.
    EXPECT_EQ(count_colour(screen, 19, 0, 0, 318, 480), 0);
    EXPECT_EQ(count_colour(work_bitmap, 19), 0);
}

// Backspace over a one-digit value, the text, Enter.
std::vector<int> typed_text(const char* text)
{
    // One Backspace removes one character, so this suits start values 0 to 9. From 10 it would
    // leave the 1 in front of the typed text.
    std::vector<int> strokes{backspace_stroke};
    for (const char* c = text; *c; c++) strokes.push_back(typed(*c));
    strokes.push_back(enter_stroke);
    return strokes;
}

// The range is 1 to 10 for all cases, set where the row is made.
struct NumberCase {
    std::vector<int> strokes;
    int start, expected;
};

TEST(NumberRow, TypedNumbersAreReadWithAtoiAndKeptInRange)
{
    MenuScreen display;
    const NumberCase cases[] = {
        {{backspace_stroke, typed('0'), enter_stroke}, 5, 1},
        {{backspace_stroke, typed('2'), typed('5'), enter_stroke}, 5, 10},
        {{backspace_stroke, typed('a'), typed('b'), enter_stroke}, 5, 1},
        {{backspace_stroke, typed('7'), typed('x'), enter_stroke}, 5, 7},
        // Typing after the old digits: 5 then 0 is 50.
        {{typed('0'), enter_stroke}, 5, 10},
        // Past the range of an int: the nearest end, never the number cut
        // to 32 bits (4294967297 would be 1, 4294967295 -1).
        {typed_text("4294967297"), 5, 10},
        {typed_text("99999999999999999999999"), 5, 10},
        {typed_text("-4294967295"), 5, 1},
    };
    for (const NumberCase& c : cases) {
        int value = c.start;
        NumberButton row(String("Cars"), &value, 1, 10);
        MenuKeyScript script;
        for (int k : c.strokes) script.add(k);
        EXPECT_EQ(row.press(100), 0);
        // The text is converted first and then limited: "50" becomes 10, "ab" reads as 0 and
        // becomes 1, and "7x" keeps its leading 7.
        EXPECT_EQ(value, c.expected);
        EXPECT_EQ(script.dry, 0);
    }
}

// The held keys set the size of the step, and the key its direction.
struct StepCase {
    std::vector<int> held;
    int key;
    int min, max, start, expected;
};

TEST(NumberRow, LeftAndRightStepBy1With10ForShiftAnd100ForAltOrCtrl)
{
    MenuScreen display;
    const StepCase cases[] = {
        {{}, KEY_RIGHT, 1, 10, 3, 4},
        {{KEY_ALT}, KEY_RIGHT, 1, 10, 3, 10},
        {{KEY_LSHIFT}, KEY_RIGHT, 1, 10, 3, 10},
        {{KEY_RSHIFT}, KEY_LEFT, 1, 10, 10, 1},
        {{}, KEY_RIGHT, 1, 10, 10, 10},
        {{KEY_LSHIFT, KEY_ALT}, KEY_LEFT, 0, 1000, 500, 400},
        {{KEY_CONTROL}, KEY_RIGHT, 0, 1000, 500, 600},
        {{KEY_RSHIFT}, KEY_RIGHT, 0, 1000, 500, 510},
    };
    for (const StepCase& c : cases) {
        // Held keys outlast a case, so they are set before the menu runs and released after it;
        // otherwise one case's Shift would change the next one's step.
        hold_keys(c.held);
        int value = c.start;
        MenuKeyScript script{stroke(c.key)};
        Menu m(String("Steps"));
        m.add(new NumberButton(String("Value"), &value, c.min, c.max));
        // Escape closes the menu. Without it the run would ask for a stroke that the script does
        // not have.
        script.add(escape_stroke);
        m.run(0);
        hold_keys(c.held, false);
        // Alt or Ctrl wins over Shift: with Shift and Alt held, Left takes 500 to 400, not 490. A
        // step past an end stops there, so 3 plus 100 in a range up to 10 gives 10.
        EXPECT_EQ(value, c.expected) << "from " << c.start << " key " << c.key;
        EXPECT_EQ(script.dry, 0);
    }
}

// A global, because the callback takes no arguments and has no other way to report its calls.
int slider_calls = 0;
void count_slider_call() { slider_calls++; }

struct SliderCase {
    std::vector<int> held;
    int key, min, max, start, expected;
};

TEST(SliderRow, MovesByATwentiethOfItsRangeWhateverTheModifiersAndCallsBack)
{
    MenuScreen display;
    const SliderCase cases[] = {
        {{}, KEY_RIGHT, 0, 255, 100, 112},
        {{KEY_LSHIFT}, KEY_RIGHT, 0, 255, 100, 112},
        {{KEY_ALT}, KEY_LEFT, 0, 255, 100, 88},
        {{KEY_CONTROL}, KEY_RIGHT, 0, 255, 250, 255},
        {{}, KEY_RIGHT, 1, 5, 3, 4},
        {{KEY_ALT}, KEY_LEFT, 1, 5, 1, 1},
        // Enter on a slider changes nothing.
        {{}, KEY_ENTER, 0, 255, 100, 100},
    };
    for (const SliderCase& c : cases) {
        hold_keys(c.held);
        int value = c.start;
        slider_calls = 0;
        MenuKeyScript script{stroke(c.key), escape_stroke};
        Menu m(String("Slider"));
        m.add(new SliderButton(String("Volume"), &value, c.min, c.max, count_slider_call));
        m.run(0);
        hold_keys(c.held, false);
        // A twentieth of 0 to 255 is 12 in whole numbers, so 100 goes to 112 or 88, and 250 stops
        // at 255. For 1 to 5 the division gives 0, yet the value still moves by 1.
        EXPECT_EQ(value, c.expected) << "from " << c.start;
        // Left on a slider already at its minimum changes nothing but still calls back; Enter does
        // not.
        EXPECT_EQ(slider_calls, c.key == KEY_ENTER ? 0 : 1);
        EXPECT_EQ(script.dry, 0);
    }
}

int text_calls = 0;
void count_text_call() { text_calls++; }

// With a length of 5, an old text is cut to 4 characters as the row opens, while typing may fill
// all 5. So "abcdefgh" becomes "abcd", but typed letters reach "abcde".
TEST(TextRow, KeepsMaxLenMinusOneCharactersOfAnOldTextAndAlwaysCallsBack)
{
    MenuScreen display;
    struct {
        const char* start;
        std::string typed;
        const char* result;
    } cases[] = {
        {"abcdefgh", "", "abcd"},
        {"", "abcdefg", "abcde"},
        {"ab", "c", "abc"},
    };
    for (const auto& c : cases) {
        String value(c.start);
        text_calls = 0;
        StringButton row(String("Name"), &value, 5, count_text_call);
        MenuKeyScript script;
        script.type(c.typed);
        script.add(enter_stroke);
        EXPECT_EQ(row.press(100), 0);
        EXPECT_TRUE(value.equals(c.result)) << value.chars();
        // Reset for each case, so 1 means exactly one call per press, even where Enter is the only
        // stroke.
        EXPECT_EQ(text_calls, 1);
        EXPECT_EQ(script.dry, 0);
    }
}

// A key going down or up, in ticks after the chooser opens.
struct KeyChange {
    int tick;
    int scancode;
    bool down;
};

// The stored value is the scan code expected in the option, and the text names the case in failure
// messages.
struct ChooserCase {
    const char* what;
    std::vector<int> held;  // as the chooser opens
    std::vector<KeyChange> changes;
    int stored;
};

// About 150 ms, in retraces.
const int enter_held = 11;

TEST(KeyRow, StoresTheLowestScanCodeHeldOnceTheKeysHeldAsItOpensHaveComeUp)
{
    MenuScreen display;
    const ChooserCase cases[] = {
        {"one key", {}, {{2, KEY_H, true}}, 35},
        {"two keys", {}, {{2, KEY_Z, true}, {2, KEY_A, true}}, 30},
        {"Left Shift", {}, {{2, KEY_LSHIFT, true}}, 42},
        {"F11", {}, {{2, KEY_F11, true}}, 87},
        // F12 (88) lies beyond the codes a row takes.
        {"F12 and X", {}, {{2, KEY_F12, true}, {2, KEY_X, true}}, 45},
        {"Enter held 150 ms, then Z", {KEY_ENTER}, {{enter_held, KEY_ENTER, false}, {15, KEY_Z, true}}, 44},
        {"Left Shift held before Enter comes up", {KEY_ENTER},
         {{5, KEY_LSHIFT, true}, {enter_held, KEY_ENTER, false}}, 42},
        {"a key pressed and let go while Enter is down", {KEY_ENTER},
         {{3, KEY_X, true}, {6, KEY_X, false}, {enter_held, KEY_ENTER, false}, {20, KEY_Z, true}}, 44},
        {"Enter pressed again", {KEY_ENTER}, {{10, KEY_ENTER, false}, {15, KEY_ENTER, true}}, 28},
        // A below Enter, the last to come up.
        {"every key held as it opens", {KEY_A, KEY_ENTER},
         {{5, KEY_ENTER, false}, {12, KEY_A, false}, {15, KEY_C, true}}, 46},
        {"a key held as it opens counts once it has come up", {KEY_A, KEY_ENTER},
         {{3, KEY_A, false}, {6, KEY_A, true}, {11, KEY_ENTER, false}}, 30},
    };
    for (const ChooserCase& c : cases) {
        ScriptedMachine machine;
        for (int code : c.held) ScriptedMachine::hold(code);
        int last = 0;
        for (const KeyChange& k : c.changes) {
            // The change is copied into the action, which runs later, while press is waiting.
            machine.at(k.tick, [k] { ScriptedMachine::hold(k.scancode, k.down); });
            if (k.tick > last) last = k.tick;
        }
        // No case expects 17, so an option the chooser never wrote to shows up as a failure.
        int target = 17;
        KeyButton row(String("Left"), &target);
        MenuKeyScript script;
        EXPECT_EQ(row.press(100), 0) << c.what;
        // Z (44) and A (30) going down on the same tick store 30, the lower code. With A and Enter
        // held at the start, A does not count when Enter comes up at tick 5; it must come up
        // itself at 12 before C (46) is taken at 15.
        EXPECT_EQ(target, c.stored) << c.what;
        // Taken on the key's own retrace, not before the last change.
        EXPECT_GE(machine.tick(), last) << c.what;
        // Allows two retraces for the chooser to notice the last change; a longer wait would be a
        // delay the player could feel.
        EXPECT_LE(machine.tick(), last + 2) << c.what;
        // It reads the held keys, not the key buffer.
        EXPECT_EQ(script.dry, 0) << c.what;
    }
}

TEST(KeyRow, BlinksItsCursorWhileTheEnterThatChoseItIsDown)
{
    MenuScreen display;
    ScriptedMachine machine;
    ScriptedMachine::hold(KEY_ENTER);
    // The cell right of the centre, 13 to 21 pixels below the row's top:
    // colour 4 for 16 retraces, then 8.
    std::vector<int> cursor;
    // The samples fall in three successive phases of 16 retraces: 5 in the first, 22 in the second
    // and 37 in the third, hence 4, 8, 4.
    for (int t : {5, 22, 37}) machine.at(t, [&] { cursor.push_back(getpixel(screen, 323, 117)); });
    // Enter stays down until after the last sample, so the blinking seen belongs to the wait for
    // its release. Z then ends the press, which would otherwise go on waiting.
    machine.key_up(40, KEY_ENTER);
    machine.key_down(42, KEY_Z);
    int target = 17;
    KeyButton row(String("Left"), &target);
    MenuKeyScript script;
    row.press(100);
    EXPECT_EQ(cursor, (std::vector<int>{4, 8, 4}));
    EXPECT_EQ(target, 44);
}

// A global, so that the quit action, which captures nothing, can print it.
int chooser_option = 45;

TEST(KeyRow, AQuitFromOutsideWhileItWaitsLeavesTheOptionItsKey)
{
    // Waiting for a key, or for the Enter that chose the row to come up.
    for (bool enter_down : {false, true}) {
        // The quit action ends its process, so each case needs a child of its own.
        ChildResult r = run_in_child([enter_down] {
            MenuScreen display;
            if (enter_down) hold_keys({KEY_ENTER});
            plat_watch_quit_requests();
            plat_set_quit_action([] {
                // What the options file would be written with, and whether
                // the row showed an empty key name (X would be drawn in
                // colour 19).
                std::printf("%d %d\n", chooser_option, count_colour(work_bitmap, 19, 320, 90, 640, 120));
                std::exit(0);
            });
            std::raise(SIGTERM);
            KeyButton row(String("Left"), &chooser_option);
            MenuKeyScript script;
            row.press(100);
            // Reached only if press returns; the extra line then makes the output differ from the
            // one expected.
            std::printf("no quit\n");
        });
        EXPECT_TRUE(r.exited) << r.out;
        EXPECT_EQ(r.out, "45 0\n") << enter_down;
    }
}

TEST(Rows, AnEmptyLabelStillGetsASelectionBox60PixelsWide)
{
    MenuScreen display;
    ReturnButton row(String(""), -1);
    // An empty label has width 0, which leaves the fixed 60 pixels: 30 either side of the centre
    // at 320.
    EXPECT_EQ(row.left_x(), 290);
    EXPECT_EQ(row.right_x(), 350);
    clear_to_color(work_bitmap, 0);
    row.draw_selected(100);
    // The box covers x 290 to 350 and y 98 to 130, edges included. Inside its one-pixel frame are
    // 59 columns and 31 rows; the frame is two lines of 61 pixels and two sides of 31.
    EXPECT_EQ(count_colour(work_bitmap, 8), 59 * 31);
    EXPECT_EQ(count_colour(work_bitmap, 1), 2 * 61 + 2 * 31);
    EXPECT_EQ(getpixel(work_bitmap, 290, 98), 1);
    EXPECT_EQ(getpixel(work_bitmap, 350, 130), 1);

    // A label's box is 1.2 times its width plus 60.
    ReturnButton wide(String("0123456789"), -1);
    // Ten characters of 8 pixels are 80 wide, and 1.2 times that is 96. With 60 more the box is
    // 156 wide, from 242 to 398.
    EXPECT_EQ(wide.left_x(), 320 - (96 + 60) / 2);
    EXPECT_EQ(wide.right_x(), 320 + (96 + 60) / 2);
    // Field rows span the view.
    int v = 0;
    NumberButton field(String("Cars"), &v, 0, 9);
    EXPECT_EQ(field.left_x(), 5);
    EXPECT_EQ(field.right_x(), 555);
}

TEST(Rows, BrokenRowsStopTheProgramWithTheirAssertion)
{
    struct {
        // A plain function pointer is enough, since each body makes its own variables and captures
        // nothing.
        void (*body)();
        const char* expression;
    } cases[] = {
        {[] { CallbackButton row(String("x"), nullptr); }, ": callback"},
        {[] {
             int code = MAX_KEY;
             KeyButton row(String("x"), &code);
             row.draw(100);
         },
         ": *target < MAX_KEY"},
        {[] {
             int code = -1;
             KeyButton row(String("x"), &code);
             row.draw(100);
         },
         ": *target >= 0"},
        {[] {
             String s;
             StringButton row(String("x"), &s, 100, no_action);
             MenuKeyScript script;
             row.press(100);
         },
         ": max_len < 100"},
    };
    for (const auto& c : cases) {
        // A failed assertion ends the process with code 1, so the screen and the broken row are
        // made in the child and the test program goes on.
        ChildResult r = run_in_child([&] {
            MenuScreen display;
            c.body();
        });
        EXPECT_EQ(r.exit_code, 1) << r.out;
        // The line number is left out of the match, so edits to button.cpp do not break the test.
        EXPECT_NE(r.out.find("*** Assertion failed at button.cpp line "), std::string::npos) << r.out;
        EXPECT_NE(r.out.find(c.expression), std::string::npos) << r.out;
    }
}

}  // namespace
