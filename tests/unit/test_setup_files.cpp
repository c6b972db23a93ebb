// "sound.cfg" and its backup "sound.bak" on the way through the setup
// utility: the backup at start-up, leaving with or without saving, and the
// user's own settings on the files (a mode, a link, read-only).
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/plat.h"
#include "setup/config_file.h"
#include "setup/dialog.h"
#include "support/child_process.h"
#include "support/scratch_dir.h"

namespace {

// A file the user chose in another run, with DOS line ends.
const char USER_CFG[] = "digi_card = 6\r\nmidi_card = 6\r\nflip_pan = 1\r\nsb_port = 220\r\nsb_dma = 1\r\n"
                        "sb_irq = 5\r\nsb_freq = 45454\r\nfm_port = \r\nmpu_port = 330\r\n";
const char OLDER_CFG[] = "digi_card = 0\r\n";
const char FRESH_CFG[] = "digi_card = 0\nmidi_card = 0\nflip_pan = 0\nsb_port = 220\nsb_dma = 1\nsb_irq = 7\n"
                         "sb_freq = 0\nfm_port = 388\nmpu_port = \n";

// A failed open leaves f in a failed state and gives "(none)". An empty file gives "" instead,
// because inserting no characters marks s as failed and not f, so the two can be told apart.
std::string read_file(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return f ? s.str() : std::string("(none)");
}

bool exists(const std::string& path)
{
    // lstat looks at the name itself, so a link whose target is gone still counts as existing.
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

int mode_of(const std::string& path)
{
    // stat follows a link, so this is the mode of the target. The mask keeps the permission bits
    // and drops the file type; -1 can never equal a real mode.
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? (int)(st.st_mode & 07777) : -1;
}

bool is_link(const std::string& path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// The names in a directory, sorted; a file left half made would show.
std::string listing(const std::string& dir)
{
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d))
            if (e->d_name[0] != '.') names.push_back(e->d_name);
        closedir(d);
    }
    // readdir gives names in no fixed order, and the tests compare the result with fixed strings.
    std::sort(names.begin(), names.end());
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : " ") + n;
    return out;
}

void make_file(const char* path, const char* text, mode_t mode)
{
    // The chmod is separate because the umask can take bits away from a mode given at creation. A
    // failure ends the process with 3, which run and run_as_user report when the file is made
    // inside their steps.
    if (!write_bytes(path, text) || chmod(path, mode) != 0) std::exit(3);
}

// Gives each test a scratch directory and a fixed umask. The steps of a run go into a child
// process and tell the parent about a failed check through a nonzero exit code; the parent then
// looks at the files left behind.
class SetupFiles : public ::testing::Test {
protected:
    // With 002 a new file made with 0666 comes out as 0664, whatever umask the tests were started
    // under. The umask belongs to the whole process, so TearDown has to put the old one back.
    void SetUp() override { old_umask = umask(002); }
    void TearDown() override { umask(old_umask); }

    // The steps of one run of the utility; its remembered start-up state
    // goes with the process.
    void run(const std::function<void()>& steps)
    {
        ChildResult r = run_in_child(steps);
        ASSERT_EQ(r.exit_code, 0) << r.out;
    }

