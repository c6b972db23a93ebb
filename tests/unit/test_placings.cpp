// The end of a race: race time texts, the finishing order, the record rule,
// the record holder's name and the penalty column.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/placings.h"
#include "levels/level.h"
#include "support/car_world.h"
#include "support/menu_key_script.h"
#include "support/saved_value.h"

namespace {

// Times count 70 frames to the second, so a tenth is 7 frames: 6 still reads 0.0 and 699 reads
// 9.9. Seconds below ten are padded with a space, but with a zero once minutes are shown: 4550
// frames are 65 seconds, 1:05.0.
TEST(RaceTimeText, TenthsAreTruncatedAndMinutesShownFromOneOn)
{
    struct {
        int frames;
        const char* text;
    } cases[] = {
        {0, " 0.0"},      {6, " 0.0"},      {7, " 0.1"},       {70, " 1.0"},     {699, " 9.9"},
        {700, "10.0"},    {4199, "59.9"},   {4200, "1:00.0"},  {4207, "1:00.1"}, {42000, "10:00.0"},
        {4550, "1:05.0"},
    };
    for (const auto& c : cases) EXPECT_STREQ(format_race_time(c.frames).chars(), c.text) << c.frames;
}

// The cars are themselves the links of the list, while the vector owns them: a car a test takes
// out of the list is still deleted in TearDown.
class Placings : public ::testing::Test {
protected:
    CarWorld world;
    LevelNode level;
    std::vector<TestCar*> cars;
    CarList list;

    // Initialised before SetUp runs, so it reads gui_font before that is replaced.
    SavedValue<FONT*> saved_font{gui_font};

