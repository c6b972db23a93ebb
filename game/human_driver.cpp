// A human player's car: five keys read straight from the keyboard state.
#include "game/car.h"
#include "gui/prefs.h"

void HumanCarNode::set_controls()
{
    // No snapshot: each flag reads the keys as they are at that moment.
    left = dos_key(left_key) != 0;
    right = dos_key(right_key) != 0;
    forward = (dos_key(forwards_a) != 0) != (dos_key(forwards_b) != 0);
    reverse = dos_key(reverse_key) != 0;
    full_throttle = dos_key(forwards_a) && dos_key(forwards_b);
}

bool HumanCarNode::keys_held()
{
    return dos_key(left_key) || dos_key(right_key) || dos_key(forwards_a) || dos_key(forwards_b);
}

void HumanCarNode::use_player1_keys()
{
    forwards_a = key_1_forwards_a;
    forwards_b = key_1_forwards_b;
    reverse_key = key_1_reverse;
    left_key = key_1_left;
    right_key = key_1_right;
}

void HumanCarNode::use_player2_keys()
{
    forwards_a = key_2_forwards_a;
    forwards_b = key_2_forwards_b;
    reverse_key = key_2_reverse;
    left_key = key_2_left;
    right_key = key_2_right;
}