    // The same as an ordinary user, to whom read-only means read-only.
    void run_as_user(const std::function<void()>& steps)
    {
        ChildResult r = run_in_child([&] {
            // Root passes over permission bits, so a mode such as 0444 would have no effect. The
            // order matters: the directory changes hands while the process is still root, and the
            // group goes before the user, since after setuid the process may no longer change its
            // group.
            if (geteuid() == 0 && (chown(".", 65534, 65534) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
                std::exit(2);
            steps();
        });
        ASSERT_EQ(r.exit_code, 0) << r.out;
    }

    ScratchDir scratch{"kestrix-setup-files"};
    // Bound to the path of scratch, which therefore has to be declared first: members are
    // initialised in the order of their declaration.
    const std::string& dir = scratch.path();
    mode_t old_umask = 0;
};

TEST_F(SetupFiles, LeavingWithoutSavingPutsTheStartUpFileBack)
{
    struct Case {
        const char* what;
        // What the run does between the backup and leaving; each combination has to end with the
        // same file.
        std::function<void()> during;
    } cases[] = {
        {"nothing", [] {}},
        {"Test Settings", [] { write_sound_config(); }},
        {"Autodetect Settings", [] { delete_sound_config(); }},
        {"a test, then a detection", [] { write_sound_config(), delete_sound_config(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        make_file("sound.cfg", USER_CFG, 0640);
        run([&] {
            back_up_sound_config();
            // Checked inside the child because the backup is gone again by the time the parent can
            // look.
            if (read_file("sound.bak") != USER_CFG || mode_of("sound.bak") != 0640) std::exit(4);
            c.during();
            restore_sound_config();
        });
        EXPECT_EQ(read_file("sound.cfg"), USER_CFG);
        // The odd mode 0640 shows that the mode comes back too; a file newly made under this umask
        // would have 0664.
        EXPECT_EQ(mode_of("sound.cfg"), 0640);
        EXPECT_EQ(listing(dir), "sound.cfg");
    }
}

TEST_F(SetupFiles, ExitAndSaveWritesTheDialogThenDropsTheBackup)
{
    make_file("sound.cfg", USER_CFG, 0600);
    run([] {
        back_up_sound_config();
        // With the file deleted, keep_sound_config has to create it anew, and the mode 0600 can
        // then only come from what was noted at start-up.
        delete_sound_config();
        keep_sound_config();
    });
    // No step touches the dialog in the child, so what is written are the values the dialog starts
    // with.
    EXPECT_EQ(read_file("sound.cfg"), FRESH_CFG);
    EXPECT_EQ(mode_of("sound.cfg"), 0600) << "a file the detection deleted is back with its mode";
    EXPECT_EQ(listing(dir), "sound.cfg");

    // The second half starts without any file, so there is no earlier mode to keep: 0666 less the
    // umask 002 gives 0664.
    unlink("sound.cfg");
    run([] {
        back_up_sound_config();
        keep_sound_config();
    });
    EXPECT_EQ(read_file("sound.cfg"), FRESH_CFG);
    EXPECT_EQ(mode_of("sound.cfg"), 0664) << "a new file";
    EXPECT_EQ(listing(dir), "sound.cfg");
}

TEST_F(SetupFiles, WithoutAFileAtStartNoneIsMadeOrLeftBehind)
{
    run([] {
        back_up_sound_config();
        // With nothing to copy, not even an empty backup may appear, because a later run would
        // take it for the user's last choice.
        if (exists("sound.bak")) std::exit(4);
        write_sound_config();
        if (read_file("sound.cfg") != FRESH_CFG) std::exit(5);
        restore_sound_config();
    });
    // The file written during the run is removed on leaving, since there was none at the start.
    EXPECT_EQ(listing(dir), "");
}

TEST_F(SetupFiles, ABackupLeftByAnEarlierRunHoldsTheLastKeptChoice)
{
    // A run cut short after a test wrote its settings.
    make_file("sound.bak", USER_CFG, 0644);
    make_file("sound.cfg", OLDER_CFG, 0644);
    // This run ends without leaving through either button, so the backup stays. It must not be
    // replaced by sound.cfg, which holds only the settings of the interrupted test.
    run([] { back_up_sound_config(); });
    EXPECT_EQ(read_file("sound.bak"), USER_CFG);
    run([] {
        back_up_sound_config();
        restore_sound_config();
    });
    // The second run puts back the older backup, not the OLDER_CFG it found in sound.cfg.
    EXPECT_EQ(read_file("sound.cfg"), USER_CFG);
    EXPECT_EQ(listing(dir), "sound.cfg");

    // The backup alone, the file deleted by a detection.
    rename("sound.cfg", "sound.bak");
    // Here back_up_sound_config finds no sound.cfg at all and still has to treat the existing
    // backup as the start-up state.
    run([] {
        back_up_sound_config();
        restore_sound_config();
    });
    EXPECT_EQ(read_file("sound.cfg"), USER_CFG);
    EXPECT_EQ(listing(dir), "sound.cfg");
}

TEST_F(SetupFiles, ALinkedFileIsWrittenThroughItsLink)
{
    mkdir("shared", 0755);
    make_file("shared/sound.cfg", USER_CFG, 0640);
    ASSERT_EQ(symlink("shared/sound.cfg", "sound.cfg"), 0);

    run([] {
        back_up_sound_config();
        write_sound_config();
        restore_sound_config();
    });
    // Replacing the file by a rename would turn the link into a plain file and leave the target
    // with the test's settings.
    EXPECT_TRUE(is_link("sound.cfg"));
    EXPECT_EQ(read_file("shared/sound.cfg"), USER_CFG);
    EXPECT_EQ(mode_of("shared/sound.cfg"), 0640);
    EXPECT_EQ(listing(dir), "shared sound.cfg");
    // The backup belongs beside the link; nothing may be left beside the target.
    EXPECT_EQ(listing(dir + "/shared"), "sound.cfg");

    run([] {
        back_up_sound_config();
        delete_sound_config();
        // Deleting removes the target and leaves the link dangling. Saving then has to create the
        // target again through that link.
        if (!is_link("sound.cfg") || exists("shared/sound.cfg")) std::exit(4);
        keep_sound_config();
    });
    EXPECT_TRUE(is_link("sound.cfg"));
    EXPECT_EQ(read_file("shared/sound.cfg"), FRESH_CFG);
    EXPECT_EQ(listing(dir), "shared sound.cfg");
}

TEST_F(SetupFiles, ACopyThatCannotReadOrWriteTouchesNothing)
{
    mkdir("a directory", 0755);
    make_file("target", OLDER_CFG, 0644);
    run([] {
        // The four calls cover a missing source, a directory as source, a directory as target, and
        // a missing source with a new target. The last must not leave an empty "new", which the
        // listing below would show.
        if (copy_file("missing", "target") || copy_file("a directory", "target") ||
            copy_file("target", "a directory") || copy_file("missing", "new"))
            std::exit(4);
    });
    EXPECT_EQ(read_file("target"), OLDER_CFG);
    EXPECT_EQ(listing(dir), "a directory target");
    EXPECT_EQ(listing(dir + "/a directory"), "");
}

TEST_F(SetupFiles, AFileTheUserMadeReadOnlyIsLeftAsItIs)
{
    struct Case {
        const char* what;
        bool older_backup;  // a backup left by a run cut short
        // Called in the child as the last step, in place of the button that ends the utility.
        void (*leave)();
        const char* files_after;
    } cases[] = {
        {"Exit and Save", false, keep_sound_config, "sound.cfg"},
        {"Exit Without Saving", false, restore_sound_config, "sound.cfg"},
        // Nothing this run did made it: kept while the file cannot take it back.
        {"an older backup, Exit and Save", true, keep_sound_config, "sound.bak sound.cfg"},
        {"an older backup, Exit Without Saving", true, restore_sound_config, "sound.bak sound.cfg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        run_as_user([&c] {
            make_file("sound.cfg", USER_CFG, 0444);
            if (c.older_backup) make_file("sound.bak", OLDER_CFG, 0644);
            back_up_sound_config();
            // Both have to report failure. The directory itself is writable, so an unlink would
            // succeed and the refusal has to come from the mode of the file.
            if (write_sound_config() || delete_sound_config()) std::exit(4);
            c.leave();
        });
        EXPECT_EQ(read_file("sound.cfg"), USER_CFG);
        EXPECT_EQ(mode_of("sound.cfg"), 0444);
        // A backup of a file that could not change would outlive the run
        // and later put back what it held over the user's next choice.
        EXPECT_EQ(listing(dir), c.files_after);
        if (c.older_backup) {
            EXPECT_EQ(read_file("sound.bak"), OLDER_CFG);
        }
        // Clears the directory for the next case. The unlink of a missing sound.bak fails without
        // harm.
        chmod("sound.cfg", 0644);
        unlink("sound.cfg");
        unlink("sound.bak");
    }
}

TEST_F(SetupFiles, AFileThatCouldNotBeReadAtStartUpIsNeverDeleted)
{
    run_as_user([] {
        // 0200 allows writing but not reading, so the contents cannot be saved at start-up while a
        // test can still overwrite them.
        make_file("sound.cfg", USER_CFG, 0200);
        back_up_sound_config();
        if (exists("sound.bak") || !write_sound_config()) std::exit(4);
        // There is nothing to put back, and deleting the file as if it had been absent at start-up
        // would take away a file of the user's.
        restore_sound_config();
    });
    EXPECT_EQ(mode_of("sound.cfg"), 0200);
    EXPECT_EQ(listing(dir), "sound.cfg");
}

TEST_F(SetupFiles, ADetectionOrTestChangesOnlyAFileThatCanGoBack)
{
    struct Case {
        const char* what;
        // 0 can mean "none" because no case needs a file without any permission bits.
        mode_t mode;        // of a sound.cfg at start-up, 0 for none
        bool older_backup;  // a backup left by a run cut short
        bool can_go_back;
    } cases[] = {
        {"no file", 0, false, true},
        {"a file that can be read", 0644, false, true},
        // Nothing could put it back: a detection or test would lose it.
        {"a file that cannot be read", 0200, false, false},
        {"a file that cannot be read, an older backup", 0200, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        run_as_user([&c] {
            if (c.mode) make_file("sound.cfg", USER_CFG, c.mode);
            if (c.older_backup) make_file("sound.bak", OLDER_CFG, 0644);
            back_up_sound_config();
            // The answer depends on the state that back_up_sound_config noted in this process, so
            // it is asked in the child and passed on as the exit code.
            std::exit(sound_config_can_go_back() == c.can_go_back ? 0 : 4);
        });
        chmod("sound.cfg", 0644);
        unlink("sound.cfg");
        unlink("sound.bak");
    }
}

TEST_F(SetupFiles, ADirectoryThatTakesNoNewFileGetsTheFileWrittenInPlace)
{
    run_as_user([] {
        make_file("sound.cfg", USER_CFG, 0644);
        // Without write permission on the directory no name can be added or removed, yet the
        // existing file can still be written. The old contents therefore have to be held in memory
        // for restore_sound_config.
        chmod(".", 0555);
        back_up_sound_config();
        if (exists("sound.bak") || !write_sound_config() || read_file("sound.cfg") != FRESH_CFG) std::exit(4);
        restore_sound_config();
    });
    // Opened again so that the entries of the scratch directory can be removed.
    chmod(".", 0755);
    EXPECT_EQ(read_file("sound.cfg"), USER_CFG) << "the file as it was at start-up, without a backup";
    EXPECT_EQ(listing(dir), "sound.cfg");
}

TEST_F(SetupFiles, ARequestFromOutsideClosesTheDialogsAndLeavesWithoutSaving)
{
    const int signals[] = {SIGTERM, SIGHUP, SIGINT};
    for (int sig : signals) {
        SCOPED_TRACE(sig);
        make_file("sound.cfg", USER_CFG, 0640);
        // Signal handlers and the noted request belong to the process, so each signal gets a fresh
        // child.
        ChildResult r = run_in_child([sig] {
            plat_early_init();
            plat_watch_quit_requests();
            back_up_sound_config();
            write_sound_config();
            DIALOG& exit_button = main_dialog[EXIT_WITHOUT_SAVING_BUTTON];
            DIALOG& list = digi_list_dialog[0];
            // Sends the idle message first to the open list and then to the dialog beneath it, as
            // they have to close from the inside outwards. The results are held in variables
            // first, so the file is read only after both calls.
            auto idle = [&](const char* when) {
                int list_result = list.proc(MSG_IDLE, &list, 0);
                int dialog_result = exit_button.proc(MSG_IDLE, &exit_button, 0);
                std::printf("%s: list %d, dialog %d, %s\n", when, list_result, dialog_result,
                            read_file("sound.cfg") == FRESH_CFG ? "the test's file" : "another file");
            };
            idle("idle");
            // raise returns after the handler has run, so the next idle message already finds the
            // request.
            std::raise(sig);
            idle("asked");
        });
        // 0 is D_O_K and 1 is D_CLOSE. Before the signal both stay open and the test's file
        // remains; afterwards both close and sound.cfg no longer holds the test's settings.
        EXPECT_EQ(r.out, "idle: list 0, dialog 0, the test's file\nasked: list 1, dialog 1, another file\n");
        EXPECT_EQ(read_file("sound.cfg"), USER_CFG);
        EXPECT_EQ(mode_of("sound.cfg"), 0640);
        EXPECT_EQ(listing(dir), "sound.cfg");
    }
}

}  // namespace
