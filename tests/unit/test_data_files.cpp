// The generated data as the game reads it: data.dat through the library's
// loader, the palette files, the title picture, the samples and skid.iff.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "platform/plat.h"
#include "renderer/carpal.h"
#include "support/scratch_dir.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The directory is fixed when the tests are built, so the paths made from it do not depend on
// where the tests are started.
std::string run_dir()
{
    return KESTRIX_RUN_DIR;
}

// A file that can't be opened gives an empty result, just like an empty file, so callers have to
// check the size or the content themselves.
Bytes read_file(const std::string& path)
{
    Bytes b;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return b;
    // An int, not a byte, so that a data byte of 0xFF is not taken for the end of the file.
    int c;
    while ((c = std::fgetc(f)) != EOF) b.push_back((uint8_t)c);
    std::fclose(f);
    return b;
}

// For the big-endian sizes in IFF files: the bytes 00 00 00 14 give 20. The caller makes sure that
// four bytes are there, since the index is not checked.
uint32_t be32(const Bytes& b, size_t at)
{
    return (uint32_t)b[at] << 24 | (uint32_t)b[at + 1] << 16 | (uint32_t)b[at + 2] << 8 | b[at + 3];
}

// For RIFF files, which store the low byte first. Like be32 it leaves the range to the caller.
uint32_t le32(const Bytes& b, size_t at)
{
    return (uint32_t)b[at] | (uint32_t)b[at + 1] << 8 | (uint32_t)b[at + 2] << 16 | (uint32_t)b[at + 3] << 24;
}

// The bytes 11 2B give 0x2B11, which is 11025.
unsigned le16(const Bytes& b, size_t at)
{
    return (unsigned)b[at] | (unsigned)b[at + 1] << 8;
}

// The range is tested before the bytes are touched, so loops may ask at or past the end of the
// file and get false.
bool tag_at(const Bytes& b, size_t at, const char* four)
{
    return at + 4 <= b.size() && std::memcmp(&b[at], four, 4) == 0;
}

// The sprite's pixels, drawn the way the game draws it.
struct Picture {
    int w = 0, h = 0;
    // Stored row by row: pixel (x, y) is at y * w + x.
    std::vector<int> px;
    // Outside the picture the answer is 0, the ground colour, so code that looks at neighbours
    // needs no test for the edges.
    int at(int x, int y) const { return x < 0 || y < 0 || x >= w || y >= h ? 0 : px[(size_t)(y * w + x)]; }
    int count(int colour) const
    {
        int n = 0;
        for (int p : px) n += p == colour;
        return n;
    }
    bool operator==(const Picture& o) const { return w == o.w && h == o.h && px == o.px; }
};

Picture decode(const RLE_SPRITE* s)
{
    BITMAP* b = create_bitmap(s->w, s->h);
    // Drawing an RLE sprite skips its transparent pixels, so the bitmap has to be 0 beforehand for
    // them to read as 0.
    clear_to_color(b, 0);
    draw_rle_sprite(b, s, 0, 0);
    Picture p;
    p.w = s->w;
    p.h = s->h;
    for (int y = 0; y < s->h; y++)
        for (int x = 0; x < s->w; x++) p.px.push_back(getpixel(b, x, y));
    destroy_bitmap(b);
    return p;
}

// Swaps the columns within each row: in a sprite 10 wide, column 0 takes column 9.
Picture mirrored(const Picture& p)
{
    Picture m = p;
    for (int y = 0; y < p.h; y++)
        for (int x = 0; x < p.w; x++) m.px[(size_t)(y * p.w + x)] = p.at(p.w - 1 - x, y);
    return m;
}

