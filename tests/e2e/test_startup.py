"""Start-up and exit of the real game."""
import os
import re
import shutil
import struct
import tempfile
import unittest

from harness import CONFIG_SAVED, RUN_DIR, GameRun, XvfbTestCase
from level_banks import bank_of, level_records, record_field, shipped_text

GREETING = "\n\nWelcome to the game\n"


class StartUp(XvfbTestCase):
    def start(self, env=None, args=()):
        run = GameRun(self.x, args=args, env=env)
        self.addCleanup(run.cleanup)
        run.start_race()
        return run

    def test_no_arguments_shows_the_window_and_quit_to_dos_leaves_with_0(self):
        run = self.start()
        self.assertTrue(run.wait_for_output("Reporting video memory of: 2048k\n"))
        # GFX_AUTODETECT opens a window of the mode's size, not a full screen.
        self.assertEqual((run.geometry["WIDTH"], run.geometry["HEIGHT"]), (640, 480))
        # And the X screen keeps its size.
        self.assertEqual(self.x.screen_size(), (1280, 1024))
        run.quit_through_menu()
        out, code = run.wait(30)
        self.assertEqual(code, 0, out)
        self.assertTrue(out.startswith(GREETING), out)
        self.assertIn("bye bye!\n", out)
        tail = out[out.index("bye bye!\n"):]
        self.assertNotIn("Reporting", tail)

    def test_window_closes_and_goodbye_comes_before_the_bank_is_saved(self):
        run = GameRun(self.x)
        self.addCleanup(run.cleanup)
        run.start_race()
        # A bank that is no plain file is written in place: as a FIFO it
        # holds the program inside its last exit hook until the test reads it.
        fifo = os.path.join(run.dir, "data", "demo.set")
        os.remove(fifo)
        os.mkfifo(fifo)
        run.quit_through_menu()
        self.assertTrue(run.wait_for_output("Saving level bank"), run.output())
        self.assertIsNone(run.proc.poll(), "the save should still be waiting")
        gone = self.x.xdotool("search", "--onlyvisible", "--name", "^kestrix$", check=False)
        self.assertEqual(gone.stdout.split(), [], "the window outlived the library's shutdown")
        with open(fifo, "rb") as f:
            saved = f.read()
        out, code = run.wait(30)
        self.assertEqual(code, 0, out)
        self.assertTrue(out.endswith("bye bye!\nSaving level bank 'data\\demo.set'\n" + CONFIG_SAVED), out)
        self.assertTrue(saved.startswith(b";;; \n"), saved[:40])

    def test_unrecognised_arguments_are_all_reported_then_exit_1(self):
        out, code = self.run_to_exit(args=["-no-sound", "fast", "-Sound"])
        self.assertEqual(code, 1)
        self.assertEqual(out, GREETING + "Unrecognized option: fast\nUnrecognized option: -Sound\n")

    def test_known_options_are_accepted(self):
        run = self.start(args=["-paranoid", "-no-paranoid", "-no-sound", "-sound"])
        run.quit_through_menu()
        out, code = run.wait(30)
        self.assertEqual(code, 0, out)
        self.assertNotIn("Unrecognized", out)

    def test_missing_datafile_is_reported_with_the_search_path(self):
        run = GameRun(self.x)
        self.addCleanup(run.cleanup)
        os.remove(os.path.join(run.dir, "data", "data.dat"))
        run.start()
        out, code = run.wait(30)
        self.assertEqual(code, 1)
        self.assertIn((
            "Unable to find file: 'data.dat'\n\n"
            "Search path = \n"
            "[0] data\\\n"
            "[1] ..\\data\\\n"
            "[2] ..\\..\\data\\\n"
            "[3] .\\\n"), out)
        self.assertNotIn("bye bye!", out)

    def test_unreadable_datafile_fails_the_assertion(self):
        run = GameRun(self.x)
        self.addCleanup(run.cleanup)
        with open(os.path.join(run.dir, "data", "data.dat"), "wb") as f:
            f.write(b"not a datafile")
        run.start()
        out, code = run.wait(30)
        self.assertEqual(code, 1, out)
        self.assertRegex(out, r"\*\*\* Assertion failed at startup\.cpp line \d+: datafile != null\n")
        self.assertNotIn("Reporting video memory", out)

    def test_a_damaged_datafile_fails_the_assertion_and_never_crashes(self):
        with open(os.path.join(RUN_DIR, "data", "data.dat"), "rb") as f:
            data = f.read()
        count = struct.unpack(">I", data[8:12])[0]
        # The first object: a NAME property, then type, stored size, size.
        name_length = struct.unpack(">I", data[20:24])[0]
        sizes = 24 + name_length + 4

        def put32(at, value):
            return data[:at] + struct.pack(">I", value) + data[at + 4:]

        def both_sizes(extra):
            size = struct.unpack(">I", data[sizes:sizes + 4])[0] + extra
            return data[:sizes] + struct.pack(">II", size, size) + data[sizes + 8:]

        # The first hog picture's type follows its name.
        hog = data.index(b"HOG_LEFT_0") + len(b"HOG_LEFT_0")
        self.assertEqual(data[hog:hog + 4], b"RLE ")
        cases = {
            "only the header": data[:8],
            "magic and count": data[:12],
            "cut inside a property": data[:20],
            "cut inside the font": data[:sizes + 100],
            "cut in half": data[:len(data) // 2],
            "one byte short": data[:-1],
            "one object more than there are": put32(8, count + 1),
            "one object fewer than there are": put32(8, count - 1),
            "a property longer than the file": put32(20, 0x7fffffff),
            "an object size that lies": both_sizes(1),
            "a hog picture of another kind": data[:hog] + b"DATA" + data[hog + 4:],
        }
        for what, damaged in cases.items():
            with self.subTest(what):
                run = GameRun(self.x)
                self.addCleanup(run.cleanup)
                with open(os.path.join(run.dir, "data", "data.dat"), "wb") as f:
                    f.write(damaged)
                run.start()
                out, code = run.wait(30)
                self.assertEqual(code, 1, out)
                self.assertRegex(out, r"\*\*\* Assertion failed at startup\.cpp line \d+: datafile != null\n"
                                      r"Saving level bank 'data\\demo\.set'\n" + re.escape(CONFIG_SAVED) + "$")

    def test_video_memory_table(self):
        # The virtual screen shows in which levels fit: a bank holding one
        # level of each size either starts or ends with "no level fits".
        records = {}
        for r in level_records(shipped_text()):
            records.setdefault((int(record_field(r, "width")), int(record_field(r, "height"))), r)
        cases = [
            (512, (1024, 512), True),
            (1023, (1024, 1024), False),
            (1024, (1024, 1024), True),
            (1024, (2048, 1024), False),
            (2047, (2048, 1024), False),
            (2048, (2048, 1024), True),
        ]
        for kb, size, fits in cases:
            with self.subTest(kb=kb, level=size):
                run = GameRun(self.x, env={"KESTRIX_VRAM_KB": str(kb)})
                self.addCleanup(run.cleanup)
                with open(os.path.join(run.dir, "data", "demo.set"), "wb") as f:
                    f.write(bank_of([records[size]]).encode("latin-1"))
                run.start()
                if fits:
                    run.wait_window()
                    run.wait_for_race()
                    run.quit_through_menu()
                out, code = run.wait(30)
                self.assertIn("Reporting video memory of: %dk\n" % kb, out)
                self.assertEqual(code, 0 if fits else 1, out)

    def test_too_little_video_memory(self):
        out, code = self.run_to_exit(env={"KESTRIX_VRAM_KB": "511"})
        self.assertEqual(code, 1)
        self.assertIn("Reporting video memory of: 511k\n"
                      "*** Kestrix needs half a megabyte of video memory to run.\n"
                      " Buy a better computer!\n", out)
        self.assertIn("bye bye!\n", out)

    def test_no_display_refuses_the_first_graphics_mode(self):
        cases = (
            ({"DISPLAY": ":99999"}, 'Unable to open the X display ":99999"'),
            ({"DISPLAY": ""}, "Unable to open an X display: DISPLAY is not set"),
        )
        for env, reason in cases:
            with self.subTest(env=env):
                out, code = self.run_to_exit(env=env)
                self.assertEqual(code, 1, out)
                # The library's shutdown, then the hooks that come before it.
                self.assertTrue(out.endswith(
                    "Loading level bank 'data\\demo.set'\n"
                    "*** Error setting graphics mode.\n" + reason + "\n"
                    "bye bye!\nSaving level bank 'data\\demo.set'\n" + CONFIG_SAVED), out)

    def test_no_alsa_library_messages_unless_asked_for(self):
        # A HOME whose ALSA default device does not exist makes the ALSA
        # library complain on any machine, with or without a sound card.
        broken = self.scratch_home()
        with open(os.path.join(broken, ".asoundrc"), "w") as f:
            f.write('pcm.!default {\n  type plug\n  slave.pcm "no_such_device"\n}\n')
        cases = (
            ("this machine's own devices", {}, False),
            ("a missing device", {"HOME": broken}, False),
            ("a missing device, messages asked for", {"HOME": broken, "KESTRIX_ALSA_ERRORS": "1"}, True),
        )
        for name, env, shown in cases:
            with self.subTest(name):
                run = GameRun(self.x, env=env)
                self.addCleanup(run.cleanup)
                # The last sample loaded, after the sound driver is installed:
                # the game ends there, through its exit hooks.
                os.remove(os.path.join(run.dir, "snd", "warning.wav"))
                run.start()
                out, code = run.wait(60)
                self.assertEqual(code, 1, out)
                self.assertIn("Unable to find file: 'warning.wav'", out)
                alsa = [l for l in out.splitlines() if l.startswith("ALSA lib ")]
                self.assertEqual(bool(alsa), shown, out)

    def scratch_home(self):
        home = tempfile.mkdtemp(prefix="kestrix-home-")
        self.addCleanup(shutil.rmtree, home, True)
        return home


if __name__ == "__main__":
    unittest.main()
