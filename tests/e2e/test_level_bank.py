"""The level bank "demo.set" as the real game loads and saves it."""
import os
import resource
import shutil
import signal
import stat
import subprocess
import tempfile
import unittest

from harness import (CONFIG_SAVED, OPTIONS_FILE, GameRun, XvfbTestCase, hand_over, run_to_exit,
                     unprivileged_prefix)
from level_banks import SHIPPED_BANK, SOURCE_DIR, bank_of, first_node_plain, level_records, shipped_text
from test_options import options_text, quoted

NOT_SAVED = "\nDidn't save level since there was a load error.\n"


class LevelBank(XvfbTestCase):
    def new_run(self):
        run = GameRun(self.x)
        self.addCleanup(run.cleanup)
        return run

    @staticmethod
    def bank_path(run):
        return os.path.join(run.dir, "data", "demo.set")

    def put_bank(self, run, text):
        with open(self.bank_path(run), "wb") as f:
            f.write(text.encode("latin-1"))

    def get(self, path):
        with open(path, "rb") as f:
            return f.read().decode("latin-1")

    def test_a_written_bank_is_saved_back_unchanged_but_the_used_start(self):
        records = level_records(shipped_text())
        # The first level is the one used; the second is never taken into use.
        edited = [first_node_plain(records[0]), first_node_plain(records[1])] + records[2:]
        run = self.new_run()
        self.put_bank(run, bank_of(edited))
        out, code = run.start_and_quit()
        self.assertEqual(code, 0, out)
        self.assertIn("Loading level bank 'data\\demo.set'\n", out)
        self.assertTrue(out.endswith("bye bye!\nSaving level bank 'data\\demo.set'\n" + CONFIG_SAVED), out)
        expected = bank_of([records[0], first_node_plain(records[1])] + records[2:])
        self.assertEqual(self.get(self.bank_path(run)), expected)
        self.assertFalse(os.path.exists(self.bank_path(run) + ".tmp"))

    def test_a_missing_bank_gives_one_new_level_written_at_exit(self):
        run = self.new_run()
        os.remove(self.bank_path(run))
        out, code = run.start_and_quit()
        self.assertEqual(code, 0, out)
        self.assertIn("Level Bank 'demo.set' not found so creating new one.\n", out)
        self.assertIn("Saving level bank 'demo.set'\n", out)
        self.assertFalse(os.path.exists(self.bank_path(run)))
        self.assertEqual(self.get(os.path.join(run.dir, "demo.set")), bank_of([
            "  (LevelNode\n"
            "   (name \"<< level with no name >>\")\n"
            "   (width 2048)\n"
            "   (height 1024)\n"
            "   (best_time 0)\n"
            "   (best_player \"\")\n"
            "   (palette_name \"\")\n"
            "   (TrackList )\n"
            "   (HillList )\n"
            "   )\n\n"]))

    def test_value_errors_are_listed_counted_and_the_bank_is_kept(self):
        records = level_records(shipped_text())
        bad = records[0].replace("(HillList ", "(HillList (5000 0 0 0) ", 1)
        bad = bad.replace("(TrackList ", "(TrackList (#t 10 20 64 2) ", 1)
        bad = bad.replace("   (width 1024)\n", "   (width 1024 512)\n", 1)
        text = bank_of([bad] + records[1:])
        run = self.new_run()
        self.put_bank(run, text)
        run.start()
        out, code = run.wait(30)
        self.assertEqual(code, 1, out)
        self.assertIn("data\\demo.set:8: Unrecognised LevelNode section: (width 1024 512)\n", out)
        self.assertIn("data\\demo.set:13: Double expected, 2\n", out)
        self.assertIn("data\\demo.set:14: Hill-X field out of range (-1024...3072) 5000\n", out)
        self.assertIn("\n3 errors\n\n", out)
        self.assertTrue(out.endswith(NOT_SAVED + CONFIG_SAVED), out)
        self.assertEqual(self.get(self.bank_path(run)), text)

    def test_structural_errors_end_the_load_without_a_save(self):
        cases = {
            "empty": "",
            "only comments": ";;; nothing here\n",
            "no list": "LevelList\n",
            "wrong head": "(Levels (LevelNode (name \"A\")))\n",
            "wrong record": "(LevelList (LevelNod (name \"A\")))\n",
            "no level": "(LevelList )\n",
            "empty list": "()\n",
            "after the list": "(LevelList (LevelNode (name \"A\"))) (more)\n",
            "end inside": "(LevelList (LevelNode (name \"A\")\n",
            "bad token": "(LevelList (LevelNode (name \"A\") [))\n",
        }
        for what, text in cases.items():
            with self.subTest(what):
                run = self.new_run()
                self.put_bank(run, text)
                run.start()
                out, code = run.wait(30)
                self.assertEqual(code, 1, out)
                self.assertTrue(out.endswith(NOT_SAVED + CONFIG_SAVED), out)
                self.assertNotIn("Saving level bank", out)
                self.assertEqual(self.get(self.bank_path(run)), text)

    def test_a_nul_in_a_level_name_ends_every_start_and_leaves_the_bank_and_the_options_as_they_were(self):
        records = level_records(shipped_text())
        bank = bank_of([records[0].replace('(name "Meadow Loop")', '(name "Mea\0dow Loop")', 1)] + records[1:])
        options = options_text()
        first = self.new_run()
        self.put_bank(first, bank)
        with open(os.path.join(first.dir, OPTIONS_FILE), "wb") as f:
            f.write(options.encode("latin-1"))
        # The second start finds both files as the first found them.
        second = GameRun(self.x, run_dir=first.dir, out_name=".stdout-again")
        self.addCleanup(second.cleanup)
        for run in (first, second):
            run.start()
            out, code = run.wait(30)
            self.assertEqual(code, 1, out)
            self.assertTrue(out.endswith("Tokeniser reports the following error:\n\n"
                                         "data\\demo.set:7: NUL character in string: \"Mea\"\n\n"
                                         "Tokeniser errors are serious!\n" + NOT_SAVED + CONFIG_SAVED), out)
            self.assertEqual(self.get(self.bank_path(run)), bank)
            self.assertEqual(self.get(os.path.join(run.dir, OPTIONS_FILE)), options)

    def test_a_level_name_and_record_holder_of_999_characters_are_saved_whole_and_read_back(self):
        name = ('Meadow "Loop" ' + "m" * 999)[:999]
        holder = ("Ann \\ " + "a" * 999)[:999]
        records = level_records(shipped_text())
        first_level = (records[0].replace('(name "Meadow Loop")', "(name %s)" % quoted(name), 1)
                       .replace("(best_time 0)", "(best_time 5000)", 1)
                       .replace('(best_player "")', "(best_player %s)" % quoted(holder), 1))
        bank = bank_of([first_level] + records[1:])
        first = self.new_run()
        self.put_bank(first, bank)
        # The next start reads what the first wrote: the same bank again,
        # and the level it was left on by that name.
        second = GameRun(self.x, run_dir=first.dir, out_name=".stdout-again")
        self.addCleanup(second.cleanup)
        for run in (first, second):
            out, code = run.start_and_quit()
            self.assertEqual(code, 0, out)
            self.assertNotIn("string too long", out)
            self.assertEqual(self.get(self.bank_path(run)), bank)
            self.assertEqual(self.get(os.path.join(run.dir, OPTIONS_FILE)),
                             options_text(perm_selected_level=quoted(name)))

    @staticmethod
    def before_and_after():
        """A bank whose used level's start is no checkpoint, and that bank as
        the game saves it: every save shows in the file."""
        records = level_records(shipped_text())
        return (bank_of([first_node_plain(records[0])] + records[1:]),
                bank_of(records))

    def test_a_save_that_cannot_complete_leaves_the_old_bank(self):
        before, _ = self.before_and_after()
        run = self.new_run()
        self.put_bank(run, before)

        def disk_full():
            # Every write past this size fails, as on a full disk.
            signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
            resource.setrlimit(resource.RLIMIT_FSIZE, (len(before) // 2, len(before) // 2))

        # Without sound the output stays well below the limit.
        run.args, run.preexec = ["-no-sound"], disk_full
        out, code = run.start_and_quit()
        self.assertEqual(code, 0, out)
        self.assertIn("*** Warning: could not write level bank 'data\\demo.set'; it is left as it was.\n", out)
        self.assertEqual(self.get(self.bank_path(run)), before)
        self.assertFalse(os.path.exists(self.bank_path(run) + ".tmp"))

    def test_a_taken_temporary_name_gives_a_save_in_place(self):
        before, after = self.before_and_after()
        for taken_by in ("directory", "link"):
            with self.subTest(taken_by):
                run = self.new_run()
                self.put_bank(run, before)
                tmp = self.bank_path(run) + ".tmp"
                if taken_by == "directory":
                    os.mkdir(tmp)
                else:
                    os.symlink("/dev/full", tmp)
                out, code = run.start_and_quit()
                self.assertEqual(code, 0, out)
                self.assertNotIn("*** Warning", out)
                self.assertEqual(self.get(self.bank_path(run)), after)
                self.assertEqual(os.path.isdir(tmp), taken_by == "directory")
                self.assertEqual(os.path.islink(tmp), taken_by == "link")

    def test_the_save_keeps_the_mode_the_owner_and_the_links(self):
        before, after = self.before_and_after()
        cases = ["mode", "link chain", "new bank"] + (["owner"] if os.geteuid() == 0 else [])
        for case in cases:
            with self.subTest(case):
                run = self.new_run()
                bank = self.bank_path(run)
                self.put_bank(run, before)
                if case == "mode":
                    os.chmod(bank, 0o640)
                elif case == "owner":
                    os.chown(bank, 1234, 5678)
                elif case == "link chain":
                    # data/demo.set -> ../banks/current -> mine.set
                    os.makedirs(os.path.join(run.dir, "banks"))
                    real = os.path.join(run.dir, "banks", "mine.set")
                    os.rename(bank, real)
                    os.symlink("mine.set", os.path.join(run.dir, "banks", "current"))
                    os.symlink(os.path.join("..", "banks", "current"), bank)
                else:
                    os.remove(bank)
                    run.preexec = lambda: os.umask(0o027)
                out, code = run.start_and_quit()
                self.assertEqual(code, 0, out)
                self.assertNotIn("*** Warning", out)
                if case == "new bank":
                    new = os.path.join(run.dir, "demo.set")
                    self.assertEqual(stat.S_IMODE(os.stat(new).st_mode), 0o640)
                    continue
                self.assertEqual(self.get(bank), after)
                if case == "mode":
                    self.assertEqual(stat.S_IMODE(os.stat(bank).st_mode), 0o640)
                elif case == "owner":
                    self.assertEqual((os.stat(bank).st_uid, os.stat(bank).st_gid), (1234, 5678))
                else:
                    self.assertEqual(os.readlink(bank), os.path.join("..", "banks", "current"))
                    self.assertEqual(os.readlink(os.path.join(run.dir, "banks", "current")), "mine.set")
                    # The lock of the run goes beside the file that is written.
                    self.assertEqual(sorted(os.listdir(os.path.join(run.dir, "banks"))),
                                     ["current", "mine.set", "mine.set.lock"])

    def test_a_user_whom_permissions_hold_keeps_a_read_only_bank_and_saves_in_a_closed_directory(self):
        prefix, why_not = unprivileged_prefix()
        if prefix is None:
            self.skipTest(why_not)
        before, after = self.before_and_after()
        not_saved = "*** Warning: could not write level bank 'data\\demo.set'; it is left as it was.\n"
        cases = [
            # bank mode, data directory mode, saved
            ("read-only bank", 0o444, 0o755, False),
            ("directory takes no new file", 0o644, 0o555, True),
            ("both read-only", 0o444, 0o555, False),
        ]
        for what, bank_mode, dir_mode, saved in cases:
            with self.subTest(what):
                run = self.new_run()
                run.prefix = prefix
                self.put_bank(run, before)
                hand_over(run.dir)
                data = os.path.dirname(self.bank_path(run))
                os.chmod(self.bank_path(run), bank_mode)
                os.chmod(data, dir_mode)
                self.addCleanup(os.chmod, data, 0o755)
                out, code = run.start_and_quit()
                self.assertEqual(code, 0, out)
                self.assertEqual(self.get(self.bank_path(run)), after if saved else before)
                self.assertEqual(not_saved in out, not saved, out)
                self.assertEqual(stat.S_IMODE(os.stat(self.bank_path(run)).st_mode), bank_mode)
                self.assertFalse(os.path.exists(self.bank_path(run) + ".tmp"))

    def test_a_second_copy_in_the_directory_warns_and_saves_nothing(self):
        before, after = self.before_and_after()
        first = self.new_run()
        self.put_bank(first, before)
        first.start_race()
        second = GameRun(self.x, run_dir=first.dir, out_name=".stdout-second")
        self.addCleanup(second.cleanup)
        second.start()
        second.wait_window(exclude=(first.window,))
        second.wait_for_race()
        second.quit_through_menu()
        out, code = second.wait(30)
        self.assertEqual(code, 0, out)
        self.assertIn("Loading level bank 'data\\demo.set'\n"
                      "*** Warning: another copy of Kestrix is running in this directory;"
                      " this one will not save the level bank or the options file.\n", out)
        self.assertTrue(out.endswith("bye bye!\n"), out)
        self.assertEqual(self.get(self.bank_path(first)), before)

        first.wait_window()
        first.quit_through_menu()
        out, code = first.wait(30)
        self.assertEqual(code, 0, out)
        self.assertNotIn("*** Warning", out)
        self.assertEqual(self.get(self.bank_path(first)), after)

        # The lock went with the first copy: the next one saves again.
        third = GameRun(self.x, run_dir=first.dir, out_name=".stdout-third")
        self.addCleanup(third.cleanup)
        out, code = third.start_and_quit()
        self.assertEqual(code, 0, out)
        self.assertNotIn("*** Warning", out)
        self.assertTrue(out.endswith("Saving level bank 'data\\demo.set'\n" + CONFIG_SAVED), out)

    def test_the_build_copies_the_shipped_bank_only_where_none_is(self):
        script = os.path.join(SOURCE_DIR, "data", "copy_if_missing.cmake")
        with tempfile.TemporaryDirectory() as d:
            dst = os.path.join(d, "run", "data", "demo.set")
            copy = ["cmake", "-DSRC=" + SHIPPED_BANK, "-DDST=" + dst, "-P", script]
            subprocess.run(copy, check=True, capture_output=True, timeout=60)
            self.assertEqual(self.get(dst), shipped_text())
            # A bank the game has written keeps the player's records.
            with open(dst, "wb") as f:
                f.write(b"the player's bank")
            subprocess.run(copy, check=True, capture_output=True, timeout=60)
            self.assertEqual(self.get(dst), "the player's bank")


if __name__ == "__main__":
    unittest.main()
