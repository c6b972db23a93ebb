// The end of a race: the cars put in finishing order, a record time taken
// for the level (a human holder types a name), and the "RACE STATS" table
// with each car's laps, penalty and race time beside a live picture of it.
// Also the one text form of a race time.
#ifndef KESTRIX_GAME_PLACINGS_H
#define KESTRIX_GAME_PLACINGS_H

#include "dl2/car.h"
#include "dl2/io.h"
#include "gui/menu.h"

class CarNode;
class LevelNode;

// The name typed at the last record entry of this run, offered at the next.
extern String last_player_name;

// Frames at 70 a second as "m:ss.t", "ss.t" or " s.t" (tenths truncated).
String format_race_time(int frames);

// Finishing order, in place: a stable bubble sort by race time, with the
// cars that did not finish last.
void sort_placings(CarList& cars);

// The record rule for the fastest car of a race: a strictly faster time, or
// the level's first, becomes the record. True when a human set it and so
// types a name.
bool take_record(LevelNode& level, const CarNode& fastest);

// The name the record entry starts with: the last one typed in this run,
// else the previous holder, but never "Computer Player".
void offer_record_name(LevelNode& level);

// Net seconds added to a car's race time: "+n", "  0" or "-n".
String penalty_text(const CarNode& car);

// The whole end-of-race sequence on the race's cars; returns when the
// player leaves the table.
void show_placings(CarList& cars);

class PlacingsHeader : public LabelButton {
public:
    PlacingsHeader() : LabelButton(String("")) {}
    void draw(int y) override;
};

class PlacingsRow : public LabelButton {
public:
    CarNode* car;
    String time_text;
    String winner_text;

    explicit PlacingsRow(CarNode* car) : LabelButton(String("")), car(car) {}
    // Also stands the car at the row's left end for its picture.
    void draw(int y) override;
};

class RaceStatsMenu : public Menu {
public:
    CarList* cars;

    RaceStatsMenu(String title, CarList* cars) : Menu(title), cars(cars) {}
    // The cars at their rows with their wheels turning.
    void idle() override;
};

// The table's rows for its first four cars, at rest, and the level's best
// time; the cars must be in finishing order.
void add_race_stats_rows(RaceStatsMenu& menu, const LevelNode& level);

#endif