    void SetUp() override
    {
        current_level = &level;
        last_player_name = String("");
        gui_font = font;
    }
    void TearDown() override
    {
        // All cars are unlinked while every one of them still exists; deleting in the same loop
        // could leave a neighbour pointing at freed memory.
        for (TestCar* c : cars) c->CarNode::unlink();
        list.lptr_begin = list.lptr_end = nullptr;
        for (TestCar* c : cars) delete c;
        last_player_name = String("");
    }
    // Appends to the end of the list, so the order of calls is the starting order. A total_time of
    // 0 stands for a car that did not finish.
    TestCar* car(int total_time, bool human = false)
    {
        TestCar* c = new TestCar();
        c->total_time = total_time;
        c->is_human = human;
        c->CarNode::unlink();
        c->insert_at_end(&list);
        cars.push_back(c);
        return c;
    }
    std::vector<CarNode*> order()
    {
        std::vector<CarNode*> v;
        for (CarNode* c = list.begin(); c; c = c->next()) v.push_back(c);
        return v;
    }
};

// The sort has to be stable. Times 0, 900, 500, 0, 500, 300 become 300, 500, 500, 900, 0, 0, with
// tie1 still before tie2 and dnf1 before dnf2; a plain ascending sort would put the zeros first.
TEST_F(Placings, TheSortKeepsTheOrderOfEqualTimesAndPutsNonFinishersLastInTheirOrder)
{
    TestCar* dnf1 = car(0);
    TestCar* slow = car(900);
    TestCar* tie1 = car(500);
    TestCar* dnf2 = car(0);
    TestCar* tie2 = car(500);
    TestCar* fast = car(300);
    sort_placings(list);
    const std::vector<CarNode*> expected = {fast, tie1, tie2, slow, dnf1, dnf2};
    EXPECT_EQ(order(), expected);
}

// take_record returns whether a name must be typed, which is not the same as whether the time was
// stored: with no record yet, a computer's 500 becomes the best time but the result is false.
TEST_F(Placings, ARecordIsAStrictlyFasterTimeOrTheLevelsFirstAndOnlyAHumanTypesAName)
{
    struct {
        int best, time;
        bool human;
        int new_best;
        bool name_entry;
    } cases[] = {
        {0, 500, true, 500, true},       // no record yet
        {600, 500, true, 500, true},     // faster
        {500, 500, true, 500, false},    // equal is no record
        {400, 500, true, 400, false},    // slower
        {500, 500, false, 500, false},   // a computer set it during the race
        {0, 500, false, 500, false},
    };
    for (const auto& c : cases) {
        level.best_time = c.best;
        TestCar* fastest = car(c.time, c.human);
        EXPECT_EQ(take_record(level, *fastest), c.name_entry) << c.best << " " << c.time;
        EXPECT_EQ(level.best_time, c.new_best) << c.best << " " << c.time;
    }
}

// The offer is written over level.best_player itself, so both names are set afresh for each case.
TEST_F(Placings, TheNameOfferedIsTheLastTypedElseTheHolderButNeverTheComputer)
{
    struct {
        const char* last_typed;
        const char* holder;
        const char* offered;
    } cases[] = {
        {"", "Computer Player", ""},
        {"", "Ann", "Ann"},
        {"Bob", "Ann", "Bob"},
        {"Bob", "Computer Player", "Bob"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        last_player_name = String(c.last_typed);
        level.best_player = String(c.holder);
        offer_record_name(level);
        EXPECT_STREQ(level.best_player.chars(), c.offered) << c.last_typed << " / " << c.holder;
    }
}

// Two whoops and one hog give 2 * 3 - 1 = +5. The sum may go below zero, as with two hogs alone,
// and a zero is padded with two spaces and has no sign.
TEST_F(Placings, ThePenaltyColumnIsThreeSecondsAWhoopsLessOneAHog)
{
    struct {
        int whoops, hogs;
        const char* text;
    } cases[] = {{2, 1, "+5"}, {0, 0, "  0"}, {0, 2, "-2"}, {1, 3, "  0"}, {1, 0, "+3"}};
    for (const auto& c : cases) {
        TestCar* t = car(100);
        t->whoops_count = c.whoops;
        t->hogs_splatted = c.hogs;
        EXPECT_STREQ(penalty_text(*t).chars(), c.text) << c.whoops << " " << c.hogs;
    }
}

TEST_F(Placings, AHumanWinnerTypesANameThatBecomesTheRecordHolderAndTheNextOffer)
{
    // The non-finisher goes in first, so finding the human at the head of the list afterwards
    // shows that show_placings sorted it.
    car(0);
    TestCar* human = car(2000, true);
    car(2500);
    level.best_time = 0;
    level.best_player = String("Computer Player");
    {
        MenuKeyScript script;
        // With no name typed before and the computer as holder, the offer is empty, so these
        // letters make up the whole name.
        script.type("Ann");
        script.add(enter_stroke);
        script.add(escape_stroke);  // leaves the table
        show_placings(list);
        EXPECT_EQ(script.dry, 0);
    }
    EXPECT_EQ(level.best_time, 2000);
    EXPECT_STREQ(level.best_player.chars(), "Ann");
    EXPECT_STREQ(last_player_name.chars(), "Ann");
    EXPECT_EQ(list.begin(), human);
    // The table stood the shown cars at their rows, at rest.
    EXPECT_EQ(human->reposition_frame, 0);
    EXPECT_EQ(human->axles[1].wheels[0].spring_length, fix(1));

    // The same time again is no record: straight to the table.
    {
        MenuKeyScript script{escape_stroke};
        show_placings(list);
        EXPECT_EQ(script.dry, 0);
    }
    EXPECT_STREQ(level.best_player.chars(), "Ann");
}

TEST_F(Placings, TheRecordNameTakesAtMostTwentyLetters)
{
    // One car serves all cases; only the record and the names are reset between them.
    car(2000, true);
    struct {
        int typed, kept;
    } cases[] = {{19, 19}, {20, 20}, {21, 20}, {25, 20}};
    const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXY";
    for (const auto& c : cases) {
        // Without this the 2000 stored by the previous case would equal the car's time, and no
        // name would be asked for.
        level.best_time = 0;
        level.best_player = String("");
        // A name left from the previous case would be offered again and mix with the letters typed
        // now.
        last_player_name = String("");
        MenuKeyScript script;
        script.type(letters.substr(0, c.typed));
        script.add(enter_stroke);
        script.add(escape_stroke);
        show_placings(list);
        EXPECT_EQ(script.dry, 0) << c.typed;
        EXPECT_EQ(std::string(level.best_player.chars()), letters.substr(0, c.kept)) << c.typed;
    }
}

TEST_F(Placings, TheTableShowsTheFirstFourCarsAndMarksTheWinnersTime)
{
    struct {
        std::vector<int> times;  // in finishing order; 0 did not finish
        std::vector<const char*> time_texts, winner_texts;
    } cases[] = {
        {{4207, 4550, 5000, 6000, 7000, 8000},
         {"1:00.1", "1:05.0", "1:11.4", "1:25.7"},
         {"1:00.1   Winner!", "", "", ""}},
        {{699}, {" 9.9"}, {" 9.9   Winner!"}},
        {{700, 0, 0}, {"10.0", "Did Not Finish", "Did Not Finish"}, {"10.0   Winner!", "", ""}},
        {{0, 0}, {"Did Not Finish", "Did Not Finish"}, {"", ""}},
    };
    level.best_time = 4207;
    level.best_player = String("Ann");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.times.size());
        // Earlier cars leave the list but stay in the vector, so they are unlinked again in later
        // cases and in TearDown; unlink has to bear repeated calls.
        for (TestCar* t : cars) t->CarNode::unlink();
        // 99 is a marker: a car that still has it after drawing was not touched by the table.
        for (int t : c.times) car(t)->reposition_frame = 99;
        const std::vector<CarNode*> all = order();
        RaceStatsMenu stats(String("RACE STATS"), &list);
        add_race_stats_rows(stats, level);

        // The header, a spacer, each row shown followed by a spacer, and
        // the level's best time.
        std::string layout;
        std::vector<PlacingsRow*> rows;
        // Each button becomes one letter, so order and spacing are checked in a single comparison:
        // six cars give H-R-R-R-R-N, since only four rows are shown. A button of no known kind
        // counts as a spacer and must have no text.
        for (Button* b = stats.buttons->begin(); b; b = b->next()) {
            if (dynamic_cast<PlacingsHeader*>(b)) {
                layout += 'H';
            } else if (PlacingsRow* r = dynamic_cast<PlacingsRow*>(b)) {
                layout += 'R';
                rows.push_back(r);
            } else if (dynamic_cast<NoteButton*>(b)) {
                layout += 'N';
                EXPECT_STREQ(b->text.chars(), "Best time = 1:00.1  by  Ann");
            } else {
                layout += '-';
                EXPECT_STREQ(b->text.chars(), "");
            }
        }
        std::string expected_layout = "H-";
        for (size_t i = 0; i < c.time_texts.size(); i++) expected_layout += "R-";
        EXPECT_EQ(layout, expected_layout + "N");

        // Stops the test on a mismatch, because the loop below indexes the expected texts by row
        // number.
        ASSERT_EQ(rows.size(), c.time_texts.size());
        for (size_t i = 0; i < rows.size(); i++) {
            EXPECT_EQ(rows[i]->car, all[i]) << i;
            EXPECT_STREQ(rows[i]->time_text.chars(), c.time_texts[i]) << i;
            EXPECT_STREQ(rows[i]->winner_text.chars(), c.winner_texts[i]) << i;
        }
        // Only the cars shown are stood at rest at their rows, and only
        // their wheels turn.
        for (CarNode* t : all) t->axles[0].turn_angle = 0;
        stats.draw();
        // One idle call turns a shown car's wheel by -1.0; the fifth and sixth cars of the first
        // case must stay at 0.
        stats.idle();
        for (size_t i = 0; i < all.size(); i++) {
            const bool shown = i < rows.size();
            EXPECT_EQ(all[i]->reposition_frame, shown ? 0 : 99) << i;
            EXPECT_EQ(f(all[i]->axles[0].turn_angle), shown ? -1.0 : 0.0) << i;
        }
    }
}

}  // namespace
