// The end of a race: race time texts, the finishing order, the record rule,
// the record holder's name and the penalty column.
#include <gtest/gtest.h>

#include <vector>

#include "game/placings.h"
#include "levels/level.h"
#include "support/car_world.h"
#include "support/menu_key_script.h"

namespace {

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

class Placings : public ::testing::Test {
protected:
    CarWorld world;
    LevelNode level;
    std::vector<TestCar*> cars;
    CarList list;

    FONT* old_font = gui_font;

    void SetUp() override
    {
        current_level = &level;
        last_player_name = String("");
        gui_font = font;
    }
    void TearDown() override
    {
        gui_font = old_font;
        for (TestCar* c : cars) c->CarNode::unlink();
        list.lptr_begin = list.lptr_end = nullptr;
        for (TestCar* c : cars) delete c;
        last_player_name = String("");
    }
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
    car(0);
    TestCar* human = car(2000, true);
    car(2500);
    level.best_time = 0;
    level.best_player = String("Computer Player");
    {
        MenuKeyScript script;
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

}  // namespace
