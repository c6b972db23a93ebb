// On-screen messages: the queue, lifetimes, the Anim callback, and where the
// glyphs of data.dat are drawn.
#include <gtest/gtest.h>

#include <cstring>

#include "game/messages.h"
#include "game/screen.h"
#include "support/child_process.h"
#include "support/fake_screen.h"
#include "support/saved_value.h"

namespace {

// Drives the message code frame by frame through show() and checks the state it leaves:
// current_message, message_frame, message_queue and the rectangles in glyph_ras. Adding a message
// puts it in the queue; a later show_messages() call makes it current at frame 0 without drawing
// it, so the tests count one call more than the frames they want shown. Messages runs without
// glyphs and covers timing and text, while MessageGlyphs builds on it with data.dat loaded and
// checks the drawing in work_bitmap. The state is global, so the fixture clears the messages
// before and after each test.
constexpr int SW = 640, SH = 480;

int callback_calls = 0;
int frame_at_callback = -1;

void count_callback()
{
    callback_calls++;
    // Read while the callback runs, before that frame is counted, so the 51st showing reports 50.
    frame_at_callback = message_frame;
}

class Messages : public ::testing::Test {
protected:
    FakeScreen fake{SW, SH, 2048, 1024};
    // Takes the old pointer before SetUp() replaces it, so the tests may change datafile freely.
    SavedValue<DATAFILE*> saved_datafile{datafile};

    void SetUp() override
    {
        clear_messages();
        callback_calls = 0;
        frame_at_callback = -1;
        datafile = nullptr;  // no glyphs unless a test loads them
        view_x = 300;
        view_y = 200;
    }
    void TearDown() override { clear_messages(); }

    static void show(int frames)
    {
        for (int i = 0; i < frames; i++) show_messages();
    }
    static bool current_is(const char* text)
    {
        return current_message && std::strcmp(current_message->text.chars(), text) == 0;
    }
};

// The glyph tests need the generated data.dat.
class MessageGlyphs : public Messages {
protected:
    static DATAFILE* data;

    // The data is loaded once and shared by the suite. With no path, or a load that fails and
    // returns null, data stays null and SetUp() skips the test.
    static void SetUpTestSuite()
    {
        plat_early_init();
        const std::string path = generated_data_dat();
        if (!path.empty()) data = load_datafile(path.c_str());
    }
    static void TearDownTestSuite()
    {
        if (data) unload_datafile(data);
        data = nullptr;
    }
    void SetUp() override
    {
        // The base has to run first: it sets datafile to null and would undo the assignment below.
        Messages::SetUp();
        if (!data) GTEST_SKIP() << "data.dat has not been generated yet (tools/assetgen)";
        datafile = data;
        clear_to_color(work_bitmap, 0);
    }

