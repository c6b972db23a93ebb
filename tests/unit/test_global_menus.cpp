// The main, editor and help menus: their rows, the title picture, the
// current level's name, the level chooser, and creating and deleting levels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/palette.h"
#include "game/placings.h"
#include "game/run_editor.h"
#include "gui/editor_tools.h"
#include "gui/help_pages.h"
#include "gui/level_chooser.h"
#include "gui/level_commands.h"
#include "gui/options_menu.h"
#include "gui/properties_editor.h"
#include "support/child_process.h"
#include "support/menu_key_script.h"
#include "support/saved_value.h"
#include "support/scripted_machine.h"
#include "support/sound_recorder.h"
#include "support/test_race_fixture.h"

namespace {

// Shares one set of global menus among the tests of a suite. Menus are read through their button
// lists, and drawing is checked by reading pixels back from the screen bitmap.
class GlobalMenus : public RaceTest {
protected:
    // Hides the base class's static function of the same name, so the base version has to be
    // called here. Suites that derive from this class inherit it, and GoogleTest runs it once for
    // each of them.
    static void SetUpTestSuite()
    {
        RaceTest::SetUpTestSuite();
        make_global_menus();
    }
    void SetUp() override
    {
        RaceTest::SetUp();
        // With the view at the origin, positions on the visible screen and positions in the screen
        // bitmap are the same, which the pixel checks below count on.
        view_x = view_y = 0;
    }
    // Tests move current_level about, so the next one is given level 0 again.
    void TearDown() override { use_level(0); }

