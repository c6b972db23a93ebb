#include "levels/track_spline.h"

#include <cstdint>

#include "dl2/check.h"
#include "dl2/fix_maths.h"
#include "levels/track.h"
#include "platform/plat.h"

int spline_x[spline_maxlen + 1];
int spline_y[spline_maxlen + 1];

namespace {

// A world coordinate in eighths, rounded down; wide enough for handles
// that reach far outside the world.
inline int eighths(fix v)
{
    return (int)(((int64_t)v.v * 8) >> 16);
}

// The handle of a node: the chord through its neighbours scaled by a
// quarter of its length, then turned by its angle.
FixVector2 handle(const TrackNode* n, const FixVector2& chord)
{
    const fix q = n->length / 4;
    const fix dx = chord.x * q, dy = chord.y * q;
    const fix c = fcos(n->angle), s = fsin(n->angle);
    return FixVector2(dx * c - dy * s, dx * s + dy * c);
}

}  // namespace

void calc_track_spline(TrackNode* n, int how_many_nodes)
{
    CHECK(how_many_nodes <= spline_maxlen);
    TrackNode* m = n->cyclic_next();
    TrackNode* p = n->cyclic_prev();
    TrackNode* m2 = m->cyclic_next();

    const FixVector2 pn = n->position(), pm = m->position();
    const FixVector2 t1 = handle(n, pm - p->position());
    const FixVector2 t2 = handle(m, m2->position() - pn);
    const FixVector2 c1 = pn + t1, c2 = pm - t2;
    const int points[8] = {eighths(pn.x), eighths(pn.y), eighths(c1.x), eighths(c1.y),
                           eighths(c2.x), eighths(c2.y), eighths(pm.x), eighths(pm.y)};

    if (how_many_nodes >= 2) {
        calc_spline(points, how_many_nodes, spline_x, spline_y);
    } else if (how_many_nodes == 1) {
        // One point cannot be spread over the curve: the first node.
        spline_x[0] = points[0];
        spline_y[0] = points[1];
    }
    const int last = how_many_nodes > 0 ? how_many_nodes : 0;
    spline_x[last] = points[6];
    spline_y[last] = points[7];
}

int track_segment_points(TrackNode* n)
{
    const int count = (float_length(n->cyclic_next()->position() - n->position()) / 4).v >> 16;
    return count > spline_maxlen ? spline_maxlen : count;
}
