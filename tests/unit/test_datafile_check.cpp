// A damaged data.dat never reaches the library's loader, which crashes on
// one: the structure check, and the objects the game takes by number.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "game/datafile_objects.h"
#include "platform/datafile_check.h"
#include "platform/plat.h"
#include "support/child_process.h"
#include "support/scratch_dir.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Yields an empty vector when the file can't be opened, so a missing file looks the same as an
// empty one. The size assertion in SetUp catches both.
Bytes read_file(const std::string& path)
{
    Bytes b;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return b;
    // An int, because EOF must stay distinct from the data byte 0xff.
    int c;
    while ((c = std::fgetc(f)) != EOF) b.push_back((uint8_t)c);
    std::fclose(f);
    return b;
}

Bytes generated()
{
    return read_file(std::string(KESTRIX_RUN_DIR) + "/data/data.dat");
}

// Reads a big-endian word, so bytes 00 00 01 02 give 258. Nothing checks the range: at + 3 must
// lie inside the buffer.
uint32_t be32(const Bytes& b, size_t at)
{
    return (uint32_t)b[at] << 24 | (uint32_t)b[at + 1] << 16 | (uint32_t)b[at + 2] << 8 | b[at + 3];
}

void put32(Bytes& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; i++) b[at + i] = (uint8_t)(v >> (24 - 8 * i));
}

Bytes tag(const char* four)
{
    // Copies exactly four characters and leaves out the string's closing zero.
    return Bytes(four, four + 4);
}

Bytes be32_bytes(uint32_t v)
{
    Bytes b(4);
    put32(b, 0, v);
    return b;
}

Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Where one object of an unpacked file lies.
struct ObjectAt {
    // Equals type when the object has no properties.
    size_t start;  // its first property
    size_t type;   // its type, then the two sizes
    size_t data;
    uint32_t stored;
};

// Walks the objects by their own sizes. The input must be unpacked and undamaged, because no
// offset is checked against the end of the file.
std::vector<ObjectAt> objects_of(const Bytes& file)
{
    std::vector<ObjectAt> out;
    // The first object follows three words: the pack magic at 0, the datafile magic at 4 and the
    // object count at 8.
    size_t p = 12;
    for (uint32_t i = 0; i < be32(file, 8); i++) {
        ObjectAt o;
        // A property is a 12-byte head, with its length in the last word, followed by its body.
        // One with a 5-byte body moves p on by 17; the first word that isn't a property marker is
        // the object's type.
        o.start = p;
        while (be32(file, p) == (uint32_t)DAT_PROPERTY) p += 12 + be32(file, p + 8);
        o.type = p;
        o.stored = be32(file, p + 4);
        o.data = p + 12;
        p = o.data + o.stored;
        out.push_back(o);
    }
    return out;
}

// The check as the loader's packfile layer feeds it: after the pack magic.
bool whole(const Bytes& file)
{
    // The size test comes first, since size() - 4 would wrap round to a huge length for a shorter
    // file.
    return file.size() >= 4 && plat_datafile_bytes_are_whole(file.data() + 4, file.size() - 4);
}

// The same objects with every object packed on its own, as the library's
// chunk writer packs them.
Bytes packed_object_by_object(const Bytes& file, const std::string& path)
{
    // Opening in this mode writes the pack magic itself, so the function starts with the datafile
    // magic.
    PACKFILE* f = pack_fopen(path.c_str(), F_WRITE_NOPACK);
    pack_mputl(DAT_MAGIC, f);
    pack_mputl((long)be32(file, 8), f);
    for (const ObjectAt& o : objects_of(file)) {
        // Copies the properties and the type word but not the two sizes, because closing the chunk
        // writes those from what was really packed.
        pack_fwrite(&file[o.start], (long)(o.type + 4 - o.start), f);
        // The chunk takes the parent's place in f until pack_fclose_chunk hands the parent back.
        // Both results must be kept, or later writes would go to the wrong stream.
        f = pack_fopen_chunk(f, 1);
        pack_fwrite(&file[o.data], (long)o.stored, f);
        f = pack_fclose_chunk(f);
    }
    pack_fclose(f);
    // Read back only after the close, which flushes the buffered output.
    return read_file(path);
}

