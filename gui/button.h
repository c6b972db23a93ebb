// The rows of a menu. A Button draws itself, plainly or as the selected row,
// says whether it can be selected, acts on Enter (press) and on Left and
// Right (decrease, increase). A menu is itself a Button (gui/menu.h).
//
// Press results: 0 or more keeps the menu running; a negative result r
// leaves it, and the menu passes r + 1 upwards (-1 goes back one menu, -999
// leaves them all).
//
// Rows draw into work_bitmap at their y in picture coordinates; the key
// chooser and the line editor draw their blinking cursor on the screen.
#ifndef KESTRIX_GUI_BUTTON_H
#define KESTRIX_GUI_BUTTON_H

#include "dl2/button.h"
#include "dl2/io.h"

class Button {
    DL2_LINKS(Button, ButtonList)

public:
    String text;
    int colour;
    int index = 0;  // 1-based place in its menu, set when the menu adds it
    int y = 0;      // top of the row at the last draw

    explicit Button(String text, int colour = 4);
    virtual ~Button();
    Button(const Button&) = delete;
    Button& operator=(const Button&) = delete;

    virtual int press(int y) = 0;
    // The label centred on the view.
    virtual void draw(int y);
    // A box from left_x to right_x behind the row, then draw.
    virtual void draw_selected(int y);
    virtual bool is_inactive();
    virtual void increase(int step);
    virtual void decrease(int step);
    // The selection box: 1.2 times the label's width plus 60, centred.
    virtual int left_x();
    virtual int right_x();
};

// The callback of a row that needs one but has nothing to do.
void no_action();

// The key, number, slider and text rows show their label left of the
// view's centre and their value right of it; their selection box spans the
// view.
void draw_field_label(const String& text, int y);
int field_left_x();
int field_right_x();

// Chooses a key: Enter, then the key to use.
class KeyButton : public Button {
public:
    int* target;

    KeyButton(String text, int* target) : Button(text), target(target) {}
    // Waits until every key held as it starts (the Enter that chose the row)
    // has come up, then for a key, and stores the lowest scan code held, 0
    // to 87.
    int press(int y) override;
    void draw(int y) override;
    int left_x() override { return field_left_x(); }
    int right_x() override { return field_right_x(); }
};

class NumberButton : public Button {
public:
    int* value;
    int min, max;

    NumberButton(String text, int* value, int min, int max) : Button(text), value(value), min(min), max(max) {}
    // Edits the number as text; read as atoi reads it (a number beyond an
    // int is the nearest end of its range), then kept within min..max.
    int press(int y) override;
    void draw(int y) override;
    void increase(int step) override;
    void decrease(int step) override;
    int left_x() override { return field_left_x(); }
    int right_x() override { return field_right_x(); }

protected:
    void set_clamped(int v);
};

// A number shown as a bar; Left and Right move it by a twentieth of its
// range (at least 1), whatever the step, and call the callback.
class SliderButton : public NumberButton {
public:
    void (*callback)();

    SliderButton(String text, int* value, int min, int max, void (*callback)())
        : NumberButton(text, value, min, max), callback(callback)
    {
    }
    int press(int y) override;
    void draw(int y) override;
    void increase(int step) override;
    void decrease(int step) override;

private:
    int slider_step() const;
};

// Edits a text of at most max_len characters typed (below 100); an existing
// text is cut to max_len - 1 characters when edited. Always calls its
// callback afterwards.
class StringButton : public Button {
public:
    void (*callback)();
    String* value;
    int max_len;

    StringButton(String text, String* value, int max_len, void (*callback)())
        : Button(text), callback(callback), value(value), max_len(max_len)
    {
    }
    int press(int y) override;
    void draw(int y) override;
    int left_x() override { return field_left_x(); }
    int right_x() override { return field_right_x(); }
};

class CallbackButton : public Button {
public:
    int (*callback)();

    CallbackButton(String text, int (*callback)());
    int press(int y) override;
};

// Text that cannot be selected; with an empty text, the spacer row.
class LabelButton : public Button {
public:
    explicit LabelButton(String text) : Button(text) {}
    int press(int y) override;
    bool is_inactive() override;
};

class NoteButton : public Button {
public:
    NoteButton(String text, int colour) : Button(text, colour) {}
    int press(int y) override;
    bool is_inactive() override;
};

class ReturnButton : public Button {
public:
    int value;

    ReturnButton(String text, int value) : Button(text), value(value) {}
    int press(int y) override;
};

#endif