    // ras_generation is read at the time of the call, so ask for a zone after the show() whose
    // drawing is being checked.
    static RasZone glyph_zone(int i) { return glyph_ras[i].zone[ras_generation]; }
};
DATAFILE* MessageGlyphs::data = nullptr;

TEST_F(Messages, TheCallbackRunsOnceWhenTheLettersHaveMet)
{
    add_message_with_callback("GO!", count_callback);
    show(1);  // taken from the queue, not drawn yet
    ASSERT_TRUE(current_is("GO!"));
    EXPECT_EQ(message_frame, 0);
    show(50);
    EXPECT_EQ(callback_calls, 0);
    show(1);  // the 51st frame it is shown
    EXPECT_EQ(callback_calls, 1);
    EXPECT_EQ(frame_at_callback, 50);
    show(148);
    EXPECT_EQ(callback_calls, 1);
    EXPECT_TRUE(current_is("GO!"));  // 199 frames shown
    show(1);
    EXPECT_EQ(current_message, nullptr);
    show(300);
    EXPECT_EQ(callback_calls, 1);
}

TEST_F(Messages, ClearedBeforeTheLettersMeetTheCallbackNeverRuns)
{
    add_message_with_callback("GO!", count_callback);
    add_message_with_callback("Go!", count_callback);
    // One call takes the first message and 30 show it, well short of frame 50. The second is still
    // queued, so the clear has to drop both the current message and the waiting one.
    show(31);
    clear_messages();
    EXPECT_EQ(current_message, nullptr);
    EXPECT_EQ(message_queue, nullptr);
    // Long enough for both messages to have run their course (1 + 200 + 200 calls) had either
    // survived.
    show(500);
    EXPECT_EQ(callback_calls, 0);
}

TEST_F(Messages, MessagesAreShownInTurnForTwoHundredFramesEach)
{
    add_message("first");
    add_blob_message("second", fix(10), fix(10));
    add_message("third");
    show(1);
    EXPECT_TRUE(current_is("first"));
    show(199);
    EXPECT_TRUE(current_is("first"));
    EXPECT_EQ(message_frame, 199);
    show(1);  // the 200th frame ends it and takes the next
    EXPECT_TRUE(current_is("second"));
    EXPECT_EQ(message_frame, 0);
    EXPECT_TRUE(current_message->is_blob());
    show(200);
    EXPECT_TRUE(current_is("third"));
    show(200);
    EXPECT_EQ(current_message, nullptr);
    EXPECT_EQ(message_queue, nullptr);
}

TEST_F(Messages, AMessageAddedLaterWaitsItsTurn)
{
    add_message("first");
    show(100);
    add_message("second");
    show(100);
    EXPECT_TRUE(current_is("first"));
    show(1);
    EXPECT_TRUE(current_is("second"));
}

TEST_F(Messages, ACallbackThatClearsTheMessagesIsSafe)
{
    add_message_with_callback("GO!", [] { clear_messages(); });
    add_message("next");
    // One call to take the message and 51 to show it, so the last call is the one that runs the
    // callback. The clear inside it also drops "next", which is still waiting.
    show(52);
    EXPECT_EQ(current_message, nullptr);
    EXPECT_EQ(message_queue, nullptr);
}

TEST_F(Messages, NinetyNineMayWaitAHundredthIsABrokenInvariant)
{
    // The failed assertion ends its process with exit code 1, so it runs in a child. The printed
    // marker shows that the first 99 additions passed.
    ChildResult r = run_in_child([] {
        for (int i = 0; i < 99; i++) add_message("x");
        std::printf("99 queued\n");
        add_message("x");
    });
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.out.find("99 queued\n*** Assertion failed at messages.cpp line "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(": ++sanity_check < 100"), std::string::npos) << r.out;
}

TEST_F(Messages, ALongAnimTextIsCutToThirtyNineCharacters)
{
    add_message("A level name typed by hand that is far too long");
    show(2);
    ASSERT_NE(current_message, nullptr);
    EXPECT_EQ(current_message->text.length(), max_chars_for_ras - 1);
    // The cut falls right after "far", so the 39th character is the space.
    EXPECT_TRUE(current_is("A level name typed by hand that is far "));
}

TEST_F(Messages, BlobPositionDropsTheFraction)
{
    // Fractions of a half or more tell dropping from rounding, which would make 10.75 into 11.
    add_blob_message("Whoops!", fix(10.75), fix(20.5));
    Internal_Message_Blob* b = message_queue->get_blob();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->x, 10);
    EXPECT_EQ(b->y, 20);
    EXPECT_EQ(message_queue->get_anim(), nullptr);
    EXPECT_FALSE(message_queue->is_anim());
}

TEST_F(Messages, Printers)
{
    add_message("GO!");
    add_blob_message("Lap\n#2", fix(0), fix(0));
    String s;
    // The newest message is at the head and next leads to older ones, so "GO!", added first, is
    // reached through next. Both calls append to the same string.
    message_queue->next->print(s);
    message_queue->print(s);
    EXPECT_STREQ(s.chars(), "(Internal_Message_Anim = GO!)(Internal_Message_Blob = Lap\n#2)");
}

TEST_F(Messages, NoGlyphWithoutData)
{
    EXPECT_EQ(message_glyph('A'), nullptr);
}

TEST_F(MessageGlyphs, GlyphsAreObjectsFromCodeMinusSix)
{
    EXPECT_EQ(message_glyph('A'), (RLE_SPRITE*)datafile['A' - 6].dat);
    EXPECT_EQ(message_glyph(' '), (RLE_SPRITE*)datafile[26].dat);
    // 31 - 6 = 25 and 10 - 6 = 4 are not negative, so it is the character code that is refused
    // here, not the index.
    EXPECT_EQ(message_glyph(31), nullptr);
    EXPECT_EQ(message_glyph('\n'), nullptr);
}

