"""The scroll of the game window: the platform's scroll shows what the
library's own shows, wherever the view goes, and after a mode change on a
small level the view still reaches every part of a larger one."""
import os
import subprocess
import time
import unittest

from harness import BUILD_DIR, OPTIONS_FILE, GameRun, Note, XvfbTestCase, cost, race_message_shown
from level_banks import bank_of, level_records, shipped_text
from test_menus import SELECTION
from test_options import options_text
from test_race import player1_colours

# The check's exit code when it cannot run here (the speed-ups off, another
# release of the library), with the reason on its output.
CHECK_SKIPPED = 77

CHECK = os.environ.get("KESTRIX_WINDOW_SCROLL_CHECK") or os.path.join(BUILD_DIR, "tests", "window_scroll_check")

# A level of the largest size whose track lies in its far corner: up the
# right-hand side from the start at (1900, 1760), a second checkpoint at
# the top-left turn, and back round below. Player 1, alone on the grid,
# stands just below the start, so the view on the car comes to rest at the
# picture's bottom-right corner in every mode.
FAR_CORNER = ("  (LevelNode\n"
              "   (name \"Far Corner\")\n"
              "   (width 2048)\n"
              "   (height 1024)\n"
              "   (best_time 0)\n"
              "   (best_player \"\")\n"
              "   (palette_name \"meadow\")\n"
              "   (TrackList (#t 1900 1760 ) ( 1900 1250 ) (#t 1400 1250 ) ( 1400 1950 ) ( 1900 1950 ) )\n"
              "   (HillList (300 300 2 60) )\n"
              "   )\n\n")


class WindowScroll(XvfbTestCase):
    def test_the_window_shows_what_the_librarys_scroll_shows(self):
        r = subprocess.run([CHECK], env=self.x.env(), stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                           timeout=120)
        out = r.stdout.decode("latin-1")
        if r.returncode == CHECK_SKIPPED:
            self.skipTest(out.strip().removeprefix("skipped: "))
        self.assertEqual(r.returncode, 0, out)
        self.assertIn("0 of 13 cases differ", out)


class ViewAfterModeChange(XvfbTestCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        # One press of F9 is one mode step.
        subprocess.run(["xset", "-display", cls.x.display, "r", "off"], check=True, timeout=30)

    def start(self, options):
        """The game on Meadow Loop, with the far-corner level next in the
        bank, once player 1 shows on the first level."""
        run = GameRun(self.x, args=["-no-sound"])
        self.addCleanup(run.cleanup)
        meadow = level_records(shipped_text())[0]
        with open(os.path.join(run.dir, "data", "demo.set"), "wb") as f:
            f.write(bank_of([meadow, FAR_CORNER]).encode("latin-1"))
        with open(os.path.join(run.dir, OPTIONS_FILE), "wb") as f:
            f.write(options.encode("latin-1"))
        run.start_race()
        self.colours = player1_colours(run.dir, "meadow")
        run.wait_for_screen(lambda s: s.centroid(self.colours)[2] > 30, "mode-change-first-level")
        return run

    def choose_far_corner(self, run, name):
        """The main menu's "Choose another level", one row down from the
        current level, Enter; the window once the view has come to rest on
        player 1 for a second and the race's messages are over. The car
        itself creeps on for a long while (the wheels creep before the
        start), but the view at the picture's far corner stays: its grass
        is grained, so a view a pixel away differs in most of the window's
        pixels, the car, the hogs and the checkpoint mark in few."""
        run.open_main_menu()
        run.keys("Down", "Down", "Return")
        # The chooser's rows are as wide as the view: its selected row's box
        # is twice the main menu's.
        run.wait_for_screen(lambda s: s.count(SELECTION, 0, 0, s.w, s.h, 0) > 10000, name + "-level-chooser")
        run.keys("Down", "Return")
        since = {}

        def at_rest(shot):
            now = time.time()
            if self.car_in_far_quarter(shot)[2] <= 30:
                since.clear()
                return False
            if not since or shot.differs_from(since["shot"]) > shot.w * shot.h // 50:
                since.update(shot=shot, t=now)
            return now - since["t"] >= 1.0 and not race_message_shown(shot)

        return run.wait_for_screen(at_rest, name)

    def car_in_far_quarter(self, shot):
        """Where player 1's colours show in the window's bottom-right
        quarter, and how many pixels: the car stands there once the view
        has reached the picture's far corner."""
        return shot.centroid(self.colours, shot.w // 2, shot.h // 2, shot.w, shot.h)

    def quit(self, run):
        run.quit_through_menu()
        out, code = run.wait(30)
        self.assertEqual(code, 0, out)

    @cost(13)
    def test_after_f9_on_a_small_level_a_large_level_shows_as_in_a_run_started_in_that_mode(self):
        # Player 1 alone: no computer car pushes it off the grid.
        run = self.start(options_text(perm_number_of_cars=1))
        run.key("F9", hold=0.1)
        run.follow_window(800, 600)
        after_f9 = self.choose_far_corner(run, "mode-change-after-f9")
        self.quit(run)

        started = self.start(options_text(perm_number_of_cars=1, perm_screen_mode=1))
        self.assertEqual((started.geometry["WIDTH"], started.geometry["HEIGHT"]), (800, 600))
        in_mode = self.choose_far_corner(started, "mode-change-started-in-mode")
        self.quit(started)

        # The same part of the level, pixel for pixel but for the hogs and
        # the checkpoint mark: the view at the picture's far corner in both
        # (its grass is grained, so a view a pixel away matches little).
        same = 800 * 600 - after_f9.differs_from(in_mode)
        self.assertGreater(same / (800 * 600), 0.95, Note("%s against %s", after_f9, in_mode))
        # And player 1 in it, by the start line (where exactly the car comes
        # to rest after its drop onto the grid differs from run to run).
        for shot in (after_f9, in_mode):
            self.assertGreater(self.car_in_far_quarter(shot)[2], 300, shot)


if __name__ == "__main__":
    unittest.main()
