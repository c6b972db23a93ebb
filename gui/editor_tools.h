// What the hill and track editors share: the pointer, the waits for keys and
// buttons to come up, keys that act once a press, keeping a point in view,
// and the rubber-band box.
#ifndef KESTRIX_GUI_EDITOR_TOOLS_H
#define KESTRIX_GUI_EDITOR_TOOLS_H

#include "game/key_press.h"
#include "platform/plat.h"

struct PointerPos {
    int x, y;
};

// The pointer on the level picture, read once.
PointerPos pointer_pos();
bool any_mouse_button();
bool left_button();
bool right_button();

void show_pointer();
void hide_pointer();

// On entry to either editor, after its first redraw: the pointer shown and
// free over the whole picture, and the level's record cleared.
void enter_editor();

// The keys that end an editor, tested in this order within a pass so that
// a later one wins: Escape (with Ctrl the program ends with code 1), the key
// of the other editor, F1, F2. 0 when none is held.
int editor_end_key(int other_editor_key);

// Leaving an editor with the key that ended it: the pointer hidden, the key
// released.
int leave_editor(int key);

// A busy wait; the mouse stays polled meanwhile.
void wait_buttons_up();

bool shift_held();

// The whole part of a fixed-point value, rounded down.
inline int whole(fix v)
{
    return v.v >> 16;
}

// ScreenScoll::home_in_on on a copy of the point: it rounds and clamps the
// point it is given.
void keep_in_view(fix x, fix y, int margin_x, int margin_y);
void keep_pointer_in_view(int margin_x, int margin_y);

// A change of what an exclusive-or outline shows: the outline is erased
// before the change and drawn again after it.
template <class Node, class Change>
void change_outlined(Node* n, void (*outline)(Node*), Change change)
{
    outline(n);
    change();
    outline(n);
}

// The exclusive-or colour of the editors' outlines and boxes, and the tints
// that make it show in one colour over the picture.
const int xor_colour = 255;
void tint_yellow();
void tint_magenta();
void tint_red();

// A box on the picture with ordered corners; edges count as inside.
struct EditorBox {
    int x1, y1, x2, y2;
    bool holds(fix x, fix y) const
    {
        return fix(x1) <= x && x <= fix(x2) && fix(y1) <= y && y <= fix(y2);
    }
};

// The rubber band: an exclusive-or rectangle from just above and left of
// the pointer to the pointer, following it until a button is pressed and
// released. Escape meanwhile ends the program with code 0 (the exit hooks
// save the level bank).
EditorBox rubber_band();

#endif
