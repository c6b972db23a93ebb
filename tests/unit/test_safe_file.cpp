// Whole-file writes honour what the user set on the file: its mode, owner,
// links and read-only state; a write that fails leaves the old file. Cases
// that need permissions to hold run as an unprivileged user (root passes
// them by).
#include <gtest/gtest.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/safe_file.h"
#include "support/child_process.h"
#include "support/scratch_dir.h"
#include "support/sync_calls.h"

namespace {

// Serves as both user and group number. run_case gives the files to it before the child takes it
// on.
const uid_t unprivileged_id = 65534;

// A file that cannot be opened reads as "(none)", so a failed comparison tells a missing file from
// an empty one.
std::string text_of(const char* path)
{
    std::string s;
    std::FILE* f = std::fopen(path, "rb");
    if (!f) return "(none)";
    // An int, because in a char the byte 0xff could not be told from EOF. The copy test compares
    // all 256 byte values through this function.
    int c;
    while ((c = std::fgetc(f)) != EOF) s += (char)c;
    std::fclose(f);
    return s;
}

void put(const char* path, const char* text, mode_t mode = 0644)
{
    ASSERT_TRUE(write_bytes(path, text));
    // The mode is set after the writing, so that 0444 does not stop the write and the umask has no
    // say in the result.
    ASSERT_EQ(chmod(path, mode), 0);
}

mode_t mode_of(const char* path)
{
    struct stat st;
    // The mask drops the file type and keeps the permission, set-id and sticky bits. A missing
    // file gives 0.
    return stat(path, &st) == 0 ? st.st_mode & 07777 : 0;
}

bool is_link(const char* path)
{
    struct stat st;
    // lstat looks at the link itself, where stat would report on the file it leads to.
    return lstat(path, &st) == 0 && S_ISLNK(st.st_mode);
}

bool exists(const char* path)
{
    struct stat st;
    // With lstat a link that leads nowhere, or round in a loop, still counts as existing.
    return lstat(path, &st) == 0;
}

std::string link_of(const char* path)
{
    char buf[256];
    ssize_t n = readlink(path, buf, sizeof buf);
    // readlink adds no terminating zero, so the length has to come from its result. Anything that
    // is not a link gives an empty string.
    return n < 0 ? std::string() : std::string(buf, (size_t)n);
}

FileWrite write_text(const char* path, const char* text, unsigned mode = plat_new_file_mode)
{
    // The callback's result says whether the content could be made. Returning false is how a
    // caller calls the write off.
    return plat_write_file(path, mode, [text](std::FILE* f) { return std::fputs(text, f) >= 0; });
}

// Every write past `bytes` fails, as on a full disk.
void disk_full_after(rlim_t bytes)
{
    // Left alone, the signal would kill the process at the limit. Ignored, it lets the write fail
    // with an error that the code under test can handle.
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = {bytes, bytes};
    // The hard limit comes down as well and an ordinary process cannot raise it again, so this
    // belongs only in a child.
    setrlimit(RLIMIT_FSIZE, &limit);
}

// Four times the memory a copy may take.
const off_t huge_size = 256 << 20;

// Address space for `more` bytes beyond what the process maps now.
void limit_memory_to_what_is_used_and(rlim_t more)
{
    unsigned long pages = 0;
    FILE* f = std::fopen("/proc/self/statm", "r");
    // The first number in statm is the whole mapped size in pages. If it cannot be read, the child
    // ends with a code of its own, which run_case shows beside the expected one.
    if (!f || std::fscanf(f, "%lu", &pages) != 1) std::_Exit(98);
    std::fclose(f);
    rlim_t used = (rlim_t)pages * (rlim_t)sysconf(_SC_PAGESIZE);
    // RLIMIT_AS covers everything mapped, including what the test program already has, so the
    // allowance is added to the present use. With 4096-byte pages, 5000 pages count as 20480000
    // bytes before `more`.
    struct rlimit limit = {used + more, used + more};
    if (setrlimit(RLIMIT_AS, &limit) != 0) std::_Exit(98);
}

// Runs a write with its flushes and renames recorded into "sync.log".
FileWrite logging_sync_calls(const std::function<FileWrite()>& write)
{
    std::vector<std::string> calls;
    FileWrite r;
    {
        // The inner block ends the recording before sync.log is written, so the log does not pick
        // up its own making.
        SyncCallLog log(calls);
        r = write();
    }
    // The write runs in a child whose memory the parent cannot see, so the calls are handed over
    // in a file.
    std::FILE* f = std::fopen("sync.log", "w");
    if (!f) std::_Exit(97);
    for (const std::string& line : calls) std::fprintf(f, "%s\n", line.c_str());
    std::fclose(f);
    return r;
}

// What "sync.log" shows of the file now at `path` in the current
// directory: its whole content flushed under the temporary name, then the
// rename that gave it its name, then the directory flushed so that the
// rename holds.
void expect_on_disk_before_renamed(const char* path)
{
    std::vector<std::string> calls;
    std::FILE* f = std::fopen("sync.log", "r");
    ASSERT_TRUE(f);
    char line[256];
    while (std::fgets(line, sizeof line, f)) calls.emplace_back(line, std::strcspn(line, "\n"));
    std::fclose(f);
    struct stat st;
    ASSERT_EQ(stat(path, &st), 0);
    // The keys are taken after the write, yet they must match a flush made under the temporary
    // name. This works because a key goes with the file and not with its name.
    const std::string file = sync_file_key(path), directory = sync_file_key(".");
    const std::string log = ::testing::PrintToString(calls);
    const auto renamed = std::find(calls.begin(), calls.end(), "rename " + file);
    ASSERT_TRUE(renamed != calls.end()) << "the file was not renamed into place: " << log;
    // The size is part of the entry, so a flush made when only some of the content was there does
    // not match. For "new\n" the entry ends in 4.
    const std::string whole = "flush " + file + " " + std::to_string((long long)st.st_size);
    // The search stops at the rename, and getting `renamed` back means nothing was found. A flush
    // that comes only after the rename does not count.
    EXPECT_TRUE(std::find(calls.begin(), renamed, whole) != renamed)
        << "no flush of all " << st.st_size << " bytes before the rename: " << log;
    const auto directory_flushed = [&directory](const std::string& c) {
        // Tests only the start of the entry, since the size logged for a directory does not
        // matter.
        return c.rfind("flush " + directory + " ", 0) == 0;
    };
    EXPECT_TRUE(std::find_if(renamed, calls.end(), directory_flushed) != calls.end())
        << "no flush of the directory after the rename: " << log;
}

bool is_root()
{
    return geteuid() == 0;
}

// One row of a table for run_case. set_up and check run in the test process and write runs in a
// child between them, so its umask, limits and user do not carry over to the next row.
struct Case {
    const char* what;
    bool unprivileged;  // run as a user whom the permissions hold
    bool needs_root;    // the set-up gives a file to another user or makes a device
    std::function<void()> set_up;
    std::function<FileWrite()> write;  // runs in a child process
    // Comes back from the child as its exit code.
    FileWrite expected;
    std::function<void()> check;
};

void run_case(const Case& c)
{
    SCOPED_TRACE(c.what);
    // Passes over this row only; the rest of the table still runs.
    if (c.needs_root && !is_root()) {
        std::printf("[ SKIPPED  ] %s: its set-up needs root\n", c.what);
        return;
    }
    ScratchDir dir("safe-file");
    // When the tests already run as an ordinary user, permissions hold anyway and there is nothing
    // to drop.
    const bool drop = c.unprivileged && is_root();
    // Gives each case the same starting mode, so that a restriction on the directory comes from
    // its own set-up.
    ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
    c.set_up();
    // The user's own files in the user's own directory, unless the case
    // gives them to someone else.
    if (drop && !c.needs_root) {
        for (const char* name : {"f", "f.bak", "f.tmp"}) {
            if (exists(name)) {
                // lchown gives away a link itself and leaves the file it leads to alone.
                ASSERT_EQ(lchown(name, unprivileged_id, unprivileged_id), 0);
            }
        }
    }
    if (drop) {
        // Done even when the file belongs to someone else. The user can then make new files here,
        // and the file's owner is the only obstacle left. The mode is kept, so a directory set to
        // 0555 stays closed.
        ASSERT_EQ(chown(".", unprivileged_id, unprivileged_id), 0);
    }
    // A failed ASSERT in set_up returns from that lambda only, so it has to be looked for here, or
    // the write would run on a half-made directory.
    if (!::testing::Test::HasFatalFailure()) {
        ChildResult r = run_in_child([&c, drop] {
            // The order matters: groups first, then the group id, the user id last, because giving
            // up the user id takes away the right to change the others. The saved ids are set too,
            // so there is no way back to root.
            if (drop && (setgroups(0, nullptr) != 0 || setresgid(unprivileged_id, unprivileged_id, unprivileged_id) != 0 ||
                         setresuid(unprivileged_id, unprivileged_id, unprivileged_id) != 0))
                std::_Exit(99);
            // _Exit leaves without running destructors or exit handlers, which belong to the
            // parent's copy of the test program.
            std::_Exit((int)c.write());
        });
        // A child killed by a signal, such as the alarm in the pipe case, fails here and has no
        // exit code to compare.
        ASSERT_TRUE(r.exited) << r.out;
        ASSERT_NE(r.exit_code, 99) << "could not drop privileges";
        EXPECT_EQ(r.exit_code, (int)c.expected);
        c.check();
        // Nothing is left under the temporary name but what was there.
        struct stat st;
        // A directory is let pass because one case puts it there to block the temporary name.
        EXPECT_TRUE(lstat("f.tmp", &st) != 0 || S_ISDIR(st.st_mode));
    }
    chmod(dir.path().c_str(), 0755);  // so that it can be removed
}

// The set-up for cases that start from an empty directory.
void nothing() {}

TEST(SafeFile, WritesHonourTheFile)
{
    auto write_f = [] { return write_text("f", "new\n"); };
    const Case cases[] = {
        {"a new file gets the given mode less the umask", false, false, nothing,
         [] {
             // 0664 without the bits in 022 is 0644. The umask is set in the child, so the parent
             // keeps its own.
             umask(022);
             return write_text("f", "new\n", 0664);
         },
         FileWrite::written,
         [] {
             EXPECT_EQ(text_of("f"), "new\n");
             EXPECT_EQ(mode_of("f"), 0644u);
         }},
        {"a new file under a group umask", false, false, nothing,
         [] {
             // 002 takes away only write permission for others, which 0664 does not give, so the
             // mode stays whole.
             umask(002);
             return write_text("f", "new\n", 0664);
         },
         FileWrite::written, [] { EXPECT_EQ(mode_of("f"), 0664u); }},
        {"an old file keeps its mode", false, false, [] { put("f", "old\n", 0604); }, write_f, FileWrite::written,
         [] {
             EXPECT_EQ(text_of("f"), "new\n");
             // 0604 is a mode that no usual umask would make from the default, so it can only have
             // been carried over from the old file.
             EXPECT_EQ(mode_of("f"), 0604u);
         }},
        {"an old file keeps its owner and group", false, true,
         [] {
             put("f", "old\n");
             // Two different numbers, so that an owner and group mixed up would show.
             ASSERT_EQ(chown("f", 1234, 5678), 0);
         },
         write_f, FileWrite::written,
         [] {
             struct stat st;
             ASSERT_EQ(stat("f", &st), 0);
             EXPECT_EQ(st.st_uid, 1234u);
             EXPECT_EQ(st.st_gid, 5678u);
             EXPECT_EQ(text_of("f"), "new\n");
         }},
        {"a chain of links is followed and stays", false, false,
         [] {
             ASSERT_EQ(mkdir("sub", 0755), 0);
             put("sub/real", "old\n", 0640);
             ASSERT_EQ(symlink("sub/real", "l2"), 0);
             ASSERT_EQ(symlink("l2", "f"), 0);
         },
         write_f, FileWrite::written,
         [] {
             // Both links must still be links. A rename onto "f" itself would have put a plain
             // file in place of the first one.
             EXPECT_EQ(link_of("f"), "l2");
             EXPECT_EQ(link_of("l2"), "sub/real");
             EXPECT_EQ(text_of("sub/real"), "new\n");
             EXPECT_EQ(mode_of("sub/real"), 0640u);
             // The temporary file belongs beside the real file and not beside the link, and it
             // must be gone afterwards.
             EXPECT_FALSE(exists("sub/real.tmp"));
         }},
        {"a link to no file makes the file it names", false, false,
         [] { ASSERT_EQ(symlink("named", "f"), 0); }, write_f, FileWrite::written,
         [] {
             EXPECT_TRUE(is_link("f"));
             EXPECT_EQ(text_of("named"), "new\n");
         }},
        {"a loop of links is left", false, false,
         [] {
             // f and g name each other, so no file is ever reached and there is nothing to write.
             ASSERT_EQ(symlink("g", "f"), 0);
             ASSERT_EQ(symlink("f", "g"), 0);
         },
         write_f, FileWrite::untouched,
         [] {
             EXPECT_EQ(link_of("f"), "g");
             EXPECT_EQ(link_of("g"), "f");
         }},
        {"a link to a device is written in place", false, false, [] { ASSERT_EQ(symlink("/dev/null", "f"), 0); },
         write_f, FileWrite::written,
         [] {
             struct stat st;
             ASSERT_EQ(stat("/dev/null", &st), 0);
             // A rename would have put an ordinary file where the device was.
             EXPECT_TRUE(S_ISCHR(st.st_mode));
             EXPECT_FALSE(exists("/dev/null.tmp"));
             EXPECT_TRUE(is_link("f"));
         }},
        {"the new content is on disk before it takes the old one's place", false, false, [] { put("f", "old\n"); },
         [write_f] { return logging_sync_calls(write_f); }, FileWrite::written,
         [] {
             EXPECT_EQ(text_of("f"), "new\n");
             expect_on_disk_before_renamed("f");
         }},
        {"a temporary file left by a cut save is replaced", false, false,
         [] {
             put("f", "old\n");
             put("f.tmp", "half a sa");
         },
         write_f, FileWrite::written,
         [] {
             EXPECT_EQ(text_of("f"), "new\n");
             EXPECT_FALSE(exists("f.tmp"));
         }},
        {"a temporary name taken by a directory: in place", false, false,
         [] {
             put("f", "old\n", 0600);
             // The directory cannot be opened as a file, so the way by a temporary file is closed
             // and the old file has to be written directly.
             ASSERT_EQ(mkdir("f.tmp", 0755), 0);
         },
         write_f, FileWrite::written,
         [] {
             EXPECT_EQ(text_of("f"), "new\n");
             EXPECT_EQ(mode_of("f"), 0600u);
         }},
        {"hard links are written in place, so every name sees it", false, false,
         [] {
             // At 25 bytes the old text is longer than the 4 new ones, so a write in place that
             // did not cut the file would leave a rest behind.
             put("f", "old, longer than the new\n");
             ASSERT_EQ(link("f", "g"), 0);
         },
         write_f, FileWrite::written,
         [] {
             EXPECT_EQ(text_of("f"), "new\n");
             // A rename would give only "f" the new file and leave "g" on the old content.
             EXPECT_EQ(text_of("g"), "new\n");
         }},
        {"content that cannot be made writes nothing", false, false, [] { put("f", "old\n"); },
         [] { return plat_write_file("f", plat_new_file_mode, [](std::FILE*) { return false; }); },
         FileWrite::untouched, [] { EXPECT_EQ(text_of("f"), "old\n"); }},
        {"a write that fails leaves the old file", false, false, [] { put("f", "old\n", 0640); },
         [] {
             // The text has 16 bytes and the write stops at 4. It fails while it is still going to
             // the temporary file, so the old content is not touched.
             disk_full_after(4);
             return write_text("f", "the new content\n");
         },
         FileWrite::untouched,
         [] {
             EXPECT_EQ(text_of("f"), "old\n");
             EXPECT_EQ(mode_of("f"), 0640u);
             EXPECT_FALSE(exists("f.tmp"));
         }},
        {"a read-only file is left", true, false, [] { put("f", "old\n", 0444); }, write_f, FileWrite::untouched,
         [] {
             // The directory would allow a rename, which does not ask for write permission on the
             // file. The file's own mode has to be respected separately.
             EXPECT_EQ(text_of("f"), "old\n");
             EXPECT_EQ(mode_of("f"), 0444u);
         }},
        {"a directory that takes no new file: in place", true, false,
         [] {
             put("f", "old, longer than the new\n", 0666);
             // Closed only after the file is in it, since an unprivileged run could not create one
             // later. The 0666 file can still be opened for writing.
             ASSERT_EQ(chmod(".", 0555), 0);
         },
         write_f, FileWrite::written,
         [] {
             EXPECT_EQ(text_of("f"), "new\n");
             EXPECT_EQ(mode_of("f"), 0666u);
         }},
        {"no new file in a directory that takes none", true, false, [] { ASSERT_EQ(chmod(".", 0555), 0); },
         write_f, FileWrite::untouched, [] { EXPECT_FALSE(exists("f")); }},
        {"in place and the write fails: cut short", true, false,
         [] {
             put("f", "old\n", 0666);
             ASSERT_EQ(chmod(".", 0555), 0);
         },
         [] {
             // Here the old file itself is being written, so its content is already lost when the
             // limit of 4 bytes is reached. "the " remains, and cut_short is what tells the caller
             // so.
             disk_full_after(4);
             return write_text("f", "the new content\n");
         },
         FileWrite::cut_short, [] { EXPECT_EQ(text_of("f"), "the "); }},
        {"an owner the file could not keep: in place", true, true,
         [] {
             put("f", "old\n", 0666);
             // A new file would belong to the unprivileged user, who cannot give it to root. Only
             // writing in place, which 0666 allows, keeps the owner.
             ASSERT_EQ(chown("f", 0, 0), 0);
         },
         write_f, FileWrite::written,
         [] {
             struct stat st;
             ASSERT_EQ(stat("f", &st), 0);
             EXPECT_EQ(st.st_uid, 0u);
             EXPECT_EQ(text_of("f"), "new\n");
         }},
    };
    for (const Case& c : cases) run_case(c);
}

TEST(SafeFile, CopiesAndBackupsPutBack)
{
    const std::string bytes = [] {
        std::string s;
        // Each byte value once, including zero, carriage return and line feed, so a copy that
        // treats its content as text would show.
        for (int i = 0; i < 256; i++) s += (char)i;
        return s;
    }();
    const Case cases[] = {
        {"a copy is byte for byte", false, false, [&bytes] { ASSERT_TRUE(write_bytes("src", bytes)); },
         [] {
             umask(022);
             return plat_copy_file("src", "f", 0664);
         },
         FileWrite::written,
         [&bytes] {
             EXPECT_EQ(text_of("f"), bytes);
             EXPECT_EQ(mode_of("f"), 0644u);
         }},
        {"a copy is on disk before it takes the old one's place", false, false,
         [&bytes] {
             // The source is 256 bytes long, so the flush looked for before the rename must be of
             // 256 bytes.
             ASSERT_TRUE(write_bytes("src", bytes));
             put("f", "old\n");
         },
         [] { return logging_sync_calls([] { return plat_copy_file("src", "f", 0664); }); }, FileWrite::written,
         [&bytes] {
             EXPECT_EQ(text_of("f"), bytes);
             expect_on_disk_before_renamed("f");
         }},
        {"a copy larger than the memory it may use goes over whole", false, false,
         [] {
             FILE* f = std::fopen("src", "wb");
             ASSERT_TRUE(f);
             // Seeking past the end leaves a gap that reads as zeros, so a file of 268435456 bytes
             // is made by writing just the last four.
             ASSERT_EQ(std::fseek(f, huge_size - 4, SEEK_SET), 0);
             ASSERT_GE(std::fputs("end\n", f), 0);
             ASSERT_EQ(std::fclose(f), 0);
         },
         [] {
             // Allows 64 MiB more than is mapped now, a quarter of the file, so a copy that takes
             // the whole file into memory cannot succeed.
             limit_memory_to_what_is_used_and(64 << 20);
             return plat_copy_file("src", "f", 0664);
         },
         FileWrite::written,
         [] {
             struct stat st;
             ASSERT_EQ(stat("f", &st), 0);
             EXPECT_EQ(st.st_size, huge_size);
             FILE* f = std::fopen("f", "rb");
             ASSERT_TRUE(f);
             // Four bytes are read into five zeroed ones, which leaves the terminator that the
             // string comparison needs.
             char tail[5] = {};
             EXPECT_EQ(std::fseek(f, huge_size - 4, SEEK_SET), 0);
             EXPECT_EQ(std::fread(tail, 1, 4, f), 4u);
             std::fclose(f);
             EXPECT_STREQ(tail, "end\n");
         }},
        {"a copy from a pipe touches nothing and waits for no writer", false, false,
         [] {
             put("f", "old\n");
             // Opening a pipe for reading normally waits until someone opens it for writing, and
             // here nobody does.
             ASSERT_EQ(mkfifo("src", 0644), 0);
         },
         [] {
             alarm(20);  // a copy that waits for a writer ends here
             return plat_copy_file("src", "f", 0664);
         },
         FileWrite::untouched, [] { EXPECT_EQ(text_of("f"), "old\n"); }},
        {"a copy from no source touches nothing", false, false, [] { put("f", "old\n"); },
         [] { return plat_copy_file("src", "f", 0664); }, FileWrite::untouched,
         [] { EXPECT_EQ(text_of("f"), "old\n"); }},
        {"a backup goes back and the file keeps its mode", false, false,
         [] {
             put("f", "changed\n", 0640);
             // The backup has a different mode from the file, so the check can tell which of the
             // two was kept: 0640 is the file's.
             put("f.bak", "saved\n", 0600);
         },
         [] { return plat_replace_file("f.bak", "f"); }, FileWrite::written,
         [] {
             EXPECT_EQ(text_of("f"), "saved\n");
             EXPECT_EQ(mode_of("f"), 0640u);
             EXPECT_FALSE(exists("f.bak"));
         }},
        {"a backup goes back onto a link's file", false, false,
         [] {
             put("real", "changed\n");
             ASSERT_EQ(symlink("real", "f"), 0);
             put("f.bak", "saved\n");
         },
         [] { return plat_replace_file("f.bak", "f"); }, FileWrite::written,
         [] {
             // The content goes to the file behind the link, and the link keeps its target.
             EXPECT_EQ(link_of("f"), "real");
             EXPECT_EQ(text_of("real"), "saved\n");
             EXPECT_FALSE(exists("f.bak"));
         }},
        {"a backup goes back where the file is gone", false, false, [] { put("f.bak", "saved\n", 0640); },
         [] { return plat_replace_file("f.bak", "f"); }, FileWrite::written,
         [] {
             EXPECT_EQ(text_of("f"), "saved\n");
             // With no file left to take a mode from, the one the backup has is used.
             EXPECT_EQ(mode_of("f"), 0640u);
             EXPECT_FALSE(exists("f.bak"));
         }},
        {"no backup: nothing changes", false, false, [] { put("f", "changed\n"); },
         [] { return plat_replace_file("f.bak", "f"); }, FileWrite::untouched,
         [] { EXPECT_EQ(text_of("f"), "changed\n"); }},
        {"a read-only file keeps its content and the backup stays", true, false,
         [] {
             put("f", "changed\n", 0444);
             put("f.bak", "saved\n");
         },
         [] { return plat_replace_file("f.bak", "f"); }, FileWrite::untouched,
         [] {
             EXPECT_EQ(text_of("f"), "changed\n");
             // The backup may go only once its content is back in place. Here it is still needed.
             EXPECT_EQ(text_of("f.bak"), "saved\n");
         }},
        {"a directory that takes no new file: copied in place", true, false,
         [] {
             put("f", "changed\n", 0666);
             put("f.bak", "saved\n");
             // A closed directory does not let f.bak be removed either, so the check says nothing
             // of it. The result is still `written`, because the content is back.
             ASSERT_EQ(chmod(".", 0555), 0);
         },
         [] { return plat_replace_file("f.bak", "f"); }, FileWrite::written,
         [] {
             EXPECT_EQ(text_of("f"), "saved\n");
             EXPECT_EQ(mode_of("f"), 0666u);
         }},
    };
    for (const Case& c : cases) run_case(c);
}

// A delete in the terms of a write: written when the file is gone.
FileWrite delete_f()
{
    // Turns the yes or no into a FileWrite so that run_case can serve deletes too. A file that was
    // never there counts as written, since it is gone either way.
    return plat_delete_file_behind("f") ? FileWrite::written : FileWrite::untouched;
}

// Removing a name asks for write permission on the directory, not on the file. The read-only case
// therefore holds only if the delete looks at the file's own mode first.
TEST(SafeFile, DeletesHonourTheFile)
{
    const Case cases[] = {
        {"a file goes", false, false, [] { put("f", "old\n"); }, delete_f, FileWrite::written,
         [] { EXPECT_FALSE(exists("f")); }},
        {"no file: nothing to do", false, false, nothing, delete_f, FileWrite::written,
         [] { EXPECT_FALSE(exists("f")); }},
        {"through a chain of links the file goes and the links stay", false, false,
         [] {
             ASSERT_EQ(mkdir("sub", 0755), 0);
             put("sub/real", "old\n");
             ASSERT_EQ(symlink("sub/real", "l2"), 0);
             ASSERT_EQ(symlink("l2", "f"), 0);
         },
         delete_f, FileWrite::written,
         [] {
             EXPECT_EQ(link_of("f"), "l2");
             EXPECT_EQ(link_of("l2"), "sub/real");
             // The links now lead nowhere, which exists() and link_of() can still tell, as neither
             // follows a link.
             EXPECT_FALSE(exists("sub/real"));
         }},
        {"a read-only file is left", true, false, [] { put("f", "old\n", 0444); }, delete_f, FileWrite::untouched,
         [] { EXPECT_EQ(text_of("f"), "old\n"); }},
        {"a directory is left", false, false, [] { ASSERT_EQ(mkdir("f", 0755), 0); }, delete_f,
         FileWrite::untouched, [] { EXPECT_TRUE(exists("f")); }},
        {"a link to a device is left, and the device", false, true,
         [] {
             // A null device of its own, which a write can open.
             ASSERT_EQ(mknod("null", S_IFCHR | 0666, makedev(1, 3)), 0);
             ASSERT_EQ(symlink("null", "f"), 0);
         },
         delete_f, FileWrite::untouched,
         [] {
             EXPECT_TRUE(is_link("f"));
             // Both the link and what it names must survive, since only ordinary files may be
             // deleted through a link.
             EXPECT_TRUE(exists("null"));
         }},
        {"a loop of links is left", false, false,
         [] {
             ASSERT_EQ(symlink("g", "f"), 0);
             ASSERT_EQ(symlink("f", "g"), 0);
         },
         delete_f, FileWrite::untouched, [] { EXPECT_EQ(link_of("f"), "g"); }},
    };
    for (const Case& c : cases) run_case(c);
}

TEST(SafeFile, ReadsAndModesThroughLinks)
{
    ScratchDir dir("safe-file");
    // The length is given because the zero in second place would otherwise end the string after
    // "a".
    const std::string bytes("a\0b\r\n\xff", 6);
    ASSERT_TRUE(write_bytes("real", bytes));
    ASSERT_EQ(chmod("real", 0640), 0);
    ASSERT_EQ(symlink("real", "f"), 0);
    ASSERT_EQ(mkdir("a directory", 0755), 0);

    // Filled beforehand so that a read that adds to the string instead of replacing it would show.
    std::string read = "before";
    EXPECT_TRUE(plat_read_file("f", read));
    EXPECT_EQ(read, bytes);
    unsigned mode = 0;
    EXPECT_TRUE(plat_file_mode("f", mode));
    // The mode is that of the file behind the link and not of the link itself.
    EXPECT_EQ(mode, 0640u);

    ASSERT_EQ(mkfifo("a pipe", 0644), 0);
    read = "before";
    // The limit counts bytes and is inclusive: 5 is too few for these 6 bytes, and 6 is enough. A
    // refused read leaves the string as it was.
    EXPECT_FALSE(plat_read_file("f", read, bytes.size() - 1)) << "more than it may hold";
    EXPECT_EQ(read, "before");
    EXPECT_TRUE(plat_read_file("f", read, bytes.size()));
    EXPECT_EQ(read, bytes);

    // None of these is an ordinary file with content to give. The pipe has no writer, so it must
    // be refused without waiting for one.
    for (const char* unreadable : {"missing", "a directory", "a pipe"}) {
        SCOPED_TRACE(unreadable);
        read = "before";
        EXPECT_FALSE(plat_read_file(unreadable, read));
        EXPECT_EQ(read, "before");
    }
    mode = 1;
    EXPECT_FALSE(plat_file_mode("missing", mode));
    // On failure the caller's value stays, so a default set beforehand survives.
    EXPECT_EQ(mode, 1u);
}

}  // namespace
