/*
 * Messages wait in a linked list and are shown one at a time, oldest first. The add functions
 * allocate them, pop_message moves one from the queue to current_message, and show_messages draws
 * it into work_bitmap on each call until its time is up and it is deleted. The queue and
 * current_message own their messages. What is drawn is recorded in glyph_ras so that the dirty
 * rectangles can show and erase it.
 */
#include "game/messages.h"

#include "dl2/check.h"
#include "game/screen.h"

Internal_Message* message_queue = nullptr;
Internal_Message* current_message = nullptr;
int message_frame = 0;
int message_width = 0;
Ras glyph_ras[max_chars_for_ras];

namespace {

constexpr int message_frames = 200;
constexpr int callback_frame = 50;
constexpr int blob_line_height = 12;

// Objects of data.dat counted once per loaded file, so that a character
// without a glyph is skipped instead of read past the end.
const DATAFILE* counted_datafile = nullptr;
int datafile_objects = 0;

// Takes ownership and pushes at the head. The walk stops the game at 100 queued messages, which
// also catches a list that loops.
void queue_message(Internal_Message* m)
{
    m->next = message_queue;
    message_queue = m;
    int sanity_check = 0;
    for (Internal_Message* q = message_queue; q; q = q->next) CHECK(++sanity_check < 100);
}

// The oldest message is at the tail, so this walks to the last link and cuts it there. The caller
// must have disposed of current_message first, as it is overwritten; with an empty queue nothing
// changes.
void pop_message()
{
    if (!message_queue) return;
    Internal_Message** link = &message_queue;
    int sanity_check = 0;
    while ((*link)->next) {
        CHECK(++sanity_check < 100);
        link = &(*link)->next;
    }
    current_message = *link;
    *link = nullptr;
    message_frame = 0;

    if (current_message->is_anim()) {
        // A level name typed into the bank by hand may be longer than the
        // letters we keep rectangles for: show its first 39 characters.
        if (current_message->text.length() >= max_chars_for_ras) {
            char cut[max_chars_for_ras];
            current_message->text = current_message->text.to_chars(cut, max_chars_for_ras);
        }
        const int len = current_message->text.length();
        CHECK(len < max_chars_for_ras);
        message_width = 0;
        // Measured once here for centring; characters without a glyph add no width, just as
        // show_anim skips them.
        for (int i = 0; i < len; i++) {
            const RLE_SPRITE* g = message_glyph((unsigned char)current_message->text.char_at(i));
            if (g) message_width += g->w;
        }
    } else {
        CHECK(current_message->is_blob());
    }
}

// A message is drawn for frames 0 to 199; the 200th call deletes it and fetches the next, which is
// first drawn on the following call.
void finish_frame()
{
    if (++message_frame >= message_frames) {
        delete current_message;
        current_message = nullptr;
        pop_message();
    }
}

void show_anim(Internal_Message_Anim* m)
{
    if (message_frame == callback_frame && m->callback) {
        m->callback();
        // The callback may have cleared the messages.
        if (current_message != m) return;
    }
    const int n = m->text.length();
    // Extra pixels between letters, closing up as the message settles: 25 at frame 0, 15 at frame
    // 20, and 0 from frame 50, when the callback runs.
    const int spread = (callback_frame - (message_frame < callback_frame ? message_frame : callback_frame)) / 2;
    fix x = fix(view_x + SCREEN_W / 2) - fix(message_width + spread * n) / 2;
    const int y = view_y + SCREEN_H / 2;
    for (int i = 0; i < n; i++) {
        const unsigned char c = (unsigned char)m->text.char_at(i);
        if (c < 32) continue;
        RLE_SPRITE* g = message_glyph(c);
        if (!g) continue;
        const int gx = fixtoi(x);
        draw_rle_sprite(work_bitmap, g, gx, y);
        // One rectangle per letter position; the cut in pop_message keeps i inside the array.
        glyph_ras[i].add(gx, y, gx + g->w, y + g->h);
        x += g->w + spread;
    }
}

void show_blob()
{
    CHECK(current_message);
    CHECK(current_message->is_blob());
    Internal_Message_Blob* blob = current_message->get_blob();
    CHECK(blob);
    int x = blob->x, y = blob->y, widest = blob->x;
    const int n = blob->text.length();
    for (int i = 0; i < n; i++) {
        const unsigned char c = (unsigned char)blob->text.char_at(i);
        if (c == '\n') {
            x = blob->x;
            y += blob_line_height;
        } else if (c >= 32) {
            RLE_SPRITE* g = message_glyph(c);
            if (!g) continue;
            draw_rle_sprite(work_bitmap, g, x, y);
            x += g->w;
            if (x > widest) widest = x;
        }
    }
    // One rectangle covers all lines. Here y is the top of the last line, so a two-line text
    // starting at y = 100 is recorded from 100 to 124.
    glyph_ras[0].add(blob->x, blob->y, widest + blob_line_height, y + blob_line_height);
}

}  // namespace

void Internal_Message_Anim::print(Output& out) const
{
    out.write("(Internal_Message_Anim = ");
    out << text;
    out.write(")");
}

void Internal_Message_Blob::print(Output& out) const
{
    out.write("(Internal_Message_Blob = ");
    out << text;
    out.write(")");
}

// Returns null when there is no glyph, and callers must skip the character. The objects are
// recounted when the datafile pointer changes.
RLE_SPRITE* message_glyph(unsigned char c)
{
    if (!datafile || c < 32) return nullptr;
    if (datafile != counted_datafile) {
        counted_datafile = datafile;
        datafile_objects = 0;
        while (datafile[datafile_objects].type != DAT_END) datafile_objects++;
    }
    // Space (32) is object 26, the first after the hog pictures, and 'A' (65) is object 59.
    const int index = c - 6;
    if (index >= datafile_objects || datafile[index].type != DAT_RLE_SPRITE) return nullptr;
    return (RLE_SPRITE*)datafile[index].dat;
}

void add_message(const String& text)
{
    queue_message(new Internal_Message_Anim(text, nullptr));
}

void add_message_with_callback(const String& text, MessageCallback callback)
{
    queue_message(new Internal_Message_Anim(text, callback));
}

// The position is fixed at this call, in whole pixels rounded down, so the text does not follow
// whatever it was placed on.
void add_blob_message(const String& text, fix x, fix y)
{
    queue_message(new Internal_Message_Blob(text, x.v >> 16, y.v >> 16));
}

void show_messages()
{
    if (!current_message) {
        pop_message();
        return;
    }
    if (Internal_Message_Anim* a = current_message->get_anim()) {
        show_anim(a);
        // The callback cleared the messages, so this frame must not be counted against another
        // one.
        if (current_message != a) return;
    } else {
        show_blob();
    }
    finish_frame();
}

// May be called from a message's own callback. Each next pointer is read before its message is
// deleted; pop_message resets the frame count later.
void clear_messages()
{
    delete current_message;
    current_message = nullptr;
    while (message_queue) {
        Internal_Message* m = message_queue;
        message_queue = m->next;
        delete m;
    }
}
