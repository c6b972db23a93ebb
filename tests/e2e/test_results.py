"""The end of a race in the real game: the record name entry, the results
table, and the record in the bank written at exit."""
import os
import time
import unittest

from harness import MESSAGE_YELLOW, GameRun, Note, XvfbTestCase, cost, shown_rgb
from level_banks import bank_of, level_records, record_field

NEAR_BLACK = shown_rgb(3, 3, 4)   # colour 1: the title box
YELLOW = shown_rgb(63, 58, 6)     # colour 19: titles
RED = shown_rgb(56, 6, 4)         # colour 5: player 1
WHITE = shown_rgb(63, 63, 63)     # colour 4: the line editor's cursor

# At 640 x 480 the entry's four rows start 222 pixels down, 29 apart; the
# name field, the last, shows its text in the 8x8 font 14 pixels below its
# top, from the view's centre on.
CENTRE = 320
NAME_FIELD_Y = 222 + 3 * 29 + 14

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

# Player 1's finish shows as the third message the car passes after the
# release: "Lap #2", "Final Lap!", then "Record Time!" (each for 200 frames;
# a lap takes about 360).
LAPS_MESSAGES = 3


def title_width(shot):
    """How wide the yellow title is in the title box, in pixels."""
    span = shot.span(YELLOW, 12, 56, tolerance=0)
    return span[1] - span[0] if span else 0


def title_box(shot):
    """Whether a menu's title box shows."""
    return shot.count(NEAR_BLACK, 60, 14, 580, 16) > 500


def message_anywhere(shot):
    """Whether a race message shows anywhere in the view: the car's own
    follow it across the picture."""
    return shot.count(MESSAGE_YELLOW, 0, 0, shot.w, shot.h, tolerance=2) > 20


def editing(shot, y):
    """Whether the line editor's cursor shows, white, at the start of the
    field at y (it blinks: white for 16 retraces, then grey)."""
    return shot.count(WHITE, CENTRE - 1, y - 1, CENTRE + 8, y + 8, tolerance=2) > 60


class Results(XvfbTestCase):
    @cost(22)
    def test_a_human_record_asks_for_the_name_and_the_table_follows(self):
        run = GameRun(self.x, args=["-no-sound"])
        self.addCleanup(run.cleanup)
        bank = os.path.join(run.dir, "data", "demo.set")
        with open(bank, "wb") as f:
            f.write(bank_of([CIRCLE]).encode("latin-1"))
        run.start()
        run.wait_window()
        run.wait_for_release()
        released = time.time()
        # The keys go down now and stay down until the car has finished: a
        # finished car is no longer driven, and the results wait for the
        # keys to come up.
        for k in ("Shift_L", "x"):
            run.key_down(k)
        try:
            shown, passed = True, 0
            while passed < LAPS_MESSAGES:
                run.wait_for_screen(lambda s: message_anywhere(s) != shown, "race-message-%d" % passed)
                shown = not shown
                passed += shown
        finally:
            for k in ("Shift_L", "x"):
                run.key_up(k)

        entry = run.wait_for_screen(title_box, "record-time")
        elapsed = time.time() - released
        # "RECORD TIME!" with the congratulations in player 1's colour.
        self.assertGreater(entry.count(RED, 100, 120, 540, 360, tolerance=2), 100, entry)
        # The line editor empties the key buffer as it starts: its cursor
        # must show before anything is typed.
        run.wait_for_screen(lambda s: editing(s, NAME_FIELD_Y), "record-name")
        run.keys(*"Tester", "Return")
        table = run.wait_for_screen(lambda s: title_box(s) and title_width(s) != title_width(entry), "race-stats")
        # "RACE STATS" is shorter than "RECORD TIME!".
        self.assertGreater(title_width(entry), title_width(table) + 10, Note("%s, then %s", entry, table))
        self.assertGreater(title_width(table), 40, table)
        # The rows of the three cars, player 1's first, in its colour.
        self.assertGreater(table.count(RED, 0, 60, 640, 480, tolerance=2), 100, table)

        # Escape leaves the table for the main menu; it quits.
        run.keys("Escape", "End", "Return")
        out, code = run.wait(30)
        self.assertEqual(code, 0, out)
        with open(bank, "rb") as f:
            record = level_records(f.read().decode("latin-1"))[0]
        self.assertEqual(record_field(record, "best_player"), "Tester")
        # Player 1's race time: three revolutions of the circle at least, and
        # no more frames than the race clock can have counted.
        best = int(record_field(record, "best_time"))
        self.assertGreater(best, 1000)
        self.assertLess(best, 70 * (elapsed + 2))


if __name__ == "__main__":
    unittest.main()
