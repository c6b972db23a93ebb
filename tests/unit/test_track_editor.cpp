// The track editor: picking nodes and segments, inserting, turning,
// stretching and flagging nodes with their wrap, clamps and pacing, the box,
// the main loop's keys and the markers and outlines it draws.
#include "gui/track_editor.h"
#include "levels/track.h"
#include "support/child_process.h"
#include "support/editor_fixture.h"

namespace {

using TrackEditor = EditorTest;

// Compares addresses and never looks inside n, so a test can also ask about a node that has been
// removed. Gives -1 for a node not in the list.
int index_of(const std::vector<TrackNode*>& v, const TrackNode* n)
{
    for (size_t i = 0; i < v.size(); i++)
        if (v[i] == n) return (int)i;
    return -1;
}

// The node's checkpoint flag once a tick from t0 to t1; the count of its
// changes is read after the run.
struct FlagWatch {
    // Must be created before the editor call it watches, since it queues its readings in advance.
    // Those readings hold a pointer to this object, so it has to stay in place until the last of
    // them has run.
    std::vector<bool> seen;
    FlagWatch(ScriptedMachine& m, const TrackNode* n, int t0, int t1)
    {
        for (int t = t0; t <= t1; t++) m.at(t, [this, n] { seen.push_back(n->checkpoint); });
    }
    // Counts neighbouring readings that differ: off, off, on, on gives 1, and a flag flipped again
    // and again by a held key would give many. Fewer than two readings give 0.
    int changes() const
    {
        int c = 0;
        for (size_t i = 1; i < seen.size(); i++) c += seen[i] != seen[i - 1];
        return c;
    }
};

// Five nodes on a wide loop, list order clockwise on the picture.
const int loop_points[5][2] = {{200, 200}, {800, 200}, {850, 1000}, {500, 1700}, {150, 1000}};

TEST_F(TrackEditor, NearestNodeIsTheFirstOfEqualWholeDistancesInTheWorld)
{
    EXPECT_EQ(nearest_track_node(10, 10), nullptr);
    EXPECT_EQ(nearest_track_segment(10, 10), nullptr);

    // py is doubled before measuring. At 116 the point is at world y 232, 32 from the first node
    // and 28 from the second, so the second wins. In the case with large squares the first node's
    // is 1000 * 1000 + 2000 * 2000 = 5000000, while 16.16 fixed point ends below 32768.
    const struct {
        int ax, ay, bx, by;
        int px, py;  // on the picture: the world's y is twice as far
        int expected;
    } cases[] = {
        {100, 200, 100, 200, 100, 100, 0},
        {100, 200, 300, 200, 200, 100, 0},  // halfway
        {100, 200, 300, 200, 201, 100, 1},
        {100, 200, 100, 260, 100, 115, 0},  // 30 and 30 world units
        {100, 200, 100, 260, 100, 116, 1},
        {0, 0, 900, 1800, 1000, 1000, 1},  // squares far beyond 16.16
        {1000, 0, 0, 2000, 1000, 100, 0},
    };
    for (const auto& c : cases) {
        TrackNode* a = add_node_at(c.ax, c.ay);
        TrackNode* b = add_node_at(c.bx, c.by);
        EXPECT_EQ(nearest_track_node(c.px, c.py), c.expected == 0 ? a : b) << c.px << "," << c.py;
        tracks->delete_all();
    }
}

TEST_F(TrackEditor, ANewNodeSplitsTheNearestSegment)
{
    // Near the middle of the segment from node k to node k + 1 (counted
    // from 1), the new node becomes node k + 1.
    for (int k = 1; k <= 5; k++) {
        for (const auto& p : loop_points) add_node_at(p[0], p[1]);
        const auto* a = loop_points[k - 1];
        // The remainder closes the loop: the fifth segment runs from the last node back to the
        // first.
        const auto* b = loop_points[k % 5];
        // The mean of the two world heights is half their sum, and the picture halves it again,
        // hence the 4. For k = 1 this gives (503, 102), which is world y 204.
        const int px = (a[0] + b[0]) / 2 + 3, py = (a[1] + b[1]) / 4 + 2;
        EXPECT_EQ(index_of(nodes(), nearest_track_segment(px, py)), k - 1) << k;

        mouse_x = px;
        mouse_y = py;
        // The key is queued before the call, because add_track_node() returns only once the
        // placing of the node has ended.
        machine.press(machine.tick() + 3, KEY_ENTER);
        add_track_node();
        const std::vector<TrackNode*> v = nodes();
        ASSERT_EQ(v.size(), 6u);
        // v counts from 0, so v[k] is node k + 1. For k = 5 that is the end of the list: a node
        // that splits the closing segment goes after the last node, not before the first.
        TrackNode* added = v[k];
        EXPECT_EQ(added->x, fix(px)) << k;
        EXPECT_EQ(added->y, fix(2 * py)) << k;
        EXPECT_EQ(added->angle, fix(0));
        EXPECT_EQ(added->length, fix(1));
        EXPECT_TRUE(added->checkpoint);
        EXPECT_TRUE(level_changed);
        tracks->delete_all();
        level_changed = false;
        machine.run_for(10);
    }
}

TEST_F(TrackEditor, TheFirstNodeOfAnEmptyTrackIsAppendedAndDrawnWithItsDiscAndBar)
{
    mouse_x = 400;
    mouse_y = 300;
    machine.press(3, KEY_ENTER);
    add_track_node();
    ASSERT_EQ(nodes().size(), 1u);
    TrackNode* n = nodes()[0];
    EXPECT_EQ(n->x, fix(400));
    EXPECT_EQ(n->y, fix(600));

    // One node: its successor and predecessor are itself, so its segment,
    // tangent and bar have no length.
    redraw_track_editor();
    const int sx = fixtoi(n->screen_x), sy = fixtoi(n->screen_y);
    // 5 is the centre colour of a checkpoint, which a newly added node is; a plain node shows 1
    // there.
    EXPECT_EQ(getpixel(screen, sx, sy), 5);
    EXPECT_EQ(getpixel(screen, sx + 5, sy), 19);
    const std::vector<unsigned char> before = screen_pixels();
    // Drawing with exclusive or twice restores the picture, and this has to hold for lines of no
    // length too, where a pixel hit an odd number of times would remain.
    xor_draw_track_node(n);
    xor_draw_track_node(n);
    EXPECT_EQ(screen_pixels(), before);
}

TEST_F(TrackEditor, HeldKeysTurnAndStretchOnceATickWithTheWrapAndTheClamp)
{
    enum Field { ANGLE, LENGTH };
    // The angle counts modulo 256: 10 - 35 = -25 becomes 231, and 250 + 35 = 285 becomes 29. The
    // length stops at 0 and 20 instead of wrapping.
    const struct {
        int scancode;
        Field field;
        int start;
        int expected;  // after 35 ticks held
    } cases[] = {
        {KEY_COMMA, ANGLE, 100, 65},
        {KEY_COMMA, ANGLE, 10, 231},  // after 0 comes 255
        {KEY_STOP, ANGLE, 250, 29},   // after 255 comes 0
        {KEY_EQUALS, LENGTH, 1, 20},
        {KEY_MINUS, LENGTH, 5, 0},
    };
    for (const auto& c : cases) {
        for (const auto& p : loop_points) add_node_at(p[0], p[1]);
        TrackNode* n = nodes()[2];
        (c.field == ANGLE ? n->angle : n->length) = fix(c.start);
        const int t0 = machine.tick();
        ScriptedMachine::hold(c.scancode);
        // The key is down from the start and goes up at t0 + 36, so ticks t0 + 1 to t0 + 35 count.
        // Enter follows later, when the value no longer changes.
        machine.key_up(t0 + 36, c.scancode);
        machine.press(t0 + 40, KEY_ENTER);
        // edit_track_node() returns 0 when Enter keeps the node and 1 when Escape leaves it.
        EXPECT_EQ(edit_track_node(n), 0);
        EXPECT_EQ(c.field == ANGLE ? n->angle : n->length, fix(c.expected)) << c.scancode << " from " << c.start;
        tracks->delete_all();
        machine.run_for(10);
    }
}

TEST_F(TrackEditor, EscapePutsTheNodeBackButKeepsItsTurnAndFlag)
{
    for (const auto& p : loop_points) add_node_at(p[0], p[1]);
    TrackNode* n = nodes()[1];
    const int t0 = machine.tick();
    machine.move(t0 + 2, 30, 20);
    machine.press(t0 + 4, KEY_STOP, 5);
    machine.press(t0 + 10, KEY_SPACE, 20);
    // The readings begin before Space goes down and end after it is up, so a second flip on
    // release would be counted as well.
    FlagWatch watch(machine, n, t0 + 8, t0 + 38);
    machine.press(t0 + 40, KEY_ESC);
    EXPECT_EQ(edit_track_node(n), 1);
    EXPECT_EQ(watch.changes(), 1);  // however long Space is held
    EXPECT_EQ(n->x, fix(800));
    EXPECT_EQ(n->y, fix(200));
    EXPECT_EQ(n->angle, fix(5));
    EXPECT_TRUE(n->checkpoint);
    // What stays is a change of the level: it is built again on leaving.
    EXPECT_TRUE(level_changed);
}

TEST_F(TrackEditor, EscapeChangesTheLevelOnlyWhenTheNodeKeepsADifference)
{
    // What counts is the difference between the node at the start and at the end, not whether a
    // key was pressed: four ticks one way and four back leave the level unchanged.
    const struct {
        const char* what;
        std::vector<std::pair<int, int>> held;  // key and ticks, one after the other
        bool changed;
    } cases[] = {
        {"moved only", {}, false},
        {"turned and turned back", {{KEY_STOP, 4}, {KEY_COMMA, 4}}, false},
        {"flagged twice", {{KEY_SPACE, 3}, {KEY_SPACE, 3}}, false},
        {"turned", {{KEY_COMMA, 3}}, true},
        {"lengthened", {{KEY_EQUALS, 3}}, true},
        {"shortened", {{KEY_MINUS, 3}}, true},
        {"flagged", {{KEY_SPACE, 3}}, true},
    };
    for (const auto& c : cases) {
        for (const auto& p : loop_points) add_node_at(p[0], p[1]);
        TrackNode* n = nodes()[1];
        // Starting values away from the wrap and the upper clamp. Three ticks of minus take the
        // length from 2 to 0, where it stops, and that still differs from 2.
        n->angle = fix(10);
        n->length = fix(2);
        const int t0 = machine.tick();
        // The node is moved in all the cases, which shows that a move undone by Escape does not
        // count as a change.
        machine.move(t0 + 2, -40, 15);
        int t = t0 + 4;
        for (const auto& h : c.held) {
            machine.press(t, h.first, h.second);
            // Two ticks between one key and the next let the first go up, so that Space pressed
            // twice is seen as two presses and not as one long one.
            t += h.second + 2;
        }
        machine.press(t + 2, KEY_ESC);
        EXPECT_EQ(edit_track_node(n), 1) << c.what;
        EXPECT_EQ(n->x, fix(800)) << c.what;
        EXPECT_EQ(level_changed, c.changed) << c.what;
        tracks->delete_all();
        level_changed = false;
        machine.run_for(10);
    }
}

TEST_F(TrackEditor, ANodeFollowsThePointerAndEnterKeepsIt)
{
    for (const auto& p : loop_points) add_node_at(p[0], p[1]);
    TrackNode* n = nodes()[1];
    const int t0 = machine.tick();
    machine.move(t0 + 2, -30, 20);
    machine.press(t0 + 10, KEY_ENTER);
    EXPECT_EQ(edit_track_node(n), 0);
    // Put at (800, 100) on the picture first.
    EXPECT_EQ(machine.positions.front(), std::make_pair(800, 100));
    // The pointer starts at (800, 100) and moves by (-30, 20) to (770, 120); doubling the height
    // gives world y 240.
    EXPECT_EQ(n->x, fix(770));
    EXPECT_EQ(n->y, fix(240));
    EXPECT_TRUE(level_changed);
}

TEST_F(TrackEditor, SpaceFlipsTheNearestCheckpointOnceAPress)
{
    for (const auto& p : loop_points) add_node_at(p[0], p[1]);
    TrackNode* n = nodes()[2];
    const int t0 = machine.tick();
    // (840, 495) is (840, 990) in the world, next to the third node at (850, 1000).
    machine.pointer(t0 + 1, 840, 495);
    machine.press(t0 + 3, KEY_SPACE, 20);
    machine.press(t0 + 30, KEY_SPACE, 3);
    FlagWatch watch(machine, n, t0 + 2, t0 + 40);
    machine.press(t0 + 50, KEY_ESC);
    EXPECT_EQ(track_editor(), KEY_ESC);
    EXPECT_EQ(watch.changes(), 2);  // two presses, the first held long
    EXPECT_FALSE(n->checkpoint);
    for (TrackNode* other : nodes())
        if (other != n && other != nodes()[0]) {
            EXPECT_FALSE(other->checkpoint);
        }
    EXPECT_TRUE(level_changed);
}

TEST_F(TrackEditor, AClickAndDeleteRemoveTheNearestNode)
{
    for (const auto& p : loop_points) add_node_at(p[0], p[1]);
    TrackNode* n = nodes()[3];
    const int t0 = machine.tick();
    // (510, 845) is (510, 1690) in the world, closest to the fourth node at (500, 1700).
    machine.pointer(t0 + 1, 510, 845);
    machine.click(t0 + 3, 1);
    machine.press(t0 + 10, KEY_DEL);
    machine.press(t0 + 20, KEY_ESC);
    EXPECT_EQ(track_editor(), KEY_ESC);
    EXPECT_EQ(nodes().size(), 4u);
    EXPECT_EQ(index_of(nodes(), n), -1);
    EXPECT_TRUE(level_changed);
}

TEST_F(TrackEditor, TheBoxDeletesTheNodeWhoseMarkerItHoldsAndNoOther)
{
    for (bool around_a_node : {true, false}) {
        for (const auto& p : loop_points) add_node_at(p[0], p[1]);
        // Nothing has been drawn yet, so the screen positions read below have to be worked out
        // first.
        for (TrackNode* n : nodes()) n->calc_screen_pos();
        TrackNode* target = nodes()[1];
        const int sx = fixtoi(target->screen_x), sy = fixtoi(target->screen_y);
        // The pointer goes from x0 + 2 to x0 + 16. Around the node that is from 6 pixels before
        // its marker to 8 past it, in both directions; the other box lies between 502 and 516,
        // where there is no marker.
        const int x0 = around_a_node ? sx - 8 : 500, y0 = around_a_node ? sy - 8 : 500;
        mouse_x = x0 + 2;
        mouse_y = y0 + 2;
        const int t0 = machine.tick();
        machine.pointer(t0 + 2, x0 + 16, y0 + 16);
        machine.click(t0 + 5, 1);
        delete_track_nodes_in_box();
        EXPECT_EQ(nodes().size(), around_a_node ? 4u : 5u);
        if (around_a_node) {
            EXPECT_EQ(index_of(nodes(), target), -1);
        }
        // A box that catches nothing must not mark the level as changed, or it would be built
        // again for no reason.
        EXPECT_EQ(level_changed, around_a_node);
        tracks->delete_all();
        level_changed = false;
        machine.run_for(10);
    }
}

TEST_F(TrackEditor, TheLoopEndsWithTheLastOfItsKeysOnceThatIsUp)
{
    // With several keys down, their place in the list does not decide: H wins over Escape in both
    // orders, and F2 wins over both.
    check_ending_keys(track_editor, {
        {{KEY_ESC}, 1},
        {{KEY_H}, 35},
        {{KEY_F1}, 59},
        {{KEY_F2}, 60},
        {{KEY_ESC, KEY_H, KEY_F2}, 60},
        {{KEY_H, KEY_ESC}, 35},
        {{KEY_T}, 0},  // the hill editor's key does nothing here
    });
}

TEST_F(TrackEditor, MarkersShowTheRoadTheNodesAndTheirBars)
{
    for (const auto& p : loop_points) add_node_at(p[0], p[1]);
    nodes()[0]->checkpoint = true;
    redraw_track_editor();
    // The dots of the road between the first two nodes.
    EXPECT_GT(count_colour(screen, 1, 300, 0, 700, 200), 300);
    for (TrackNode* n : nodes()) {
        const int sx = fixtoi(n->screen_x), sy = fixtoi(n->screen_y);
        EXPECT_EQ(getpixel(screen, sx, sy), n == nodes()[0] ? 5 : 1);
        EXPECT_EQ(getpixel(screen, sx + 5, sy), 19);
        EXPECT_EQ(getpixel(screen, sx, sy - 5), 19);
    }
    // The bar across the road: 120 world units, at the first node only.
    const int bar_first = count_colour(screen, 19, fixtoi(nodes()[0]->screen_x) - 70, fixtoi(nodes()[0]->screen_y) - 70,
                                       fixtoi(nodes()[0]->screen_x) + 70, fixtoi(nodes()[0]->screen_y) + 70);
    // The other marks of a node also use colour 19, so the same square around a plain node serves
    // as the count to compare with.
    const int bar_other = count_colour(screen, 19, fixtoi(nodes()[2]->screen_x) - 70, fixtoi(nodes()[2]->screen_y) - 70,
                                       fixtoi(nodes()[2]->screen_x) + 70, fixtoi(nodes()[2]->screen_y) + 70);
    // The picture halves heights, so 120 world units cover 120 pixels along x but only 60 along y.
    EXPECT_GT(bar_first, bar_other + 60);
}

TEST_F(TrackEditor, TheOutlineDrawnTwiceIsGone)
{
    for (const auto& p : loop_points) add_node_at(p[0], p[1], true);
    redraw_track_editor();
    const std::vector<unsigned char> before = screen_pixels();
    xor_draw_track_node(nodes()[2]);
    // Without this check the test would also pass if the outline drew nothing at all.
    EXPECT_NE(screen_pixels(), before);
    xor_draw_track_node(nodes()[2]);
    EXPECT_EQ(screen_pixels(), before);
    // No node is a valid argument and draws nothing.
    xor_draw_track_node(nullptr);
    EXPECT_EQ(screen_pixels(), before);
}

TEST_F(TrackEditor, CtrlEscapeEndsWithOneAndEscapeInTheBoxWithZero)
{
    check_abrupt_endings(track_editor, delete_track_nodes_in_box);
}

}  // namespace
