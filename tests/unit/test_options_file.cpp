// The options file: its exact bytes, the reader with its reports, the
// places it is found in and written to, and the saves that must not happen.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "gui/options_file.h"
#include "gui/prefs.h"
#include "levels/level.h"
#include "levels/user_files.h"
#include "platform/run_lock.h"
#include "support/child_process.h"
#include "support/level_reports.h"
#include "support/scratch_dir.h"
#include "support/text_input.h"

namespace {

// Every option, for comparing and restoring them whole.
struct Options {
    // The order of these fields is fixed by the positional initialisers in now(), defaults and the
    // tests. A new option has to be added at the same place in each of them, and in set(),
    // operator== and PrintTo.
    int screen_mode, volume, mouse_slowness, number_of_cars;
    std::string selected_level;
    int keys[10];

    // Reads the game's option globals into one value. The level name becomes a std::string here,
    // so a later change of perm_selected_level leaves the snapshot as it was.
    static Options now()
    {
        return Options{perm_screen_mode,
                       perm_volume,
                       perm_mouse_slowness,
                       perm_number_of_cars,
                       perm_selected_level.chars(),
                       {key_1_forwards_a, key_1_forwards_b, key_1_reverse, key_1_left, key_1_right, key_2_forwards_a,
                        key_2_forwards_b, key_2_reverse, key_2_left, key_2_right}};
    }
    // Writes each field back to its global. The current level is not an option, so the fixture
    // keeps and restores it apart from this.
    void set() const
    {
        perm_screen_mode = screen_mode;
        perm_volume = volume;
        perm_mouse_slowness = mouse_slowness;
        perm_number_of_cars = number_of_cars;
        perm_selected_level = selected_level.c_str();
        // The pointers stand in the order in which now() lists the keys: 0 to 4 are player 1's, 5
        // to 9 player 2's. If the two orders differed, a kept set would come back with its keys
        // swapped.
        int* k[10] = {&key_1_forwards_a, &key_1_forwards_b, &key_1_reverse, &key_1_left, &key_1_right,
                      &key_2_forwards_a, &key_2_forwards_b, &key_2_reverse, &key_2_left, &key_2_right};
        for (int i = 0; i < 10; i++) *k[i] = keys[i];
    }
    // EXPECT_EQ compares through this, so an option left out here could change unnoticed in every
    // test that compares whole sets.
    bool operator==(const Options& o) const
    {
        if (screen_mode != o.screen_mode || volume != o.volume || mouse_slowness != o.mouse_slowness ||
            number_of_cars != o.number_of_cars || selected_level != o.selected_level)
            return false;
        for (int i = 0; i < 10; i++)
            if (keys[i] != o.keys[i]) return false;
        return true;
    }
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Options.
// Without it a failed comparison would show raw bytes in place of the option values.
void PrintTo(const Options& o, std::ostream* os)
{
    *os << "{mode " << o.screen_mode << ", volume " << o.volume << ", slowness " << o.mouse_slowness << ", cars "
        << o.number_of_cars << ", level \"" << o.selected_level << "\", keys";
    for (int k : o.keys) *os << " " << k;
    *os << "}";
}

// In field order: mode 0, volume 255, slowness 2, 3 cars, no level, then the ten keys. The same
// values stand in default_file, so a change to one needs the same change in the other.
const Options defaults{0, 255, 2, 3, "", {58, 42, 15, 45, 46, 51, 52, 72, 75, 80}};

// The padding before the values is part of what is compared, byte for byte. with_cars() also
// searches this text for its line on the number of cars, so that line must keep its exact form.
const char* const default_file = "(perm_screen_mode    0)\n"
                                 "(perm_volume         255)\n"
                                 "(perm_mouse_slowness 2)\n"
                                 "(perm_number_of_cars 3)\n"
                                 "(perm_selected_level \"\")\n"
                                 "(key_1_forwards_a 58)\n"
                                 "(key_1_forwards_b 42)\n"
                                 "(key_1_reverse    15)\n"
                                 "(key_1_left       45)\n"
                                 "(key_1_right      46)\n"
                                 "(key_2_forwards_a 51)\n"
                                 "(key_2_forwards_b 52)\n"
                                 "(key_2_reverse    72)\n"
                                 "(key_2_left       75)\n"
                                 "(key_2_right      80)\n";

// The options as a test left them go back to their initial values.
class OptionsTest : public testing::Test {
protected:
    void SetUp() override
    {
        kept = Options::now();
        defaults.set();
        kept_level = current_level;
        current_level = nullptr;
    }
    void TearDown() override
    {
        kept.set();
        current_level = kept_level;
    }
    // Collects the output of write_config in memory, so the text can be checked without touching
    // any options file.
    static std::string written()
    {
        TextOutput out;
        write_config(out);
        return out.text;
    }
    Options kept;
    LevelNode* kept_level;
};

TEST_F(OptionsTest, TheInitialValuesAreWrittenAsFifteenLines)
{
    EXPECT_EQ(written(), default_file);
}

TEST_F(OptionsTest, ChangedValuesAreWrittenAndReadBackTheSame)
{
    // Each value differs from the default of its option, so one that is not written or not read
    // back shows up in the comparison. The selected level stays empty because the name is to come
    // from current_level.
    const Options changed{2, 243, 3, 10, "", {16, 44, 0, 87, 1, 2, 3, 4, 5, 6}};
    changed.set();
    LevelNode level;
    // The name holds two quotes and a backslash. Each of the three gets a backslash in front of it
    // in the file, and the reader has to take them off again.
    level.name = "Hill \"Climb\"\\2";
    current_level = &level;
    const std::string text = written();
    EXPECT_EQ(text, "(perm_screen_mode    2)\n"
                    "(perm_volume         243)\n"
                    "(perm_mouse_slowness 3)\n"
                    "(perm_number_of_cars 10)\n"
                    "(perm_selected_level \"Hill \\\"Climb\\\"\\\\2\")\n"
                    "(key_1_forwards_a 16)\n"
                    "(key_1_forwards_b 44)\n"
                    "(key_1_reverse    0)\n"
                    "(key_1_left       87)\n"
                    "(key_1_right      1)\n"
                    "(key_2_forwards_a 2)\n"
                    "(key_2_forwards_b 3)\n"
                    "(key_2_reverse    4)\n"
                    "(key_2_left       5)\n"
                    "(key_2_right      6)\n");

    // Line 5 holds the current level; without one, the selected level.
    current_level = nullptr;
    perm_selected_level = "Lake Side";
    EXPECT_NE(written().find("(perm_selected_level \"Lake Side\")\n"), std::string::npos);

    // Puts the old values back before the read, so that whatever matches afterwards can only have
    // come from the text.
    defaults.set();
    std::unique_ptr<Tokeniser> t(tokenise(text));
    Reports r = capture_reports([&] { read_config(*t); });
    EXPECT_EQ(r.text, "");
    Options expected = changed;
    // The name was written from current_level but is read into perm_selected_level, so the
    // expected set differs from the one that was put in.
    expected.selected_level = "Hill \"Climb\"\\2";
    EXPECT_EQ(Options::now(), expected);
}

// The level's name is written whole, however long its quoted form, and
// reads back the same: from the current level, or without one the selected
// level.
TEST_F(OptionsTest, ALevelNameAsLongAsTheReaderTakesIsWrittenWholeAndReadBack)
{
    // Each quote is written as a backslash and a quote, so 999 of them take 1998 characters
    // between the enclosing quotes.
    std::string quotes_written;
    for (int i = 0; i < 999; i++) quotes_written += "\\\"";
    // All three names are 999 characters long, but their quoted forms are 999, 1000 and 1998
    // characters. A limit on the quoted form, where the name's own length should count, would cut
    // the second or the third.
    struct {
        std::string name;
        std::string line;  // line 5 as written
    } cases[] = {
        {std::string(999, 'n'), "(perm_selected_level \"" + std::string(999, 'n') + "\")\n"},
        {std::string(998, 't') + "\t", "(perm_selected_level \"" + std::string(998, 't') + "\\t\")\n"},
        {std::string(999, '"'), "(perm_selected_level \"" + quotes_written + "\")\n"},
    };
    for (const auto& c : cases) {
        // Tries both sources of the name. With a current level the selected level is emptied, so
        // the long name cannot have come from the wrong one.
        for (bool current : {true, false}) {
            LevelNode level;
            level.name = c.name.c_str();
            current_level = current ? &level : nullptr;
            perm_selected_level = current ? "" : c.name.c_str();
            std::string text;
            Reports w = capture_reports([&] { text = written(); });
            // The level is local to this pass of the loop, so the global must stop pointing at it
            // before the pass ends.
            current_level = nullptr;
            EXPECT_EQ(w.text, "");
            EXPECT_NE(text.find(c.line), std::string::npos) << text;
            // Emptied so that the comparison below proves the name was read from the text and not
            // simply left over from the write.
            perm_selected_level = "";
            std::unique_ptr<Tokeniser> t(tokenise(text));
            Reports r = capture_reports([&] { read_config(*t); });
            EXPECT_EQ(r.text, "");
            EXPECT_EQ(perm_selected_level.chars(), c.name) << current;
        }
    }
}

// One text for the reader, with the exact reports, the error count and the complete options
// expected after it. Options that the text does not name must keep their defaults.
struct ReadCase {
    const char* what;
    const char* text;
    const char* reports;
    int errors;
    Options result;
};

// Gives the defaults with a few fields changed. It takes a plain function pointer, so the lambdas
// passed to it cannot capture anything.
Options with(void (*change)(Options&))
{
    Options o = defaults;
    change(o);
    return o;
}

// The entries copy defaults while this array is initialised, so defaults must be defined above it
// in this file. An item that is not recognised leaves the options alone, but text given for a
// number is reported and still sets the option to 0. The two reports for a bare value also count
// as two errors.
const ReadCase read_cases[] = {
    {"any order, several lines, comments",
     "; the player's own\n(key_2_right 30) (perm_volume\n   100) ; quieter\n(perm_selected_level \"Lake Side\")\n", "",
     0, with([](Options& o) {
         // Index 9 is key_2_right, the last key in the order that now() uses.
         o.keys[9] = 30;
         o.volume = 100;
         o.selected_level = "Lake Side";
     })},
    {"two values take the first", "(perm_volume 200 300)", "", 0, with([](Options& o) { o.volume = 200; })},
    {"a key alone", "(perm_volume)", "mem:1: Unrecognised Item: (perm_volume)\n", 1, defaults},
    {"an item starting with a number", "(3 perm_volume)", "mem:1: Unrecognised Item: (3 perm_volume)\n", 1,
     defaults},
    {"a key of no option", "(perm_cars 3)\n(perm_volume 9)", "mem:1: Unrecognised Item: (perm_cars 3)\n", 1,
     with([](Options& o) { o.volume = 9; })},
    {"text for a number", "(perm_volume \"loud\")", "mem:1: Integer expected, \"loud\"\n", 1,
     with([](Options& o) { o.volume = 0; })},
    {"a number for a text", "(perm_selected_level 5)", "mem:1: String expected, 5\n", 1, defaults},
    {"a bare value counts twice", "\n\nperm_volume",
     "mem:3: List expected, perm_volume\nmem:3: Unrecognised Item: perm_volume\n", 2, defaults},
    {"text after a closing parenthesis that opens nothing",
     "(perm_volume 7)) (perm_number_of_cars 5)\n(perm_lives 1)\n",
     "mem:1: Unexpected ')'\nmem:2: Unrecognised Item: (perm_lives 1)\n", 2, with([](Options& o) {
         o.volume = 7;
         o.number_of_cars = 5;
     })},
    {"a closing parenthesis at the very end", "(perm_volume 7))\n", "", 0, with([](Options& o) { o.volume = 7; })},
    {"an empty file", "", "", 0, defaults},
    {"comments only", "; nothing set yet\n", "", 0, defaults},
    {"values beyond the game's ranges",
     "(perm_volume 300) (perm_mouse_slowness 0) (perm_number_of_cars 11)\n"
     "(key_1_left 88) (key_2_left -1) (perm_screen_mode 7)",
     "", 0, with([](Options& o) {
         // Values outside a range are moved to its nearest end without a report: volume 300
         // becomes 255, slowness 0 becomes 1, 11 cars become 10, key 88 becomes 87 and key -1
         // becomes 0.
         o.volume = 255;
         o.mouse_slowness = 1;
         o.number_of_cars = 10;
         o.keys[3] = 87;
         o.keys[8] = 0;
         // The screen mode is the exception: 7 is kept as it was read.
         o.screen_mode = 7;
     })},
    {"values below the game's ranges", "(perm_volume -5) (perm_mouse_slowness 9) (perm_number_of_cars 0)", "", 0,
     with([](Options& o) {
         // The other ends of the same ranges: volume -5 becomes 0, slowness 9 becomes 5 and 0 cars
         // become 1.
         o.volume = 0;
         o.mouse_slowness = 5;
         o.number_of_cars = 1;
     })},
};

void PrintTo(const ReadCase& c, std::ostream* os)
{
    *os << c.what;
}

class Reading : public OptionsTest, public testing::WithParamInterface<ReadCase> {};

// The fixture has set the defaults before each case, so the result shows just what this text
// changed. Text read from memory appears in reports under the name "mem", followed by the line
// number.
TEST_P(Reading, ReportsByFileAndLineAndCounts)
{
    const ReadCase& c = GetParam();
    std::unique_ptr<Tokeniser> t(tokenise(c.text));
    Reports r = capture_reports([&] { read_config(*t); });
    EXPECT_EQ(r.text, c.reports);
    EXPECT_EQ(r.errors, c.errors);
    EXPECT_EQ(Options::now(), c.result);
}

// GoogleTest takes only letters, digits and underscores in these names, so the spaces and
// punctuation are dropped: "a key alone" becomes "akeyalone". Names must also be unique, so two
// descriptions that differ only in punctuation would clash.
INSTANTIATE_TEST_SUITE_P(Items, Reading, testing::ValuesIn(read_cases), [](const auto& info) {
    std::string name;
    // The cast matters where char is signed, since isalnum is undefined for negative values other
    // than EOF.
    for (const char* p = info.param.what; *p; p++)
        if (std::isalnum((unsigned char)*p)) name += *p;
    return name;
});

// A drive of its own: the scratch directory is the DOS root, and the game
// runs in its "game" directory, so "\" and ".\" are different places.
class Places : public OptionsTest {
protected:
    // The base class goes first, so the options are kept before anything else changes. The mkdir
    // and chdir use relative paths and so count on the scratch directory being the current one at
    // this point.
    void SetUp() override
    {
        OptionsTest::SetUp();
        dir = std::make_unique<ScratchDir>("kestrix-options");
        root = dir->path();
        setenv("KESTRIX_DOS_ROOT", root.c_str(), 1);
        // A winbootdir inherited from the environment would head the search and save lists and
        // change where every test looks.
        unsetenv("winbootdir");
        mkdir("game", 0755);
        // Going on from the wrong directory would send the relative places, such as "data\",
        // outside the layout that the tests check.
        if (chdir("game") != 0) std::abort();
    }
    // Environment variables belong to the whole process, so they are removed here to keep them
    // from reaching the tests that follow.
    void TearDown() override
    {
        unsetenv("KESTRIX_DOS_ROOT");
        unsetenv("winbootdir");
        dir.reset();
        OptionsTest::TearDown();
    }
    // Paths below the root.
    void put(const std::string& path, const std::string& text) { write_bytes(root + "/" + path, text); }
    // A missing file and an empty one both give an empty string. Where the difference matters, the
    // tests also compare files().
    std::string get(const std::string& path)
    {
        std::ifstream f(root + "/" + path, std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
    bool exists(const std::string& path)
    {
        struct stat st;
        return lstat((root + "/" + path).c_str(), &st) == 0;
    }
    void make_dir(const std::string& path) { mkdir((root + "/" + path).c_str(), 0755); }
    void expect_end_without_save(const std::string& text, const std::string& out);
    // Every file under the root, by its path below it.
    std::vector<std::string> files()
    {
        // Directories are left out, even one named lre125.ini, and so is the run lock's file. The
        // list is sorted because a directory iterator gives no fixed order.
        std::vector<std::string> v;
        for (const auto& e : std::filesystem::recursive_directory_iterator(root))
            if (e.is_regular_file() && e.path().filename() != "demo.set.lock")
                v.push_back(std::filesystem::relative(e.path(), root).string());
        std::sort(v.begin(), v.end());
        return v;
    }
    // A run of the game as far as the options go: the load, then the exit
    // hook that saves them.
    static ChildResult load_and_exit()
    {
        // Runs in a child process because a load with errors ends the program, and because the
        // save happens at exit. The child's output and exit code are what the tests can then
        // examine.
        return run_in_child([] {
            load_config();
            // Comes between the load and the save, so this line is present only if load_config
            // returned.
            std::printf("cars %d\n", perm_number_of_cars);
        });
    }
    static std::string with_cars(int n)
    {
        std::string s = default_file;
        // 23 is the length of "(perm_number_of_cars 3)", so just that item is replaced and its
        // line break stays. The new number may have more digits than the old one.
        return s.replace(s.find("(perm_number_of_cars 3)"), 23, "(perm_number_of_cars " + std::to_string(n) + ")");
    }
    std::unique_ptr<ScratchDir> dir;
    std::string root;
};

struct PlaceCase {
    const char* what;
    std::vector<std::string> dirs;                                      // made first
    std::vector<std::pair<std::string, int>> files;                     // options files, by number of cars
    const char* winbootdir;                                             // null: not set
    int cars_read;                                                      // 0: none found
    std::string written;                                                // the one file written
};

// With a file found, the save goes back to that place even if an earlier one in the list could be
// written. With none found, the first place that can be written gets it. Names match whatever
// their case: LRE125.INI is looked for as well as lre125.ini, and \WINDOWS leads to a directory
// called Windows.
const PlaceCase place_cases[] = {
    {"none anywhere: created at the root", {}, {}, nullptr, 0, "lre125.ini"},
    {"none: created in the first directory there is, whatever its case", {"Windows", "dos"}, {}, nullptr, 0,
     "Windows/lre125.ini"},
    {"found in data: written back there", {"game/data"}, {{"game/data/lre125.ini", 5}}, nullptr, 5,
     "game/data/lre125.ini"},
    {"the first of the list wins", {"dos", "game/data"}, {{"game/data/LRE125.INI", 5}, {"dos/lre125.ini", 6}},
     nullptr, 6, "dos/lre125.ini"},
    {"found beside the game", {}, {{"game/lre125.ini", 7}}, nullptr, 7, "game/lre125.ini"},
    {"winbootdir comes first", {"boot"}, {{"boot/lre125.ini", 8}, {"lre125.ini", 5}}, "C:\\boot", 8,
     "boot/lre125.ini"},
    {"winbootdir takes a new file first", {"boot", "windows"}, {}, "\\boot", 0, "boot/lre125.ini"},
    {"winbootdir relative to the game", {"game/boot"}, {}, "boot", 0, "game/boot/lre125.ini"},
    {"a winbootdir that cannot be written is passed over", {}, {}, "\\missing", 0, "lre125.ini"},
};

void PrintTo(const PlaceCase& c, std::ostream* os)
{
    *os << c.what;
}

class Placing : public Places, public testing::WithParamInterface<PlaceCase> {};

TEST_P(Placing, FoundThereAndWrittenThere)
{
    const PlaceCase& c = GetParam();
    // The directories come first, since put() does not create the ones a file needs.
    for (const std::string& d : c.dirs) make_dir(d);
    std::vector<std::string> expected_files;
    for (const auto& f : c.files) {
        put(f.first, with_cars(f.second));
        // The file to be written is added once after the loop. Adding it here as well would list
        // it twice when it existed before the run.
        if (f.first != c.written) expected_files.push_back(f.first);
    }
    expected_files.push_back(c.written);
    std::sort(expected_files.begin(), expected_files.end());
    if (c.winbootdir) setenv("winbootdir", c.winbootdir, 1);

    ChildResult r = load_and_exit();
    // With no file found, the number of cars stays at its initial value of 3.
    const int cars = c.cars_read ? c.cars_read : 3;
    EXPECT_EQ(r.out, std::string(c.cars_read ? "Loading Config file...\n" : "Config file does not exist.\n") +
                         "cars " + std::to_string(cars) + "\nSaving Config file...\n");
    EXPECT_EQ(r.exit_code, 0);
    // The whole file is compared, so the save must also write the options that nobody changed.
    EXPECT_EQ(get(c.written), with_cars(cars));
    // Catches a second options file in another place, and any extra file that a save might leave
    // behind.
    EXPECT_EQ(files(), expected_files);
}

INSTANTIATE_TEST_SUITE_P(Places, Placing, testing::ValuesIn(place_cases), [](const auto& info) {
    std::string name;
    for (const char* p = info.param.what; *p; p++)
        if (std::isalnum((unsigned char)*p)) name += *p;
    return name;
});

// An options file that ends the program as it loads: what it says, exit 1,
// and the file alone there, as it was.
void Places::expect_end_without_save(const std::string& text, const std::string& out)
{
    // The text is put at the DOS root, which is why the reports name the file as "\lre125.ini".
    put("lre125.ini", text);
    ChildResult r = load_and_exit();
    // The expected output has neither a "cars" line nor "Saving Config file...": the program ends
    // inside load_config, and the exit hook does not save.
    EXPECT_EQ(r.out, out);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(get("lre125.ini"), text);
    EXPECT_EQ(files(), std::vector<std::string>{"lre125.ini"});
}

TEST_F(Places, ErrorsInTheFileAreCountedAndEndTheProgramWithoutASave)
{
    // The reader goes on after the first error, so both faulty items are reported before the count
    // ends the program. The good first line does not lead to a save either.
    expect_end_without_save("(perm_volume 9)\n(perm_speed 3)\n(perm_number_of_cars \"many\")\n",
                            "Loading Config file...\n"
                            "\\lre125.ini:2: Unrecognised Item: (perm_speed 3)\n"
                            "\\lre125.ini:3: Integer expected, \"many\"\n"
                            "2 errors\n\n");

    // The same with a single error, for the singular "1 error" in the count.
    put("lre125.ini", "(perm_cars 3)\n");
    ChildResult r = load_and_exit();
    EXPECT_EQ(r.out, "Loading Config file...\n\\lre125.ini:1: Unrecognised Item: (perm_cars 3)\n1 error\n\n");
    EXPECT_EQ(r.exit_code, 1);
}

TEST_F(Places, ANulInATextEndsTheProgramWithoutASave)
{
    // The NUL is added as a character of its own, because a literal containing it would be cut
    // there when turned into a std::string. This error ends the program at once, with no count of
    // errors, and the message shows the text up to the NUL.
    expect_end_without_save(std::string("(perm_volume 9)\n(perm_selected_level \"Mea") + '\0' + "dow\")\n",
                            "Loading Config file...\n"
                            "Tokeniser reports the following error:\n\n"
                            "\\lre125.ini:2: NUL character in string: \"Mea\"\n\n"
                            "Tokeniser errors are serious!\n");
}

TEST_F(Places, AnUnknownItemLongerThanAStringIsReportedClippedAndCounted)
{
    // Written out it is some 2400 characters: the report is cut with "...",
    // and its length neither warns nor ends the program before the count.
    std::string text = "(perm_cars";
    for (int i = 0; i < 400; i++) text += " a" + std::to_string(i);
    // The second item is too long to be reported whole too, so the clipping is tried on both kinds
    // of report.
    text += ")\n(perm_volume \"" + std::string(990, 'x') + "\")\n";
    put("lre125.ini", text);
    ChildResult r = load_and_exit();
    const std::string head = "Loading Config file...\n\\lre125.ini:1: Unrecognised Item: (perm_cars a0 a1 a2 ";
    EXPECT_EQ(r.out.substr(0, head.size()), head) << r.out;
    // The "..." and the line break belong to the first report, so finding them right before the
    // second shows that the first was cut and still ended its line.
    const size_t second = r.out.find("...\n\\lre125.ini:2: Integer expected, \"xxx");
    EXPECT_NE(second, std::string::npos) << r.out;
    // 14 is the length of the expected ending: three dots, a line break, the eight characters of
    // "2 errors" and two more line breaks.
    EXPECT_EQ(r.out.substr(r.out.size() - 14), "...\n2 errors\n\n") << r.out;
    EXPECT_EQ(r.out.find("Warning"), std::string::npos) << r.out;
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(get("lre125.ini"), text);
}

TEST_F(Places, AnEmptyFileIsNoOptionsAndIsWrittenBackWhole)
{
    // The first pass leaves a complete file behind, which put() replaces before the second.
    for (const char* text : {"", "  \n; only a comment\n"}) {
        put("lre125.ini", text);
        ChildResult r = load_and_exit();
        // An empty file counts as found, so the output says "Loading" and not that the file does
        // not exist.
        EXPECT_EQ(r.out, "Loading Config file...\ncars 3\nSaving Config file...\n");
        EXPECT_EQ(r.exit_code, 0);
        EXPECT_EQ(get("lre125.ini"), default_file);
    }
}

TEST_F(Places, WithNowhereToWriteTheSaveSaysSoAndEndsWith1)
{
    // Directories where the files would go: nothing can be written there.
    make_dir("lre125.ini");
    // The places left over, \WINDOWS, \DOS and ..\DATA, do not exist here, so with these
    // directories in the way every entry of the save list fails.
    make_dir("game/lre125.ini");
    make_dir("game/data");
    make_dir("game/data/lre125.ini");
    ChildResult r = load_and_exit();
    EXPECT_EQ(r.out, "Config file does not exist.\ncars 3\nSaving Config file...\n"
                     "*** Unable to open Config file for writing.\n");
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(files(), std::vector<std::string>{});
}

// Every write past four bytes fails, as on a full disk.
void disk_full()
{
    // By default this signal ends the process at the first write past the limit. Ignored, it lets
    // the write fail with an error that the save can handle.
    signal(SIGXFSZ, SIG_IGN);
    // With a few bytes allowed, a new file can be opened and begun and only then fails. The limit
    // holds for the rest of the process, so this belongs in a child. The child's output must not
    // be captured in a regular file, where it would be cut too.
    struct rlimit limit = {4, 4};
    setrlimit(RLIMIT_FSIZE, &limit);
}

TEST_F(Places, AnInterruptedSaveLeavesTheOldFile)
{
    const std::string old = with_cars(6);
    put("lre125.ini", old);
    ChildResult r = run_in_child([] {
        load_config();
        // Called after the load, so only the save at exit meets the limit.
        disk_full();
    });
    EXPECT_EQ(r.out, "Loading Config file...\nSaving Config file...\n*** Unable to open Config file for writing.\n");
    EXPECT_EQ(r.exit_code, 1);
    // A save that wrote straight over the old file would have cut it to four bytes. The list of
    // files below shows that no half-written one is left beside it either.
    EXPECT_EQ(get("lre125.ini"), old);
    EXPECT_EQ(files(), std::vector<std::string>{"lre125.ini"});
}

TEST_F(Places, ACopyThatFoundAnotherRunningSavesNothing)
{
    const std::string old = with_cars(6);
    put("lre125.ini", old);
    ChildResult r = run_in_child([] {
        load_config();
        // Differs from the 6 in the file, so a save that did happen would show in the comparison
        // at the end.
        perm_number_of_cars = 9;
        // The first copy's lock, as another process would hold it.
        plat_lock_for_run("demo.set");
        claim_user_files(String("demo.set"));
    });
    EXPECT_EQ(r.out, "Loading Config file...\n"
                     "*** Warning: another copy of Kestrix is running in this directory;"
                     " this one will not save the level bank or the options file.\n");
    // Being the second copy is a warning and not an error, so the exit code stays 0 although
    // nothing was saved.
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(get("lre125.ini"), old);
}

TEST_F(Places, AWinbootdirTooLongForAPathIsLeftOut)
{
    // The longest path taken is 259 characters. With the backslash, 258 letters make exactly 259
    // and stay in the search list, but with the 11 characters of "\lre125.ini" they make 269, so
    // the save list starts at its next entry.
    setenv("winbootdir", std::string(258, 'w').c_str(), 1);
    EXPECT_STREQ(config_search_list()[0], (std::string(258, 'w') + "\\").c_str());
    EXPECT_STREQ(config_save_list()[0], "\\WINDOWS\\lre125.ini");
    // 248 letters and the 11 characters of the file name make 259, the longest that still goes
    // into the save list.
    setenv("winbootdir", std::string(248, 'w').c_str(), 1);
    EXPECT_STREQ(config_save_list()[0], (std::string(248, 'w') + "\\lre125.ini").c_str());
    // One letter more than the first case: the backslash makes it 260, so the search list drops it
    // too.
    setenv("winbootdir", std::string(259, 'w').c_str(), 1);
    EXPECT_STREQ(config_search_list()[0], "\\windows\\");
    unsetenv("winbootdir");
    std::vector<std::string> search, save;
    // Both lists end with a null pointer. They follow the environment at each call, so with
    // winbootdir removed they hold just the six fixed places, in the same order in both.
    for (const char* const* p = config_search_list(); *p; p++) search.push_back(*p);
    for (const char* const* p = config_save_list(); *p; p++) save.push_back(*p);
    EXPECT_EQ(search, (std::vector<std::string>{"\\windows\\", "\\dos\\", "\\", "data\\", "..\\data\\", ".\\"}));
    EXPECT_EQ(save, (std::vector<std::string>{"\\WINDOWS\\lre125.ini", "\\DOS\\lre125.ini", "\\lre125.ini",
                                              "DATA\\lre125.ini", "..\\DATA\\lre125.ini", ".\\lre125.ini"}));
}

}  // namespace