    // Collects the row texts in list order. Spacer rows are included as empty strings, so the
    // expected lists also fix where the gaps are.
    static std::vector<std::string> texts(Menu* m)
    {
        std::vector<std::string> v;
        for (Button* b = m->buttons->begin(); b; b = b->next()) v.push_back(b->text.chars());
        return v;
    }
    // Finds a row by its index field, which counts from 1 and includes the spacers: "Editor Menu"
    // is fifth in the main menu because the blank third row counts. Returns null when no row has
    // that index.
    static Button* row(Menu* m, int index)
    {
        Button* b = m->buttons->begin();
        while (b && b->index != index) b = b->next();
        return b;
    }
};

TEST_F(GlobalMenus, TheRowsOfTheThreeMenusInOrder)
{
    EXPECT_EQ(texts(main_menu), (std::vector<std::string>{"New one player game", "New two player game", "",
                                                           "Choose another level", "Editor Menu", "Help menu",
                                                           "User Options", "", "Quit to Dos"}));
    EXPECT_EQ(texts(editor_menu),
              (std::vector<std::string>{"Hill Editor", "Track Editor", "Properties Editor", "", "Choose another level",
                                        "", "Create a new level", "Delete this level"}));
    EXPECT_EQ(texts(help_menu),
              (std::vector<std::string>{"About the Game", "How to use the Editor", "", "Back to Main Menu"}));
    // A menu is itself a button, so the submenu object is the row. The comparison is of pointers,
    // not of texts.
    EXPECT_EQ(row(main_menu, 5), editor_menu);
    EXPECT_EQ(row(main_menu, 6), help_menu);
    // The spacers must be inactive.
    EXPECT_TRUE(row(main_menu, 3)->is_inactive());
    EXPECT_TRUE(row(main_menu, 8)->is_inactive());
    EXPECT_EQ(row(help_menu, 4)->press(0), -1);
    // Both menus offer a chooser with the same text; play_mode is what tells them apart, and a
    // later test shows its effect on the result of press.
    EXPECT_EQ(dynamic_cast<LevelChooser*>(row(main_menu, 4))->play_mode, true);
    EXPECT_EQ(dynamic_cast<LevelChooser*>(row(editor_menu, 5))->play_mode, false);
    EXPECT_STREQ(dynamic_cast<TextFileMenu*>(row(help_menu, 1))->file_name.chars(), "readme.txt");
    EXPECT_STREQ(dynamic_cast<TextFileMenu*>(row(help_menu, 2))->file_name.chars(), "editor.txt");
    EXPECT_EQ(dynamic_cast<CallbackButton*>(row(main_menu, 7))->callback, run_options_menu);
    EXPECT_EQ(dynamic_cast<CallbackButton*>(row(editor_menu, 3))->callback, edit_properties);
    EXPECT_EQ(dynamic_cast<CallbackButton*>(row(editor_menu, 1))->callback, hill_editor_button);
    EXPECT_EQ(dynamic_cast<CallbackButton*>(row(editor_menu, 2))->callback, track_editor_button);
}

TEST_F(GlobalMenus, TheHillAndTrackEditorRowsRunTheirEditorsUntilEscape)
{
    // What the screen shows a few ticks into the editor: the hill editor's
    // dot at every hill's foot, the track editor's disc at the first node.
    for (int index : {1, 2}) {
        // The press further down returns only when the editor ends, so the look at the screen and
        // the escape key are both scheduled beforehand.
        ScriptedMachine machine;
        TrackNode* first = tracks->begin();
        // The counts taken from the background picture are the control: a pixel there may already
        // have the marker's colour. The -1 start values are no palette colour, so they cannot pass
        // for a disc.
        int feet_marked = 0, feet_marked_by_picture = 0, first_disc = -1, first_in_picture = -1;
        const int t0 = machine.tick();
        machine.at(t0 + 5, [&] {
            for (HillNode* h = hills->begin(); h; h = h->next()) {
                // Hill positions and node positions are stored differently: the hill's x is used
                // as it is, while the node's two coordinates go through fixtoi.
                const int x = h->x, y = whole(h->screen_y);
                feet_marked += getpixel(screen, x, y) == 4;
                feet_marked_by_picture += getpixel(background_bitmap, x, y) == 4;
            }
            const int x = fixtoi(first->screen_x), y = fixtoi(first->screen_y);
            first_disc = getpixel(screen, x, y);
            first_in_picture = getpixel(background_bitmap, x, y);
        });
        // Escape comes five ticks after the look at the screen, so the editor is still running
        // when the pixels are read.
        machine.press(t0 + 10, KEY_ESC, 5);
        EXPECT_EQ(row(editor_menu, index)->press(0), 0) << index;
        // With no hills the comparison of feet_marked with the size would be 0 == 0 and would
        // prove nothing.
        ASSERT_GT(hills->size(), 0);
        if (index == 1) {
            EXPECT_EQ(feet_marked, hills->size());
            // The hill editor draws no disc on the track, so the pixel at the first node is still
            // the background's.
            EXPECT_EQ(first_disc, first_in_picture);
        } else {
            // The track editor adds no dots of its own: whatever has colour 4 at a hill's foot
            // must come from the picture.
            EXPECT_EQ(feet_marked, feet_marked_by_picture);
            EXPECT_EQ(first_disc, 5);
        }
        machine.run_for(10);
    }
}

TEST_F(GlobalMenus, TheTitlePictureShowsInItsOwnColoursOverTheRows)
{
    for (int i = 0; i < 256; i++) {
        // The title picture's colours 0 to 127 move to the upper half of the palette, leaving the
        // lower half to the game. Colour 5 becomes 133; colour 200 is outside the picture's range
        // and maps to 0.
        EXPECT_EQ(title_colour_map.data[0][i], i < 128 ? 128 + i : 0) << i;
        if (i < 128) {
            EXPECT_EQ(main_menu->palette[128 + i].r, title_palette[i].r) << i;
            EXPECT_EQ(main_menu->palette[128 + i].b, title_palette[i].b) << i;
        }
    }
    // Puts the game's colours in force first, so that drawing the menu has something to change,
    // and then empties the log so that only the menu's own write is counted.
    set_game_palette(false, 0, 0, 0);
    FakeDisplay::palette_writes().clear();
    main_menu->draw();
    // One write, entries 128 to 255.
    ASSERT_EQ(FakeDisplay::palette_writes().size(), 1u);
    EXPECT_EQ(FakeDisplay::palette_writes()[0].from, 128);
    EXPECT_EQ(FakeDisplay::palette_writes()[0].to, 255);
    BITMAP* p = main_menu->picture;
    // The picture is centred on a 640 pixel wide screen with its top at y = 5.
    const int x = (640 - p->w) / 2;
    int wrong = 0;
    // A pixel of colour 3 in the picture must show as 131 on the screen. Mismatches are counted so
    // that a wrong picture gives one failure rather than thousands.
    for (int y = 0; y < p->h; y++)
        for (int px = 0; px < p->w; px++)
            if (getpixel(screen, x + px, 5 + y) != 128 + getpixel(p, px, y)) wrong++;
    EXPECT_EQ(wrong, 0);
    // Redrawn with the same colours: the palette is not written again.
    main_menu->draw();
    EXPECT_EQ(FakeDisplay::palette_writes().size(), 1u);
    // Leaves the game's palette in force instead of the title's.
    set_game_palette(false, 0, 0, 0);
}

TEST_F(GlobalMenus, TheEditorMenuNamesTheCurrentLevelUnderItsTitle)
{
    clear_to_color(screen, 0);
    editor_menu->draw();
    const std::string t = std::string("CURRENT LEVEL: ") + current_level->name.chars();
    // The line is centred at 8 pixels a character. "CURRENT LEVEL: " has 15 characters, so the
    // name starts 120 pixels after x: a name of 5 gives 20 characters, x = 320 - 80 = 240, and the
    // name begins at 360.
    const int x = 320 - 8 * (int)t.size() / 2, y = 20 + 29;
    // The label in colour 6, the name in colour 19, nothing of either outside.
    EXPECT_GT(count_colour(screen, 6, x - 1, y - 1, x + 15 * 8, y + 8), 0);
    EXPECT_EQ(count_colour(screen, 19, x - 1, y - 1, x + 15 * 8 - 1, y + 8), 0);
    EXPECT_GT(count_colour(screen, 19, x + 15 * 8, y - 1, x + 8 * (int)t.size(), y + 8), 0);
    EXPECT_EQ(count_colour(screen, 6, x + 15 * 8, y - 1, x + 8 * (int)t.size(), y + 8), 0);
}

class LevelMenus : public GlobalMenus {
protected:
    void SetUp() override
    {
        GlobalMenus::SetUp();
        // The shipped levels are shared with other tests and not owned here, so a test that alters
        // one has to undo it.
        levels = &shipped_levels();
    }
    // Initialised when the fixture is constructed, which is before SetUp points levels elsewhere.
    SavedValue<LevelList*> saved_levels{levels};
};

TEST_F(LevelMenus, TheChooserListsTheLevelsThatFitWithTheirRecordsAndTheCurrentOneSelected)
{
    LevelNode* second = shipped_level(1);
    // Times count 70 ticks to the second: 4207 is 4200 for one minute plus 7 ticks for a tenth,
    // shown as "1:00.1".
    second->best_time = 4207;
    second->best_player = String("Ann");
    current_level = second;
    Menu table(String("Select a Level"));
    {
        // The limits are narrowed only while the table is built; the saved values are taken before
        // the assignments that follow.
        SavedValue<int> saved_w{virtual_x_max}, saved_h{virtual_y_max};
        virtual_x_max = 1024;
        virtual_y_max = 512;
        add_level_table(table, true);
    }
    // Clears the record from the shared level before any check can end the test early. The entries
    // still show it below because they took their texts when the table was built.
    second->best_time = 0;
    second->best_player = String("");

    std::vector<LevelEntry*> entries;
    int headers = 0;
    for (Button* b = table.buttons->begin(); b; b = b->next()) {
        if (LevelTableHeader* h = dynamic_cast<LevelTableHeader*>(b)) {
            // The three column headers come in the order of their modes, 1, 2, 3, and cannot be
            // selected.
            EXPECT_EQ(h->mode, ++headers);
            EXPECT_TRUE(h->is_inactive());
        } else if (LevelEntry* e = dynamic_cast<LevelEntry*>(b)) {
            entries.push_back(e);
        }
    }
    EXPECT_EQ(headers, 3);
    int fitting = 0;
    // Works out the expected number from the level sizes alone, with sizes equal to the limits
    // counting as fitting.
    for (LevelNode* l = levels->begin(); l; l = l->next()) fitting += l->width <= 1024 && l->height <= 512;
    ASSERT_EQ((int)entries.size(), fitting);
    ASSERT_GE(fitting, 2);
    // At least one shipped level must be too large, otherwise the filter would go untested.
    EXPECT_LT(fitting, levels->size());
    EXPECT_EQ(entries[0]->level, shipped_level(0));
    // A best time of 0 means no record, and is shown as a dash for both time and player.
    EXPECT_STREQ(entries[0]->time_text.chars(), "-");
    EXPECT_STREQ(entries[0]->player.chars(), "-");
    EXPECT_EQ(entries[1]->level, second);
    EXPECT_STREQ(entries[1]->time_text.chars(), "1:00.1");
    EXPECT_STREQ(entries[1]->player.chars(), "Ann");
    EXPECT_EQ(table.current, entries[1]);
}

TEST_F(LevelMenus, ChoosingALevelRacesItFromTheMainMenuAndOnlyClosesTheChooserFromTheEditorMenu)
{
    for (bool play : {true, false}) {
        // The chooser starts on the current level, so from level 0 a single Down reaches level 1
        // in both rounds.
        use_level(0);
        LevelChooser chooser(play);
        MenuKeyScript script{stroke(KEY_DOWN), enter_stroke};
        // -998 is the result when the level is to be raced, 0 when the chooser was only used to
        // pick one. The level is made current and built in both cases, as the checks below show.
        EXPECT_EQ(chooser.press(0), play ? -998 : 0);
        EXPECT_EQ(script.dry, 0);
        EXPECT_EQ(current_level, shipped_level(1));
        EXPECT_EQ(picture_w, shipped_level(1)->width);
        EXPECT_FALSE(race_over);
        EXPECT_EQ(player1_car->lptr_owner, &racing_cars);
    }
}

// A bank of its own, so that deleting changes nothing of other tests.
class LevelCommands : public GlobalMenus {
protected:
    // The base set-up comes first, as make_bank then replaces the level it left. The sample is a
    // short 8-bit mono one; it lets the tests see whether a refusal was sounded.
    void SetUp() override
    {
        GlobalMenus::SetUp();
        make_bank();
        sound_on = true;
        sample_orch5 = create_sample(8, 0, 1000, 16);
    }
    // The base comes last: drop_bank leaves current_level null, and use_level(0) then gives it a
    // level again.
    void TearDown() override
    {
        destroy_sample(sample_orch5);
        sound_on = false;
        drop_bank();
        GlobalMenus::TearDown();
    }
    // Three equal levels without track or hills, told apart by name, with A current and built. It
    // allocates a new list without freeing the old one, so a test that wants a fresh bank calls
    // drop_bank first.
    void make_bank()
    {
        levels = new LevelList;
        levels->read(read_list_text("(LevelList"
                                    " (LevelNode (name \"A\") (width 1024) (height 512) (TrackList) (HillList))"
                                    " (LevelNode (name \"B\") (width 1024) (height 512) (TrackList) (HillList))"
                                    " (LevelNode (name \"C\") (width 1024) (height 512) (TrackList) (HillList)))"));
        current_level = levels->begin();
        build_level();
    }
    // current_level points into the list, so it is cleared before the list goes.
    void drop_bank()
    {
        current_level = nullptr;
        delete levels;
    }
    std::vector<std::string> names()
    {
        std::vector<std::string> v;
        for (LevelNode* l = levels->begin(); l; l = l->next()) v.push_back(l->name.chars());
        return v;
    }
    // This and the saved sample keep the shared pointers as they were before SetUp replaces them
    // with the fixture's own objects.
    SavedValue<LevelList*> saved_levels{levels};
    SavedValue<SAMPLE*> saved_orch5{sample_orch5};
    RecordedSound sound;
};

TEST_F(LevelCommands, ANewLevelIsEmptyAsLargeAsTheVirtualScreenLastAndCurrent)
{
    NewLevelButton row;
    EXPECT_EQ(row.press(0), 0);
    ASSERT_EQ(levels->size(), 4);
    // New levels go to the end of the list, so the last node is the one just made.
    LevelNode* l = levels->lptr_end;
    EXPECT_EQ(current_level, l);
    EXPECT_STREQ(l->name.chars(), "<< level with no name >>");
    EXPECT_EQ(l->width, virtual_x_max);
    EXPECT_EQ(l->height, virtual_y_max);
    EXPECT_EQ(l->best_time, 0);
    EXPECT_STREQ(l->best_player.chars(), "");
    EXPECT_STREQ(l->palette_name.chars(), "");
    EXPECT_TRUE(l->track_list->is_empty());
    EXPECT_TRUE(l->hill_list->is_empty());
    // Built: the picture has the new level's size.
    EXPECT_EQ(picture_w, virtual_x_max);
    EXPECT_EQ(picture_h, virtual_y_max);
}

TEST_F(LevelCommands, DeletingAsksFirstAndTheLevelBeforeBecomesCurrent)
{
    // A has no level before it, so deleting it goes round to the end and C becomes current. The
    // other three cases are ways of declining, and must leave both list and current level alone.
    struct {
        const char* what;
        std::vector<int> strokes;
        std::vector<std::string> left;
        const char* current;
    } cases[] = {
        {"delete the first", {enter_stroke}, {"B", "C"}, "C"},
        {"no way", {stroke(KEY_DOWN), enter_stroke}, {"A", "B", "C"}, "A"},
        {"escape", {escape_stroke}, {"A", "B", "C"}, "A"},
        {"a new game", {stroke(KEY_F1)}, {"A", "B", "C"}, "A"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The first case really deletes, so the bank is made anew for each case.
        drop_bank();
        make_bank();
        DeleteLevelButton row;
        MenuKeyScript script;
        for (int k : c.strokes) script.add(k);
        // The result is 0 even when F1 closes the question, unlike the "ERROR" menu, which passes
        // -999 on.
        EXPECT_EQ(row.press(0), 0);
        EXPECT_EQ(script.dry, 0);
        EXPECT_EQ(names(), c.left);
        EXPECT_STREQ(current_level->name.chars(), c.current);
    }
    drop_bank();
    make_bank();
    // Deleting the middle one makes the first current.
    current_level = levels->begin()->next();
    build_level();
    DeleteLevelButton row;
    MenuKeyScript script{enter_stroke};
    row.press(0);
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "C"}));
    EXPECT_STREQ(current_level->name.chars(), "A");
    // orch5 accompanies a refusal; after these permitted deletions it must not be playing.
    EXPECT_EQ(playing(sample_orch5).count, 0);
}

