// A menu: a full-view list of rows over the darkened level picture, run from
// the keyboard, with an optional title, a selected row, and scrolling with a
// scroll bar when the rows do not fit. A menu is a row itself, so a menu in
// another menu opens as a sub-menu on Enter.
#ifndef KESTRIX_GUI_MENU_H
#define KESTRIX_GUI_MENU_H

#include "gui/button.h"

// The layout for a screen `screen_h` pixels high.
struct MenuGeometry {
    int rows_height;  // height of the rows area
    int rows_top;     // its top below the view's top
    int title_y;      // the title line below the view's top
    int page;         // rows shown when the menu scrolls
    int half_page;    // rows shown above the selected one when it scrolls
};
MenuGeometry menu_geometry(int screen_h);
const int menu_row_height = 29;

// Where the scroll bar's thumb spans and where its frame ends, below the
// top of the rows area, for row `row` (from 1) of `rows`.
struct ScrollbarSpan {
    int thumb_top, thumb_bottom, frame_bottom;
};
ScrollbarSpan scrollbar_span(int row, int rows, int half_page, int rows_height);

class Menu : public Button {
public:
    ButtonList* buttons;
    Button* current = nullptr;
    int count = 0;
    Button* top = nullptr;

    explicit Menu(String title);
    ~Menu() override;

    // Runs the menu.
    int press(int y) override;
    // Chooses top before a scrolling draw.
    virtual void centre_top();
    // Drawn after the rows.
    virtual void draw_extra();
    // Every turn of the run loop.
    virtual void idle();
    // Fills the view before anything else.
    virtual void draw_background();

    // Appends a row; returns its index.
    int add(Button* row, bool make_current = false);
    using Button::draw;
    // The whole menu into work_bitmap, then the view to the screen.
    void draw();
    // One turn per retrace until a row's press or a key leaves it: Escape
    // returns 0, a negative press result r returns r + 1, F1 and F2 start a
    // new game and return its result.
    int run(int y);
    // By n active rows; 0 means as far as the list goes.
    void move_up(int n);
    void move_down(int n);
    void draw_scrollbar();

private:
    void move(int n, bool up);
};

#endif