// data.dat is loaded once for the whole suite and shared through d, and the tests only read from
// it. If loading fails, d stays null; SetUp then stops each test before it can use an object, and
// the teardown has nothing to unload.
class DataDat : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        plat_early_init();
        d = load_datafile((run_dir() + "/data/data.dat").c_str());
    }
    static void TearDownTestSuite()
    {
        if (d) unload_datafile(d);
        d = nullptr;
    }
    void SetUp() override { ASSERT_NE(d, nullptr) << "data.dat does not load"; }

    // The cast does not look at the object's type. It holds for 3 to 249 except 15, as the first
    // test checks.
    static const RLE_SPRITE* sprite(int i) { return (const RLE_SPRITE*)d[i].dat; }
    static DATAFILE* d;
};

DATAFILE* DataDat::d = nullptr;

const int object_count = 250;  // glyphs of codes 32..255 at objects 26..249

TEST_F(DataDat, HoldsTheObjectsInTheOrderTheGameUsesThem)
{
    int n = 0;
    while (d[n].type != DAT_END) n++;
    ASSERT_EQ(n, object_count);
    EXPECT_EQ(d[0].type, DAT_FONT);
    EXPECT_EQ(d[1].type, DAT_PALETTE);
    // The two unused numbers are still filled, with one byte each, so that the objects after them
    // keep the numbers the game uses.
    for (int unused : {2, 15}) {
        EXPECT_EQ(d[unused].type, DAT_DATA) << unused;
        EXPECT_EQ(d[unused].size, 1) << unused;
    }
    for (int i = 3; i < n; i++) {
        if (i == 15) continue;
        EXPECT_EQ(d[i].type, DAT_RLE_SPRITE) << "object " << i;
        EXPECT_EQ(sprite(i)->color_depth, 8) << "object " << i;
    }
}

TEST_F(DataDat, MenuFontIsMonoProportionalAndFitsTheLayouts)
{
    FONT* f = (FONT*)d[0].dat;
    EXPECT_TRUE(is_mono_font(f));
    EXPECT_GE(text_height(f), 12);
    EXPECT_LE(text_height(f), 18);

    // Every code 9..13 and 32..255 has a glyph of its own.
    std::set<int> codes;
    // A font may be split into several ranges of codes, so they are gathered first and then
    // checked one by one.
    for (int r = 0; r < get_font_ranges(f); r++)
        for (int c = get_font_range_begin(f, r); c <= get_font_range_end(f, r); c++) codes.insert(c);
    for (int c = 9; c <= 13; c++) EXPECT_TRUE(codes.count(c)) << c;
    for (int c = 32; c <= 255; c++) EXPECT_TRUE(codes.count(c)) << c;

    // Line ends are drawn as blanks; a glyph of width 0 breaks the drawer.
    for (int c = 9; c <= 13; c++) {
        const char s[2] = {(char)c, 0};
        EXPECT_GE(text_length(f, s), 1) << c;
    }
    // 79 characters of help text from x = 16 fit a 640 pixel screen.
    int total = 0;
    for (int c = 32; c <= 126; c++) {
        const char s[2] = {(char)c, 0};
        total += text_length(f, s);
    }
    // The codes 32 to 126 are 95 characters.
    const double average = total / 95.0;
    EXPECT_GE(average, 4.0);
    EXPECT_LE(average, 8.0);
    // In a font of fixed width the two would be equal.
    EXPECT_LT(text_length(f, "i"), text_length(f, "W"));
}

TEST_F(DataDat, HogsWalkInThreeDirections)
{
    for (int i = 3; i <= 14; i++) {
        EXPECT_GE(sprite(i)->w, 10) << i;
        EXPECT_LE(sprite(i)->w, 24) << i;
        EXPECT_GE(sprite(i)->h, 8) << i;
        EXPECT_LE(sprite(i)->h, 16) << i;
    }
    for (int group : {3, 7, 11})
        for (int f = 0; f < 4; f++) {
            // The legs move from one frame to the next.
            EXPECT_FALSE(decode(sprite(group + f)) == decode(sprite(group + (f + 1) % 4))) << group << " frame " << f;
        }
    // Towards -x is the mirror image of towards +x; the front view differs.
    for (int f = 0; f < 4; f++) {
        // Objects 3 to 6 walk towards -x, 7 to 10 show the front and 11 to 14 walk towards +x, so
        // equal frames are 8 apart.
        EXPECT_TRUE(decode(sprite(3 + f)) == mirrored(decode(sprite(11 + f)))) << f;
        EXPECT_FALSE(decode(sprite(7 + f)) == decode(sprite(11 + f))) << f;
    }
}

