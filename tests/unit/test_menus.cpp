// Menus: their layout in the three screen modes, scrolling and the scroll
// bar, moving the selection, the sounds, and results passed up the chain.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/palette.h"
#include "gui/menu.h"
#include "support/child_process.h"
#include "support/menu_key_script.h"
#include "support/menu_screen.h"
#include "support/sound_recorder.h"

namespace {

TEST(MenuGeometry, TheThreeScreenModes)
{
    struct {
        int screen_h, rows_height, rows_top, title_y, page, half_page;
    } modes[] = {{480, 400, 80, 20, 13, 6}, {600, 500, 100, 25, 17, 8}, {1024, 853, 171, 42, 29, 14}};
    for (const auto& mode : modes) {
        const MenuGeometry g = menu_geometry(mode.screen_h);
        EXPECT_EQ(g.rows_height, mode.rows_height) << mode.screen_h;
        EXPECT_EQ(g.rows_top, mode.rows_top) << mode.screen_h;
        EXPECT_EQ(g.title_y, mode.title_y) << mode.screen_h;
        EXPECT_EQ(g.page, mode.page) << mode.screen_h;
        EXPECT_EQ(g.half_page, mode.half_page) << mode.screen_h;
    }
}

TEST(MenuGeometry, ScrollBarNumbers)
{
    struct {
        int row, rows, thumb_top, thumb_bottom, frame_bottom;
    } cases[] = {
        {1, 20, 0, 140, 380},     // near the top the thumb starts at 0
        {10, 20, 80, 320, 380},
        {20, 20, 280, 380, 380},  // and at the end it stops at the last row
        {7, 13, 30, 369, 369},
    };
    for (const auto& c : cases) {
        const ScrollbarSpan s = scrollbar_span(c.row, c.rows, 6, 400);
        EXPECT_EQ(s.thumb_top, c.thumb_top) << c.row << " of " << c.rows;
        EXPECT_EQ(s.thumb_bottom, c.thumb_bottom) << c.row << " of " << c.rows;
        EXPECT_EQ(s.frame_bottom, c.frame_bottom) << c.row << " of " << c.rows;
    }
}

class Menus : public ::testing::Test {
protected:
    MenuScreen display;

