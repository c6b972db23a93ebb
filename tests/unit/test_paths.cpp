/*
 * Checks that DOS path names reach the right native files: first the translation alone, then
 * existence tests, opening, renaming and deleting. Each test has its own scratch directory and
 * starts with KESTRIX_DOS_ROOT unset, so a leading backslash resolves against the current
 * directory unless the test sets the variable itself.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/paths.h"
#include "support/scratch_dir.h"

namespace {

class Paths : public ::testing::Test {
protected:
    void SetUp() override { unsetenv("KESTRIX_DOS_ROOT"); }
    void TearDown() override { unsetenv("KESTRIX_DOS_ROOT"); }
    ScratchDir scratch{"kestrix-paths"};
    // Bound to scratch's path, so it must stay declared after scratch: members are initialised in
    // declaration order.
    const std::string& dir = scratch.path();
};

TEST_F(Paths, Translation)
{
    mkdir("data", 0755);
    mkdir("Windows", 0755);
    FILE* f = std::fopen("data/Demo.SET", "w");
    std::fclose(f);
    struct {
        const char* dos;
        const char* native;
    } cases[] = {
        {"data\\demo.set", "data/Demo.SET"},   // case-blind match of an existing file
        {"DATA\\demo.set", "data/Demo.SET"},
        {"data\\new.ini", "data/new.ini"},     // a new file keeps its name
        {"..\\data\\x", "../data/x"},
        {".\\x.pcx", "./x.pcx"},
        {"\\lre125.ini", "./lre125.ini"},      // the drive root is the current directory
        {"\\WINDOWS\\lre125.ini", "./Windows/lre125.ini"},
        {"C:\\dos\\lre125.ini", "./dos/lre125.ini"},
        {"c:data\\demo.set", "data/Demo.SET"},
        {"nodir\\deeper\\x", "nodir/deeper/x"},
        {"data\\", "data/"},
    };
    for (auto& c : cases) EXPECT_EQ(plat_native_path(c.dos), c.native) << c.dos;

    // Set only after the table has run with the variable unset, so a root remembered from those
    // calls would fail here. The root's own trailing slash must not be doubled in the result.
    setenv("KESTRIX_DOS_ROOT", (dir + "/").c_str(), 1);
    EXPECT_EQ(plat_native_path("\\Windows\\x"), dir + "/Windows/x");
}

TEST_F(Paths, FileTestsAreDosAttributeZero)
{
    mkdir("sub", 0755);
    FILE* f = std::fopen("ro.txt", "w");
    std::fclose(f);
    chmod("ro.txt", 0444);
    f = std::fopen(".dot", "w");
    std::fclose(f);
    EXPECT_TRUE(plat_file_exists(".\\ro.txt"));
    EXPECT_TRUE(plat_file_exists("RO.TXT"));
    EXPECT_FALSE(plat_file_exists("sub"));
    EXPECT_FALSE(plat_file_exists(".dot"));
    EXPECT_FALSE(plat_file_exists("missing"));
}

TEST_F(Paths, OpenRenameDelete)
{
    FILE* f = plat_fopen("\\a.tmp", "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("x", f);
    std::fclose(f);
    // Renamed to an upper-case name, then found and deleted by lower-case ones.
    EXPECT_TRUE(plat_rename_file("\\a.tmp", "B.TMP"));
    EXPECT_TRUE(plat_file_exists("b.tmp"));
    EXPECT_TRUE(plat_delete_file(".\\b.tmp"));
    EXPECT_FALSE(plat_file_exists("B.TMP"));
}

}  // namespace