TEST_F(DataDat, SplatSpreadsAndEndsFlat)
{
    // Starting from 0 means that even the first frame needs at least one pixel of colour 5; each
    // later frame needs more than the one before.
    int last_red = 0;
    for (int i = 16; i <= 24; i++) {
        EXPECT_LE(sprite(i)->w, 24) << i;
        EXPECT_LE(sprite(i)->h, 14) << i;
        const int red = decode(sprite(i)).count(5);
        EXPECT_GT(red, last_red) << "the splash grows in frame " << i;
        last_red = red;
    }
    const RLE_SPRITE* flat = sprite(25);
    // At least twice as wide as it is high.
    EXPECT_GE(flat->w, 2 * flat->h);
    EXPECT_GT(decode(flat).count(5), 0);
}

TEST_F(DataDat, MessageGlyphsAreOutlinedLettersInTheTextColours)
{
    std::vector<Picture> shown;
    for (int c = 32; c <= 255; c++) {
        // Code 32 is object 26 and code 255 is object 249, hence the 6.
        const RLE_SPRITE* s = sprite(c - 6);
        ASSERT_GE(s->w, 1) << c;
        ASSERT_LE(s->h, 12) << c;
        Picture p = decode(s);
        int body = 0, outline = 0;
        for (int y = 0; y < p.h; y++)
            for (int x = 0; x < p.w; x++) {
                const int v = p.at(x, y);
                ASSERT_TRUE(v == 0 || v == 1 || v == 4 || v == 19) << "code " << c << " colour " << v;
                if (v == 1) outline++;
                if (v != 4 && v != 19) continue;
                body++;
                // A body pixel never touches the ground it is drawn on.
                for (int k = 0; k < 4; k++) {
                    // k stands for right, left, down and up in turn. Diagonal neighbours are not
                    // looked at.
                    const int nx = x + (k == 0) - (k == 1), ny = y + (k == 2) - (k == 3);
                    // A body pixel on the sprite's edge fails too, because at() returns 0 outside.
                    // The outline therefore has to fit inside the sprite.
                    EXPECT_NE(p.at(nx, ny), 0) << "code " << c << " at " << x << "," << y;
                }
            }
        if (c >= 33 && c <= 126) {
            EXPECT_GT(body, 0) << c;
            EXPECT_GT(outline, 0) << c;
            // One picture is added for each code from 33 on, so index i belongs to code i + 33, as
            // the message below has it.
            shown.push_back(p);
        }
    }
    // No two printable characters look alike.
    for (size_t i = 0; i < shown.size(); i++)
        for (size_t j = i + 1; j < shown.size(); j++)
            EXPECT_FALSE(shown[i] == shown[j]) << "codes " << i + 33 << " and " << j + 33;
    // Space is as blank as it is wide.
    EXPECT_EQ(decode(sprite(26)).count(0), sprite(26)->w * sprite(26)->h);
}

// The car ramps 128..255 as the game's loader builds them from car.pal.
PALETTE* game_car_palette()
{
    // The palette is loaded once per process. After a failure the flag stays false, and the next
    // call tries again.
    static bool loaded = false;
    if (!loaded) {
        char cwd[4096];
        if (!getcwd(cwd, sizeof cwd)) return nullptr;
        // The loader finds the file by way of the working directory. That belongs to the whole
        // process, so it is changed just for the load and then put back.
        if (chdir(run_dir().c_str()) != 0) return nullptr;
        load_car_palette();
        if (chdir(cwd) != 0) return nullptr;
        loaded = true;
    }
    return &car_palette;
}