// The whole file packed as one, as the library's packed writer does it.
Bytes packed_whole(const Bytes& file, const std::string& path)
{
    PACKFILE* f = pack_fopen(path.c_str(), F_WRITE_PACKED);
    // Leaves out the file's first word, because the packed writer puts its own magic there.
    pack_fwrite(&file[4], (long)file.size() - 4, f);
    pack_fclose(f);
    return read_file(path);
}

// Relies on the DAT_END entry that closes a loaded datafile.
int object_count(const DATAFILE* d)
{
    int n = 0;
    while (d[n].type != DAT_END) n++;
    return n;
}

class DatafileCheck : public ::testing::Test {
protected:
    void SetUp() override
    {
        plat_early_init();
        file = generated();
        // Stops the test here if the file is missing or tiny; the helpers would otherwise read
        // past the end of the vector.
        ASSERT_GT(file.size(), 1000u);
    }
    Bytes file;
};

TEST_F(DatafileCheck, TheGeneratedFileAndItsPackedFormsAreWholeAndLoad)
{
    ScratchDir dir("datafile-check");
    const Bytes forms[] = {file, packed_object_by_object(file, "objects.dat"), packed_whole(file, "whole.dat")};
    for (const Bytes& form : forms) {
        ASSERT_TRUE(write_bytes("form.dat", form));
        EXPECT_TRUE(plat_datafile_is_whole("form.dat"));
        DATAFILE* d = plat_load_datafile("form.dat");
        ASSERT_NE(d, nullptr);
        // The expected count comes from the unpacked file for all three forms, because in the
        // wholly packed one offset 8 holds compressed data.
        EXPECT_EQ(object_count(d), (int)be32(file, 8));
        EXPECT_TRUE(datafile_has_game_objects(d));
        unload_datafile(d);
    }
    // Unpacked per object, packed as a whole: the forms differ.
    EXPECT_NE(forms[1], file);
    EXPECT_NE(forms[2].size(), file.size());
}

TEST_F(DatafileCheck, EveryCutShortOfTheEndIsRefused)
{
    ScratchDir dir("datafile-cut");
    const Bytes per_object = packed_object_by_object(file, "objects.dat");
    const Bytes* forms[] = {&file, &per_object};
    for (const Bytes* form : forms) {
        ASSERT_TRUE(whole(*form));
        // Tries each length from 4 to one byte short of the full form. This runs in memory, so no
        // file has to be written per cut.
        for (size_t end = 4; end < form->size(); end++)
            ASSERT_FALSE(whole(Bytes(form->begin(), form->begin() + (long)end))) << "cut at " << end;
    }
    // Through the packfile layer: the header alone and a packed file cut short.
    const Bytes packed = packed_whole(file, "whole.dat");
    std::vector<Bytes> cuts;
    // These end before any byte, inside the pack magic, after both magics, inside the count, and
    // right after a count whose objects are all absent.
    for (size_t end : {0, 3, 8, 11, 12}) cuts.emplace_back(file.begin(), file.begin() + (long)end);
    // Samples the packed file at every 97th length, as each cut here goes through a real file. The
    // cut of just the last byte is added separately, since the stride may miss it.
    for (size_t end = 4; end < packed.size(); end += 97) cuts.emplace_back(packed.begin(), packed.begin() + (long)end);
    cuts.emplace_back(packed.begin(), packed.end() - 1);
    for (const Bytes& cut : cuts) {
        ASSERT_TRUE(write_bytes("cut.dat", cut));
        EXPECT_FALSE(plat_datafile_is_whole("cut.dat")) << cut.size() << " bytes";
        EXPECT_EQ(plat_load_datafile("cut.dat"), nullptr);
    }
}

