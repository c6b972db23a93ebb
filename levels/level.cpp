/*
 * Holds the levels and the pointers to the one in use, and converts a level to and from its
 * record. LevelNode::read takes the sections by their key in any order and passes the track and
 * hill sections to the level's own lists, while write() puts out the same keys. A section that is
 * absent keeps the value the constructor gave. Faults in a section are reported through its node
 * and reading goes on.
 */
#include "levels/level.h"

#include "dl2/check.h"
#include "dl2/rnode.h"
#include "dl2/text_out.h"
#include "game/screen.h"
#include "platform/plat.h"

LevelList* levels = new LevelList;
LevelNode* current_level = nullptr;
TrackList* tracks = nullptr;
HillList* hills = nullptr;

namespace {

// The bank is read before the graphics mode is set; a level made then takes
// the virtual screen that the video memory will give.
void virtual_size(int& w, int& h)
{
    // Both sizes must be known; if either is still zero, the size is worked out from the video
    // memory instead.
    if (virtual_x_max > 0 && virtual_y_max > 0) {
        w = virtual_x_max;
        h = virtual_y_max;
        return;
    }
    virtual_size_for_video_memory(plat_video_memory() / 1024, w, h);
}

void unrecognised(RList* section)
{
    String message("Unrecognised LevelNode section: ");
    print_list(message, *section);
    section->report_error(message);
}

}  // namespace

LevelNode::LevelNode()
    : name("<< level with no name >>"), track_list(new TrackList), hill_list(new HillList), best_time(0)
{
    init_links();
    virtual_size(width, height);
}

LevelNode::~LevelNode()
{
    // The globals may point into this level, so they are cleared before the lists are deleted;
    // otherwise they would be left dangling.
    if (tracks == track_list) tracks = nullptr;
    if (hills == hill_list) hills = nullptr;
    if (current_level == this) current_level = nullptr;
    delete track_list;
    delete hill_list;
    unlink();
}

void LevelNode::read(RList* level_node)
{
    RNode* head = level_node->begin();
    CHECK(head);
    for (RNode* e = head->next(); e; e = e->next()) {
        RList* section = e->get_list();
        if (!section) continue;
        RNode* key = section->begin();
        if (!key || !key->is_identifier()) {
            section->report_error("List must contain a identifier part");
            continue;
        }
        const String id = key->get_identifier();
        // With exactly two elements `value` cannot be null, which the branches below rely on:
        // "(width 640)" is accepted, while "(width)" and "(width 640 480)" are reported as
        // unrecognised. The track and hill lists vary in length, so they are matched before this
        // test.
        const bool pair = section->size() == 2;
        RNode* value = key->next();
        if (id.equals("TrackList"))
            track_list->read(section);
        else if (id.equals("HillList"))
            hill_list->read(section);
        else if (!pair)
            unrecognised(section);
        else if (id.equals("name"))
            name = value->get_string();
        else if (id.equals("width"))
            width = value->get_int();
        else if (id.equals("height"))
            height = value->get_int();
        else if (id.equals("best_time"))
            best_time = value->get_int();
        else if (id.equals("best_player"))
            best_player = value->get_string();
        else if (id.equals("palette_name"))
            palette_name = value->get_string();
        else
            unrecognised(section);
    }
}

Output& LevelNode::write(Output& out) const
{
    // Strings are streamed: a quoted() String is cut short of a long text.
    out.write("  (LevelNode\n");
    // The opening text is written while the argument is evaluated, so it comes out ahead of the
    // quoted name.
    write_quoted(out.write("   (name "), name).write(")\n");
    out.write("   (width ").write(width).write(")\n");
    out.write("   (height ").write(height).write(")\n");
    out.write("   (best_time ").write(best_time).write(")\n");
    write_quoted(out.write("   (best_player "), best_player).write(")\n");
    write_quoted(out.write("   (palette_name "), palette_name).write(")\n");
    track_list->write(out).write("\n");
    hill_list->write(out).write("\n");
    return out.write("   )\n\n");
}

Output& LevelList::write(Output& out) const
{
    out.write("(LevelList \n");
    for (LevelNode* l = begin(); l; l = l->next()) l->write(out);
    return out.write(")\n");
}
