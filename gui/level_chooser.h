// Choosing a level: a table of the levels that fit the virtual screen, with
// each level's record time and holder. From the main menu the chosen level
// is raced at once; from the editor menu it becomes the level to edit.
#ifndef KESTRIX_GUI_LEVEL_CHOOSER_H
#define KESTRIX_GUI_LEVEL_CHOOSER_H

#include "gui/button.h"

class LevelNode;
class Menu;

// The table's three head rows and an entry for every level that fits the
// virtual screen, the current level's entry selected.
void add_level_table(Menu& menu, bool play_mode);

class LevelChooser : public Button {
public:
    bool play_mode;

    explicit LevelChooser(bool play_mode) : Button(String("Choose another level")), play_mode(play_mode) {}
    int press(int y) override;
};

class LevelEntry : public Button {
public:
    String name;
    String time_text;  // "-" when the level has no record
    String player;     // "-" when the level has no record
    LevelNode* level;
    bool play_mode;

    LevelEntry(LevelNode* level, bool play_mode);
    // Builds the level and sets up a race on it; -999 closes every menu
    // (play mode), -1 only the chooser.
    int press(int y) override;
    void draw(int y) override;
    int left_x() override;
    int right_x() override;
};

// The table's head: mode 1 and 2 the two lines of column names, mode 3 a
// double rule across the view.
class LevelTableHeader : public LabelButton {
public:
    int mode;

    explicit LevelTableHeader(int mode) : LabelButton(String("")), mode(mode) {}
    void draw(int y) override;
};

#endif
