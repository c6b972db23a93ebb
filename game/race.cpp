#include "game/race.h"

#include "game/car.h"
#include "game/hogs.h"

ObjectList active_objects;
ObjectList idle_objects;
CarList racing_cars;
CarList parked_cars;
HogList hogs;

HumanCarNode* player1_car = nullptr;
HumanCarNode* player2_car = nullptr;

bool two_player_mode = false;
int humans_still_racing = 0;
bool race_over = false;
int frame_counter = 0;
int time_shift = 2;
