/*
 * Fills a help menu from its text file when it is opened while still empty, then runs it as a
 * menu. Its rows do nothing on Enter and look the same when selected.
 */
#include "gui/help_pages.h"

#include <cstdio>

#include "game/screen.h"
#include "game/sound.h"
#include "platform/plat.h"

const char* const help_path[] = {".\\", "..\\", "..\\docs\\", "\\", nullptr};

int TextFileMenu::press(int y)
{
    if (count == 0) {
        char name[260];
        file_name.to_chars(name, sizeof name);
        char path[1000];
        find_in_path(path, name, help_path);
        if (std::FILE* f = plat_fopen(path, "rb")) {
            char line[80];
            while (std::fgets(line, sizeof line, f)) add(new TextLine(String(line)));
            std::fclose(f);
        } else {
            // Found but unreadable: the page opens empty and is tried again next time.
            message_out.write("*** Warning: could not read help page '").write(path).write("'\n");
        }
    }
    return run(y);
}

void TextFileMenu::centre_top()
{
    top = current;
    const int half_page = menu_geometry(SCREEN_H).half_page;
    // Each step widens the gap between top and current by one row, upwards first, then downwards
    // once the first row is reached. With half_page 10 and current at row 4, top climbs to row 1
    // and current moves on to row 11.
    for (int i = 0; i < half_page && top; i++) {
        if (top->prev())
            top = top->prev();
        else if (current->next())
            current = current->next();
    }
}

int TextLine::press(int)
{
    return 0;
}

void TextLine::draw(int y)
{
    char line[80];
    text.to_chars(line, sizeof line);
    plat_textout(work_bitmap, gui_font, line, view_x + 16, y, 4);
}

void TextLine::draw_selected(int y)
{
    draw(y);
}