TEST_F(DatafileCheck, CountsSizesAndFieldsThatLieAreRefused)
{
    // Must outlive the cases below: font, palette and hog refer into it, and the damage functions
    // hold on to those references.
    const std::vector<ObjectAt> at = objects_of(file);
    const ObjectAt& font = at[0];
    const ObjectAt& palette = at[1];
    const ObjectAt& hog = at[3];
    ASSERT_EQ(be32(file, font.type), (uint32_t)DAT_FONT);
    ASSERT_EQ(be32(file, palette.type), (uint32_t)DAT_PALETTE);
    ASSERT_EQ(be32(file, hog.type), (uint32_t)DAT_RLE_SPRITE);
    // The font: format 0, the number of ranges, then the first range's
    // depth flag, first and last code, and its first glyph's width.
    const size_t range = font.data + 4;
    // Counted from range, the depth is at 0, the first code at 1, the last code at 5, and the
    // first glyph's width starts at 9.
    ASSERT_EQ(file[range], 1);

    // Changes both sizes together, so that the rule that they must match can't be what refuses the
    // file. The returned function keeps a reference to the object and a copy of the size.
    auto both_sizes = [](const ObjectAt& o, uint32_t size) {
        return [&o, size](Bytes& b) {
            put32(b, o.type + 4, size);
            put32(b, o.type + 8, size);
        };
    };
    struct Case {
        const char* what;
        std::function<void(Bytes&)> damage;
    } cases[] = {
        {"one object more than there are", [](Bytes& b) { put32(b, 8, be32(b, 8) + 1); }},
        {"one object fewer than there are", [](Bytes& b) { put32(b, 8, be32(b, 8) - 1); }},
        {"a property longer than the file", [&](Bytes& b) { put32(b, font.start + 8, 0x7fffffff); }},
        {"a property one byte longer", [&](Bytes& b) { put32(b, font.start + 8, be32(b, font.start + 8) + 1); }},
        {"an object one byte longer", both_sizes(hog, hog.stored + 1)},
        {"an object one byte shorter", both_sizes(hog, hog.stored - 1)},
        {"an object longer than the file", both_sizes(hog, 0x7ffffff0)},
        {"sizes that differ", [&](Bytes& b) { put32(b, hog.type + 8, hog.stored + 1); }},
        {"the end of the file as a type", [&](Bytes& b) { put32(b, hog.type, (uint32_t)DAT_END); }},
        {"a font range past its glyphs", [&](Bytes& b) { put32(b, range + 5, be32(b, range + 5) + 1); }},
        {"a font range that ends before it starts", [&](Bytes& b) { put32(b, range + 5, be32(b, range + 1) - 1); }},
        {"a glyph wider than its bytes", [&](Bytes& b) { b[range + 9] = (uint8_t)(b[range + 9] + 8); }},
        {"a font depth of 2 bits", [&](Bytes& b) { b[range] = 2; }},
        {"a sprite size past its bytes", [&](Bytes& b) { put32(b, hog.data + 6, be32(b, hog.data + 6) + 1); }},
        {"a 16-bit sprite", [&](Bytes& b) { b[hog.data + 1] = 16; }},
        {"a palette one entry short",
         [&](Bytes& b) {
             // Lowers the sizes and removes the last four bytes as well, so the next object still
             // starts where the sizes say. Only the palette's own length is wrong: 1024 bytes
             // would become 1020.
             both_sizes(palette, palette.stored - 4)(b);
             b.erase(b.begin() + (long)(palette.data + palette.stored - 4), b.begin() + (long)(palette.data + palette.stored));
         }},
        {"a byte after the last object", [](Bytes& b) { b.push_back(0); }},
        {"no datafile magic", [](Bytes& b) { b[4] = 'a'; }},
    };
    for (const Case& c : cases) {
        // A new copy for each case, so that damage never adds up.
        Bytes damaged = file;
        c.damage(damaged);
        EXPECT_FALSE(whole(damaged)) << c.what;
    }

    // A datafile inside the datafile that claims one object more.
    const Bytes pal = tag("PAL ") + be32_bytes(1024) + be32_bytes(1024) + Bytes(1024, 0);
    // Wraps a count and one palette in a FILE object. The inner part has no magic of its own and
    // takes 4 + 12 + 1024 = 1040 bytes. Its sizes stay true for any count, so nested(2) is wrong
    // in the count alone, and nested(1) shows that the rest is accepted.
    auto nested = [&](uint32_t count) {
        Bytes inner = be32_bytes(count) + pal;
        return tag("slh.") + tag("ALL.") + be32_bytes(1) + tag("FILE") + be32_bytes((uint32_t)inner.size()) +
               be32_bytes((uint32_t)inner.size()) + inner;
    };
    EXPECT_TRUE(whole(nested(1)));
    EXPECT_FALSE(whole(nested(2)));
}

