"""The level bank "demo.set" as the real game loads and saves it."""
import os
import shutil
import subprocess
import tempfile
import unittest

from harness import GameRun, XvfbTestCase, run_to_exit
from level_banks import SHIPPED_BANK, SOURCE_DIR, bank_of, first_node_plain, level_records, shipped_text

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

    def run_and_escape(self, run):
        run.start()
        run.wait_window()
        run.key("Escape")
        return run.wait(30)

    def test_a_written_bank_is_saved_back_unchanged_but_the_used_start(self):
        records = level_records(shipped_text())
        # The first level is the one used; the second is never taken into use.
        edited = [first_node_plain(records[0]), first_node_plain(records[1])] + records[2:]
        run = self.new_run()
        self.put_bank(run, bank_of(edited))
        out, code = self.run_and_escape(run)
        self.assertEqual(code, 0, out)
        self.assertIn("Loading level bank 'data\\demo.set'\n", out)
        self.assertTrue(out.endswith("bye bye!\nSaving level bank 'data\\demo.set'\n"), out)
        expected = bank_of([records[0], first_node_plain(records[1])] + records[2:])
        self.assertEqual(self.get(self.bank_path(run)), expected)
        self.assertFalse(os.path.exists(self.bank_path(run) + ".tmp"))

    def test_a_missing_bank_gives_one_new_level_written_at_exit(self):
        run = self.new_run()
        os.remove(self.bank_path(run))
        out, code = self.run_and_escape(run)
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
        self.assertTrue(out.endswith(NOT_SAVED), out)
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
                self.assertTrue(out.endswith(NOT_SAVED), out)
                self.assertNotIn("Saving level bank", out)
                self.assertEqual(self.get(self.bank_path(run)), text)

    def test_a_save_that_cannot_complete_leaves_the_old_bank(self):
        records = level_records(shipped_text())
        text = bank_of([first_node_plain(records[0])] + records[1:])
        for way in ("disk full", "no temporary file"):
            with self.subTest(way):
                run = self.new_run()
                self.put_bank(run, text)
                tmp = self.bank_path(run) + ".tmp"
                if way == "disk full":
                    os.symlink("/dev/full", tmp)
                else:
                    os.mkdir(tmp)
                out, code = self.run_and_escape(run)
                self.assertEqual(code, 0, out)
                self.assertIn("*** Warning: could not write level bank 'data\\demo.set'; it is left as it was.\n", out)
                self.assertEqual(self.get(self.bank_path(run)), text)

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
