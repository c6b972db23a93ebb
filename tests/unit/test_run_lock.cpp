// The lock beside a file that one process at a time holds for its whole
// run, and that goes with the process.
#include <gtest/gtest.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/run_lock.h"
#include "support/child_process.h"
#include "support/scratch_dir.h"

namespace {

const uid_t unprivileged_id = 65534;

const char* name_of(RunLock r)
{
    switch (r) {
    case RunLock::taken: return "taken";
    case RunLock::held_elsewhere: return "held elsewhere";
    default: return "unavailable";
    }
}

// Two tries from one process (each its own open file, as two copies of the
// game would have), then one from a process started after it ended.
std::string tries(const char* path, bool unprivileged)
{
    auto as_user = [unprivileged] {
        if (unprivileged && geteuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setresgid(unprivileged_id, unprivileged_id, unprivileged_id) != 0 ||
             setresuid(unprivileged_id, unprivileged_id, unprivileged_id) != 0))
            std::_Exit(99);
    };
    ChildResult first = run_in_child([&] {
        as_user();
        std::printf("%s, ", name_of(plat_lock_for_run(path)));
        std::printf("%s", name_of(plat_lock_for_run(path)));
    });
    ChildResult later = run_in_child([&] {
        as_user();
        std::printf("%s", name_of(plat_lock_for_run(path)));
    });
    return first.out + "; then " + later.out;
}

bool exists(const char* path)
{
    struct stat st;
    return lstat(path, &st) == 0;
}

TEST(RunLock, OneProcessAtATimeHoldsItUntilItEnds)
{
    const std::string held = "taken, held elsewhere; then taken";
    {
        ScratchDir dir("run-lock");
        EXPECT_EQ(tries("bank", false), held);
        EXPECT_TRUE(exists("bank.lock"));
        EXPECT_FALSE(exists("bank"));
    }
    {
        // Beside the file a link names, where the writes go.
        ScratchDir dir("run-lock");
        ASSERT_EQ(mkdir("sub", 0755), 0);
        ASSERT_EQ(symlink("sub/real", "bank"), 0);
        EXPECT_EQ(tries("bank", false), held);
        EXPECT_TRUE(exists("sub/real.lock"));
        EXPECT_FALSE(exists("bank.lock"));
    }
}

TEST(RunLock, ADirectoryThatTakesNoFileLocksTheFileItself)
{
    ScratchDir dir("run-lock");
    ASSERT_TRUE(write_bytes("bank", "levels"));
    if (geteuid() == 0) {
        ASSERT_EQ(chown(".", unprivileged_id, unprivileged_id), 0);
    }
    ASSERT_EQ(chmod(".", 0555), 0);
    EXPECT_EQ(tries("bank", true), "taken, held elsewhere; then taken");
    EXPECT_FALSE(exists("bank.lock"));
    // Nothing to lock: the copies go on as before.
    EXPECT_EQ(tries("none", true), "unavailable, unavailable; then unavailable");
    ASSERT_EQ(chmod(".", 0755), 0);
}

}  // namespace
