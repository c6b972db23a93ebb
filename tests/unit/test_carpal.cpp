#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "renderer/carpal.h"
#include "support/child_process.h"
#include "support/scratch_dir.h"

namespace {

// A run directory of its own, deep enough that the parent entries of the
// data path stay inside it.
struct PaletteDir {
    ScratchDir root{"kestrix-carpal"};
    std::string run = root.path() + "/a/b/run";
    PaletteDir()
    {
        std::string cmd = "mkdir -p '" + run + "/data'";
        EXPECT_EQ(std::system(cmd.c_str()), 0);
    }
    void write(const std::vector<unsigned char>& bytes) const
    {
        std::FILE* f = std::fopen((run + "/data/car.pal").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
};

struct Rgb {
    int r, g, b;
};

// Base colours 0..4 are the cases; the rest a plain ramp.
std::vector<unsigned char> palette_file(size_t length = 96)
{
    const Rgb cases[] = {{50, 10, 20}, {0, 5, 6}, {40, 70, 80}, {100, 1, 2}, {41, 0, 0}};
    std::vector<unsigned char> b;
    for (int i = 0; i < 32; i++) {
        Rgb c = i < 5 ? cases[i] : Rgb{8 + i, i / 3, i / 4};
        b.push_back((unsigned char)c.r);
        b.push_back((unsigned char)c.g);
        b.push_back((unsigned char)c.b);
    }
    for (size_t k = 96; k < length; k++) b.push_back(0xEE);
    b.resize(length);
    return b;
}

void expect_entry(int entry, Rgb want)
{
    EXPECT_EQ(car_palette[entry].r, want.r) << "entry " << entry;
    EXPECT_EQ(car_palette[entry].g, want.g) << "entry " << entry;
    EXPECT_EQ(car_palette[entry].b, want.b) << "entry " << entry;
}

// Other tests read the game's own car palette: put it back.
struct PaletteGuard {
    PALETTE saved;
    PaletteGuard() { std::memcpy(saved, car_palette, sizeof saved); }
    ~PaletteGuard() { std::memcpy(car_palette, saved, sizeof saved); }
};

void load_from(const std::string& dir)
{
    char saved[4096];
    ASSERT_NE(getcwd(saved, sizeof saved), nullptr);
    ASSERT_EQ(chdir(dir.c_str()), 0);
    load_car_palette();
    ASSERT_EQ(chdir(saved), 0);
}

}  // namespace

TEST(CarPalette, FourRampsFromTheBaseRamp)
{
    PaletteGuard keep;
    PaletteDir dir;
    dir.write(palette_file(200));  // bytes past the 96th are not read
    load_from(dir.run);
    const struct {
        int i;
        Rgb p1, p2, odd, even;
    } cases[] = {
        // Red 50: 1.5 x 50 clamps to 63, 1.2 x 50 is 60.
        {0, {63, 10, 20}, {20, 60, 10}, {10, 60, 63}, {60, 60, 60}},
        // Red 0: every component made from red is 0.
        {1, {0, 5, 6}, {6, 0, 5}, {5, 0, 0}, {0, 0, 0}},
        // Green and blue above 63 are copied as they are.
        {2, {60, 70, 80}, {80, 48, 70}, {70, 48, 60}, {48, 48, 48}},
        // Red above 63 is clamped wherever it is scaled.
        {3, {63, 1, 2}, {2, 63, 1}, {1, 63, 63}, {63, 63, 63}},
        // The scaled values are truncated: 61.5 and 49.2.
        {4, {61, 0, 0}, {0, 49, 0}, {0, 49, 61}, {49, 49, 49}},
    };
    for (const auto& c : cases) {
        expect_entry(128 + c.i, c.p1);
        expect_entry(160 + c.i, c.p2);
        expect_entry(192 + c.i, c.odd);
        expect_entry(224 + c.i, c.even);
    }
}

TEST(CarPalette, ShortFileEndsTheProgram)
{
    for (size_t length : {0, 93, 94, 95}) {
        PaletteDir dir;
        dir.write(palette_file(length));
        ChildResult r = run_in_child([&dir] {
            if (chdir(dir.run.c_str()) != 0) std::abort();
            load_car_palette();
        });
        ASSERT_TRUE(r.exited) << length;
        EXPECT_EQ(r.exit_code, 1) << length;
        EXPECT_EQ(r.out.rfind("*** Assertion failed at carpal.cpp line ", 0), 0u) << r.out;
        EXPECT_NE(r.out.find(": look != -1\n"), std::string::npos) << r.out;
    }
}

TEST(CarPalette, MissingFileEndsTheProgram)
{
    PaletteDir dir;
    ChildResult r = run_in_child([&dir] {
        if (chdir(dir.run.c_str()) != 0) std::abort();
        load_car_palette();
    });
    ASSERT_TRUE(r.exited);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out.rfind("Unable to find file: 'car.pal'\n", 0), 0u) << r.out;
}

TEST(CarColourMap, EveryEntry)
{
    for (int row = 0; row < 256; row++) {
        const int to = row == 6 ? 160 : row == 18 ? 192 : row == 3 ? 224 : 128;
        for (int p = 0; p < 256; p++) {
            const int want = (p >= 128 && p < 160) ? to + (p - 128) : 0;
            ASSERT_EQ(car_colour_map.data[row][p], want) << "row " << row << " pixel " << p;
        }
    }
}