TEST_F(LevelCommands, ALevelTheBuildRefusesIsNeitherOfferedNorTakesTheDeletedOnesPlace)
{
    // A bank made where there was more video memory, or a hand-edited one:
    // the last level cannot be built here.
    struct {
        // The first two cases exceed a limit of the virtual screen by a single pixel; the other
        // two are too small in one direction.
        const char* what;
        int width, height;
    } cases[] = {
        {"wider than the virtual screen", 2049, 512},
        {"higher than the virtual screen", 1024, 1025},
        {"narrower than the build takes", 1, 512},
        {"with no height", 1024, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        drop_bank();
        make_bank();
        // Only C is changed, after the bank was built with A current, so what is already on screen
        // stays valid.
        levels->lptr_end->width = c.width;
        levels->lptr_end->height = c.height;
        {
            // The table has a scope of its own because its entries point at levels, and levels are
            // deleted next.
            Menu table(String("Select a Level"));
            add_level_table(table, true);
            std::vector<std::string> offered;
            for (Button* b = table.buttons->begin(); b; b = b->next())
                if (auto* e = dynamic_cast<LevelEntry*>(b)) offered.push_back(e->name.chars());
            EXPECT_EQ(offered, (std::vector<std::string>{"A", "B"}));
        }
        // Deleting the first passes over it to the one before.
        {
            // Going back from A leads round to C, as in the test above; C cannot be built, so the
            // search goes on to B.
            DeleteLevelButton row;
            MenuKeyScript script{enter_stroke};
            EXPECT_EQ(row.press(0), 0);
            EXPECT_EQ(script.dry, 0);
            EXPECT_EQ(names(), (std::vector<std::string>{"B", "C"}));
            EXPECT_STREQ(current_level->name.chars(), "B");
            // B was not only made current but built as well.
            EXPECT_EQ(picture_w, 1024);
        }
        // Now B is the only level that can be built: it stays, as the only
        // level does.
        {
            DeleteLevelButton row;
            MenuKeyScript script{enter_stroke};
            EXPECT_EQ(row.press(0), 0);
            EXPECT_EQ(script.dry, 0);
            // C is still in the list, so it is not the number of levels that counts but the number
            // that can be built.
            EXPECT_EQ(names(), (std::vector<std::string>{"B", "C"}));
            EXPECT_STREQ(current_level->name.chars(), "B");
            EXPECT_EQ(playing(sample_orch5).count, 1);
            // Silences the sample so that the next case counts from nothing again.
            stop_sample(sample_orch5);
        }
    }
}

TEST_F(LevelCommands, NamesAsLongAsAStringAreCutSilentlyWhereTheMenusAddToThem)
{
    // A bank may hold names of 999 characters. Every redraw of the editor
    // menu, every confirmation and every results table would otherwise warn
    // of an append past the String's end, and the tenth warning ends the
    // program.
    ChildResult r = run_in_child([this] {
        current_level->name = String(std::string(999, 'x').c_str());
        current_level->best_player = String(std::string(999, 'y').c_str());
        current_level->best_time = 700;
        // Twelve rounds are more than the ten warnings that end the program, so even one warning a
        // round would show.
        for (int i = 0; i < 12; i++) {
            editor_menu->draw();
            DeleteLevelButton row;
            MenuKeyScript script{escape_stroke};
            row.press(0);
            RaceStatsMenu stats(String("RACE STATS"), &racing_cars);
            add_race_stats_rows(stats, *current_level);
            // The best time is the last row of the results. 700 ticks are 10.0 seconds, and the
            // player's 999 characters push the text past its end, so it is cut to 999.
            const String best = stats.buttons->lptr_end->text;
            // "Best time = 10.0  by  " is 22 characters, so the 24 printed include two of the
            // player's letters.
            if (i == 0) std::printf("%d %.24s\n", best.length(), best.chars());
        }
        // Only the composed texts are cut; the name stored in the level stays whole.
        EXPECT_EQ(names(), (std::vector<std::string>{std::string(999, 'x'), "B", "C"}));
        std::printf("done\n");
    });
    EXPECT_TRUE(r.exited) << r.out;
    EXPECT_EQ(r.exit_code, 0) << r.out;
    // Comparing the whole output also catches a warning printed by the child, since any extra line
    // breaks the match.
    EXPECT_EQ(r.out, "999 Best time = 10.0  by  yy\ndone\n");
}

// Keys from a script, and a copy of the view as it was when the first key
// was read: the menu as it first shows.
class FirstViewScript : public MenuKeyScript {
public:
    using MenuKeyScript::MenuKeyScript;
    ~FirstViewScript() override { destroy_bitmap(shown); }
    // By the time a menu asks for a key it has been drawn, so the copy is made just before the
    // first key is handed over. Later reads leave it alone.
    int read() override
    {
        if (!copied) {
            blit(screen, shown, view_x, view_y, 0, 0, SCREEN_W, SCREEN_H);
            copied = true;
        }
        return MenuKeyScript::read();
    }
    // Its contents mean nothing until the first read, which is why the test also checks copied.
    BITMAP* shown = create_bitmap(SCREEN_W, SCREEN_H);
    bool copied = false;
};

// Goes over a's area, so both bitmaps should have the same size.
int pixels_that_differ(BITMAP* a, BITMAP* b)
{
    int n = 0;
    for (int y = 0; y < a->h; y++)
        for (int x = 0; x < a->w; x++) n += getpixel(a, x, y) != getpixel(b, x, y);
    return n;
}

TEST_F(LevelCommands, TheOnlyLevelIsNeverDeleted)
{
    // Deleting a node takes it out of its list, so the same line twice removes B and then C.
    delete levels->begin()->next();
    delete levels->begin()->next();
    current_level = levels->begin();
    BITMAP* expected = create_bitmap(SCREEN_W, SCREEN_H);
    for (int key : {KEY_ESC, KEY_ENTER, KEY_F1}) {
        // What the player is to see: the "ERROR" menu with its one row.
        {
            // Draws the reference with the real menu classes and keeps a copy, so the test needs
            // no stored picture.
            Menu error(String("ERROR"));
            error.add(new ReturnButton(String("You can't delete the only level!"), -1), true);
            error.draw();
            blit(screen, expected, view_x, view_y, 0, 0, SCREEN_W, SCREEN_H);
        }
        // Wipes the reference off the screen; otherwise the comparison could succeed without the
        // button drawing anything.
        clear_to_color(screen, 0);
        DeleteLevelButton row;
        // Escape is given its ASCII code 27 along with the key code; the other two keys carry 0.
        FirstViewScript script{stroke(key, key == KEY_ESC ? 27 : 0)};
        // "ERROR" passes its result on: -999 after a new game.
        EXPECT_EQ(row.press(0), key == KEY_F1 ? -999 : 0) << key;
        EXPECT_EQ(script.dry, 0) << key;
        EXPECT_TRUE(script.copied) << key;
        EXPECT_EQ(pixels_that_differ(script.shown, expected), 0) << key;
        EXPECT_EQ(names(), std::vector<std::string>{"A"});
        const Playing p = playing(sample_orch5);
        EXPECT_EQ(p.count, 1);
        EXPECT_EQ(p.volume, 64);
        // The count must be exactly 1 for each key, so the sound is stopped before the next round.
        stop_sample(sample_orch5);
    }
    destroy_bitmap(expected);
}

}  // namespace
