/*
 * Loads the levels of one text bank into the global `levels` list and writes that list back
 * through an exit hook. loading_level_bank is raised for the length of a load; the fatal paths
 * leave through std::exit, so the hook finds the flag still set and keeps a half-read list away
 * from the file. A finished load leaves current_level null, so select_current_level must run
 * before use_level_lists, which checks for it.
 */
#include "levels/level_bank.h"

#include <cstdlib>

#include "dl2/check.h"
#include "dl2/file_search.h"
#include "dl2/list_file.h"
#include "dl2/rnode.h"
#include "game/screen.h"
#include "levels/level.h"
#include "levels/user_files.h"
#include "platform/plat.h"
#include "platform/safe_file.h"

String level_bank_path;
bool loading_level_bank = false;

namespace {

// Set by the first load, so later loads and the save at exit all use the same path.
bool path_known = false;
bool save_registered = false;
RList* bank_root = nullptr;

[[noreturn]] void fatal(const char* what)
{
    message_out.write("*** Level bank '") << level_bank_path;
    message_out.write("' ").write(what).write("\n");
    std::exit(1);
}

}  // namespace

// Nothing is cleared here, so the caller empties the list first. Elements that are not lists, and
// lists that do not begin with an identifier, are skipped silently; a list headed by another
// identifier ends the program.
void LevelList::read(RList* root)
{
    RNode* head = root->begin();
    if (!head) fatal("holds an empty list.");
    if (!head->get_identifier().equals("LevelList")) fatal("does not start with LevelList.");
    for (RNode* e = head->next(); e; e = e->next()) {
        RList* record = e->get_list();
        if (!record) continue;
        RNode* key = record->begin();
        if (!key || !key->is_identifier()) continue;
        if (!key->get_identifier().equals("LevelNode")) {
            message_out.write("*** Level bank '") << level_bank_path;
            message_out.write("': the record at line ").write(record->get_line()).write(" is headed '")
                << key->get_identifier();
            message_out.write("', not LevelNode.\n");
            std::exit(1);
        }
        LevelNode* level = new LevelNode();
        level->read(record);
        level->append_to(this);
    }
}

void load_level_bank()
{
    if (!path_known) {
        const char* found = find_file("demo.set", data_path);
        // When the search finds nothing, the bare name stands in, a path relative to the working
        // directory.
        level_bank_path = found ? found : "demo.set";
        path_known = true;
    }
    loading_level_bank = true;
    // A second registration would run the save twice at exit, so only the first load adds the
    // hook.
    if (!save_registered) {
        save_registered = true;
        std::atexit(save_level_bank);
    }
    message_out.write("Loading level bank '") << level_bank_path;
    message_out.write("'\n");
    claim_user_files(level_bank_path);

    levels->delete_all();
    // A missing bank is not an error: the list gets one default level, so it is not left empty.
    if (!plat_file_exists(level_bank_path.chars())) {
        message_out.write("Level Bank '") << level_bank_path;
        message_out.write("' not found so creating new one.\n");
        (new LevelNode())->append_to(levels);
    } else {
        RList* root = load_list_file(bank_root, level_bank_path, ListFileShape::one_outer_list);
        levels->read(root);
        // Must come while loading_level_bank is still set, so that an exit from here skips the
        // save.
        exit_if_errors();
        if (levels->is_empty()) fatal("holds no level.");
    }
    loading_level_bank = false;
    // The old current level went with the list, so the pointer is dropped and select_current_level
    // chooses afresh.
    current_level = nullptr;
}

Output& write_level_bank(Output& out)
{
    out.write(";;; \n");
    out.write(";;; Do not manually edit this file unless you know what\n");
    out.write(";;; you are doing!\n");
    out.write(";;; \n");
    return levels->write(out);
}

void save_level_bank()
{
    if (loading_level_bank) {
        message_out.write("\nDidn't save level since there was a load error.\n");
        return;
    }
    if (!may_save_user_files()) return;
    message_out.write("Saving level bank '") << level_bank_path;
    message_out.write("'\n");

    // This runs during exit, where a further call of std::exit would be undefined, so a failed
    // write only brings a warning.
    FileWrite result = plat_write_file(level_bank_path.chars(), plat_new_file_mode, [](std::FILE* f) {
        OutputFile out(f);
        write_level_bank(out);
        return out.ok();
    });
    if (result == FileWrite::untouched) {
        message_out.write("*** Warning: could not write level bank '") << level_bank_path;
        message_out.write("'; it is left as it was.\n");
    } else if (result == FileWrite::cut_short) {
        message_out.write("*** Warning: level bank '") << level_bank_path;
        message_out.write("' could only be written in part.\n");
    }
}

void select_current_level(const String& wanted)
{
    // Both loops also stop on current_level, so the first match wins and the second loop does
    // nothing once the name was found. Only the fallback looks at the size.
    if (!current_level) {
        for (LevelNode* l = levels->begin(); l && !current_level; l = l->next())
            if (l->name.equals(wanted)) current_level = l;
        for (LevelNode* l = levels->begin(); l && !current_level; l = l->next())
            if (l->width <= virtual_x_max && l->height <= virtual_y_max) current_level = l;
        if (!current_level) {
            message_out.write("*** No level in the level bank fits the video memory.\n");
            std::exit(1);
        }
    }
    use_level_lists();
}

// Copies pointers, not lists: edits through `tracks` and `hills` change the level itself. Call it
// again whenever current_level changes, or both still point into the previous level.
void use_level_lists()
{
    CHECK(current_level);
    tracks = current_level->track_list;
    hills = current_level->hill_list;
    if (tracks && tracks->begin()) tracks->begin()->checkpoint = true;
}