TEST(CarPal, RedRisesAndDominatesSoTheFourRampsDiffer)
{
    const Bytes b = read_file(run_dir() + "/data/car.pal");
    // 32 colours of three bytes.
    ASSERT_EQ(b.size(), 96u);
    for (int i = 0; i < 32; i++) {
        const int r = b[i * 3], g = b[i * 3 + 1], bl = b[i * 3 + 2];
        EXPECT_LE(r, 63);
        // The ramps are made by exchanging and scaling the components. Were red no larger than the
        // others, two ramps could come out in the same colour.
        EXPECT_GT(r, g) << i;
        EXPECT_GT(r, bl) << i;
        if (i > 0) {
            EXPECT_GT(r, b[(i - 1) * 3]) << i;
        }
    }
    PALETTE* cp = game_car_palette();
    ASSERT_NE(cp, nullptr);
    for (int i = 0; i < 32; i++)
        for (int a = 0; a < 4; a++)
            for (int c = a + 1; c < 4; c++) {
                // The ramps start at 128, 160, 192 and 224, and a shade has the same offset in
                // each. Four ramps make six pairs per shade.
                const RGB& x = (*cp)[128 + 32 * a + i];
                const RGB& y = (*cp)[128 + 32 * c + i];
                EXPECT_FALSE(x.r == y.r && x.g == y.g && x.b == y.b) << "shade " << i << " ramps " << a << "," << c;
            }
}

const char* const themes[] = {"meadow", "desert", "winter", "dusk"};

TEST(LevelPalettes, ShareTheFixedSlotsAndDifferInTheTerrain)
{
    plat_early_init();
    DATAFILE* d = load_datafile((run_dir() + "/data/data.dat").c_str());
    ASSERT_NE(d, nullptr);
    // Points into the loaded file, so the file has to stay loaded until the last comparison.
    const RGB* def = (const RGB*)d[1].dat;
    EXPECT_EQ(def[0].r + def[0].g + def[0].b, 0);
    PALETTE* cp = game_car_palette();
    ASSERT_NE(cp, nullptr);

    std::vector<Bytes> pals;
    for (const char* t : themes) {
        Bytes b = read_file(run_dir() + "/data/" + t + ".pal");
        // 256 colours of three bytes.
        ASSERT_EQ(b.size(), 768u) << t;
        for (uint8_t v : b) ASSERT_LE(v, 63) << t;
        // Text, shadows, kerbs, water, road and sprite colours as in data.dat.
        for (int i = 1; i < 128; i++) {
            // Entries 23 to 85 are the terrain, which each theme sets for itself.
            if (i >= 23 && i <= 85) continue;
            EXPECT_EQ(b[i * 3], def[i].r) << t << " entry " << i;
            EXPECT_EQ(b[i * 3 + 1], def[i].g) << t << " entry " << i;
            EXPECT_EQ(b[i * 3 + 2], def[i].b) << t << " entry " << i;
        }
        // The car ramps the game puts there, so nothing flashes.
        for (int i = 128; i < 256; i++) {
            EXPECT_EQ(b[i * 3], (*cp)[i].r) << t << " entry " << i;
            EXPECT_EQ(b[i * 3 + 1], (*cp)[i].g) << t << " entry " << i;
            EXPECT_EQ(b[i * 3 + 2], (*cp)[i].b) << t << " entry " << i;
            // The palette in data.dat has to agree with the loaded ramps too; here the red
            // component stands for the colour.
            EXPECT_EQ(def[i].r, (*cp)[i].r) << "data.dat entry " << i;
        }
        // The ground ramp runs smoothly, since the painter dithers over neighbours.
        for (int i = 24; i <= 85; i++)
            for (int k = 0; k < 3; k++) EXPECT_LE(std::abs(b[i * 3 + k] - b[(i - 1) * 3 + k]), 6) << t << " entry " << i;
        pals.push_back(b);
    }
    for (size_t a = 0; a < pals.size(); a++)
        for (size_t c = a + 1; c < pals.size(); c++) {
            int differ = 0;
            for (int i = 23; i <= 85; i++)
                differ += std::memcmp(&pals[a][i * 3], &pals[c][i * 3], 3) != 0;
            // Of the 63 terrain entries at least 51 have to differ between two themes. An entry
            // differs as soon as one of its components does.
            EXPECT_GT(differ, 50) << themes[a] << " and " << themes[c];
        }
    unload_datafile(d);
}

