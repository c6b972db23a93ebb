// The help pages: a menu whose rows are the lines of a text file, read on
// its first opening and kept. The selection is invisible; it stays half a
// page below the first line shown, so Down scrolls the page a line at a time.
#ifndef KESTRIX_GUI_HELP_PAGES_H
#define KESTRIX_GUI_HELP_PAGES_H

#include "gui/menu.h"

// Where help pages are looked up, in order; null-terminated.
extern const char* const help_path[];

class TextFileMenu : public Menu {
public:
    String file_name;

    TextFileMenu(String title, String file_name) : Menu(title), file_name(file_name) {}
    int press(int y) override;
    void centre_top() override;
};

// One row of at most 79 characters of the file, line ends kept.
class TextLine : public Button {
public:
    explicit TextLine(String text) : Button(text) {}
    int press(int y) override;
    void draw(int y) override;
    void draw_selected(int y) override;
};

#endif
