// Every level of the shipped bank must be raceable.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "game/screen.h"
#include "levels/level.h"
#include "levels/level_bank.h"
#include "levels/relief.h"
#include "levels/track.h"
#include "levels/track_spline.h"
#include "levels/track_surface.h"
#include "support/level_fixture.h"
#include "support/level_reports.h"

namespace {

// Loads the shipped bank once into the shared levels list, then checks it in three ways: writing
// it back must give the same bytes, its names, sizes and palettes must keep within fixed limits,
// and each track must be raceable. For the last check each level is made current in turn, its
// surface and relief are computed, and spline points, terrain types and screen positions are
// measured from the result. No test adds or removes a level, so the tests can run in any order.
const std::string shipped_bank = std::string(TEST_SOURCE_DIR) + "/../data/demo.set";

std::string file_text(const std::string& path)
{
    // Binary mode keeps line endings as they are, which the byte comparison needs. A file that
    // cannot be opened gives an empty string.
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

class ShippedBank : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        Reports r = capture_reports([] {
            // The file's bytes through the game's reader (its paths are DOS
            // paths, so the text is handed over directly).
            RList* root = read_list_text(file_text(shipped_bank), "demo.set");
            // Levels left by an earlier test in the same program would otherwise be checked along
            // with the bank.
            levels->delete_all();
            levels->read(root);
            delete root;
        });
        errors = r.errors;
        report = r.text;
    }
    static void TearDownTestSuite() { levels->delete_all(); }
    static int errors;
    static std::string report;
};

int ShippedBank::errors;
std::string ShippedBank::report;

TEST_F(ShippedBank, LoadsWithoutErrorsAndIsWrittenInTheGamesOwnForm)
{
    EXPECT_EQ(errors, 0) << report;
    EXPECT_GE(levels->size(), 6);
    TextOutput out;
    write_level_bank(out);
    // Read, turned into levels and written again, the text must match byte for byte, so even a
    // different space fails.
    EXPECT_EQ(out.text, file_text(shipped_bank));
}

TEST_F(ShippedBank, NamesSizesPalettesAndRecordsAreFitForTheMenus)
{
    // Stops on an empty bank, since the next lines follow the pointer.
    ASSERT_TRUE(levels->begin());
    EXPECT_EQ(levels->begin()->width, 1024);
    EXPECT_EQ(levels->begin()->height, 512);
    std::set<std::string> names, sizes;
    for (LevelNode* l = levels->begin(); l; l = l->next()) {
        const std::string name = l->name.chars();
        EXPECT_TRUE(names.insert(name).second) << "two levels named " << name;
        EXPECT_GE(name.size(), 1u);
        EXPECT_LE(name.size(), 30u) << name;
        for (char c : name) EXPECT_TRUE(c >= 32 && c <= 126) << name;
        const bool known_size = (l->width == 1024 && l->height == 512) || (l->width == 1024 && l->height == 1024) ||
                                (l->width == 2048 && l->height == 1024);
        EXPECT_TRUE(known_size) << name << " is " << l->width << "x" << l->height;
        sizes.insert(std::to_string(l->width) + "x" + std::to_string(l->height));
        EXPECT_LE(l->palette_name.length(), 8) << name;
        if (l->palette_name.length() > 0) {
            const std::string pal = std::string(KESTRIX_RUN_DIR) + "/data/" + l->palette_name.chars() + ".pal";
            // Opened at its end, so tellg gives the size; for a missing file it gives -1 and both
            // checks fail.
            std::ifstream f(pal, std::ios::binary | std::ios::ate);
            EXPECT_TRUE(f.good()) << name << ": no " << pal;
            EXPECT_EQ((int)f.tellg(), 768) << pal;
        }
        EXPECT_EQ(l->best_time, 0) << name;
        EXPECT_EQ(l->best_player.length(), 0) << name;
    }
    // Just three sizes pass the check above, so 3 here means each is used by some level.
    EXPECT_EQ(sizes.size(), 3u);
}

// The angle between the two chords that meet at a node, in degrees.
double bend_at(TrackNode* n)
{
    // Both chords point in the driving direction, so a straight run gives 0 degrees and a full
    // reversal 180. Chords (100,0) and (0,100) have dot product 0, hence 90, the most a track may
    // have.
    const FixVector2 a = n->position() - n->cyclic_prev()->position();
    const FixVector2 b = n->cyclic_next()->position() - n->position();
    const double ax = fixtof(a.x), ay = fixtof(a.y), bx = fixtof(b.x), by = fixtof(b.y);
    return std::acos((ax * bx + ay * by) / std::hypot(ax, ay) / std::hypot(bx, by)) * 180 / M_PI;
}