TEST(TitlePicture, FitsAboveTheMainMenuInItsOwnColours)
{
    plat_early_init();
    PALETTE pal;
    BITMAP* b = load_bitmap((run_dir() + "/data/title.bmp").c_str(), pal);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(bitmap_color_depth(b), 8);
    // Drawn 5 pixels below the view's top, it must end above the first of the
    // nine main-menu rows at 640 x 480, whose box starts at 147.
    EXPECT_LE(b->w, 640);
    EXPECT_LE(5 + b->h, 147);
    // Tighter than the line above, which would allow 142: a picture 140 high ends at 145 and
    // leaves a small gap.
    EXPECT_LE(b->h, 140);
    EXPECT_GE(b->h, 64);
    // 0 would be transparent and 128 and above black in the menu.
    std::set<int> used;
    for (int y = 0; y < b->h; y++)
        for (int x = 0; x < b->w; x++) {
            const int p = getpixel(b, x, y);
            ASSERT_GE(p, 1) << x << "," << y;
            ASSERT_LE(p, 127) << x << "," << y;
            used.insert(p);
        }
    // A nearly plain picture would meet the other checks, so a minimum number of different colours
    // is asked for.
    EXPECT_GE(used.size(), 40u);
    destroy_bitmap(b);
}

struct Wav {
    // Set once a data chunk has been read after a format chunk; until then the other fields mean
    // little.
    bool ok = false;
    unsigned tag = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    std::vector<double> s;  // -1..1
};

// Walks the chunks after the 12-byte header and keeps the format and the samples. A wrong header
// gives a result with ok false.
Wav parse_wav(const Bytes& b)
{
    Wav w;
    // The size in the header leaves out the first 8 bytes, the tag and the size itself.
    if (b.size() < 12 || !tag_at(b, 0, "RIFF") || !tag_at(b, 8, "WAVE") || le32(b, 4) != b.size() - 8) return w;
    bool have_fmt = false;
    for (size_t at = 12; at + 8 <= b.size();) {
        const uint32_t len = le32(b, at + 4);
        // A chunk that claims to run past the end stops the walk before its bytes are read.
        if (at + 8 + len > b.size()) return w;
        if (tag_at(b, at, "fmt ") && len >= 16) {
            w.tag = le16(b, at + 8);
            w.channels = le16(b, at + 10);
            w.rate = le32(b, at + 12);
            // The chunk's content starts 8 bytes after its tag, and the sample width is at offset
            // 14 in it: 8 + 14 = 22.
            w.bits = le16(b, at + 22);
            have_fmt = true;
        } else if (tag_at(b, at, "data") && have_fmt) {
            for (uint32_t i = 0; w.bits == 16 && i + 1 < len; i += 2)
                w.s.push_back((int16_t)le16(b, at + 8 + i) / 32768.0);
            // 8-bit samples are unsigned with silence at 128, so 0 becomes -1.0 and 255 about
            // 0.99. The 16-bit ones above are signed and are divided by 32768.
            for (uint32_t i = 0; w.bits == 8 && i < len; i++) w.s.push_back((b[at + 8 + i] - 128) / 128.0);
            w.ok = true;
        }
        // RIFF chunks begin at even offsets: one of 5 bytes is followed by a filler byte, so the
        // step is 8 + 5 + 1 = 14.
        at += 8 + len + (len & 1);
    }
    return w;
}

