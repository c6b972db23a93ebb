/*
 * Sorts the cars of a finished race, updates the level's record and shows the results table. The
 * sort comes first, because the record check, the table rows and the animated pictures read the
 * list from its front. A total_time of 0 stands for a car that did not finish, and a best_time of
 * 0 for a level without a record. Drawing a row also positions its car, and idle() then animates
 * the cars where the rows left them.
 */
#include "game/placings.h"

#include <climits>
#include <cstdio>

#include "dl2/check.h"
#include "dl2/fix_maths.h"
#include "game/car.h"
#include "game/dirty_rect.h"
#include "game/screen.h"
#include "gui/menu_keys.h"
#include "gui/menu_text.h"
#include "levels/level.h"

String last_player_name;

namespace {

const int frames_per_minute = 4200;
const int frames_per_tenth = 7;
const int shown_cars = 4;
const int name_length = 20;
const int table_colour = 4;

// Nearly straight to the right: 0.7854 in angle units, about a degree.
const fix row_car_angle = fix(0.7854);

int placing_key(const CarNode* car)
{
    // INT_MAX puts a car without a time behind the finishers.
    return car->total_time == 0 ? INT_MAX : car->total_time;
}

int column_x(int c)
{
    return view_x + c * SCREEN_W / 7;
}

void enter_record_name(LevelNode& level, const CarNode& car)
{
    Menu entry(String("RECORD TIME!"));
    entry.add(new NoteButton(String("Congratulations, player has"), car.colour));
    entry.add(new NoteButton(String("got a record time!"), car.colour));
    entry.add(new LabelButton(String("")));
    StringButton* field = new StringButton(String("Please enter your name:"), &level.best_player, name_length, no_action);
    menu_keys().clear();
    // The field edits level.best_player through its pointer, so the suggested name must be there
    // before the menu is drawn.
    offer_record_name(level);
    entry.add(field);
    entry.draw();
    field->press(field->y);
    last_player_name = level.best_player.copy();
}

void show_table(CarList& cars, LevelNode& level)
{
    RaceStatsMenu stats(String("RACE STATS"), &cars);
    add_race_stats_rows(stats, level);
    pattern_overlay = true;
    stats.run(0);
    pattern_overlay = false;
}

}  // namespace

String format_race_time(int frames)
{
    // With 5000 frames: 1 minute, 800 frames over, 114 tenths, split into 1, 1 and 4 for "1:11.4".
    const int minutes = frames / frames_per_minute;
    const int tenths = frames % frames_per_minute / frames_per_tenth;
    const int tens = tenths / 100, units = tenths / 10 % 10, tenth = tenths % 10;
    char text[32];
    if (minutes != 0)
        std::snprintf(text, sizeof text, "%d:%d%d.%d", minutes, tens, units, tenth);
    else if (tens != 0)
        std::snprintf(text, sizeof text, "%d%d.%d", tens, units, tenth);
    else
        std::snprintf(text, sizeof text, " %d.%d", units, tenth);
    return String(text);
}

void sort_placings(CarList& cars)
{
    int sanity_check = 0;
    for (bool swapped = true; swapped;) {
        swapped = false;
        CarNode* car = cars.begin();
        while (car && car->next()) {
            // A pass over n cars makes n - 1 comparisons, and at most n passes are needed: 22 cars
            // make at most 462, well under the limit.
            CHECK(++sanity_check < 1000);
            // The strict test never swaps equal times, which keeps ties in order and lets the loop
            // end.
            if (placing_key(car->next()) < placing_key(car)) {
                car->swap_with_next();
                swapped = true;
            } else {
                car = car->next();
            }
        }
    }
}

bool take_record(LevelNode& level, const CarNode& fastest)
{
    const int t = fastest.total_time;
    if (!(t < level.best_time || level.best_time == 0)) return false;
    level.best_time = t;
    // A computer car's time is kept as the record too; only the name entry is skipped.
    return fastest.is_human;
}

