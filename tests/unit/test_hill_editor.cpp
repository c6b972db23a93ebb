// The hill editor: picking, moving, raising and resizing hills with their
// clamps and pacing, adding and box-deleting them, the main loop's keys and
// the markers and outlines it draws.
#include "game/screen.h"
#include "gui/hill_editor.h"
#include "levels/hill.h"
#include "support/editor_fixture.h"

namespace {

using HillEditor = EditorTest;

TEST_F(HillEditor, NearestHillIsTheFirstOfEqualWholeDistances)
{
    // With no hills in the list the search gives null, which callers have to expect.
    EXPECT_EQ(nearest_hill(10, 10), nullptr);

    const struct {
        double ax, ay, bx, by;
        int px, py;
        int expected;  // 0 for the first hill, 1 for the second
    } cases[] = {
        {100, 100, 100, 100, 100, 100, 0},    // the same point
        {100, 100, 300, 100, 200, 100, 0},    // halfway
        {100, 100, 300, 100, 201, 100, 1},
        {10.9, 0, 10.1, 0, 0, 0, 0},          // both 10 in whole units
        {10.9, 0, 9.9, 0, 0, 0, 1},
        {0, 0, 200, 900, 1000, 1000, 1},      // squares far beyond 16.16
        {1000, 0, 0, 1000, 1000, 900, 0},
    };
    for (const auto& c : cases) {
        HillNode* a = add_hill_at(0, 0, 2, 10);
        HillNode* b = add_hill_at(0, 0, 2, 10);
        // The screen position is overwritten because that is what nearest_hill measures. The world
        // position of 0, 0 given above plays no part in the result.
        a->screen_x = fix(c.ax);
        a->screen_y = fix(c.ay);
        b->screen_x = fix(c.bx);
        b->screen_y = fix(c.by);
        EXPECT_EQ(nearest_hill(c.px, c.py), c.expected == 0 ? a : b) << c.px << "," << c.py;
        hills->delete_all();
    }
}

TEST_F(HillEditor, AMoveFollowsThePointerAndKeepsWhatGoesBeyondALimit)
{
    // Moves at ticks 2, 4 and 6; the hill's place is read a tick later.
    const struct {
        int x, y;
        int dx, dy;  // each of the three moves: d, -d/2, -d/2
        int after[3];
        bool along_x;
    } cases[] = {
        {3000, 500, 200, 0, {3072, 3072, 3000}, true},
        {-1000, 500, -100, 0, {-1024, -1024, -1000}, true},
        {100, 3050, 0, 60, {3072, 3072, 3050}, false},
        {100, -1000, 0, -50, {-1024, -1024, -1000}, false},
        {500, 500, 40, 30, {540, 520, 500}, true},
        {500, 500, 40, 30, {530, 515, 500}, false},  // the picture's y moves the world's y one to one
    };
    for (const auto& c : cases) {
        // The three moves add up to nothing, so the hill must end where it began. From x 3000, a
        // move of 200 reaches 3200 and shows as 3072, the next leaves 3100 and still shows 3072,
        // and the last gives 3000. If the part beyond the limit were dropped, the hill would end
        // at 2872.
        HillNode* h = add_hill_at(c.x, c.y, 3, 40);
        int seen[3] = {0, 0, 0};
        const int t0 = machine.tick();
        for (int i = 0; i < 3; i++) {
            const int t = t0 + 2 + 2 * i;
            const int fx = i == 0 ? c.dx : -c.dx / 2, fy = i == 0 ? c.dy : -c.dy / 2;
            machine.move(t, fx, fy);
            // The callback runs while edit_hill is looping, so it writes to seen by reference but
            // takes i and c by value, as both change or end with their loops.
            machine.at(t + 1, [&seen, h, i, c] { seen[i] = c.along_x ? h->x : h->y; });
        }
        // Enter comes after the last reading at tick 7. An earlier end would leave entries of seen
        // at 0.
        machine.press(t0 + 10, KEY_ENTER);
        EXPECT_EQ(edit_hill(h), 0);
        for (int i = 0; i < 3; i++) EXPECT_EQ(seen[i], c.after[i]) << c.x << "," << c.y << " move " << i;
        EXPECT_TRUE(h->flag);
        EXPECT_TRUE(level_changed);
        hills->delete_all();
        machine.run_for(10);
        level_changed = false;
    }
}

TEST_F(HillEditor, HeldKeysStepOnceATickAndStopAtTheLimits)
{
    enum Field { HEIGHT, WIDTH };
    const struct {
        int scancode;
        Field field;
        int start;
        int expected;  // after 35 ticks held
    } cases[] = {
        {KEY_MINUS, HEIGHT, 100, 65},
        {KEY_EQUALS, HEIGHT, 0, 35},
        {KEY_MINUS, HEIGHT, -120, -127},
        {KEY_EQUALS, HEIGHT, 120, 127},
        {KEY_COMMA, WIDTH, 3, 4},  // once a press however long it is held
        {KEY_STOP, WIDTH, 3, 2},
        {KEY_COMMA, WIDTH, 9, 9},
        {KEY_STOP, WIDTH, 0, 0},
    };
    for (const auto& c : cases) {
        // The field that is not under test gets an ordinary value, width 3 or height 40, well away
        // from its limits.
        HillNode* h = add_hill_at(500, 500, c.field == WIDTH ? c.start : 3, c.field == HEIGHT ? c.start : 40);
        const int t0 = machine.tick();
        // The key is already down when edit_hill starts and comes up at tick 36, which gives 35
        // steps: height 100 falls to 65, while 120 would reach 155 and stops at 127. Width changes
        // by one for the whole hold and stays within 0 to 9.
        ScriptedMachine::hold(c.scancode);
        machine.key_up(t0 + 36, c.scancode);
        machine.press(t0 + 40, KEY_ENTER);
        EXPECT_EQ(edit_hill(h), 0);
        EXPECT_EQ(c.field == HEIGHT ? h->height : h->width, c.expected) << c.scancode << " from " << c.start;
        hills->delete_all();
        machine.run_for(10);
    }
}

TEST_F(HillEditor, EscapeRestoresTheHillAndEnterKeepsTheEdit)
{
    for (int ending : {KEY_ESC, KEY_ENTER}) {
        HillNode* h = add_hill_at(400, 600, 3, 40);
        const int t0 = machine.tick();
        machine.move(t0 + 2, 25, -10);
        // Equals is held for five ticks, one height step each, so 40 becomes 45. The full stop
        // then lowers width from 3 to 2. Both are over before the ending key at tick 20.
        machine.press(t0 + 4, KEY_EQUALS, 5);
        machine.press(t0 + 12, KEY_STOP);
        machine.press(t0 + 20, ending);
        const int e = edit_hill(h);
        if (ending == KEY_ESC) {
            // edit_hill returns 1 when the edit was cancelled and 0 when it was kept. Cancelling
            // must also leave the hill's flag and level_changed unset.
            EXPECT_EQ(e, 1);
            EXPECT_EQ(h->x, 400);
            EXPECT_EQ(h->y, 600);
            EXPECT_EQ(h->width, 3);
            EXPECT_EQ(h->height, 40);
            EXPECT_FALSE(h->flag);
            EXPECT_FALSE(level_changed);
            // The view is centred on the hill.
            EXPECT_EQ(view_x, 400 - 320);
        } else {
            EXPECT_EQ(e, 0);
            EXPECT_EQ(h->x, 425);
            EXPECT_EQ(h->y, 590);
            EXPECT_EQ(h->width, 2);
            EXPECT_EQ(h->height, 45);
            EXPECT_TRUE(h->flag);
            EXPECT_TRUE(level_changed);
            // The pointer is left on the hill's foot.
            EXPECT_EQ(machine.positions.back(), std::make_pair(425, whole(h->screen_y)));
        }
        hills->delete_all();
        level_changed = false;
        machine.run_for(10);
    }
}

TEST_F(HillEditor, TheRightButtonAddsAHillLikeItsNearestNeighbour)
{
    const struct {
        bool neighbour;
        int ending;
        int hills_after;
        int width, height;
    } cases[] = {
        {false, KEY_ENTER, 1, 1, 50},
        {true, KEY_ENTER, 2, 4, -30},
        {false, KEY_ESC, 0, 0, 0},
        {false, KEY_DEL, 0, 0, 0},
    };
    for (const auto& c : cases) {
        if (c.neighbour) add_hill_at(100, 100, 4, -30);
        const int t0 = machine.tick();
        // The picture shows y at half scale, so a pointer at y 211 places the hill at world y 422.
        machine.pointer(t0 + 1, 300, 211);
        machine.click(t0 + 3, 2);
        machine.press(t0 + 10, c.ending);
        // The first key ends only the edit of the new hill. This later Escape is the one that ends
        // hill_editor, also in the case where both are Escape.
        machine.press(t0 + 20, KEY_ESC);
        EXPECT_EQ(hill_editor(), KEY_ESC);
        const std::vector<HillNode*> all = all_hills();
        ASSERT_EQ((int)all.size(), c.hills_after);
        if (c.hills_after > 0) {
            // A new hill goes to the end of the list, behind the neighbour whose width and height
            // it took. Without a neighbour it starts with width 1 and height 50.
            HillNode* h = all.back();
            EXPECT_EQ(h->x, 300);
            EXPECT_EQ(h->y, 422);
            EXPECT_EQ(h->width, c.width);
            EXPECT_EQ(h->height, c.height);
            EXPECT_TRUE(h->flag);
        }
        // Delete counts as a change to the level even though the hill it removes was only just
        // added. Escape does not.
        EXPECT_EQ(level_changed, c.ending != KEY_ESC);
        hills->delete_all();
        level_changed = false;
        machine.run_for(10);
    }
}

TEST_F(HillEditor, TheLeftButtonOnALevelWithoutHillsOnlyRedraws)
{
    const int t0 = machine.tick();
    machine.pointer(t0 + 1, 300, 300);
    machine.click(t0 + 3, 1);
    machine.press(t0 + 10, KEY_ESC);
    // The click finds no hill to edit, and the loop must carry on until Escape arrives at tick 10.
    EXPECT_EQ(hill_editor(), KEY_ESC);
    EXPECT_TRUE(hills->is_empty());
    EXPECT_FALSE(level_changed);
}

TEST_F(HillEditor, TheBoxDeletesTheHillsOnItsEdgesAndNothingOutside)
{
    // The box runs from 2 pixels above and left of where the pointer was,
    // (98, 98), to where the button is pressed, (300, 200).
    const struct {
        double x, y;
        bool deleted;
    } points[] = {
        {98, 98, true},      {300, 200, true},    {199, 150.5, true}, {98, 200, true},
        {97.99, 150, false}, {300.01, 150, false}, {200, 97.5, false}, {200, 200.25, false},
    };
    // Deleting something sets level_changed, but an empty box must leave it as it was, neither
    // setting it nor clearing an earlier change.
    for (bool changed_before : {false, true}) {
        for (bool with_inside : {true, false}) {
            std::vector<std::pair<HillNode*, bool>> placed;
            for (const auto& p : points) {
                if (p.deleted && !with_inside) continue;
                HillNode* h = add_hill_at(0, 0, 2, 10);
                h->screen_x = fix(p.x);
                h->screen_y = fix(p.y);
                placed.emplace_back(h, p.deleted);
            }
            level_changed = changed_before;
            // The box takes its first corner from the pointer's place at the time of the call, so
            // this has to be set before delete_hills_in_box starts.
            mouse_x = mouse_y = 100;
            const int t0 = machine.tick();
            machine.pointer(t0 + 2, 300, 200);
            machine.click(t0 + 5, 1);
            delete_hills_in_box();
            std::vector<HillNode*> left = all_hills();
            std::vector<HillNode*> expected;
            for (auto& p : placed)
                if (!p.second) expected.push_back(p.first);
            // The hills that stay must be the same nodes in the same order. Deleted nodes are not
            // in either list, so their pointers are never followed.
            EXPECT_EQ(left, expected);
            EXPECT_EQ(level_changed, changed_before || with_inside);
            hills->delete_all();
            machine.run_for(10);
        }
    }
}

TEST_F(HillEditor, TheLoopEndsWithTheLastOfItsKeysOnceThatIsUp)
{
    // When several keys are down the editor's own order decides, not the order listed: T wins over
    // Escape even when it is listed first, and F2 wins over both.
    check_ending_keys(hill_editor, {
        {{KEY_ESC}, 1},
        {{KEY_T}, 20},
        {{KEY_F1}, 59},
        {{KEY_F2}, 60},
        {{KEY_ESC, KEY_T, KEY_F2}, 60},
        {{KEY_T, KEY_ESC}, 20},
        {{KEY_H}, 0},  // the track editor's key does nothing here
    });
}

TEST_F(HillEditor, ShiftRRecomputesOnlyTheReliefAndClearsTheEditMarks)
{
    HillNode* h = add_hill_at(500, 500, 3, 40);
    h->flag = true;
    level_changed = true;
    redraw_hill_editor();
    const int cx = h->x, cy = whole(h->screen_y);
    // Colour 5 marks an edited hill. Seeing it here proves that the change to colour 1 at the end
    // comes from the recompute.
    EXPECT_EQ(getpixel(screen, cx, cy - 1), 5);

    const int t0 = machine.tick();
    machine.at(t0 + 2, [] {
        ScriptedMachine::hold(KEY_LSHIFT);
        ScriptedMachine::hold(KEY_R);
    });
    // Both keys are released before Escape is pressed, so that the Escape arrives without Shift.
    machine.at(t0 + 3, [] { ScriptedMachine::release_everything(); });
    machine.press(t0 + 10, KEY_ESC);
    EXPECT_EQ(hill_editor(), KEY_ESC);
    EXPECT_FALSE(h->flag);
    EXPECT_FALSE(level_changed);
    // The foot's screen_y is read again because recomputing the relief can move it, while x is
    // unaffected.
    EXPECT_EQ(getpixel(screen, cx, whole(h->screen_y) - 1), 1);
}

TEST_F(HillEditor, MarkersShowFlaggedRaisedAndSunkenHills)
{
    const struct {
        int width, height;
        bool flag;
        int colour;
    } cases[] = {
        {2, 40, false, 1},
        {2, -40, false, 18},
        {2, -40, true, 5},
        {0, 20, true, 5},
    };
    for (const auto& c : cases) {
        HillNode* h = add_hill_at(500, 500, c.width, c.height);
        h->flag = c.flag;
        redraw_hill_editor();
        // The marker's half width is a fifth of the hill's reach, rounded down: width 2 gives 64 /
        // 5 = 12 and width 0 gives 256 / 5 = 51. A larger width number therefore means a narrower
        // hill.
        const int cx = h->x, cy = whole(h->screen_y), r = (256 >> c.width) / 5;
        EXPECT_EQ(getpixel(screen, cx, cy), 4);
        EXPECT_EQ(getpixel(screen, cx, cy - c.height), c.colour);
        EXPECT_EQ(getpixel(screen, cx - r, cy), c.colour);
        EXPECT_EQ(getpixel(screen, cx + r, cy), c.colour);
        EXPECT_EQ(getpixel(screen, cx + r + 1, cy), background_colour);
        // One pixel past the tip must be background. The tip of a raised hill points up the screen
        // and that of a sunken one down, hence the sign.
        EXPECT_EQ(getpixel(screen, cx, cy - c.height - (c.height > 0 ? 1 : -1)), background_colour);
        hills->delete_all();
    }
}

TEST_F(HillEditor, TheOutlineDrawnTwiceIsGone)
{
    HillNode* h = add_hill_at(500, 500, 2, 60);
    const std::vector<unsigned char> before = screen_pixels();
    xor_draw_hill(h);
    const int cx = h->x, cy = whole(h->screen_y);
    EXPECT_EQ(getpixel(screen, cx, cy - 60), 255 ^ background_colour);  // the apex
    // The outline's box spans the full reach, 256 >> 2 = 64 pixels to each side, not the fifth
    // used by the marker.
    EXPECT_EQ(getpixel(screen, cx - 64, cy - 20), 255 ^ background_colour);  // the box's left side
    xor_draw_hill(h);
    EXPECT_EQ(screen_pixels(), before);
    // A null hill is allowed and must draw nothing.
    xor_draw_hill(nullptr);
    EXPECT_EQ(screen_pixels(), before);
}

TEST_F(HillEditor, CtrlEscapeEndsWithOneAndEscapeInTheBoxWithZero)
{
    check_abrupt_endings(hill_editor, delete_hills_in_box);
}

}  // namespace