// Takes the size without the sign, so a deep trough counts like a high crest. No samples give 0.
double peak_of(const std::vector<double>& s)
{
    double m = 0;
    for (double v : s) m = std::max(m, std::fabs(v));
    return m;
}

struct SampleCase {
    const char* file;
    // The upper limit for the peak; the test also derives the lower one from it.
    double max_peak;
};

const SampleCase samples[] = {
    {"engine.wav", 0.7}, {"splat.wav", 0.7},   {"thump2.wav", 0.7},  {"orch5.wav", 0.7},
    {"ploop.wav", 0.5},  {"warp.wav", 0.7},    {"bounce0.wav", 0.7}, {"bounce1.wav", 0.7},
    {"bounce2.wav", 0.7}, {"lap.wav", 0.7},    {"bong.wav", 0.7},    {"warning.wav", 0.7},
};

TEST(Samples, EveryWavIsMonoPcmAtTheGamesRateAndAudible)
{
    plat_early_init();
    for (const SampleCase& c : samples) {
        const std::string path = run_dir() + "/snd/" + c.file;
        const Wav w = parse_wav(read_file(path));
        ASSERT_TRUE(w.ok) << c.file;
        EXPECT_EQ(w.tag, 1u) << c.file;
        EXPECT_EQ(w.channels, 1u) << c.file;
        EXPECT_EQ(w.rate, 11025u) << c.file;
        EXPECT_TRUE(w.bits == 8 || w.bits == 16) << c.file;
        const double seconds = (double)w.s.size() / 11025;
        EXPECT_GE(seconds, 0.02) << c.file;
        EXPECT_LE(seconds, 2.0) << c.file;
        const double p = peak_of(w.s);
        // The 0.01 leaves room for rounding to whole sample values. A limit of 0.7 allows peaks
        // from 0.35 to 0.71, one of 0.5 from 0.25 to 0.51.
        EXPECT_LE(p, c.max_peak + 0.01) << c.file;
        EXPECT_GE(p, c.max_peak * 0.5) << c.file;
        // And the library takes it.
        SAMPLE* s = load_sample(path.c_str());
        ASSERT_NE(s, nullptr) << c.file;
        EXPECT_EQ(s->freq, 11025) << c.file;
        // Both count samples, not bytes, so this holds for 8 and 16 bits alike.
        EXPECT_EQ(s->len, w.s.size()) << c.file;
        destroy_sample(s);
    }
}

TEST(Samples, EngineLoopHasNoSeam)
{
    const Wav w = parse_wav(read_file(run_dir() + "/snd/engine.wav"));
    ASSERT_TRUE(w.ok);
    ASSERT_GT(w.s.size(), 2000u);
    double biggest_step = 0;
    // The largest jump between neighbours inside the sound is the measure for the seam: a larger
    // one at the loop point would stand out as a click.
    for (size_t i = 1; i < w.s.size(); i++) biggest_step = std::max(biggest_step, std::fabs(w.s[i] - w.s[i - 1]));
    // Played as a loop, the last sample runs into the first.
    const double seam = std::fabs(w.s.front() - w.s.back());
    EXPECT_LE(seam, biggest_step);
    EXPECT_LE(seam, 0.05);
}