void offer_record_name(LevelNode& level)
{
    if (last_player_name.length() > 0) level.best_player = last_player_name.copy();
    if (level.best_player.equals("Computer Player")) level.best_player = String("");
}

String penalty_text(const CarNode& car)
{
    // Three seconds per whoops, less one per hog: 2 whoops and 1 hog give "+5".
    const int n = 3 * car.whoops_count - car.hogs_splatted;
    char text[16];
    if (n > 0)
        std::snprintf(text, sizeof text, "+%d", n);
    else if (n == 0)
        std::snprintf(text, sizeof text, "  0");
    else
        std::snprintf(text, sizeof text, "%d", n);
    return String(text);
}

void add_race_stats_rows(RaceStatsMenu& stats, const LevelNode& level)
{
    stats.add(new PlacingsHeader());
    stats.add(new LabelButton(String("")));
    int shown = 0;
    for (CarNode* car = stats.cars->begin(); car && shown < shown_cars; car = car->next(), shown++) {
        car->reposition_frame = 0;
        for (Axle& axle : car->axles)
            for (Wheel& w : axle.wheels) w.spring_length = fix(1);
        PlacingsRow* row = new PlacingsRow(car);
        if (car->total_time != 0) {
            row->time_text = format_race_time(car->total_time);
            if (shown == 0) {
                // Repeats the time in front of the word so that both texts start in the same
                // column; PlacingsRow::draw covers this copy with time_text.
                row->winner_text = row->time_text.copy();
                row->winner_text << "   Winner!";
            }
        } else {
            row->time_text = String("Did Not Finish");
        }
        stats.add(row);
        stats.add(new LabelButton(String("")));
    }
    if (level.best_time != 0) {
        String best("Best time = ");
        best << format_race_time(level.best_time);
        best << "  by  ";
        stats.add(new NoteButton(text_with(best.chars(), level.best_player), table_colour));
    }
}

void show_placings(CarList& cars)
{
    sort_placings(cars);
    CarNode* fastest = cars.begin();
    // The record comes before the table, which prints the new time and name. An empty list has no
    // fastest car and skips it.
    if (fastest && take_record(*current_level, *fastest)) enter_record_name(*current_level, *fastest);
    show_table(cars, *current_level);
}

void PlacingsHeader::draw(int y)
{
    static const char* const top[5] = {"Lap", "Lap", "Lap", "Time", "Race"};
    static const char* const bottom[5] = {" #1", " #2", " #3", "Bonus", "Time"};
    for (int c = 1; c <= 5; c++) {
        draw_text(work_bitmap, String(top[c - 1]), column_x(c), y - 25, table_colour);
        draw_text(work_bitmap, String(bottom[c - 1]), column_x(c), y, table_colour);
    }
}

void PlacingsRow::draw(int y)
{
    car->position = FixVector3(fix(view_x + 40), fix(2 * y), fix(-10.0));
    // Starting from the identity keeps repeated draws from adding up the rotation.
    car->orientation = fix_identity_matrix;
    fix_matrix_rotate_z(car->orientation, row_car_angle);
    for (int lap = 0; lap < 3; lap++) {
        const int t = car->lap_times[lap];
        draw_text(work_bitmap, t ? format_race_time(t) : String("-"), column_x(lap + 1), y, car->colour);
    }
    draw_text(work_bitmap, penalty_text(*car), column_x(4), y, car->colour);
    // Drawn first: time_text then lands on the same digits in the car's colour, leaving only
    // "Winner!" in the table colour.
    draw_text(work_bitmap, winner_text, column_x(5), y, table_colour);
    draw_text(work_bitmap, time_text, column_x(5), y, car->colour);
}

void RaceStatsMenu::idle()
{
    int shown = 0;
    // The limit matches the table's, so a car without a row, whose position no row has set, is not
    // drawn.
    for (CarNode* car = cars->begin(); car && shown < shown_cars; car = car->next(), shown++) {
        car->place_wheels();
        car->axles[0].turn_angle -= fix(1);
        car->axles[1].turn_angle -= fix(1);
        car->render_sprite();
        car->draw();
    }
    Ras::update_all();
}
