// The properties editor: the current level's name, palette name, width and
// height, edited in place from a menu of their own.
#ifndef KESTRIX_GUI_PROPERTIES_EDITOR_H
#define KESTRIX_GUI_PROPERTIES_EDITOR_H

// The editor menu's "Properties Editor" row. Afterwards the level's palette
// is loaded again, and the level is built again when its size changed.
// Returns the menu's result: 0, or -999 after F1 or F2.
int edit_properties();

#endif
