"""The end of a race in the real game: the record name entry, the results
table, and the record in the bank written at exit."""
import os
import time
import unittest

from harness import GameRun, Shot, XvfbTestCase, shown_rgb
from level_banks import bank_of, level_records, record_field

NEAR_BLACK = shown_rgb(3, 3, 4)   # colour 1: the title box
YELLOW = shown_rgb(63, 58, 6)     # colour 19: titles
RED = shown_rgb(56, 6, 4)         # colour 5: player 1

# A level on which player 1 finishes first without steering by sight: held
# at three-quarter throttle and full left lock from a standing start, the
# car circles back over the start line's gate and over the one other
# checkpoint, north-west of the grid, once a revolution (about 360 frames),
# whenever in the first 350 frames after the release the keys go down. The
# computer cars' road runs far out to the corners of the world, so they are
# nowhere near the end of their first lap by then.
CIRCLE = """  (LevelNode
   (name "Circle")
   (width 2048)
   (height 1024)
   (best_time 0)
   (best_player "")
   (palette_name "meadow")
   (TrackList (#t 1000 1400 ) ( 1100 1400 ) ( 1900 1900 ) ( 1900 150 ) (#t 790 1180 ) ( 150 150 ) ( 150 1900 ) ( 900 1400 ) )
   (HillList )
   )

"""

# From the window to the release of the cars: the level build and the two
# title messages (250 frames at 70 a second); the keys go down after it.
RELEASE_WAIT = 5.0
# Three laps from a standing start take about 1150 frames (16.5 s at 70 a
# second); the keys are held well beyond, since a finished car is no longer
# driven and the results wait for the keys to come up.
HOLD = 30.0


def title_width(shot):
    """How wide the yellow title is in the title box, in pixels."""
    xs = [x for y in range(12, 56) for x, p in enumerate(shot.rows[y]) if p == YELLOW]
    return max(xs) - min(xs) if xs else 0


class Results(XvfbTestCase):
    def wait_for_menu(self, run, name, timeout=20):
        """The first screenshot that shows a menu's title box."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            shot = Shot(run, name)
            if shot.count(NEAR_BLACK, 60, 14, 580, 16) > 500:
                return shot
            self.assertIsNone(run.proc.poll(), run.output())
            time.sleep(0.5)
        self.fail("no menu within %s s: %s" % (timeout, shot.path))

    def test_a_human_record_asks_for_the_name_and_the_table_follows(self):
        run = GameRun(self.x, args=["-no-sound"])
        self.addCleanup(run.cleanup)
        bank = os.path.join(run.dir, "data", "demo.set")
        with open(bank, "wb") as f:
            f.write(bank_of([CIRCLE]).encode("latin-1"))
        run.start()
        run.wait_window()
        shown = time.time()
        time.sleep(RELEASE_WAIT)
        for k in ("Shift_L", "x"):
            run.key_down(k)
        time.sleep(HOLD)
        for k in ("Shift_L", "x"):
            run.key_up(k)

        entry = self.wait_for_menu(run, "record-time")
        elapsed = time.time() - shown
        # "RECORD TIME!" with the congratulations in player 1's colour.
        self.assertGreater(entry.count(RED, 100, 120, 540, 360, tolerance=2), 100, entry.path)
        self.x.xdotool("type", "--delay", "120", "Tester")
        time.sleep(0.3)
        run.key("Return")
        time.sleep(1.0)
        table = Shot(run, "race-stats")
        # "RACE STATS" is shorter than "RECORD TIME!".
        self.assertGreater(title_width(entry), title_width(table) + 10, (entry.path, table.path))
        self.assertGreater(title_width(table), 40, table.path)
        # The rows of the three cars, player 1's first, in its colour.
        self.assertGreater(table.count(RED, 0, 60, 640, 480, tolerance=2), 100, table.path)

        # Escape leaves the table for the main menu; it quits.
        run.key("Escape")
        time.sleep(0.5)
        run.keys("End", "Return")
        out, code = run.wait(30)
        self.assertEqual(code, 0, out)
        with open(bank, "rb") as f:
            record = level_records(f.read().decode("latin-1"))[0]
        self.assertEqual(record_field(record, "best_player"), "Tester")
        # Player 1's race time: three revolutions of the circle at least, and
        # no more frames than the race clock can have counted.
        best = int(record_field(record, "best_time"))
        self.assertGreater(best, 1000)
        self.assertLess(best, 70 * (elapsed - RELEASE_WAIT + 2))


if __name__ == "__main__":
    unittest.main()