    // A menu of n rows labelled "0", "1", ...
    static void fill(Menu& m, int n)
    {
        for (int i = 0; i < n; i++) m.add(new ReturnButton(String(std::to_string(i).c_str()), -1));
    }
};

TEST_F(Menus, TwelveRowsAreCentredAndThirteenScrollWithABar)
{
    struct {
        int rows, first_y;
        bool bar;
    } cases[] = {
        {1, 80 + (400 - 29) / 2, false},
        {12, 80 + (400 - 12 * 29) / 2, false},
        {13, 80, true},
        {40, 80, true},
    };
    for (const auto& c : cases) {
        Menu m(String("Rows"));
        fill(m, c.rows);
        m.current = m.buttons->begin();
        clear_to_color(screen, 0);
        m.draw();
        EXPECT_EQ(m.buttons->begin()->y, c.first_y) << c.rows;
        // The scroll bar's frame, colour 9, right of the rows.
        EXPECT_EQ(count_colour(screen, 9, 580, 0, 600, 480) > 0, c.bar) << c.rows;
        // Rows are 29 pixels apart; a scrolling menu shows one page.
        int shown = 0;
        for (Button* b = m.buttons->begin(); b; b = b->next())
            if (b->y) shown++;
        EXPECT_EQ(shown, c.rows < 13 ? c.rows : 13) << c.rows;
        if (c.rows > 1) {
            EXPECT_EQ(m.buttons->begin()->next()->y - c.first_y, 29) << c.rows;
        }
    }
}

TEST_F(Menus, TheScrollBarsThumbFollowsTheSelection)
{
    Menu m(String(""));
    fill(m, 20);
    Button* tenth = m.buttons->begin();
    for (int i = 1; i < 10; i++) tenth = tenth->next();
    m.current = tenth;
    clear_to_color(screen, 0);
    m.draw();
    // Frame from 78 to 80 + 380 + 2; thumb (colour 19) from 80 + 80 to 80 + 320.
    EXPECT_EQ(getpixel(screen, 580, 78), 9);
    EXPECT_EQ(getpixel(screen, 599, 462), 9);
    EXPECT_EQ(count_colour(screen, 19, 582, 0, 598, 480), 16 * 241);
    EXPECT_EQ(getpixel(screen, 590, 160), 19);
    EXPECT_EQ(getpixel(screen, 590, 400), 19);
    EXPECT_NE(getpixel(screen, 590, 159), 19);
    // Half a page of rows above the selection: the first row shown is row 4.
    EXPECT_EQ(m.top->index, 4);
}

class MenuMoves : public Menus {
protected:
    void SetUp() override
    {
        sound_on = true;
        perm_volume = 200;
        for (SAMPLE*& s : samples) s = create_sample(8, 0, 1000, 16);
        sample_bounce0 = samples[0];
        sample_bounce1 = samples[1];
        sample_bounce2 = samples[2];
        ASSERT_TRUE(sound.installed);
    }
    void TearDown() override
    {
        sample_bounce0 = sample_bounce1 = sample_bounce2 = nullptr;
        for (SAMPLE* s : samples) destroy_sample(s);
    }
    // Rows: spacer, A, spacer, spacer, B, C, spacer.
    void build(Menu& m)
    {
        m.add(new LabelButton(String("")));
        m.add(a = new ReturnButton(String("A"), -1));
        m.add(new LabelButton(String("")));
        m.add(new LabelButton(String("")));
        m.add(b = new ReturnButton(String("B"), -1));
        m.add(c = new ReturnButton(String("C"), -1));
        m.add(new LabelButton(String("")));
    }
    // Long enough for a page step: a spacer, then 24 active rows "1" to
    // "24" with a spacer after every fourth.
    static void build_long(Menu& m)
    {
        m.add(new LabelButton(String("")));
        for (int i = 1; i <= 24; i++) {
            m.add(new ReturnButton(String(std::to_string(i).c_str()), -1));
            if (i % 4 == 0) m.add(new LabelButton(String("")));
        }
    }
    static Button* row_named(Menu& m, const char* text)
    {
        for (Button* r = m.buttons->begin(); r; r = r->next())
            if (r->text.equals(text)) return r;
        return nullptr;
    }
    RecordedSound sound;
    SAMPLE* samples[3] = {};
    Button *a = nullptr, *b = nullptr, *c = nullptr;
};

TEST_F(MenuMoves, MovesPassOverInactiveRowsAndSoundOnlyWhenTheSelectionMoves)
{
    struct {
        bool long_menu;
        const char* from;
        int key;
        const char* to;
    } cases[] = {
        {false, "A", KEY_DOWN, "B"}, {false, "B", KEY_DOWN, "C"}, {false, "C", KEY_DOWN, "C"},
        {false, "A", KEY_UP, "A"},   {false, "C", KEY_UP, "B"},   {false, "B", KEY_UP, "A"},
        {false, "A", KEY_PGDN, "C"}, {false, "C", KEY_PGUP, "A"}, {false, "C", KEY_HOME, "A"},
        {false, "A", KEY_END, "C"},  {false, "B", KEY_HOME, "A"}, {false, "C", KEY_END, "C"},
        // A page is ten active rows, the spacers passed over; near an end it
        // stops on the first or last active row.
        {true, "1", KEY_PGDN, "11"}, {true, "11", KEY_PGDN, "21"}, {true, "14", KEY_PGDN, "24"},
        {true, "20", KEY_PGDN, "24"}, {true, "24", KEY_PGUP, "14"}, {true, "15", KEY_PGUP, "5"},
        {true, "11", KEY_PGUP, "1"},  {true, "7", KEY_PGUP, "1"},   {true, "1", KEY_PGUP, "1"},
        {true, "24", KEY_PGDN, "24"},
    };
    for (const auto& t : cases) {
        Menu m(String("Moves"));
        if (t.long_menu)
            build_long(m);
        else
            build(m);
        m.current = row_named(m, t.from);
        ASSERT_TRUE(m.current) << t.from;
        MenuKeyScript script{stroke(t.key), escape_stroke};
        clear_to_color(screen, 0);
        m.run(0);
        EXPECT_STREQ(m.current->text.chars(), t.to) << t.from << " key " << t.key;
        // bounce1 at half the volume, only when the selection moved.
        const Playing p = playing(sample_bounce1);
        EXPECT_EQ(p.count, std::string(t.to) != t.from ? 1 : 0) << t.from << " key " << t.key;
        if (p.count) {
            EXPECT_EQ(p.volume, 100);
        }
        // Escape sounds bounce0 at half the volume.
        EXPECT_EQ(playing(sample_bounce0).count, 1);
        EXPECT_EQ(playing(sample_bounce0).volume, 100);
        stop_sample(sample_bounce0);
        stop_sample(sample_bounce1);
        EXPECT_EQ(script.dry, 0);
    }
}

TEST_F(MenuMoves, UpOnTheFirstRowRedrawsWithoutChangingAnything)
{
    Menu m(String("Moves"));
    build(m);
    m.current = a;
    MenuKeyScript script{stroke(KEY_UP), escape_stroke};
    int draws = 0;
    struct CountingRow : LabelButton {
        int* n;
        explicit CountingRow(int* n) : LabelButton(String("")), n(n) {}
        void draw(int) override { (*n)++; }
    };
    m.add(new CountingRow(&draws));
    m.run(0);
    // Once when the menu opens, once for Up, none for Escape.
    EXPECT_EQ(draws, 2);
    EXPECT_EQ(m.current, a);
    EXPECT_EQ(playing(sample_bounce1).count, 0);
}

TEST_F(MenuMoves, EnterPressesTheSelectedRowWithItsY)
{
    struct Probe : Button {
        int pressed_y = -1;
        Probe() : Button(String("probe")) {}
        int press(int y) override
        {
            pressed_y = y;
            return 5;
        }
    };
    Menu m(String("Enter"));
    Probe* probe = new Probe();
    m.add(new LabelButton(String("")));
    m.add(probe);
    MenuKeyScript script{enter_stroke, escape_stroke};
    m.run(0);
    EXPECT_EQ(probe->pressed_y, 80 + (400 - 2 * 29) / 2 + 29);
    EXPECT_EQ(playing(sample_bounce2).count, 1);
    EXPECT_EQ(playing(sample_bounce2).volume, 200);
}

TEST_F(Menus, AMenuWithoutActiveRowsHasNoSelectionAndEnterDoesNothing)
{
    Menu m(String("Notes"));
    m.add(new NoteButton(String("one"), 4));
    m.add(new LabelButton(String("")));
    MenuKeyScript script{enter_stroke, stroke(KEY_DOWN), escape_stroke};
    EXPECT_EQ(m.run(0), 0);
    EXPECT_EQ(m.current, nullptr);
    EXPECT_EQ(script.dry, 0);
}

TEST_F(Menus, ResultsPassUpThroughNestedMenusOneLevelAtATime)
{
    struct {
        int value;
        int escapes;  // needed after the press to close what stays open
        int result;
    } cases[] = {
        {-1, 2, 0},       // back one menu: the middle and outer menus stay
        {-2, 1, 0},       // closes the inner and the middle menu
        {-3, 0, 0},       // closes all three; the outer one returns 0
        {-4, 0, -1},
        {-999, 0, -996},  // leaves every menu
        {7, 3, 0},        // 0 or more keeps the inner menu open
    };
    for (const auto& c : cases) {
        Menu outer(String("Outer"));
        Menu* middle = new Menu(String("Middle"));
        Menu* inner = new Menu(String("Inner"));
        outer.add(middle);
        middle->add(inner);
        inner->add(new ReturnButton(String("Go"), c.value));
        MenuKeyScript script{enter_stroke, enter_stroke, enter_stroke};
        for (int i = 0; i < c.escapes; i++) script.add(escape_stroke);
        EXPECT_EQ(outer.run(0), c.result) << c.value;
        EXPECT_EQ(script.dry, 0) << c.value;
        EXPECT_TRUE(script.keys.empty()) << c.value;
    }
}

TEST_F(Menus, RunningAMenuTurnsTheTimingBarsOffAndTheBorderBlack)
{
    timing_bars = 1;
    set_border_colour(63, 0, 0);
    Menu m(String("Bars"));
    m.add(new ReturnButton(String("x"), -1));
    MenuKeyScript script{escape_stroke};
    m.run(0);
    EXPECT_EQ(timing_bars, 0);
    const FakeDisplay::PaletteWrite& w = FakeDisplay::palette_writes().back();
    EXPECT_EQ(w.from, 0);
    EXPECT_EQ(w.to, 0);
    EXPECT_EQ(w.entries[0].r + w.entries[0].g + w.entries[0].b, 0);
}

TEST_F(Menus, ASelectedRowThatIsNotInTheMenuStopsTheProgram)
{
    ChildResult r = run_in_child([] {
        MenuScreen display;
        Menu m(String("x"));
        m.add(new ReturnButton(String("x"), -1));
        ReturnButton stranger(String("y"), -1);
        m.current = &stranger;
        MenuKeyScript script;
        m.run(0);
    });
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.out.find("*** Assertion failed at menu.cpp line "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(": found"), std::string::npos) << r.out;
}

TEST_F(Menus, TheViewIsDimmedByThePatternOverTheLevelPicture)
{
    clear_to_color(background_bitmap, 40);
    Menu m(String(""));
    m.draw();
    // The pattern's colour-0 pixels, (0,1) and (2,0) of each 4 x 2 cell,
    // leave the picture; the rest of the view is colour 1.
    EXPECT_EQ(getpixel(screen, 0, 1), 40);
    EXPECT_EQ(getpixel(screen, 2, 0), 40);
    EXPECT_EQ(getpixel(screen, 4, 1), 40);
    EXPECT_EQ(getpixel(screen, 0, 0), 1);
    EXPECT_EQ(getpixel(screen, 1, 1), 1);
    EXPECT_EQ(count_colour(screen, 40, 0, 0, 640, 480), 640 * 480 / 4);
    // Nothing outside the view.
    EXPECT_EQ(count_colour(screen, 1, 640, 0, 1024, 512), 0);
}

}  // namespace