TEST_F(ShippedBank, EveryTrackIsRaceable)
{
    LevelScreen display(2048, 1024);
    for (LevelNode* l = levels->begin(); l; l = l->next()) {
        SCOPED_TRACE(l->name.chars());
        LevelScreen::use_size(l->width, l->height);
        // The level must be current before its lists are taken into use, as the call has no
        // argument to name it.
        current_level = l;
        use_level_lists();

        int nodes = 0, checkpoints = 0;
        for (TrackNode* n = tracks->begin(); n; n = n->next()) {
            nodes++;
            checkpoints += n->checkpoint;
            // The cyclic neighbour makes the last node measure the segment that closes the loop.
            const double seg = std::hypot(fixtof(n->cyclic_next()->x - n->x), fixtof(n->cyclic_next()->y - n->y));
            EXPECT_GE(seg, 150) << "segment from node " << nodes - 1;
            EXPECT_LE(seg, 1500) << "segment from node " << nodes - 1;
            EXPECT_LE(bend_at(n), 90) << "node " << nodes - 1;
            EXPECT_GT(n->length, fix(0));
            EXPECT_GE(n->x, fix(150));
            EXPECT_LE(n->x, fix(l->width - 150));
        }
        EXPECT_GE(nodes, 3);
        EXPECT_GE(checkpoints, 2);

        render_track_surface();
        calc_relief();

        // No part of the road, kerb to kerb, lies in water.
        std::vector<std::pair<double, double>> road;
        for (TrackNode* n = tracks->begin(); n; n = n->next()) {
            const int count = track_segment_points(n);
            calc_track_spline(n, count);
            for (int i = 0; i < count; i++) {
                const double x = spline_x[i] / 8.0, y = spline_y[i] / 8.0;
                road.emplace_back(x, y);
                // Spline values are eighths of a unit. Reading i + 1 reaches index count, one past
                // the points counted for the segment.
                const double dx = spline_x[i + 1] / 8.0 - x, dy = spline_y[i + 1] / 8.0 - y;
                const double d = std::hypot(dx, dy);
                if (d < 0.01) continue;
                for (int off = -58; off <= 58; off += 4) {
                    // (-dy/d, dx/d) is the unit normal: driving along (1,0), offset 58 lies at y +
                    // 58. Coincident points were skipped because d divides here.
                    const FixVector3 p(fix(x - dy / d * off), fix(y + dx / d * off), fix(0));
                    const int t = terrain_type_at(p);
                    ASSERT_TRUE(t != TERRAIN_DEEP_WATER && t != TERRAIN_SHALLOW_WATER)
                        << "water at " << x << "," << y << " offset " << off;
                }
            }
        }

        // No bend is so tight that the inner kerb, 60 units in, folds over:
        // the radius through curve points about 12 units either side.
        double tightest = 1e9;
        const size_t points = road.size();
        for (size_t i = 0; i < points; i++) {
            // Adding points first keeps the unsigned index from wrapping below zero; for i = 0 it
            // gives points - 3, across the closing seam.
            const auto& a = road[(i + points - 3) % points];
            const auto& b = road[i];
            const auto& c = road[(i + 3) % points];
            const double cross = std::fabs((b.first - a.first) * (c.second - a.second) -
                                           (b.second - a.second) * (c.first - a.first));
            if (cross < 1e-6) continue;
            // The circle through three points has radius abc / (4 * area), and cross is twice the
            // area. Points (-10,0), (0,10), (10,0) give 4000 / 400 = 10. Points in a line have no
            // such circle and are skipped.
            const double radius = std::hypot(b.first - a.first, b.second - a.second) *
                                  std::hypot(c.first - b.first, c.second - b.second) *
                                  std::hypot(a.first - c.first, a.second - c.second) / (2 * cross);
            tightest = std::min(tightest, radius);
        }
        EXPECT_GE(tightest, 70);

        // A grid of ten cars behind the start stands on the road and well
        // inside the picture.
        TrackNode* start = tracks->begin();
        const FixVector2 t = track_node_tangent(start);
        const double tx = fixtof(t.x), ty = fixtof(t.y), tl = std::hypot(tx, ty);
        ASSERT_GT(tl, 1);
        for (int car = 0; car < 10; car++) {
            // With a tangent of (400,0), car 0 stands 100 units behind the start and car 9 another
            // 540 behind that.
            const double x = fixtof(start->x) - tx / 4 - tx / tl * 60 * car;
            const double y = fixtof(start->y) - ty / 4 - ty / tl * 60 * car;
            const int under = terrain_type_at(FixVector3(fix(x), fix(y), fix(0)));
            EXPECT_TRUE(under == TERRAIN_ROAD || under == TERRAIN_KERB_A || under == TERRAIN_KERB_B)
                << "car " << car << " on terrain " << under;
            const FixVector2 q = world_to_screen(FixVector2(fix(x), fix(y)));
            EXPECT_GE(fixtof(q.x), 50) << "car " << car;
            EXPECT_LE(fixtof(q.x), picture_w - 50) << "car " << car;
            EXPECT_GE(fixtof(q.y), 50) << "car " << car;
            EXPECT_LE(fixtof(q.y), picture_h - 50) << "car " << car;
        }
    }
    // These point into levels that the suite's teardown deletes.
    current_level = nullptr;
    tracks = nullptr;
    hills = nullptr;
}

}  // namespace
