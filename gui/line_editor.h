// The line editor of the text and number rows: typed characters go into the
// buffer in the 8x8 font from the view's centre, with a cursor cell that
// blinks every 16 retraces. Enter, Escape, Up or Down end the edit and keep
// what was typed; there is no way to cancel.
#ifndef KESTRIX_GUI_LINE_EDITOR_H
#define KESTRIX_GUI_LINE_EDITOR_H

// The buffer holds the text to edit and must have room for limit + 1 bytes.
void edit_line(int y, char* buffer, int limit);

#endif
