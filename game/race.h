// The race loop: the object lists, the race state, the set-up of a race, the
// new-game commands and one frame of the game.
#ifndef KESTRIX_GAME_RACE_H
#define KESTRIX_GAME_RACE_H

#include "dl2/car.h"
#include "dl2/hog.h"
#include "dl2/object.h"

class CarNode;
class HumanCarNode;

// Drawn every frame: the racing cars and the hogs.
extern ObjectList active_objects;
// Not drawn: the parked cars.
extern ObjectList idle_objects;
// The cars of the current race, in grid order, and the others.
extern CarList racing_cars;
extern CarList parked_cars;
extern HogList hogs;

// Made once by start_game; null before.
extern HumanCarNode* player1_car;
extern HumanCarNode* player2_car;

extern bool two_player_mode;
// Human cars that have not finished.
extern int humans_still_racing;
// The results of this race have been shown.
extern bool race_over;
// Frames since the frame loop began: the race clock.
extern int frame_counter;
// The physics runs 2^(time_shift + 1) sub-steps a frame.
extern int time_shift;

// Prepares a race on current_level for the current mode.
void set_up_race();
// Both return -999: every menu closes.
int xx_new_One_Player_Game();
int xx_new_Two_Player_Game();
// Releases the cars; the callback of the "GO!" and "Go!" messages.
void start_race();
void assign_player_keys();
// The first car of the list not driven by a human, or null.
CarNode* first_computer_car(CarList& list);
void suspend_race();
void resume_race();

// The game's steps before its frame loop (game/main.cpp): the cars, the
// hogs, the samples, the first race and the title messages. Then
// race_frame() for ever.
void start_game();
// The twenty-two cars and the five hogs, made once and filed.
void create_race_objects();
// One frame of the race.
void race_frame();
void update_depth_keys();
void handle_special_keys();

#endif
