/*
 * Checks how hills are read from level text, clamped, written back and placed on the screen.
 * Entries are parsed into lists, read into a hill or a hill list while reports are captured, and
 * compared by field values, error counts or written text. The screen position test puts its own
 * list in the global hills and has to restore the old one before that list goes away.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "levels/hill.h"
#include "levels/level.h"
#include "support/level_fixture.h"
#include "support/level_reports.h"

namespace {

struct HillCase {
    const char* entry;
    int x, y, width, height;
    int errors;
    const char* report;  // the first report, or "" for none
};

// Each bad field counts as one error and is clamped, so the second entry gives four. Missing
// fields and a non-integer read as 0, and a fifth value is ignored without a report.
const HillCase hill_cases[] = {
    {"(10 20)", 10, 20, 0, 0, 1, "test.set:1: HillNode has run out of elements: (10 20)\n"},
    {"(5000 -2000 12 300)", 3072, -1024, 9, 127, 4, "test.set:1: Hill-X field out of range (-1024...3072) 5000\n"},
    {"(1 2 3 4 5)", 1, 2, 3, 4, 0, ""},
    {"(-1024 3072 0 -127)", -1024, 3072, 0, -127, 0, ""},
    {"(1 2.5 3 4)", 1, 0, 3, 4, 1, "test.set:1: Integer expected, 2.500000\n"},
    {"(-1025 0 -1 128)", -1024, 0, 0, 127, 3, "test.set:1: Hill-X field out of range (-1024...3072) -1025\n"},
};


// Cases are named by their text in test listings.
void PrintTo(const HillCase& c, std::ostream* os)
{
    *os << c.entry;
}

class HillRead : public testing::TestWithParam<HillCase> {};

TEST_P(HillRead, FillsClampsAndReports)
{
    const HillCase& c = GetParam();
    RList* entry = read_list_text(c.entry);
    HillNode h(0, 0, 0, 0);
    Reports r = capture_reports([&] { h.read(entry); });
    EXPECT_EQ(h.x, c.x);
    EXPECT_EQ(h.y, c.y);
    EXPECT_EQ(h.width, c.width);
    EXPECT_EQ(h.height, c.height);
    EXPECT_EQ(r.errors, c.errors);
    // Only the start of the text is compared, since more reports may follow. An empty report
    // matches anything, so those cases rely on the error count.
    EXPECT_EQ(r.text.substr(0, std::string(c.report).size()), c.report) << r.text;
    delete entry;
}

INSTANTIATE_TEST_SUITE_P(Entries, HillRead, testing::ValuesIn(hill_cases));

TEST(HillList, SectionReadsInFileOrderAndWritesBack)
{
    const struct {
        const char* section;
        const char* written;
        int errors;
    } cases[] = {
        {"(HillList)", "   (HillList )", 0},
        {"(HillList (100 200 3 50) (300 -40 2 -20))", "   (HillList (100 200 3 50) (300 -40 2 -20) )", 0},
        // A stray value is reported and skipped; a short entry still counts.
        {"(HillList 7 (1 2 3 4) (5 6))", "   (HillList (1 2 3 4) (5 6 0 0) )", 2},
    };
    for (const auto& c : cases) {
        RList* section = read_list_text(c.section);
        HillList list;
        Reports r = capture_reports([&] { list.read(section); });
        TextOutput out;
        list.write(out);
        EXPECT_EQ(out.text, c.written);
        EXPECT_EQ(r.errors, c.errors) << r.text;
        delete section;
    }
}

TEST(HillNode, EditorClampsSilently)
{
    HillNode h(-5000, 9000, 40, -300);
    Reports r = capture_reports([&] {
        // With a null argument the same limits apply but nothing is reported.
        h.clamp_x(nullptr);
        h.clamp_y(nullptr);
        h.clamp_width(nullptr);
        h.clamp_height(nullptr);
    });
    EXPECT_EQ(h.x, -1024);
    EXPECT_EQ(h.y, 3072);
    EXPECT_EQ(h.width, 9);
    EXPECT_EQ(h.height, -127);
    EXPECT_EQ(r.text, "");
    EXPECT_EQ(r.errors, 0);
}

TEST(HillNode, ScreenPositionMarksTheFootBelowTheGround)
{
    LevelScreen display;
    HillList list;
    (new HillNode(100, 200, 9, 50))->append_to(&list);
    (new HillNode(700, 900, 0, -20))->append_to(&list);
    HillList* kept = hills;
    hills = &list;
    HillNode* h = list.begin();
    h->calc_screen_pos();
    // A width-9 hill covers only its own point: ground 20 + 50 height units.
    const double ground = 70 / (56756 / 65536.0);
    EXPECT_EQ(h->screen_x, fix(100));
    // The ground is 70 / 0.866 = 80.83 high, which times the root of 3 is 140. The ground point is
    // thus at (200 - 140) / 2 = 30, and the foot lies the hill's height of 50 below it, at 80.
    EXPECT_NEAR(fixtof(h->screen_y), (200 - std::sqrt(3.0) * ground) / 2 + 50, 0.01);
    hills = kept;
}

}  // namespace
