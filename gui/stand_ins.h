// Rows whose menus and editors are not in the game yet: the options menu,
// the properties editor and the hill and track editors. Each does nothing
// and keeps its menu open (returns 0).
#ifndef KESTRIX_GUI_STAND_INS_H
#define KESTRIX_GUI_STAND_INS_H

// "Hill Editor" and "Track Editor" in the editor menu.
int hill_editor_button();
int track_editor_button();

#endif
