/*
 * Tests how levels are read, written, selected and saved, and how their palettes are loaded. Text
 * becomes an RList tree, the tree fills the global levels list, and write_level_bank turns that
 * list back into text; written_bank is the exact sample for both directions. The game code works
 * on globals such as the screen size, current_level and level_bank_path, so the fixtures set these
 * before a test acts. Cases that end the program or restrict the process run in a child.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "game/screen.h"
#include "gui/prefs.h"
#include "levels/level.h"
#include "levels/level_bank.h"
#include "levels/level_palette.h"
#include "levels/user_files.h"
#include "platform/run_lock.h"
#include "support/child_process.h"
#include "support/level_fixture.h"
#include "support/level_reports.h"
#include "support/scratch_dir.h"

namespace {

// One record and the level it must give. errors counts the reports, while report is compared only
// with the beginning of their text.
struct SectionCase {
    const char* record;
    const char* name;
    int width, height;
    int track_nodes;
    int errors;
    const char* report;  // the start of the first report
};

// New levels are of the virtual screen, here 1024 x 512.
const SectionCase section_cases[] = {
    {"(LevelNode (name \"A\"))", "A", 1024, 512, 0, 0, ""},
    {"(LevelNode (width 800 600))", "<< level with no name >>", 1024, 512, 0, 1,
     "test.set:1: Unrecognised LevelNode section: (width 800 600)\n"},
    {"(LevelNode (Width 800))", "<< level with no name >>", 1024, 512, 0, 1,
     "test.set:1: Unrecognised LevelNode section: (Width 800)\n"},
    {"(LevelNode (\"name\" \"A\"))", "<< level with no name >>", 1024, 512, 0, 1,
     "test.set:1: List must contain a identifier part\n"},
    {"(LevelNode ())", "<< level with no name >>", 1024, 512, 0, 1, "test.set:1: List must contain a identifier part\n"},
    {"(LevelNode 7)", "<< level with no name >>", 1024, 512, 0, 1, "test.set:1: List expected, 7\n"},
    {"(LevelNode (name \"A\") (width 900) (name \"B\") (width 640))", "B", 640, 512, 0, 0, ""},
    {"(LevelNode (TrackList (1 2)) (height 300) (TrackList (3 4) (5 6)))", "<< level with no name >>", 1024, 300, 3, 0,
     ""},
    {"(LevelNode (name 5) (width \"wide\"))", "", 0, 512, 0, 2, "test.set:1: String expected, 5\n"},
    {"(LevelNode (best_time 99 1))", "<< level with no name >>", 1024, 512, 0, 1,
     "test.set:1: Unrecognised LevelNode section: (best_time 99 1)\n"},
};


// Cases are named by their text in test listings.
void PrintTo(const SectionCase& c, std::ostream* os)
{
    *os << c.record;
}

class LevelSections : public testing::TestWithParam<SectionCase> {
protected:
    void SetUp() override
    {
        // A new level takes its size from these globals, so they must be set before the test body
        // creates one.
        virtual_x_max = 1024;
        virtual_y_max = 512;
    }
};

// The rows show the rules. A section that is unknown, spelt in another case or given too many
// values is reported and skipped. A repeated width replaces the earlier one, 900 then 640 giving
// 640, but repeated TrackLists add up: 1 + 2 = 3 nodes. A value of the wrong type is reported and
// still overwrites the field, so (width "wide") gives 0 instead of 1024.
TEST_P(LevelSections, ReadWithTheirRules)
{
    const SectionCase& c = GetParam();
    RList* record = read_list_text(c.record);
    LevelNode level;
    Reports r = capture_reports([&] { level.read(record); });
    EXPECT_STREQ(level.name.chars(), c.name);
    EXPECT_EQ(level.width, c.width);
    EXPECT_EQ(level.height, c.height);
    EXPECT_EQ(level.track_list->size(), c.track_nodes);
    // The one row with a best_time has two values, so its section is refused and the field keeps
    // 0.
    EXPECT_EQ(level.best_time, 0);
    EXPECT_STREQ(level.palette_name.chars(), "");
    EXPECT_EQ(r.errors, c.errors) << r.text;
    EXPECT_EQ(r.text.substr(0, std::string(c.report).size()), c.report) << r.text;
    // The tree belongs to the test; reading a level does not take it over.
    delete record;
}

INSTANTIATE_TEST_SUITE_P(Records, LevelSections, testing::ValuesIn(section_cases));

// The exact output of the writer, uneven spaces included, so a change of its format has to be made
// here too. Its first four bytes also matter to the test of saving in place, which expects just
// those in a file cut short.
const char* const written_bank =
    ";;; \n"
    ";;; Do not manually edit this file unless you know what\n"
    ";;; you are doing!\n"
    ";;; \n"
    "(LevelList \n"
    "  (LevelNode\n"
    "   (name \"Quote \\\" and \\\\ \\t\")\n"
    "   (width 1024)\n"
    "   (height 512)\n"
    "   (best_time 4321)\n"
    "   (best_player \"Ann\")\n"
    "   (palette_name \"meadow\")\n"
    "   (TrackList (#t 700 300 ) ( 880 360 ) (#t 930 600 64 2.000000) ( 1 2 0 3.000000) )\n"
    "   (HillList (100 200 3 50) (300 -40 2 -20) )\n"
    "   )\n"
    "\n"
    "  (LevelNode\n"
    "   (name \"<< level with no name >>\")\n"
    "   (width 2048)\n"
    "   (height 1024)\n"
    "   (best_time 0)\n"
    "   (best_player \"\")\n"
    "   (palette_name \"\")\n"
    "   (TrackList )\n"
    "   (HillList )\n"
    "   )\n"
    "\n"
    ")\n";

// The levels of a bank text, read as the loader reads them.
void read_bank(const std::string& text)
{
    // Parsing comes first, so a text that the tokeniser refuses ends the program before the old
    // levels are dropped. The tree is deleted after the read, and the levels are used long after
    // that, so they cannot rely on it.
    RList* root = read_list_text(text);
    levels->delete_all();
    levels->read(root);
    delete root;
}

TEST(LevelBank, WrittenBankReadsAndWritesBackUnchanged)
{
    Reports r = capture_reports([] { read_bank(written_bank); });
    EXPECT_EQ(r.errors, 0) << r.text;
    ASSERT_EQ(levels->size(), 2);
    // The round trip alone would also pass if escapes were kept undecoded on reading and copied
    // out as they were; this checks the decoded text.
    EXPECT_STREQ(levels->begin()->name.chars(), "Quote \" and \\ \t");
    TextOutput out;
    write_level_bank(out);
    EXPECT_EQ(out.text, written_bank);
    levels->delete_all();
}

// Sections may come in any order, with comments and either kind of line end. The writer has one
// fixed order and spacing, so comparing its text checks all the fields at once. Only the level is
// written here, without the bank's header and outer list.
TEST(LevelBank, AnyLayoutAndOrderReadsTheSame)
{
    read_bank(
        "; hand-made\r\n(LevelList (LevelNode (HillList (1 2 3 4)) ; a comment\r\n"
        "  (palette_name \"dusk\") (TrackList (#t 10 20)) (name \"N\") (width 1024)\n(height 512) (best_player \"\")"
        " (best_time 0)))");
    TextOutput out;
    levels->begin()->write(out);
    EXPECT_EQ(out.text,
              "  (LevelNode\n   (name \"N\")\n   (width 1024)\n   (height 512)\n   (best_time 0)\n"
              "   (best_player \"\")\n   (palette_name \"dusk\")\n   (TrackList (#t 10 20 ) )\n"
              "   (HillList (1 2 3 4) )\n   )\n\n");
    levels->delete_all();
}

// Every text the reader takes is written back whole, escapes and all,
// however long its quoted form.
TEST(LevelBank, StringsAsLongAsTheReaderTakesAreWrittenWholeAndReadBack)
{
    std::string escapes;
    while (escapes.size() < 999) escapes += "\"\\\t\nx";
    // The five-character pattern reaches 1000 characters and is cut to 999, the longest text used
    // here.
    escapes.resize(999);
    std::string quotes_written;
    // Each quote is written as two characters, so 999 of them take 1998, plus the two enclosing
    // quotes.
    for (int i = 0; i < 999; i++) quotes_written += "\\\"";
    struct {
        std::string name, best_player, palette_name;
        std::string line;  // one line of the written bank
    } cases[] = {
        {std::string(999, 'n'), std::string(998, 'p'), std::string(999, 'c'),
         "   (name \"" + std::string(999, 'n') + "\")\n"},
        {escapes, std::string(999, '"'), escapes.substr(1), "   (best_player \"" + quotes_written + "\")\n"},
    };
    for (const auto& c : cases) {
        levels->delete_all();
        LevelNode* level = new LevelNode();
        level->name = c.name.c_str();
        level->best_player = c.best_player.c_str();
        level->palette_name = c.palette_name.c_str();
        // The list holds the level from here on, so the test does not delete it itself.
        level->append_to(levels);
        TextOutput out;
        Reports written = capture_reports([&] { write_level_bank(out); });
        EXPECT_EQ(written.text, "");
        EXPECT_NE(out.text.find(c.line), std::string::npos) << out.text;
        Reports r = capture_reports([&] { read_bank(out.text); });
        EXPECT_EQ(r.text, "");
        ASSERT_EQ(levels->size(), 1);
        // One side is a std::string, so this compares the characters and not the pointers.
        EXPECT_EQ(levels->begin()->name.chars(), c.name);
        EXPECT_EQ(levels->begin()->best_player.chars(), c.best_player);
        EXPECT_EQ(levels->begin()->palette_name.chars(), c.palette_name);
    }
    levels->delete_all();
}

TEST(LevelBank, ANulInAStringEndsTheLoadAtItsLine)
{
    const std::string bank = std::string("(LevelList\n (LevelNode\n  (name \"Mea") + '\0' + "dow\")))";
    ChildResult r = run_in_child([&] { read_bank(bank); });
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, "Tokeniser reports the following error:\n\n"
                     "test.set:3: NUL character in string: \"Mea\"\n\n"
                     "Tokeniser errors are serious!\n");
}

// The bare 5 is reported, while () and (7) are dropped without a word, so there is exactly one
// report and one level.
TEST(LevelBank, RecordsThatAreNoLevelsLeaveNothingBehind)
{
    Reports r = capture_reports([] { read_bank("(LevelList 5 () (7) (LevelNode (name \"only\")))"); });
    EXPECT_EQ(r.text, "test.set:1: List expected, 5\n");
    ASSERT_EQ(levels->size(), 1);
    EXPECT_STREQ(levels->begin()->name.chars(), "only");
    levels->delete_all();
}

// A missing or wrong head, or the head given as a string, ends the program, and so does a named
// record other than LevelNode, unlike the nameless (7) above.
TEST(LevelBank, StructuralErrorsAreFatal)
{
    const char* banks[] = {"()", "(Levels (LevelNode))", "(\"LevelList\")", "(LevelList (LevelNodes (name \"x\")))"};
    // The statement runs in a child process, so the exit does not end the test program. The empty
    // pattern accepts whatever message is printed.
    for (const char* bank : banks)
        EXPECT_EXIT(read_bank(bank), testing::ExitedWithCode(1), "") << bank;
}

// Three levels: a large one first, then two that fit 1024 x 512.
class Selection : public testing::Test {
protected:
    void SetUp() override
    {
        virtual_x_max = 1024;
        virtual_y_max = 512;
        // Read after the screen size is set, because Small and Other state no size and take 1024 x
        // 512 from it.
        read_bank(
            "(LevelList (LevelNode (name \"Big\") (width 2048) (height 1024))"
            " (LevelNode (name \"Small\") (TrackList (100 200) (#f 300 400) (500 600)))"
            " (LevelNode (name \"Other\")))");
        current_level = nullptr;
        // Tests overwrite this global, so a copy is kept and put back in TearDown.
        kept = perm_selected_level;
    }
    void TearDown() override
    {
        perm_selected_level = kept;
        levels->delete_all();
    }
    String kept;
};

TEST_F(Selection, ByNameWhateverItsSize)
{
    perm_selected_level = "Big";
    select_current_level(perm_selected_level);
    EXPECT_STREQ(current_level->name.chars(), "Big");
    // The globals must point to the selected level's own lists, not to copies of them.
    EXPECT_EQ(tracks, current_level->track_list);
    EXPECT_EQ(hills, current_level->hill_list);
}

// Big is skipped since 2048 x 1024 exceeds the screen, and Small is the next in the list. Its
// first node has no #t in the text, so its checkpoint mark comes from the selection; the second
// node stays unmarked.
TEST_F(Selection, OtherwiseTheFirstThatFitsAndItsStartBecomesACheckpoint)
{
    perm_selected_level = "big";  // names are compared exactly
    select_current_level(perm_selected_level);
    EXPECT_STREQ(current_level->name.chars(), "Small");
    EXPECT_TRUE(tracks->begin()->checkpoint);
    EXPECT_FALSE(tracks->begin()->next()->checkpoint);
}

TEST_F(Selection, NoLevelThatFitsIsFatal)
{
    // The levels were made 1024 wide in SetUp, so narrowing the screen afterwards leaves none that
    // fits.
    virtual_x_max = 512;
    EXPECT_EXIT(select_current_level(perm_selected_level), testing::ExitedWithCode(1), "");
}

// A private directory as the current one, with data\ in it.
class InTempDir : public testing::Test {
protected:
    void SetUp() override
    {
        dir = std::make_unique<ScratchDir>("kestrix-levels");
        mkdir("data", 0755);
    }
    void TearDown() override { dir.reset(); }
    static void put(const char* path, const std::string& bytes)
    {
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete when put() returns. Binary mode keeps the bytes as given.
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // Gives an empty string when the file cannot be opened.
    static std::string get(const char* path)
    {
        std::ifstream f(path, std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
    std::unique_ptr<ScratchDir> dir;
};

class Saving : public InTempDir {
protected:
    void SetUp() override
    {
        // Has to come first: it makes the data directory that put() writes into.
        InTempDir::SetUp();
        read_bank(written_bank);
        // The game's path has a backslash, while the tests look at the same file through
        // data/demo.set.
        level_bank_path = "data\\demo.set";
        loading_level_bank = false;
        // Recognisable old content, so that a test can tell a bank left alone from one replaced or
        // partly overwritten.
        put("data/demo.set", "old bank");
    }
    void TearDown() override
    {
        levels->delete_all();
        InTempDir::TearDown();
    }
};

TEST_F(Saving, WritesTheFormatAndLeavesNoTemporaryFile)
{
    Reports r = capture_reports([] { save_level_bank(); });
    EXPECT_EQ(r.text, "Saving level bank 'data\\demo.set'\n");
    EXPECT_EQ(get("data/demo.set"), written_bank);
    // -1 means that the temporary name no longer exists after a successful save.
    EXPECT_EQ(access("data/demo.set.tmp", F_OK), -1);
}

TEST_F(Saving, AFailedLoadNeverSaves)
{
    loading_level_bank = true;
    Reports r = capture_reports([] { save_level_bank(); });
    EXPECT_EQ(r.text, "\nDidn't save level since there was a load error.\n");
    EXPECT_EQ(get("data/demo.set"), "old bank");
}

// Every write past four bytes fails, as on a full disk.
void disk_full()
{
    // Going past the limit raises this signal, which by default kills the process; when it is
    // ignored, the write fails with an error that the code can handle. Call this only in a child,
    // because an ordinary process cannot raise its lowered hard limit again.
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = {4, 4};
    setrlimit(RLIMIT_FSIZE, &limit);
}

// The new text goes to the temporary file first, so the failure hits that file; it is removed and
// the bank is never touched.
TEST_F(Saving, AWriteThatFailsLeavesTheOldBank)
{
    ChildResult r = run_in_child([] {
        disk_full();
        save_level_bank();
    });
    EXPECT_EQ(r.out, "Saving level bank 'data\\demo.set'\n"
                     "*** Warning: could not write level bank 'data\\demo.set'; it is left as it was.\n");
    EXPECT_EQ(get("data/demo.set"), "old bank");
    EXPECT_EQ(access("data/demo.set.tmp", F_OK), -1);
}

TEST_F(Saving, WithoutAFileBesideItTheBankIsWrittenInPlace)
{
    // The temporary name is taken by something that is not ours.
    for (bool directory : {true, false}) {
        put("data/demo.set", "old bank");
        // A directory cannot be opened for writing, and a link to /dev/full opens but refuses all
        // data. Both rounds must end with the bank written directly.
        if (directory)
            ASSERT_EQ(mkdir("data/demo.set.tmp", 0755), 0);
        else
            ASSERT_EQ(symlink("/dev/full", "data/demo.set.tmp"), 0);
        Reports r = capture_reports([] { save_level_bank(); });
        EXPECT_EQ(r.text, "Saving level bank 'data\\demo.set'\n");
        EXPECT_EQ(get("data/demo.set"), written_bank);
        // In place, a write that fails can only say so; it wrote over the
        // old bank's first bytes.
        put("data/demo.set", "old bank");
        ChildResult cut = run_in_child([] {
            disk_full();
            save_level_bank();
        });
        EXPECT_EQ(cut.out, "Saving level bank 'data\\demo.set'\n"
                           "*** Warning: level bank 'data\\demo.set' could only be written in part.\n");
        // The first four bytes, ";;; ", replace "old " and the rest stays, giving ";;; bank". This
        // holds only if the file is not emptied before it is written.
        EXPECT_EQ(get("data/demo.set"), std::string(written_bank, 4) + "bank");
        // One of these two calls removes the obstacle of this round, and the other fails without
        // effect.
        rmdir("data/demo.set.tmp");
        unlink("data/demo.set.tmp");
    }
}

// The lock is taken before the claim, so the claim finds it held. The save that follows prints
// nothing, and running in a child keeps the lock and the refusal out of later tests.
TEST_F(Saving, ACopyThatFoundAnotherRunningSavesNothing)
{
    ChildResult r = run_in_child([] {
        // The first copy's lock, as another process would hold it.
        plat_lock_for_run(level_bank_path.chars());
        claim_user_files(level_bank_path);
        std::printf("may save %d\n", may_save_user_files() ? 1 : 0);
        save_level_bank();
    });
    EXPECT_EQ(r.out, "*** Warning: another copy of Kestrix is running in this directory;"
                     " this one will not save the level bank or the options file.\n"
                     "may save 0\n");
    EXPECT_EQ(get("data/demo.set"), "old bank");
}

class Palettes : public InTempDir {
protected:
    LevelScreen display{1024, 512};
    LevelNode level;
    void SetUp() override
    {
        InTempDir::SetUp();
        // The default is a grey ramp and the game palette starts black, so an entry shows which
        // source filled it.
        for (int i = 0; i < 256; i++) {
            defaults[i].r = defaults[i].g = defaults[i].b = (unsigned char)(i % 64);
            game_palette[i].r = game_palette[i].g = game_palette[i].b = 0;
        }
        default_palette = defaults;
        std::string pal;
        // Each entry is three bytes, red 63, green i % 64 and blue 7, which makes 768 bytes in
        // all. The fixed red and blue set it apart from the grey default.
        for (int i = 0; i < 256; i++) pal += std::string{char(63), char(i % 64), char(7)};
        put("data/test.pal", pal);
        current_level = &level;
        // The loader skips a palette whose name is already recorded here, so a name left by an
        // earlier test could suppress the load.
        loaded_palette_name = "";
        FakeDisplay::palette_writes().clear();
    }
    void TearDown() override
    {
        // These globals point to members of the fixture and must not outlive it.
        current_level = nullptr;
        default_palette = nullptr;
        loaded_palette_name = "";
        InTempDir::TearDown();
    }
    RGB defaults[256];
};

TEST_F(Palettes, FileIsLoadedOnceWithColourZeroBlack)
{
    level.palette_name = "test";
    load_level_palette();
    // The file gives entry 0 red 63 and blue 7, so zeros here prove that it was forced to black.
    // Green is 0 in the file as well and would prove nothing.
    EXPECT_EQ(game_palette[0].r, 0);
    EXPECT_EQ(game_palette[0].b, 0);
    EXPECT_EQ(game_palette[100].r, 63);
    EXPECT_EQ(game_palette[100].g, 100 % 64);
    EXPECT_EQ((int)FakeDisplay::palette_writes().size(), 1);
    // The same name again must cause no second write to the display.
    load_level_palette();
    EXPECT_EQ((int)FakeDisplay::palette_writes().size(), 1);
}

TEST_F(Palettes, MissingFileWarnsAndUsesTheDefault)
{
    level.palette_name = "nosuch";
    Reports r = capture_reports([] { load_level_palette(); });
    EXPECT_EQ(r.text, "*** Warning: palette file 'nosuch' not found on disk!\n");
    // 100 % 64 is 36. The file of the other tests would give red 63 here, so an equal red and
    // green identify the grey default.
    EXPECT_EQ(game_palette[100].g, 100 % 64);
    EXPECT_EQ(game_palette[100].r, 100 % 64);
    EXPECT_EQ((int)FakeDisplay::palette_writes().size(), 1);
}

TEST_F(Palettes, DefaultPaletteKeepsEntryZeroAndTwoDefaultLevelsNeverTouchIt)
{
    level.palette_name = "test";
    load_level_palette();
    level.palette_name = "";
    // A marker found neither in the default palette, where entry 0 is 0, nor in the loaded one; it
    // survives only if the entry is skipped.
    game_palette[0].r = 9;
    load_level_palette();
    EXPECT_EQ(game_palette[0].r, 9);
    EXPECT_EQ(game_palette[5].r, 5);
    EXPECT_EQ((int)FakeDisplay::palette_writes().size(), 2);
    // This level has no palette name either, so moving to it must leave the count of palette
    // writes at 2.
    LevelNode other;
    current_level = &other;
    load_level_palette();
    EXPECT_EQ((int)FakeDisplay::palette_writes().size(), 2);
}

}  // namespace
