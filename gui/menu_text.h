// The menus' text: every glyph in the menu font or the library's 8x8 font
// with a one-pixel shadow in colour 1 below and to its right, and titles in
// capitals centred on the view. Rows, menus and the results table draw all
// their text through these.
#ifndef KESTRIX_GUI_MENU_TEXT_H
#define KESTRIX_GUI_MENU_TEXT_H

#include "dl2/io.h"
#include "platform/plat.h"

void draw_char(BITMAP* bmp, char c, int x, int y, int colour);
void draw_small_char(BITMAP* bmp, char c, int x, int y, int colour);
// Width of the first 79 characters in the menu font.
int text_width(String text);
// Each character at the running x, advanced by that character's own width.
void draw_text(BITMAP* bmp, String text, int x, int y, int colour);
// Eight pixels a character.
void draw_small_text(BITMAP* bmp, String text, int x, int y, int colour);
// Upper case (a to z only), centred between view_x and view_x + SCREEN_W.
void draw_title(BITMAP* bmp, String text, int y, int colour);
// `head` followed by `tail`, cut silently where a String ends: a level's name
// or record holder from the bank may be as long as a String, and an append
// past its end warns, each redraw again, until the tenth warning ends the
// program.
String text_with(const char* head, const String& tail);

#endif