// The check's promise: a file it passes never crashes the library's loader.
TEST_F(DatafileCheck, WhatItPassesTheLibraryLoads)
{
    ScratchDir dir("datafile-fuzz");
    const Bytes per_object = packed_object_by_object(file, "objects.dat");
    const Bytes* forms[] = {&file, &per_object};
    // The fixed seed repeats the same changes on every run, so a failure can be reproduced.
    std::mt19937 rng(1234);
    int passed = 0, refused = 0;
    for (const Bytes* form : forms) {
        for (int i = 0; i < 200; i++) {
            Bytes b = *form;
            // Gives 4 to size - 5, which keeps the pack magic intact and leaves room for a
            // four-byte write. With 1000 bytes, at is at most 995 and the write ends at 998.
            size_t at = 4 + rng() % (b.size() - 8);
            switch (rng() % 3) {
            case 0: b[at] = (uint8_t)rng(); break;
            case 1: put32(b, at, (uint32_t)rng()); break;
            // Off-by-one changes hit counts and sizes that are nearly right. The arithmetic is
            // unsigned, so 0 minus 1 wraps to 0xffffffff.
            default: put32(b, at, be32(b, at) + (rng() % 2 ? 1 : -1)); break;
            }
            // A refused file is only counted, because the promise covers just the files that pass.
            if (!whole(b)) {
                refused++;
                continue;
            }
            passed++;
            ASSERT_TRUE(write_bytes("mutated.dat", b));
            // Loading in a child keeps a crash from ending the test run. Code 3 tells a null
            // result apart from a crash.
            ChildResult r = run_in_child([] {
                plat_early_init();
                std::exit(plat_load_datafile("mutated.dat") ? 0 : 3);
            });
            ASSERT_TRUE(r.exited) << "the loader died on a file the check passed (change at " << at << ")";
            EXPECT_EQ(r.exit_code, 0);
        }
    }
    // Both outcomes are exercised.
    EXPECT_GT(passed, 50);
    EXPECT_GT(refused, 50);
}

TEST(DatafileObjects, TheGameTakesADatafileOnlyWithTheObjectsItUsesByNumber)
{
    // Builds an array that is accepted when count is 26 or more. The extra element holds the end
    // marker, and count must be above 15 because slot 15 is written too.
    auto kinds = [](int count) {
        std::vector<DATAFILE> d((size_t)count + 1);
        for (int i = 0; i < count; i++) d[(size_t)i].type = i >= 3 ? DAT_RLE_SPRITE : DAT_DATA;
        d[0].type = DAT_FONT;
        d[1].type = DAT_PALETTE;
        // Set after the loop, which had made this slot a sprite; the accepted cases thus show that
        // its type doesn't matter.
        d[15].type = DAT_DATA;
        d[(size_t)count].type = DAT_END;
        return d;
    };
    struct {
        const char* what;
        int count;
        // The one index whose type is replaced. Where the row puts DAT_DATA at index 2 nothing
        // really changes, so "no last splat" is refused for its count of 25 alone.
        int changed;
        int type;
        bool taken;
    } cases[] = {
        {"font, palette and hogs", 26, 2, DAT_DATA, true},
        {"with the glyphs", 250, 40, DAT_DATA, true},
        {"any kind of unused object", 26, 15, DAT_MIDI, true},
        {"no last splat", 25, 2, DAT_DATA, false},
        {"no font first", 26, 0, DAT_DATA, false},
        {"no palette second", 26, 1, DAT_RLE_SPRITE, false},
        {"a walking hog of another kind", 26, 3, DAT_BITMAP, false},
        {"the flat hog of another kind", 26, 25, DAT_DATA, false},
    };
    for (const auto& c : cases) {
        std::vector<DATAFILE> d = kinds(c.count);
        d[(size_t)c.changed].type = c.type;
        EXPECT_EQ(datafile_has_game_objects(d.data()), c.taken) << c.what;
    }
}

}  // namespace
