/*
 * Follows track nodes from text to geometry: list entries are read, clamped, reported and written
 * back, and tangents, corner straightness and markers are worked out from neighbouring nodes. In
 * the table-driven read test each entry goes through read, then the field checks, then write, so
 * the written text shows the corrected values. The geometry tests build their nodes straight from
 * points. The crossings test works through the globals hills and tracks, which it sets before
 * rendering.
 */
#include <gtest/gtest.h>

#include "levels/level.h"
#include "levels/relief.h"
#include "levels/track.h"
#include "levels/track_surface.h"
#include "support/level_fixture.h"
#include "support/level_reports.h"

namespace {

struct NodeCase {
    const char* entry;
    bool checkpoint;
    int x, y, angle;
    double length;
    int errors;
    const char* report;   // the start of what is reported
    const char* written;  // the node written back
};

// Coordinates clamp to the nearer limit, so 3000 becomes 2047, but an angle wraps to the opposite
// end: 300 gives 0 and -100 gives 255. The length loses its fraction, 1.5 to 1.0. Writing leaves
// out angle and length only when they are 0 and 1.0 together, so an angle of 0 is still written
// before a length of 2.0.
const NodeCase node_cases[] = {
    {"(100 200)", false, 100, 200, 0, 1.0, 0, "", "( 100 200 )"},
    {"(#t 100 200 64 1.5)", true, 100, 200, 64, 1.0, 0, "", "(#t 100 200 64 1.000000)"},
    {"(#t 100 200 64)", true, 100, 200, 64, 1.0, 1, "test.set:1: TrackNode has run out of elements: (#t 100 200 64)\n",
     "(#t 100 200 64 1.000000)"},
    {"(#f 3000 -5 300 25.0)", false, 2047, 0, 0, 20.0, 4, "test.set:1: Track-X field out of range (0...2047) 3000\n",
     "( 2047 0 0 20.000000)"},
    {"(#f 10 20 -100 1.0)", false, 10, 20, 255, 1.0, 1, "test.set:1: Track-Angle field out of range (0...255) -100\n",
     "( 10 20 255 1.000000)"},
    {"()", true, 0, 0, 0, 1.0, 1, "test.set:1: TrackNode has run out of elements: ()\n", "(#t 0 0 )"},
    {"(#t 5)", true, 5, 0, 0, 1.0, 1, "test.set:1: TrackNode has run out of elements: (#t 5)\n", "(#t 5 0 )"},
    {"(#t 100 200 64 2)", true, 100, 200, 64, 0.0, 1, "test.set:1: Double expected, 2\n", "(#t 100 200 64 0.000000)"},
    {"(#t 300 200 0 2.0)", true, 300, 200, 0, 2.0, 0, "", "(#t 300 200 0 2.000000)"},
    {"(300 200 64 2.0 7 8)", false, 300, 200, 64, 2.0, 0, "", "( 300 200 64 2.000000)"},
    // A number too large for a fix keeps the low 16 bits of its whole part
    // when it is made one, and is checked and reported as that.
    {"(#t 40000 -70000 70000 1.0)", true, 0, 0, 0, 1.0, 3,
     "test.set:1: Track-X field out of range (0...2047) -25536\n"
     "test.set:1: Track-Y field out of range (0...2047) -4464\n"
     "test.set:1: Track-Angle field out of range (0...255) 4464\n",
     "(#t 0 0 )"},
    {"(65636 131272 65600 1.0)", false, 100, 200, 64, 1.0, 0, "", "( 100 200 64 1.000000)"},
};


// Cases are named by their text in test listings.
void PrintTo(const NodeCase& c, std::ostream* os)
{
    *os << c.entry;
}

class TrackNodeRead : public testing::TestWithParam<NodeCase> {};

TEST_P(TrackNodeRead, FillsClampsReportsAndWritesBack)
{
    const NodeCase& c = GetParam();
    RList* entry = read_list_text(c.entry);
    TrackList list;
    TrackNode* n = new TrackNode();
    n->append_to(&list);
    Reports r = capture_reports([&] { n->read(entry); });
    EXPECT_EQ(n->checkpoint, c.checkpoint);
    EXPECT_EQ(n->x, fix(c.x));
    EXPECT_EQ(n->y, fix(c.y));
    EXPECT_EQ(n->angle, fix(c.angle));
    EXPECT_EQ(n->length, fix(c.length));
    EXPECT_EQ(r.errors, c.errors) << r.text;
    // Only the beginning is compared, since the row with four errors lists just its first message.
    // An empty report matches any text, and there the error count does the checking.
    EXPECT_EQ(r.text.substr(0, std::string(c.report).size()), c.report) << r.text;
    TextOutput out;
    n->write(out);
    EXPECT_EQ(out.text, c.written);
    delete entry;
}

INSTANTIATE_TEST_SUITE_P(Entries, TrackNodeRead, testing::ValuesIn(node_cases));

// The stray 5 is reported and skipped, and reading goes on with the next entry. A node that is no
// checkpoint gets a blank where #t would stand.
TEST(TrackList, SectionReadsInOrderAndWritesOnOneLine)
{
    RList* section = read_list_text("(TrackList (#t 100 200) 5 (300 200 64 2.0))");
    TrackList list;
    Reports r = capture_reports([&] { list.read(section); });
    EXPECT_EQ(r.text, "test.set:1: List expected, 5\n");
    TextOutput out;
    list.write(out);
    EXPECT_EQ(out.text, "   (TrackList (#t 100 200 ) ( 300 200 64 2.000000) )");
    delete section;
}

TEST(TrackList, RangeChecksCutTheFractionFirst)
{
    TrackNode n;
    n.x = fix(12.75);
    n.angle = fix(256.5);
    n.length = fix(-0.5);
    // 256.5 is cut to 256, which is above 255 and so wraps to 0; -0.5 is cut to 0 and is then in
    // range. With nullptr for the entry nothing is reported, not even for the angle.
    Reports r = capture_reports([&] {
        n.clamp_x(nullptr);
        n.clamp_angle(nullptr);
        n.clamp_length(nullptr);
    });
    EXPECT_EQ(n.x, fix(12));
    EXPECT_EQ(n.angle, fix(0));  // wrapped, not a remainder
    EXPECT_EQ(n.length, fix(0));
    EXPECT_EQ(r.text, "");
}

// A closed track from a list of points, as the level bank would give it.
struct Track {
    TrackList list;
    explicit Track(std::initializer_list<std::pair<int, int>> points)
    {
        for (auto p : points) {
            TrackNode* n = new TrackNode();
            n->x = fix(p.first);
            n->y = fix(p.second);
            n->append_to(&list);
        }
    }
    TrackNode* node(int i)
    {
        // The loop does not check for the end of the list, so i must be below the number of
        // points.
        TrackNode* n = list.begin();
        while (i--) n = n->next();
        return n;
    }
};

TEST(TrackNodeTangent, IsAQuarterOfTheChordTurnedAndScaled)
{
    // The chord runs from the node before to the node after, here 200 along x; a quarter of it is
    // 50 at angle 0 and length 1.0.
    Track t({{0, 0}, {100, 0}, {200, 0}});
    TrackNode* middle = t.node(1);
    FixVector2 v = track_node_tangent(middle);
    EXPECT_EQ(v.x, fix(50));
    EXPECT_EQ(v.y, fix(0));

    middle->angle = fix(64);  // a quarter turn, from +x towards +y
    v = track_node_tangent(middle);
    EXPECT_NEAR(fixtof(v.x), 0.0, 0.01);
    EXPECT_NEAR(fixtof(v.y), 50.0, 0.01);

    middle->angle = fix(0);
    middle->length = fix(2);
    EXPECT_EQ(track_node_tangent(middle).x, fix(100));

    middle->length = fix(0);
    v = track_node_tangent(middle);
    EXPECT_EQ(v.x, fix(0));
    EXPECT_EQ(v.y, fix(0));
}

TEST(TrackNodeTangent, IsZeroOnTracksOfOneOrTwoNodes)
{
    // On a closed track of two, the node before and the node after are the same one, so the chord
    // has no extent.
    Track two({{100, 100}, {500, 300}});
    for (int i = 0; i < 2; i++) {
        FixVector2 v = track_node_tangent(two.node(i));
        EXPECT_EQ(v.x, fix(0));
        EXPECT_EQ(v.y, fix(0));
    }
}

TEST(RenderTrackCrossings, NumbersMarksAndMeasuresStraightness)
{
    LevelScreen display(1024, 512);
    LevelScreen::use_size(1024, 512);
    HillList no_hills;
    hills = &no_hills;
    calc_relief();

    // A triangle of 60-degree corners; then a node in line with its
    // neighbours, a bend of 45 degrees and one of 90.
    Track tri({{200, 300}, {600, 300}, {400, 646}});
    // Straightness is 0.5 at the 45-degree turn, where a plain cosine would give 0.71. It is 0 at
    // 90 degrees and also at the triangle's corners, which turn the track by 120.
    Track bends({{200, 300}, {400, 300}, {600, 300}, {800, 500}, {500, 800}});
    const struct {
        Track* track;
        int node;
        double straightness;
    } cases[] = {
        {&tri, 0, 0.0}, {&tri, 1, 0.0}, {&tri, 2, 0.0}, {&bends, 1, 1.0}, {&bends, 2, 0.5}, {&bends, 3, 0.0},
    };
    for (Track* t : {&tri, &bends}) {
        tracks = &t->list;
        render_track_crossings();
    }
    for (const auto& c : cases)
        EXPECT_NEAR(fixtof(c.track->node(c.node)->straightness), c.straightness, 0.02) << c.node;
    EXPECT_EQ(bends.node(3)->index, 3);
    // The marker is the node's point on the flat relief: y/2 - cos 30 * 23.
    EXPECT_EQ(bends.node(1)->marker_x, fix(400));
    EXPECT_NEAR(fixtof(bends.node(1)->marker_y), (300 - std::sqrt(3.0) * 23.0) / 2, 0.01);
    // Both globals point at locals of this test and would dangle after it returns.
    tracks = nullptr;
    hills = nullptr;
}

}  // namespace
