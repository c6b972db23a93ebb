/*
 * Checks the loader and writer of the car image cache against a layout built byte by byte here, so
 * that a mistake the two share still shows. A test puts a good, altered or absent cache in a
 * scratch directory, makes its run directory the current one and calls load_table_sprites, which
 * fills the global table_sprites. The table and the working directory belong to the whole process,
 * so guards restore both, and loads that may end the program run in a child. The last test
 * compares the cache of the build itself with freshly rendered images.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "renderer/car_model.h"
#include "renderer/sprite_table.h"
#include "support/child_process.h"
#include "support/scratch_dir.h"

namespace {

typedef std::vector<unsigned char> Bytes;

// Appends v with its most significant byte first: 1784 is 0x6F8 and becomes 0, 0, 6, 0xF8.
void put_be32(Bytes& b, uint32_t v)
{
    for (int k = 3; k >= 0; k--) b.push_back((unsigned char)(v >> (8 * k)));
}

// Overwrites four bytes that must already exist: operator[] checks no bounds, so at + 3 has to lie
// inside b.
void set_be32(Bytes& b, size_t at, uint32_t v)
{
    for (int k = 0; k < 4; k++) b[at + k] = (unsigned char)(v >> (8 * (3 - k)));
}

// Image i of the test files: 3 x 2, a row of three pixels and a transparent
// row, 7 bytes of run-length data.
Bytes image_data(int i)
{
    // The pixel stays within 128 to 159, so p + 1 still fits a byte. In the data, 3 announces
    // three pixels, -3 skips three transparent ones and 0 ends a row. Since i & 0xFF is stored
    // too, two images have equal data only when their numbers differ by a multiple of 256, and a
    // shifted table shows at once.
    const unsigned char p = (unsigned char)(128 + i % 32);
    return Bytes{3, p, (unsigned char)(p + 1), (unsigned char)(i & 0xFF), 0, (unsigned char)-3, 0};
}

// Width, height and data size take 4 bytes each, then come the 7 data bytes and a zero separator:
// 20 in all.
const size_t IMAGE_RECORD = 12 + 7 + 1;
// Seven magic bytes and the four-byte count come before the first record.
const size_t FIRST_RECORD = 11;

// The layout written out by hand, independently of the game's writer.
Bytes valid_file()
{
    Bytes b;
    for (char c : std::string("BIGGIE!")) b.push_back((unsigned char)c);
    put_be32(b, 1784);
    for (int i = 0; i < 1784; i++) {
        Bytes d = image_data(i);
        put_be32(b, 3);
        put_be32(b, 2);
        put_be32(b, (uint32_t)d.size());
        b.insert(b.end(), d.begin(), d.end());
        b.push_back(0);
    }
    for (char c : std::string("END")) b.push_back((unsigned char)c);
    return b;
}

// Start of the record of image i: record_at(3) is 11 + 3 * 20 = 71. The byte before record_at(1),
// at offset 30, is the separator of image 0.
size_t record_at(int i)
{
    return FIRST_RECORD + (size_t)i * IMAGE_RECORD;
}

// A directory deep enough that the parent entries of the data path stay in it.
struct CacheDir {
    // Declared first because run and data are built from its path, and members are initialised in
    // order of declaration.
    ScratchDir root{"kestrix-cache"};
    std::string run = root.path() + "/a/b/run";
    std::string data = run + "/data";
    CacheDir()
    {
        std::string cmd = "mkdir -p '" + data + "'";
        EXPECT_EQ(std::system(cmd.c_str()), 0);
    }
    void write(const Bytes& b) const
    {
        std::FILE* f = std::fopen((data + "/b-1784.dat").c_str(), "wb");
        // A failed assertion leaves only write(); the failure is recorded, but the calling test
        // carries on.
        ASSERT_NE(f, nullptr);
        std::fwrite(b.data(), 1, b.size(), f);
        std::fclose(f);
    }
};

int loaded_count()
{
    int n = 0;
    for (int i = 0; i < r_index_length; i++) n += table_sprites[i] != nullptr;
    return n;
}

// Runs as an exit handler, so it reports the count even when the loader itself ends the program.
void report_loaded()
{
    std::printf("[loaded %d]\n", loaded_count());
}

// Loads the cache from dir in a child process, starting from an empty
// table; the output ends with how many images were in the table at exit.
ChildResult load_in_child(const CacheDir& dir)
{
    return run_in_child([&dir] {
        for (int i = 0; i < r_index_length; i++) table_sprites[i] = nullptr;
        // abort() ends the child by a signal and skips the exit handlers, so a failed chdir cannot
        // pass for a result of the loader.
        if (chdir(dir.run.c_str()) != 0) std::abort();
        // Must be registered before the load, which may not return.
        std::atexit(report_loaded);
        load_table_sprites();
    });
}

// Puts the shared table back as it was after a test loads into it.
struct TableGuard {
    // Holds pointers only. The initialiser copies them before the constructor's body clears the
    // table, so an entry that is set afterwards comes from the test's own load.
    std::vector<RLE_SPRITE*> saved;
    TableGuard() : saved(table_sprites, table_sprites + r_index_length)
    {
        for (int i = 0; i < r_index_length; i++) table_sprites[i] = nullptr;
    }
    ~TableGuard() { std::copy(saved.begin(), saved.end(), table_sprites); }
};

// The loader finds its file relative to the working directory. The old path has to be fetched
// before the change, or there is nothing to go back to.
struct CwdGuard {
    char saved[4096];
    explicit CwdGuard(const std::string& to)
    {
        EXPECT_NE(getcwd(saved, sizeof saved), nullptr);
        EXPECT_EQ(chdir(to.c_str()), 0);
    }
    ~CwdGuard() { EXPECT_EQ(chdir(saved), 0); }
};

}  // namespace

TEST(ImageCache, BigEndianIntegers)
{
    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    fput_int(1784, f);
    fput_int(-2, f);
    // C requires a repositioning between writing and reading on one stream; this one also goes
    // back to the first number.
    std::rewind(f);
    const int bytes[8] = {0, 0, 6, 0xF8, 0xFF, 0xFF, 0xFF, 0xFE};
    for (int b : bytes) EXPECT_EQ(std::fgetc(f), b);
    std::rewind(f);
    EXPECT_EQ(fget_int(f), 1784);
    EXPECT_EQ(fget_int(f), -2);
    EXPECT_EQ(fget_int(f), -1);  // the end of the file reads as 0xFF bytes
    std::fclose(f);
}

TEST(ImageCache, ValidFileFillsTheTable)
{
    CacheDir dir;
    dir.write(valid_file());
    TableGuard table;
    CwdGuard cwd(dir.run);
    testing::internal::CaptureStdout();
    load_table_sprites();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    for (int i = 0; i < r_index_length; i++) {
        const RLE_SPRITE* s = table_sprites[i];
        ASSERT_NE(s, nullptr) << i;
        EXPECT_EQ(s->w, 3);
        EXPECT_EQ(s->h, 2);
        EXPECT_EQ(s->color_depth, 8);
        // Asserted before the comparison, so that memcmp never reads 7 bytes from shorter data.
        ASSERT_EQ(s->size, 7);
        Bytes d = image_data(i);
        ASSERT_EQ(std::memcmp(s->dat, d.data(), 7), 0) << i;
    }
}

TEST(ImageCache, WriterProducesTheLayout)
{
    CacheDir dir;
    dir.write(valid_file());
    TableGuard table;
    {
        // The inner block ends the directory change once the load is done, while the table guard
        // lives on because the writer needs the loaded images.
        CwdGuard cwd(dir.run);
        load_table_sprites();
    }
    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(write_table_sprites(f, table_sprites));
    // Right after writing, the position equals the length: 11 + 1784 * 20 + 3 = 35694 bytes.
    Bytes written((size_t)std::ftell(f));
    std::rewind(f);
    ASSERT_EQ(std::fread(written.data(), 1, written.size(), f), written.size());
    std::fclose(f);
    EXPECT_EQ(written, valid_file());
}

TEST(ImageCache, MissingFileIsReportedAndTheGameGoesOn)
{
    CacheDir dir;
    TableGuard table;
    CwdGuard cwd(dir.run);
    testing::internal::CaptureStdout();
    load_table_sprites();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "COULDN'T LOAD 'b-1784.dat'\n");
    EXPECT_EQ(loaded_count(), 0);
}

// Every broken file ends the program with code 1 and a message that says
// what is wrong; none is read past its end or past a buffer.
TEST(ImageCache, BrokenFiles)
{
    const Bytes good = valid_file();
    // Images enter the table one by one, so loaded tells how far the load came. A cut 19 bytes
    // into record 1000 removes just its separator, and image 1000 is already stored: 1001. A cut
    // at 15 leaves 3 of the 7 data bytes and 1000 images. A cut at 6 leaves no size field; bytes
    // past the end read as 0xFF, hence the claim of 4294967295. A size of 8 takes in the
    // separator, which then counts as image data and is rejected.
    struct Case {
        const char* what;
        std::function<void(Bytes&)> change;
        const char* message;  // found in the output
        int loaded;           // images in the table at exit
        int exit_code;
    } cases[] = {
        {"count 1783", [](Bytes& b) { set_be32(b, 7, 1783); }, ": fget_int(f) == r_index_length\n", 0, 1},
        {"seventh magic byte", [](Bytes& b) { b[6] = '?'; }, ": fgetc(f) == '!'\n", 0, 1},
        {"first magic byte", [](Bytes& b) { b[0] = 'b'; }, ": fgetc(f) == 'B'\n", 0, 1},
        {"separator after image 0", [](Bytes& b) { b[record_at(1) - 1] = 1; }, ": fgetc(f) == '\\0'\n", 1, 1},
        {"truncated in the count", [](Bytes& b) { b.resize(9); }, ": fget_int(f) == r_index_length\n", 0, 1},
        {"truncated in a record's sizes", [](Bytes& b) { b.resize(record_at(1000) + 6); },
         "': image 1000: 4294967295 bytes of data claimed, 0 left in the file\n", 1000, 1},
        {"truncated in an image's data", [](Bytes& b) { b.resize(record_at(1000) + 15); },
         "': image 1000: 7 bytes of data claimed, 3 left in the file\n", 1000, 1},
        {"truncated before the separator", [](Bytes& b) { b.resize(record_at(1000) + 19); }, ": fgetc(f) == '\\0'\n",
         1001, 1},
        {"no end marker", [](Bytes& b) { b.resize(b.size() - 3); }, ": fgetc(f) == 'E'\n", 1784, 1},
        {"end marker cut short", [](Bytes& b) { b.resize(b.size() - 1); }, ": fgetc(f) == 'D'\n", 1784, 1},
        {"huge size", [](Bytes& b) { set_be32(b, record_at(3) + 8, 0xFFFFFFF0u); },
         "*** Bad car image cache 'data\\b-1784.dat': image 3: 4294967280 bytes of data claimed, ", 3, 1},
        {"size beyond the file", [](Bytes& b) { set_be32(b, record_at(3) + 8, 0x7FFFFFFF); },
         "': image 3: 2147483647 bytes of data claimed, ", 3, 1},
        {"size larger than the data", [](Bytes& b) { set_be32(b, record_at(3) + 8, 8); },
         "': image 3: its data is not a 3 x 2 run-length image\n", 3, 1},
        {"width that the data does not cover", [](Bytes& b) { set_be32(b, record_at(5), 4); },
         "': image 5: its data is not a 4 x 2 run-length image\n", 5, 1},
        {"run longer than the data", [](Bytes& b) { b[record_at(5) + 12] = 100; },
         "': image 5: its data is not a 3 x 2 run-length image\n", 5, 1},
        {"bytes after the end marker", [](Bytes& b) { b.insert(b.end(), {'X', 0, 1, 2}); }, "", 1784, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CacheDir dir;
        // A fresh copy for each case, so that changes do not add up.
        Bytes b = good;
        c.change(b);
        dir.write(b);
        ChildResult r = load_in_child(dir);
        ASSERT_TRUE(r.exited) << r.out;
        EXPECT_EQ(r.exit_code, c.exit_code) << r.out;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
        if (c.exit_code == 1) {
            // Searching backwards from position 0 can match only there, so this tests that the
            // output begins with the stars.
            EXPECT_EQ(r.out.rfind("*** ", 0), 0u) << r.out;
        }
        // The brackets are part of the search; without the closing one, a count of 1 would also
        // match 1000.
        EXPECT_NE(r.out.find("[loaded " + std::to_string(c.loaded) + "]\n"), std::string::npos) << r.out;
    }
}

// Uses the wrong count because that check fails as an assertion. The expected text stops before
// the line number, so edits to the loader do not break the test.
TEST(ImageCache, AssertionsNameTheTableUnit)
{
    CacheDir dir;
    Bytes b = valid_file();
    set_be32(b, 7, 1783);
    dir.write(b);
    ChildResult r = load_in_child(dir);
    EXPECT_EQ(r.out.rfind("*** Assertion failed at sprite_table.cpp line ", 0), 0u) << r.out;
}

namespace {

std::string run_dir_of_the_build()
{
    char exe[4096];
    // readlink adds no terminator; one byte is kept free for the zero stored below.
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return "";
    exe[n] = 0;
    std::string s(exe);
    // Two path parts are cut off: /x/build/tests/prog gives /x/build/tests here, and then
    // /x/build/run.
    s = s.substr(0, s.rfind('/'));  // build/tests
    return s.substr(0, s.rfind('/')) + "/run";
}

}  // namespace

// The cache that the build makes holds exactly the images that the game
// renders on demand.
TEST(ImageCache, BuiltCacheEqualsTheImagesRenderedOnDemand)
{
    const std::string run = run_dir_of_the_build();
    // Opened only to fail with a helpful message, since the loader merely prints a line when the
    // file is missing.
    std::FILE* probe = std::fopen((run + "/data/b-1784.dat").c_str(), "rb");
    ASSERT_NE(probe, nullptr) << "no " << run << "/data/b-1784.dat: the full build makes it";
    std::fclose(probe);
    TableGuard table;
    {
        CwdGuard cwd(run);
        testing::internal::CaptureStdout();
        load_table_sprites();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    }
    for (int n = 0; n < r_index_length; n++) {
        const RLE_SPRITE* cached = table_sprites[n];
        ASSERT_NE(cached, nullptr) << n;
        RLE_SPRITE* fresh = render_table_image(n);
        ASSERT_EQ(cached->w, 100);
        ASSERT_EQ(cached->h, 100);
        ASSERT_EQ(cached->w, fresh->w) << n;
        ASSERT_EQ(cached->h, fresh->h) << n;
        // With equal sizes, the comparison below stays inside both images.
        ASSERT_EQ(cached->size, fresh->size) << n;
        ASSERT_EQ(std::memcmp(cached->dat, fresh->dat, (size_t)fresh->size), 0) << "image " << n;
        destroy_rle_sprite(fresh);
    }
}
