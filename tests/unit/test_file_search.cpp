/*
 * Runs find_file over real files in a scratch directory and checks which directory of a
 * null-terminated list supplies the hit, and how the returned path is spelled. A hit comes back in
 * DOS form, the list entry followed by the requested name. Calls that end the process run in a
 * child, so that their exit code and output can be compared.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "dl2/check.h"
#include "dl2/file_search.h"
#include "support/child_process.h"
#include "support/scratch_dir.h"

namespace {

// Each test runs in a scratch directory of its own as the current directory.
class FileSearch : public ::testing::Test {
protected:
    // The scratch member is constructed before SetUp runs, so this relative path lands inside the
    // scratch directory.
    void SetUp() override { mkdir("data", 0755); }
    static void touch(const char* p) { ASSERT_TRUE(write_bytes(p, std::string())); }
    ScratchDir scratch{"kestrix-search"};
};

TEST_F(FileSearch, FirstDirectoryOfTheListWins)
{
    touch("data/x.dat");
    touch("x.dat");
    char* p = find_file("x.dat", data_path);
    ASSERT_NE(p, nullptr);
    EXPECT_STREQ(p, "data\\x.dat");
    // With the first copy gone, the search falls through to .\, the last entry of data_path.
    unlink("data/x.dat");
    p = find_file("x.dat", data_path);
    ASSERT_NE(p, nullptr);
    EXPECT_STREQ(p, ".\\x.dat");
}

TEST_F(FileSearch, DirectoryNamedLikeTheFileIsNoHit)
{
    mkdir("data/x.dat", 0755);
    EXPECT_EQ(find_file("x.dat", data_path), nullptr);
}

TEST_F(FileSearch, ReadOnlyFileCountsHiddenDoesNot)
{
    touch("data/ro.dat");
    chmod("data/ro.dat", 0444);
    touch("data/.hidden");
    EXPECT_NE(find_file("ro.dat", data_path), nullptr);
    EXPECT_EQ(find_file(".hidden", data_path), nullptr);
}

TEST_F(FileSearch, DirectoryCaseIsIgnoredAsOnDos)
{
    mkdir("DATA2", 0755);
    touch("DATA2/Car.Pal");
    const char* const dirs[] = {"data2\\", nullptr};
    char* p = find_file("car.pal", dirs);
    ASSERT_NE(p, nullptr);
    // The hit is spelled as the caller asked for it, not as DATA2/Car.Pal on disk.
    EXPECT_STREQ(p, "data2\\car.pal");
}

// A prefix and name too long for a DOS path are no hit, and the search goes
// on with the next directory.
TEST_F(FileSearch, OverlongPathIsSkipped)
{
    touch("x.dat");
    const std::string long_dir(300, 'd');
    const std::string prefix = long_dir + "\\";
    const char* const dirs[] = {prefix.c_str(), ".\\", nullptr};
    char* p = find_file("x.dat", dirs);
    ASSERT_NE(p, nullptr);
    EXPECT_STREQ(p, ".\\x.dat");
    EXPECT_EQ(find_file(std::string(300, 'n').c_str(), data_path), nullptr);
}

TEST_F(FileSearch, EmptyListAndTheDieReport)
{
    const char* const none[] = {nullptr};
    EXPECT_EQ(find_file("a", none), nullptr);

    ChildResult r = run_in_child([&] { find_file_or_die("a", none); });
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, "Unable to find file: 'a'\n\nSearch path = \n");

    r = run_in_child([] { find_file_or_die("missing.dat", data_path); });
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out,
              "Unable to find file: 'missing.dat'\n\n"
              "Search path = \n"
              "[0] data\\\n"
              "[1] ..\\data\\\n"
              "[2] ..\\..\\data\\\n"
              "[3] .\\\n");
}

TEST_F(FileSearch, AssertionFailedRunsTheExitHooks)
{
    ChildResult r = run_in_child([] {
        // The hook's line follows the message only if assertion_failed leaves through exit();
        // abort() or _exit() would skip atexit handlers.
        std::atexit([] { std::printf("hook ran\n"); });
        assertion_failed("x > 0", "unit", 12);
    });
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, "*** Assertion failed at unit line 12: x > 0\nhook ran\n");
}

}  // namespace
