"""Start-up and exit of the real game."""
import os
import unittest

from harness import GameRun, Xvfb, run_to_exit, read_ppm

GREETING = "\n\nWelcome to the game\n"


class StartUp(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.x = Xvfb().__enter__()

    @classmethod
    def tearDownClass(cls):
        cls.x.__exit__(None, None, None)

    def start_and_escape(self, env=None, args=()):
        run = GameRun(self.x, args=args, env=env)
        self.addCleanup(run.cleanup)
        run.start()
        run.wait_window()
        return run

    def test_no_arguments_shows_the_window_and_escape_leaves_with_0(self):
        run = self.start_and_escape()
        self.assertTrue(run.wait_for_output("Reporting video memory of: 2048k\n"))
        shot = run.screenshot("startup")
        w, h, _ = read_ppm(shot)
        self.assertEqual((w, h), (1280, 1024))
        run.key("Escape")
        out, code = run.wait(30)
        self.assertEqual(code, 0, out)
        self.assertTrue(out.startswith(GREETING), out)
        # The goodbye comes once the window has gone, before the files are saved.
        self.assertIn("bye bye!\n", out)
        tail = out[out.index("bye bye!\n"):]
        self.assertNotIn("Reporting", tail)

    def test_unrecognised_arguments_are_all_reported_then_exit_1(self):
        out, code, d = run_to_exit(self.x, args=["-no-sound", "fast", "-Sound"])
        self.addCleanup(lambda: __import__("shutil").rmtree(os.path.dirname(d), ignore_errors=True))
        self.assertEqual(code, 1)
        self.assertEqual(out, GREETING + "Unrecognized option: fast\nUnrecognized option: -Sound\n")

    def test_known_options_are_accepted(self):
        run = self.start_and_escape(args=["-paranoid", "-no-paranoid", "-no-sound", "-sound"])
        run.key("Escape")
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

    def test_video_memory_table(self):
        for kb in (512, 1024, 2048):
            with self.subTest(kb=kb):
                run = self.start_and_escape(env={"KESTRIX_VRAM_KB": str(kb)})
                run.key("Escape")
                out, code = run.wait(30)
                self.assertEqual(code, 0, out)
                self.assertIn("Reporting video memory of: %dk\n" % kb, out)

    def test_too_little_video_memory(self):
        out, code, d = run_to_exit(self.x, env={"KESTRIX_VRAM_KB": "511"})
        self.addCleanup(lambda: __import__("shutil").rmtree(os.path.dirname(d), ignore_errors=True))
        self.assertEqual(code, 1)
        self.assertIn("Reporting video memory of: 511k\n"
                      "*** Kestrix needs half a megabyte of video memory to run.\n"
                      " Buy a better computer!\n", out)
        self.assertIn("bye bye!\n", out)

    def test_no_display_is_a_clear_fatal_error(self):
        env = {"DISPLAY": ":99999"}
        out, code, d = run_to_exit(self.x, env=env)
        self.addCleanup(lambda: __import__("shutil").rmtree(os.path.dirname(d), ignore_errors=True))
        self.assertEqual(code, 1, out)
        self.assertIn("*** Unable to initialise Allegro", out)


if __name__ == "__main__":
    unittest.main()
