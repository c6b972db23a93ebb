/*
 * Reads, limits, places and writes the hills of a level. HillList::read makes one HillNode per
 * entry, and HillNode::read fills it in the order X, Y, Width, Height, the order in which write()
 * puts them back.
 */
#include "levels/hill.h"

#include "dl2/check.h"
#include "dl2/rnode.h"
#include "levels/relief.h"

HillNode::HillNode(int x_, int y_, int width_, int height_)
    : x(x_), y(y_), width(width_), height(height_), screen_x(0), screen_y(0), flag(false)
{
    init_links();
}

HillNode::~HillNode()
{
    unlink();
}

void HillNode::clamp_x(RNode* where)
{
    x = clamp_field(x, "Hill-X", hill_x_min, hill_x_max, where);
}

void HillNode::clamp_y(RNode* where)
{
    y = clamp_field(y, "Hill-Y", hill_y_min, hill_y_max, where);
}

void HillNode::clamp_width(RNode* where)
{
    width = clamp_field(width, "Hill-Width", hill_width_min, hill_width_max, where);
}

void HillNode::clamp_height(RNode* where)
{
    height = clamp_field(height, "Hill-Height", hill_height_min, hill_height_max, where);
}

void HillNode::read(RList* hill_entry)
{
    int* fields[4] = {&x, &y, &width, &height};
    void (HillNode::*clamps[4])(RNode*) = {&HillNode::clamp_x, &HillNode::clamp_y, &HillNode::clamp_width,
                                           &HillNode::clamp_height};
    RNode* e = hill_entry->begin();
    // A missing element is reported and leaves the remaining fields as they were: "(100 200)" sets
    // x and y and keeps width and height. An element of another kind is reported, read as 0 and
    // then clamped. Elements after the fourth are not looked at.
    for (int i = 0; i < 4; i++, e = e->next()) {
        if (!e) {
            String message("HillNode has run out of elements: ");
            print_list(message, *hill_entry);
            hill_entry->report_error(message);
            return;
        }
        *fields[i] = e->get_int();
        (this->*clamps[i])(e);
    }
}

Output& HillNode::write(Output& out) const
{
    return out.write("(").write(x).write(" ").write(y).write(" ").write(width).write(" ").write(height).write(")");
}

void HillNode::calc_screen_pos()
{
    // The foot is projected at the height of the relief there, so the hills it depends on must be
    // in place first.
    const fix h = hill_height_at(fix(x), fix(y));
    screen_x = fix(x);
    screen_y = projected_y(fix(y), h) + fix(height);
}

void HillList::read(RList* section)
{
    RNode* head = section->begin();
    CHECK(head && head->is_identifier() && head->get_identifier().equals("HillList"));
    for (RNode* e = head->next(); e; e = e->next()) {
        RList* entry = e->get_list();
        // get_list() has already reported the entry, so it is just passed over.
        if (!entry) continue;
        HillNode* h = new HillNode(0, 0, 0, 0);
        h->read(entry);
        h->append_to(this);
    }
}

Output& HillList::write(Output& out) const
{
    out.write("   (HillList ");
    for (HillNode* h = begin(); h; h = h->next()) h->write(out).write(" ");
    return out.write(")");
}
