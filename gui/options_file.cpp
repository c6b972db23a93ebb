#include "gui/options_file.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "dl2/file_search.h"
#include "dl2/rnode.h"
#include "dl2/text_out.h"
#include "gui/options_menu.h"
#include "gui/prefs.h"
#include "levels/level.h"
#include "levels/user_files.h"
#include "platform/safe_file.h"

char* config_path = nullptr;
bool loading_config = false;

namespace {

const char* const file_name = "lre125.ini";

bool save_config_registered = false;
RList* config_root = nullptr;

// An integer option: its key, and the range the rest of the game can take.
// A hand-edited value outside it is brought into it as it is read; the
// screen mode is kept as read (any value other than 0 and 1 is the largest
// mode) and so is written back the same.
struct IntOption {
    const char* key;
    int* value;
    int min, max;
    bool clamped;
};

const int last_key_code = 87;

const IntOption int_options[] = {
    {"perm_screen_mode", &perm_screen_mode, 0, 0, false},
    {"perm_volume", &perm_volume, 0, 255, true},
    {"perm_mouse_slowness", &perm_mouse_slowness, 1, 5, true},
    {"perm_number_of_cars", &perm_number_of_cars, 1, 10, true},
    {"key_1_forwards_a", &key_1_forwards_a, 0, last_key_code, true},
    {"key_1_forwards_b", &key_1_forwards_b, 0, last_key_code, true},
    {"key_1_reverse", &key_1_reverse, 0, last_key_code, true},
    {"key_1_left", &key_1_left, 0, last_key_code, true},
    {"key_1_right", &key_1_right, 0, last_key_code, true},
    {"key_2_forwards_a", &key_2_forwards_a, 0, last_key_code, true},
    {"key_2_forwards_b", &key_2_forwards_b, 0, last_key_code, true},
    {"key_2_reverse", &key_2_reverse, 0, last_key_code, true},
    {"key_2_left", &key_2_left, 0, last_key_code, true},
    {"key_2_right", &key_2_right, 0, last_key_code, true},
};

const int path_size = 260;

// The "winbootdir" entry with `tail` after it, in `buffer`; false when the
// variable is not set or the path would not fit (it could name no DOS file).
bool winbootdir_entry(char (&buffer)[path_size], const char* tail)
{
    const char* dir = std::getenv("winbootdir");
    if (!dir) return false;
    const int n = std::snprintf(buffer, sizeof buffer, "%s%s", dir, tail);
    return n >= 0 && n < path_size;
}

// A list of places in `list`: the "winbootdir" one (when there is one),
// then `rest` up to its null.
const char* const* places(const char** list, char (&first)[path_size], const char* tail, const char* const* rest)
{
    int n = 0;
    if (winbootdir_entry(first, tail)) list[n++] = first;
    while (*rest) list[n++] = *rest++;
    list[n] = nullptr;
    return list;
}

// Collected clipped: an item written out can be longer than a String, and
// its report must not end the program on the String's warnings instead.
void report_unrecognised(RNode* item)
{
    ClippedText message;
    message.write("Unrecognised Item: ");
    item->print(message);
    item->report_error(message.text());
}

void read_item(RNode* item)
{
    RList* list = item->get_list();
    RNode* key = list ? list->begin() : nullptr;
    if (!key || !key->is_identifier() || !key->next()) {
        report_unrecognised(item);
        return;
    }
    RNode* value = key->next();
    const String name = key->get_identifier();
    for (const IntOption& o : int_options) {
        if (!name.equals(o.key)) continue;
        const int v = value->get_int();
        *o.value = o.clamped ? clamp_field(v, o.key, o.min, o.max, nullptr) : v;
        return;
    }
    if (name.equals("perm_selected_level")) {
        perm_selected_level = value->get_string();
        return;
    }
    report_unrecognised(item);
}

// The line of a key and its value; the keys are padded so the values line up.
void write_item(Output& out, const char* key, int width)
{
    out.write("(").write(key);
    for (int n = (int)std::strlen(key); n < width; n++) out.write(' ');
}

}  // namespace

const char* const* config_search_list()
{
    static const char* list[8];
    static char first[path_size];
    static const char* const rest[] = {"\\windows\\", "\\dos\\", "\\", "data\\", "..\\data\\", ".\\", nullptr};
    return places(list, first, "\\", rest);
}

const char* const* config_save_list()
{
    static const char* list[8];
    static char first[path_size];
    static const char* const rest[] = {"\\WINDOWS\\lre125.ini", "\\DOS\\lre125.ini", "\\lre125.ini",
                                       "DATA\\lre125.ini",      "..\\DATA\\lre125.ini", ".\\lre125.ini",
                                       nullptr};
    return places(list, first, "\\lre125.ini", rest);
}

void read_config(Tokeniser& t)
{
    delete config_root;
    config_root = new RList(t);
    // Everything up to the end of the file. A closing parenthesis that opens
    // nothing stops a top-level read; when more follows, it is reported and
    // the reading goes on after it.
    for (;;) {
        parse_list(config_root, t, true);
        if (t.currently_eof()) break;
        RList stray(t);
        t.next();
        if (t.currently_eof()) break;
        stray.report_error(String("Unexpected ')'"));
    }
    for (RNode* item = config_root->begin(); item; item = item->next()) read_item(item);
}

Output& write_config(Output& out)
{
    const int perm_width = 20, key_width = 17;
    for (int i = 0; i < 4; i++) {
        write_item(out, int_options[i].key, perm_width);
        out.write(*int_options[i].value).write(")\n");
    }
    write_item(out, "perm_selected_level", perm_width);
    // Streamed, as a quoted() String is cut short of a long name.
    write_quoted(out, current_level ? current_level->name : perm_selected_level).write(")\n");
    for (int i = 4; i < 14; i++) {
        write_item(out, int_options[i].key, key_width);
        out.write(*int_options[i].value).write(")\n");
    }
    return out;
}

void load_config()
{
    loading_config = true;
    config_path = find_file(file_name, config_search_list());
    if (!save_config_registered) {
        save_config_registered = true;
        std::atexit(save_config);
    }
    delete config_root;
    config_root = nullptr;
    if (!config_path) {
        message_out.write("Config file does not exist.\n");
    } else {
        message_out.write("Loading Config file...\n");
        Tokeniser t{String(config_path)};
        read_config(t);
        exit_if_errors();
    }
    build_options_menu();
    loading_config = false;
}

void save_config()
{
    if (loading_config || !may_save_user_files()) return;
    message_out.write("Saving Config file...\n");
    auto content = [](std::FILE* f) {
        OutputFile out(f);
        write_config(out);
        return out.ok();
    };
    const char* written = nullptr;
    FileWrite result = FileWrite::untouched;
    if (config_path) {
        written = config_path;
        result = plat_write_file(config_path, plat_new_file_mode, content);
    } else {
        for (const char* const* place = config_save_list(); *place && result == FileWrite::untouched; place++) {
            written = *place;
            result = plat_write_file(*place, plat_new_file_mode, content);
        }
    }
    if (result == FileWrite::untouched) {
        message_out.write("*** Unable to open Config file for writing.\n");
        // Already inside exit, and the last of the hooks: a second exit
        // would be undefined.
        std::fflush(nullptr);
        std::_Exit(1);
    }
    if (result == FileWrite::cut_short)
        message_out.write("*** Warning: options file '").write(written).write("' could only be written in part.\n");
}
