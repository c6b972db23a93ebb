// Messages drawn over the race with the picture glyphs of data.dat, one at a
// time, each for 200 frames: flying letters in the middle of the window
// (Anim, with an optional callback when the letters meet) or text at a place
// of the picture (Blob).
#ifndef KESTRIX_GAME_MESSAGES_H
#define KESTRIX_GAME_MESSAGES_H

#include "dl2/io.h"
#include "game/dirty_rect.h"
#include "platform/plat.h"

typedef void (*MessageCallback)();

class Internal_Message_Anim;
class Internal_Message_Blob;

class Internal_Message {
public:
    Internal_Message* next = nullptr;  // the next older message
    String text;

    explicit Internal_Message(const String& t) : text(t) {}
    Internal_Message(const Internal_Message&) = delete;
    Internal_Message& operator=(const Internal_Message&) = delete;

    virtual bool is_anim() const = 0;
    virtual bool is_blob() const = 0;
    virtual Internal_Message_Anim* get_anim() = 0;
    virtual Internal_Message_Blob* get_blob() = 0;
    virtual void print(Output& out) const = 0;
    virtual ~Internal_Message() {}
};

class Internal_Message_Anim : public Internal_Message {
public:
    MessageCallback callback;

    Internal_Message_Anim(const String& t, MessageCallback cb) : Internal_Message(t), callback(cb) {}
    bool is_anim() const override { return true; }
    bool is_blob() const override { return false; }
    Internal_Message_Anim* get_anim() override { return this; }
    Internal_Message_Blob* get_blob() override { return nullptr; }
    void print(Output& out) const override;
};

class Internal_Message_Blob : public Internal_Message {
public:
    int x, y;  // picture pixels of the text's top-left corner

    Internal_Message_Blob(const String& t, int x_, int y_) : Internal_Message(t), x(x_), y(y_) {}
    bool is_anim() const override { return false; }
    bool is_blob() const override { return true; }
    Internal_Message_Anim* get_anim() override { return nullptr; }
    Internal_Message_Blob* get_blob() override { return this; }
    void print(Output& out) const override;
};

constexpr int max_chars_for_ras = 40;

extern Internal_Message* message_queue;  // newest first
extern Internal_Message* current_message;
extern int message_frame;
extern int message_width;
extern Ras glyph_ras[max_chars_for_ras];

void add_message(const String& text);
void add_message_with_callback(const String& text, MessageCallback callback);
void add_blob_message(const String& text, fix x, fix y);
// Once a frame, after the objects are drawn.
void show_messages();
// Drops the current and every waiting message; their callbacks never run.
void clear_messages();

// The glyph of a character, or null when data.dat has none for it.
RLE_SPRITE* message_glyph(unsigned char c);

#endif
