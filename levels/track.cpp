/*
 * Reads, checks and writes the control points of a track, and works out their picture points and
 * road tangents. TrackList::read makes a node for each entry and TrackNode::read fills it, passing
 * each number through its clamp together with the element it came from, so that a report can point
 * there. The write functions produce the form that read accepts.
 */
#include "levels/track.h"

#include "dl2/check.h"
#include "dl2/rnode.h"
#include "levels/level.h"
#include "levels/relief.h"

namespace {

// The whole part of a fixed-point value, rounded down.
inline int whole(fix v)
{
    return v.v >> 16;
}

// Only reports: the caller returns afterwards, and fields not yet read keep their earlier values.
void run_out(RList* entry)
{
    String message("TrackNode has run out of elements: ");
    print_list(message, *entry);
    entry->report_error(message);
}

}  // namespace

TrackNode::TrackNode()
    : x(0), y(0), screen_x(0), screen_y(0), angle(0), length(1), checkpoint(true), index(0), straightness(0),
      marker_x(0), marker_y(0)
{
    init_links();
}

// Unlinking here keeps a list from holding a pointer to a deleted node.
TrackNode::~TrackNode()
{
    unlink();
}

void TrackNode::clamp_x(RNode* where)
{
    x = fix(clamp_field(whole(x), "Track-X", track_xy_min, track_xy_max, where));
}

void TrackNode::clamp_y(RNode* where)
{
    y = fix(clamp_field(whole(y), "Track-Y", track_xy_min, track_xy_max, where));
}

void TrackNode::clamp_angle(RNode* where)
{
    angle = fix(wrap_field(whole(angle), "Track-Angle", track_angle_min, track_angle_max, where));
}

void TrackNode::clamp_length(RNode* where)
{
    length = fix(clamp_field(whole(length), "Track-Length", track_length_min, track_length_max, where));
}

void TrackNode::read(RList* track_entry)
{
    RNode* e = track_entry->begin();
    if (!e) {
        run_out(track_entry);
        return;
    }
    if (e->is_bool()) {
        checkpoint = e->get_bool();
        e = e->next();
    } else {
        // An entry without a flag is no checkpoint, although a new node starts as one.
        checkpoint = false;
    }

    // Each number becomes a whole fix before its check, so one too big for a
    // fix keeps only the low 16 bits of its whole part, and that is what is
    // checked and reported.
    if (!e) return run_out(track_entry);
    x = fix(e->get_int());
    clamp_x(e);
    e = e->next();
    if (!e) return run_out(track_entry);
    y = fix(e->get_int());
    clamp_y(e);
    e = e->next();

    // An entry may stop after Y, but one that gives an angle must give a length too.
    if (!e) {
        angle = fix(0);
        length = fix(1);
        return;
    }
    angle = fix(e->get_int());
    clamp_angle(e);
    e = e->next();
    if (!e) return run_out(track_entry);
    // Read as a fraction, but the clamp then keeps only the whole part: 2.7 becomes 2.
    length = fix(e->get_double());
    clamp_length(e);
}

Output& TrackNode::write(Output& out) const
{
    out.write("(");
    if (checkpoint) out.write("#t");
    out.write(" ").write(whole(x)).write(" ").write(whole(y)).write(" ");
    // Angle and length are left out only when both have the values read fills in. An angle alone
    // could not be read back.
    if (!(whole(angle) == 0 && length == fix(1))) out.write(whole(angle)).write(" ").write(fixtof(length));
    return out.write(")");
}

void TrackNode::calc_screen_pos()
{
    // Taken from the hills rather than the map, so the point is right even before calc_relief has
    // run again.
    const fix h = hill_height_at(x, y);
    screen_x = x;
    screen_y = projected_y(y, h);
}

FixVector2 track_node_tangent(TrackNode* n)
{
    const FixVector2 d = n->cyclic_next()->position() - n->cyclic_prev()->position();
    const fix c = fcos(n->angle), s = fsin(n->angle);
    const FixVector2 r(d.x * c - d.y * s, d.x * s + d.y * c);
    const fix q = n->length / 4;
    // With neighbours at (0, 0) and (80, 0), length 1 and angle 0 the tangent is (20, 0); angle
    // 64, a quarter turn, makes it (0, 20).
    return FixVector2(r.x * q, r.y * q);
}

void TrackList::read(RList* section)
{
    RNode* head = section->begin();
    CHECK(head && head->is_identifier() && head->get_identifier().equals("TrackList"));
    for (RNode* e = head->next(); e; e = e->next()) {
        RList* entry = e->get_list();
        if (!entry) continue;
        TrackNode* n = new TrackNode();
        n->read(entry);
        // File order becomes the order of nodes along the track. Existing nodes stay, as nothing
        // is cleared first.
        n->insert_at_end(this);
    }
}

Output& TrackList::write(Output& out) const
{
    out.write("   (TrackList ");
    for (TrackNode* n = begin(); n; n = n->next()) n->write(out).write(" ");
    return out.write(")");
}