TEST_F(MessageGlyphs, AnimLettersFlyTogetherInTheMiddleOfTheWindow)
{
    const char* text = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789!?.";  // 39 characters
    const int n = (int)std::strlen(text);
    ASSERT_EQ(n, max_chars_for_ras - 1);
    view_x = 1000;  // far enough from the picture's edge for the widest spread
    add_message(text);
    show(1);
    int width = 0;
    for (int i = 0; i < n; i++) width += message_glyph((unsigned char)text[i])->w;
    EXPECT_EQ(message_width, width);

    // The frames must ascend, since message_frame just counts up, and stay below 200, where the
    // message ends.
    for (int frame : {0, 1, 30, 49, 50, 120}) {
        while (message_frame < frame) show(1);
        clear_to_color(work_bitmap, 0);
        show(1);
        // Whole-number division: frame 0 gives a gap of 25, frame 1 gives 24, frame 30 gives 10.
        // Frame 49 already gives 0, one frame before the callback is due.
        const int spread = (50 - (frame < 50 ? frame : 50)) / 2;
        // Left edge, halves rounded up.
        const int left2 = 2 * (view_x + SW / 2) - (width + spread * n);
        // left2 is twice the left edge, which keeps the half. It counts n gaps, one after the last
        // letter too. With a width of 300 at frame 0, left2 is 2640 - (300 + 975) = 1365, so the
        // edge at 682.5 becomes 683.
        EXPECT_EQ(glyph_zone(0).min_x, (left2 + 1) / 2) << "frame " << frame;
        for (int i = 0; i < n; i++) {
            const RasZone z = glyph_zone(i);
            const RLE_SPRITE* g = message_glyph((unsigned char)text[i]);
            EXPECT_TRUE(z.on);
            EXPECT_EQ(z.max_x - z.min_x, g->w);
            EXPECT_EQ(z.min_y, view_y + SH / 2);
            EXPECT_EQ(z.max_y - z.min_y, g->h);
            if (i > 0) {
                EXPECT_EQ(z.min_x - glyph_zone(i - 1).max_x, spread) << "frame " << frame << " letter " << i;
            }
        }
        // Nothing drawn outside the letters' rectangles.
        int outside_ink = work_bitmap->w * work_bitmap->h - count_colour(work_bitmap, 0);
        // Takes each letter's own ink, its area less its pixels of colour 0, off the total. No
        // pixel is taken off twice because the rectangles do not overlap, the gap being at least
        // 0.
        for (int i = 0; i < n; i++) {
            const RasZone z = glyph_zone(i);
            outside_ink -= (z.max_x - z.min_x) * (z.max_y - z.min_y) -
                           count_colour(work_bitmap, 0, z.min_x, z.min_y, z.max_x, z.max_y);
        }
        EXPECT_EQ(outside_ink, 0) << "frame " << frame;
    }
}

TEST_F(MessageGlyphs, TheCallbackFiresOnTheFrameTheLettersHaveMet)
{
    add_message_with_callback("GO!", count_callback);
    // One call takes the message and 50 show frames 0 to 49, so the next call shows frame 50.
    show(51);
    EXPECT_EQ(callback_calls, 0);
    show(1);
    EXPECT_EQ(callback_calls, 1);
    // max_x is one past the last column, so letters that touch have equal edges.
    EXPECT_EQ(glyph_zone(1).min_x, glyph_zone(0).max_x);
    EXPECT_EQ(glyph_zone(2).min_x, glyph_zone(1).max_x);
}

TEST_F(MessageGlyphs, BlobLinesAreTwelvePixelsApartFromTheSameX)
{
    add_blob_message("A\nA\tB", fix(100.75), fix(200.5));
    show(2);
    const RLE_SPRITE* a = message_glyph('A');
    const RLE_SPRITE* b = message_glyph('B');

    // A reference picture of A with B right beside it. It is cleared because a new bitmap's
    // contents are undefined, and to 0 to match the cleared work_bitmap where the glyphs are
    // transparent.
    BITMAP* alone = create_bitmap(a->w + b->w, a->h);
    clear_to_color(alone, 0);
    draw_rle_sprite(alone, a, 0, 0);
    draw_rle_sprite(alone, b, a->w, 0);
    int differences = 0;
    for (int y = 0; y < a->h; y++)
        for (int x = 0; x < a->w; x++) {
            differences += getpixel(work_bitmap, 100 + x, 200 + y) != getpixel(alone, x, y);
        }
    // The second line: A, the tab skipped, B right after it.
    for (int y = 0; y < a->h; y++)
        for (int x = 0; x < a->w + b->w; x++)
            differences += getpixel(work_bitmap, 100 + x, 212 + y) != getpixel(alone, x, y);
    EXPECT_EQ(differences, 0);
    destroy_bitmap(alone);

    // The whole blob shares zone 0, which spans both lines: its right edge lies 12 past the wider
    // second line and its bottom at 224, 12 below that line's top.
    const RasZone z = glyph_zone(0);
    EXPECT_TRUE(z.on);
    EXPECT_EQ(z.min_x, 100);
    EXPECT_EQ(z.min_y, 200);
    EXPECT_EQ(z.max_x, 100 + a->w + b->w + 12);
    EXPECT_EQ(z.max_y, 212 + 12);
}

}  // namespace
