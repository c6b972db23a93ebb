// The editor menu's commands that add a level to the bank and take one out.
#ifndef KESTRIX_GUI_LEVEL_COMMANDS_H
#define KESTRIX_GUI_LEVEL_COMMANDS_H

#include "gui/button.h"

// A new empty level of the virtual screen's size, at the end of the bank,
// built and made current; the editor menu stays open.
class NewLevelButton : public Button {
public:
    NewLevelButton() : Button(String("Create a new level")) {}
    int press(int y) override;
};

// Deletes the current level after a confirmation, and makes the level
// before it that fits the virtual screen current; the only level, or the
// only one that fits, is never deleted.
class DeleteLevelButton : public Button {
public:
    DeleteLevelButton() : Button(String("Delete this level")) {}
    int press(int y) override;
};

#endif