TEST(Samples, SkidIffIsEightSvxOnTheFourByteGrid)
{
    const Bytes b = read_file(run_dir() + "/snd/skid.iff");
    ASSERT_GE(b.size(), 12u);
    ASSERT_TRUE(tag_at(b, 0, "FORM"));
    EXPECT_EQ(be32(b, 4), b.size() - 8);
    ASSERT_TRUE(tag_at(b, 8, "8SVX"));
    // Every chunk before the body keeps the grid.
    size_t at = 12;
    while (at + 8 <= b.size() && !tag_at(b, at, "BODY")) {
        const uint32_t len = be32(b, at + 4);
        // The walk starts at 12 and each step is 8 + len, so lengths divisible by 4 keep the tags
        // on offsets divisible by 4. Such lengths are even and need no filler byte.
        EXPECT_EQ(len % 4, 0u) << "chunk at " << at;
        if (tag_at(b, at, "VHDR")) {
            EXPECT_EQ(len, 20u);
        }
        at += 8 + len;
    }
    // Also fails when the walk has run off the end without finding the tag.
    ASSERT_TRUE(tag_at(b, at, "BODY"));
    const uint32_t n = be32(b, at + 4);
    // The body has to be the last chunk and end with the file.
    EXPECT_EQ(at + 8 + n, b.size());
    EXPECT_EQ(n % 4, 0u);
    EXPECT_GE(n, 1000u);

    // The game's reader walks four-byte chunks from the start and must meet
    // the same BODY tag.
    size_t chunk = 4;
    while (chunk + 4 <= b.size() && !tag_at(b, chunk, "8SVX")) chunk += 4;
    while (chunk + 4 <= b.size() && !tag_at(b, chunk, "BODY")) chunk += 4;
    // The second walk looks at all four-byte groups, not just at chunk starts. Equal offsets show
    // that no earlier group happens to read as BODY.
    EXPECT_EQ(chunk, at);

    int loud = 0;
    // The samples are signed bytes, from -128 to 127. More than a tenth have to be louder than 16,
    // so a nearly silent file fails.
    for (uint32_t i = 0; i < n; i++) loud += std::abs((int8_t)b[at + 8 + i]) > 16;
    EXPECT_GT(loud, (int)n / 10);
}

// Seven files in data and thirteen in snd. The generator test below states these counts as
// numbers, so a new file has to be added in both places.
const char* const generated[] = {
    "data/data.dat", "data/car.pal", "data/title.bmp", "data/meadow.pal", "data/desert.pal", "data/winter.pal",
    "data/dusk.pal", "snd/engine.wav", "snd/splat.wav", "snd/thump2.wav", "snd/orch5.wav", "snd/ploop.wav",
    "snd/warp.wav", "snd/bounce0.wav", "snd/bounce1.wav", "snd/bounce2.wav", "snd/lap.wav", "snd/bong.wav",
    "snd/warning.wav", "snd/skid.iff",
};

// Counts the lines that ls prints, hidden files included. A missing directory gives 0, since its
// error message is thrown away.
int count_entries(const std::string& dir)
{
    int n = 0;
    std::string cmd = "ls -A '" + dir + "' 2>/dev/null";
    if (std::FILE* p = popen(cmd.c_str(), "r")) {
        char line[512];
        while (std::fgets(line, sizeof line, p)) n++;
        pclose(p);
    }
    return n;
}

TEST(Generator, MakesTheSameBytesEveryTimeAndNothingElse)
{
    ScratchDir scratch("kestrix_assetgen");
    const std::string& dir = scratch.path();
    // The quotes keep paths with spaces in one piece for the shell.
    const std::string cmd = std::string("'") + KESTRIX_ASSETGEN + "' '" + dir + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    for (const char* f : generated) {
        const Bytes fresh = read_file(dir + "/" + f);
        // read_file returns nothing for a missing file, so two missing files would compare as
        // equal without this check.
        EXPECT_FALSE(fresh.empty()) << f;
        EXPECT_TRUE(fresh == read_file(run_dir() + "/" + f)) << f << " differs between two runs";
    }
    // Only the generated files: never a level bank or an options file.
    EXPECT_EQ(count_entries(dir), 2);
    EXPECT_EQ(count_entries(dir + "/data"), 7);
    EXPECT_EQ(count_entries(dir + "/snd"), 13);
}

}  // namespace
