"""The options file "lre125.ini" and the "User Options" menu of the real
game: what the first run writes, each row of the menu seen in the file
written at exit, the keys and the number of cars put to use, the places
the file is found and written, and the runs that must not write it."""
import os
import re
import subprocess
import time
import unittest

from harness import (CONFIG_SAVED, OPTIONS_FILE, GameRun, Note, Shot, XvfbTestCase, cost, hand_over,
                     menu_over_view, shown_rgb, unprivileged_prefix)
from level_banks import bank_of, level_records, shipped_text
from test_race import computer_car_colours, player1_colours, view_scroll

GREETING = "\n\nWelcome to the game\n"
NOT_SAVED = "\nDidn't save level since there was a load error.\n"
WHITE = shown_rgb(63, 63, 63)     # colour 4: row text, the line editor's cursor
YELLOW = shown_rgb(63, 58, 6)     # colour 19: titles, values, key names, messages
DIMMED = shown_rgb(3, 3, 4)       # colour 1: the title box

# The order and padding of the file's lines.
KEYS = [("perm_screen_mode", 20), ("perm_volume", 20), ("perm_mouse_slowness", 20), ("perm_number_of_cars", 20),
        ("perm_selected_level", 20), ("key_1_forwards_a", 17), ("key_1_forwards_b", 17), ("key_1_reverse", 17),
        ("key_1_left", 17), ("key_1_right", 17), ("key_2_forwards_a", 17), ("key_2_forwards_b", 17),
        ("key_2_reverse", 17), ("key_2_left", 17), ("key_2_right", 17)]
INITIAL = {"perm_screen_mode": "0", "perm_volume": "255", "perm_mouse_slowness": "2", "perm_number_of_cars": "3",
           "perm_selected_level": '"Meadow Loop"', "key_1_forwards_a": "58", "key_1_forwards_b": "42",
           "key_1_reverse": "15", "key_1_left": "45", "key_1_right": "46", "key_2_forwards_a": "51",
           "key_2_forwards_b": "52", "key_2_reverse": "72", "key_2_left": "75", "key_2_right": "80"}


def options_text(**changed):
    """The file as the game writes it: the initial options with some changed."""
    values = dict(INITIAL, **{k: str(v) for k, v in changed.items()})
    return "".join("(%s%s)\n" % (k.ljust(w), values[k]) for k, w in KEYS)


def quoted(text):
    """A text of no tab or line feed as the game writes it in its files."""
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


# At 640 x 480 a menu of 11 rows (the options menu, the keyboard set-up)
# starts 120 pixels down, rows 29 apart; a number is shown in the 8x8 font
# 14 pixels below its row's top from the view's centre on, a key name in
# the menu font at the row's top.
FIRST_ROW = 120
ROW = 29
CENTRE = 320


def title_box(shot):
    """Whether a menu with a title shows (the main menu has none)."""
    return shot.count(DIMMED, 60, 14, 580, 16, tolerance=2) > 500


def yellow_in(shot, x1, y1, x2, y2):
    return shot.count(YELLOW, x1, y1, x2, y2, tolerance=2)


def number_shown(shot, row):
    """The yellow pixels of a number row's value."""
    y = FIRST_ROW + ROW * (row - 1) + 14
    return yellow_in(shot, CENTRE, y - 1, CENTRE + 40, y + 9)


def key_name_shown(shot, row):
    """The yellow pixels of a key row's name."""
    y = FIRST_ROW + ROW * (row - 1)
    return yellow_in(shot, CENTRE, y - 2, 600, y + 13)


def slider_past(shot, row, x):
    """Whether a slider row's bar is filled x pixels right of the view's
    centre: that pixel has the colour of the filled part's start."""
    y = FIRST_ROW + ROW * (row - 1) + 14
    return shot.pixel(CENTRE + x, y) == shot.pixel(CENTRE + 2, y)


def editing(shot, row, length):
    """Whether the line editor's cursor shows, white, after a text of that
    length on the row (it blinks: white for 16 retraces, then grey)."""
    y = FIRST_ROW + ROW * (row - 1) + 14
    x = CENTRE + 8 * length
    return shot.count(WHITE, x - 1, y - 1, x + 8, y + 8, tolerance=2) > 60


def pointer_control(x):
    """The X server's pointer acceleration as a fraction and its threshold."""
    out = subprocess.run(["xset", "-display", x.display, "q"], stdout=subprocess.PIPE, text=True,
                         check=True, timeout=30).stdout
    m = re.search(r"acceleration:\s*(\d+)/(\d+)\s+threshold:\s*(\d+)", out)
    return int(m.group(1)), int(m.group(2)), int(m.group(3))


class OptionsMenu(XvfbTestCase):
    def start(self, env=None):
        run = GameRun(self.x, args=["-no-sound"], env=env)
        self.addCleanup(run.cleanup)
        run.start_race()
        return run

    @staticmethod
    def options_path(run):
        return os.path.join(run.dir, OPTIONS_FILE)

    def written(self, run, in_menu=False):
        """Quits through the main menu (open already, or opened from the
        race); the options file written at exit."""
        if in_menu:
            run.keys("End", "Return")
        else:
            run.open_main_menu()
            run.keys("End", "Return")
        out, code = run.wait(30)
        self.assertEqual(code, 0, out)
        self.assertTrue(out.endswith(CONFIG_SAVED), out)
        with open(self.options_path(run), "rb") as f:
            return f.read().decode("latin-1")

    @staticmethod
    def open_options(run):
        """The options menu from the race: main menu, five rows down (the
        spacer is passed over), Enter."""
        run.open_main_menu()
        run.keys(*(["Down"] * 5 + ["Return"]))
        return run.wait_for_screen(title_box, "options-menu")

    def test_the_first_run_writes_the_initial_options_and_the_next_reads_them(self):
        run = self.start()
        self.assertFalse(os.path.exists(self.options_path(run)))
        self.assertEqual(self.written(run), options_text())
        out = run.output()
        self.assertTrue(out.startswith(GREETING + "Config file does not exist.\nLoading level bank"), out)
        # Only one file was made, at the first place that could be written.
        found = [os.path.join(d, n) for d, _, names in os.walk(run.dir) for n in names
                 if n.lower() == OPTIONS_FILE]
        self.assertEqual(found, [self.options_path(run)])

        again = GameRun(self.x, args=["-no-sound"], run_dir=run.dir, out_name=".stdout-again")
        self.addCleanup(again.cleanup)
        again.start_race()
        self.assertEqual(self.written(again), options_text())
        self.assertTrue(again.output().startswith(GREETING + "Loading Config file...\nLoading level bank"))

    def test_the_rows_change_the_options_and_a_mode_row_resizes_the_window(self):
        # The desktop's acceleration, which no mouse speed may touch.
        subprocess.run(["xset", "-display", self.x.display, "m", "7/2", "5"], check=True, timeout=30)
        self.addCleanup(subprocess.run, ["xset", "-display", self.x.display, "m", "default"], timeout=30)
        self.assertEqual(pointer_control(self.x), (7, 2, 5))
        run = self.start()
        self.open_options(run)
        # Number of cars +1, the volume one step (a twentieth) down, the
        # mouse slowness one up.
        run.keys("Right", "Down", "Left", "Down", "Right")
        # The bars are 192 pixels long: the volume at 243 stops short of 186,
        # the slowness at 3 (of 1 to 5) reaches past 70. The keys are taken
        # in order, so the last change shows when all have been made; the
        # options menu redrew with the slowness applied, and the desktop's
        # acceleration is what it was (the library writes it in hundredths).
        shot = run.wait_for_screen(lambda s: slider_past(s, 3, 70), "options-changed")
        self.assertFalse(slider_past(shot, 2, 186), shot)
        mult, div, threshold = pointer_control(self.x)
        self.assertEqual((mult * 2, threshold), (div * 7, 5), shot)
        # Two rows down to "Graphics Mode:  800 x  600".
        run.keys("Down", "Down", "Return")
        run.follow_window(800, 600)
        run.keys("Escape")
        run.wait_for_screen(menu_over_view, "options-main-menu-800")
        self.assertEqual(self.written(run, in_menu=True),
                         options_text(perm_number_of_cars=4, perm_volume=243, perm_mouse_slowness=3,
                                      perm_screen_mode=1))
        self.assertEqual(pointer_control(self.x), (7, 2, 5))

        # The next run opens in that mode.
        again = GameRun(self.x, args=["-no-sound"], run_dir=run.dir, out_name=".stdout-again")
        self.addCleanup(again.cleanup)
        again.start_race()
        self.assertEqual((again.geometry["WIDTH"], again.geometry["HEIGHT"]), (800, 600))
        again.quit_through_menu()
        self.assertEqual(again.wait(30)[1], 0)

    def test_alt_and_right_puts_the_cars_at_their_most(self):
        run = self.start()
        before = self.open_options(run)
        # Alt is held until the menu has taken the Right.
        run.key_down("Alt_L")
        try:
            run.key("Right")
            run.wait_for_screen(lambda s: number_shown(s, 1) != number_shown(before, 1), "options-cars-alt-right")
        finally:
            run.key_up("Alt_L")
        run.keys("Escape")
        run.wait_for_screen(menu_over_view, "options-main-menu-again")
        self.assertEqual(self.written(run, in_menu=True), options_text(perm_number_of_cars=10))

    def test_a_typed_number_of_cars_is_the_next_race_grid(self):
        run = self.start()
        computer = computer_car_colours(run.dir, "meadow")
        self.assertGreater(len(computer), 10)
        # The first race: three cars, two of them the computer's.
        grid = run.wait_for_screen(lambda s: s.centroid(computer)[2] > 30, "options-first-race-computer-cars")
        self.open_options(run)
        run.keys("Return")
        # The line editor empties the key buffer as it starts: its cursor
        # must show before anything is typed.
        run.wait_for_screen(lambda s: editing(s, 1, 1), "options-editing-cars")
        # Then F1 starts a new game from the menu (the keys are taken in
        # order).
        run.keys("BackSpace", "1", "Return", "F1")
        colours = player1_colours(run.dir, "meadow")
        alone = run.wait_for_screen(lambda s: not menu_over_view(s) and s.centroid(colours)[2] > 30, "options-grid-of-one")
        self.assertEqual(alone.centroid(computer)[2], 0, Note("%s against %s", alone, grid))
        self.assertEqual(self.written(run), options_text(perm_number_of_cars=1))

    def keyboard_set_up(self, run):
        """The "Keyboard Setup" menu, six active rows down the options menu;
        its first row, player 1's first forwards key, is selected."""
        self.open_options(run)
        run.keys(*(["Down"] * 6 + ["Return"]))
        return run.wait_for_screen(lambda s: key_name_shown(s, 1) > 20, "options-keyboard-set-up")

    def no_key_repeat(self):
        """The X server's key repeat off while this test holds a key down."""
        subprocess.run(["xset", "-display", self.x.display, "r", "off"], check=True, timeout=30)
        self.addCleanup(subprocess.run, ["xset", "-display", self.x.display, "r", "on"], timeout=30)

    @staticmethod
    def choose_key(run, name, shot_name):
        """Holds a key until the chooser (open already) shows it taken."""
        run.key_down(name)
        try:
            run.wait_for_screen(lambda s: key_name_shown(s, 1) > 0, shot_name)
        finally:
            run.key_up(name)

    @cost(5)
    def test_a_key_chosen_in_the_keyboard_set_up_is_written_and_drives_the_car(self):
        run = self.start()
        self.keyboard_set_up(run)
        # Enter, let go, then the key: the chooser opened showing no key
        # name, and takes no key before the Enter that chose the row is up.
        run.key("Return")
        run.wait_for_screen(lambda s: key_name_shown(s, 1) == 0, "options-key-chooser")
        self.choose_key(run, "q", "options-key-chosen")
        # Back to the options menu, whose redraw gives player 1 the key, the
        # main menu, and the race.
        run.keys("Escape", "Escape", "Escape")
        colours = player1_colours(run.dir, "meadow")
        start = run.wait_for_screen(lambda s: not menu_over_view(s) and s.centroid(colours)[2] > 30, "options-race-again")
        ax, ay, _ = start.centroid(colours)

        def moved(shot):
            bx, by, n = shot.centroid(colours)
            if n <= 30:
                return False
            sx, sy = view_scroll(start, shot)
            return bx - ax + sx > 60

        # Q is the first forwards key now: held until the car has gone 60
        # pixels along the start straight (the cars may still wait for the
        # start when it goes down).
        run.key_down("q")
        try:
            run.wait_for_screen(moved, "options-driven-by-q")
        finally:
            run.key_up("q")
        self.assertEqual(self.written(run), options_text(key_1_forwards_a=16))

    def test_the_key_chooser_takes_the_key_pressed_after_an_enter_held_150_ms(self):
        run = self.start()
        self.keyboard_set_up(run)
        # A person's Enter: down for some retraces after the chooser opens.
        run.key("Return", hold=0.15)
        run.wait_for_screen(lambda s: key_name_shown(s, 1) == 0, "options-key-chooser-after-enter")
        self.choose_key(run, "z", "options-key-z")
        run.keys("Escape", "Escape")
        self.assertEqual(self.written(run, in_menu=True), options_text(key_1_forwards_a=44))

    def test_the_key_chooser_takes_a_key_pressed_before_the_enter_comes_up_and_held_after(self):
        self.no_key_repeat()
        run = self.start()
        self.keyboard_set_up(run)
        run.key_down("Return")
        try:
            run.wait_for_screen(lambda s: key_name_shown(s, 1) == 0, "options-key-chooser-enter-down")
            run.key_down("Shift_L")
        finally:
            run.key_up("Return")
        try:
            run.wait_for_screen(lambda s: key_name_shown(s, 1) > 0, "options-key-left-shift")
        finally:
            run.key_up("Shift_L")
        run.keys("Escape", "Escape")
        self.assertEqual(self.written(run, in_menu=True), options_text(key_1_forwards_a=42))

    def test_the_key_chooser_passes_over_a_key_pressed_and_let_go_while_the_enter_is_down(self):
        self.no_key_repeat()
        run = self.start()
        self.keyboard_set_up(run)
        run.key_down("Return")
        try:
            run.wait_for_screen(lambda s: key_name_shown(s, 1) == 0, "options-key-chooser-enter-held")
            run.key("x")
        finally:
            run.key_up("Return")
        # Still waiting, after several retraces with no key down.
        time.sleep(0.3)
        shot = Shot(run, "options-key-chooser-still-open")
        self.assertEqual(key_name_shown(shot, 1), 0, shot)
        self.choose_key(run, "z", "options-key-z-after-x")
        run.keys("Escape", "Escape")
        self.assertEqual(self.written(run, in_menu=True), options_text(key_1_forwards_a=44))

    def test_choosing_another_level_writes_its_name_and_the_next_run_starts_there(self):
        run = self.start()
        run.open_main_menu()
        run.keys("Down", "Down", "Return")
        run.wait_for_screen(title_box, "options-level-chooser")
        run.keys("Down", "Return")
        # The level is built before its race runs, and the race reads
        # Escape only once it runs its frames.
        run.wait_for_race()
        self.assertEqual(self.written(run), options_text(perm_selected_level='"Desert Esses"'))
        again = GameRun(self.x, args=["-no-sound"], run_dir=run.dir, out_name=".stdout-again")
        self.addCleanup(again.cleanup)
        again.start_race()
        self.assertEqual(self.written(again), options_text(perm_selected_level='"Desert Esses"'))


class OptionsFile(XvfbTestCase):
    def new_run(self, env=None):
        run = GameRun(self.x, args=["-no-sound"], env=env)
        self.addCleanup(run.cleanup)
        return run

    @staticmethod
    def put(run, path, text):
        full = os.path.join(run.dir, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "wb") as f:
            f.write(text.encode("latin-1"))

    @staticmethod
    def get(run, path):
        with open(os.path.join(run.dir, path), "rb") as f:
            return f.read().decode("latin-1")

    def test_errors_in_the_file_end_the_program_before_the_bank_is_loaded(self):
        text = "; hand-edited\n(perm_volume 9)\n(perm_speed 3) (perm_number_of_cars \"many\")\n"
        run = self.new_run()
        self.put(run, OPTIONS_FILE, text)
        run.start()
        out, code = run.wait(30)
        self.assertEqual(code, 1, out)
        self.assertEqual(out, GREETING + "Loading Config file...\n"
                                         "\\lre125.ini:3: Unrecognised Item: (perm_speed 3)\n"
                                         "\\lre125.ini:3: Integer expected, \"many\"\n"
                                         "2 errors\n\n")
        self.assertEqual(self.get(run, OPTIONS_FILE), text)

    def test_a_nul_in_the_file_ends_every_start_and_leaves_it_as_it_was(self):
        text = options_text(perm_selected_level='"Mea\0dow Loop"')
        first = self.new_run()
        self.put(first, OPTIONS_FILE, text)
        bank = self.get(first, "data/demo.set")
        second = GameRun(self.x, args=["-no-sound"], run_dir=first.dir, out_name=".stdout-again")
        self.addCleanup(second.cleanup)
        for run in (first, second):
            run.start()
            out, code = run.wait(30)
            self.assertEqual(code, 1, out)
            self.assertEqual(out, GREETING + "Loading Config file...\n"
                                             "Tokeniser reports the following error:\n\n"
                                             "\\lre125.ini:5: NUL character in string: \"Mea\"\n\n"
                                             "Tokeniser errors are serious!\n")
            self.assertEqual(self.get(run, OPTIONS_FILE), text)
            self.assertEqual(self.get(run, "data/demo.set"), bank)

    def test_a_selected_level_of_999_characters_is_written_whole_and_chosen_again(self):
        # The second level, so that only its name can choose it: without
        # one the first level that fits is raced.
        name = ('Desert "Esses" \\ ' + "d" * 999)[:999]
        records = level_records(shipped_text())
        second_level = re.sub(r'\(name "[^"]*"\)', lambda m: "(name %s)" % quoted(name), records[1], count=1)
        first = self.new_run()
        self.put(first, "data/demo.set", bank_of([records[0], second_level] + records[2:]))
        self.put(first, OPTIONS_FILE, options_text(perm_selected_level=quoted(name)))
        second = GameRun(self.x, args=["-no-sound"], run_dir=first.dir, out_name=".stdout-again")
        self.addCleanup(second.cleanup)
        for run in (first, second):
            out, code = run.start_and_quit()
            self.assertEqual(code, 0, out)
            self.assertNotIn("string too long", out)
            self.assertEqual(self.get(run, OPTIONS_FILE), options_text(perm_selected_level=quoted(name)))

    def test_a_file_found_elsewhere_is_read_and_written_back_there(self):
        cases = [
            # where it is, environment, written
            ("data/lre125.ini", {}, "data/lre125.ini"),
            ("boot/LRE125.INI", {"winbootdir": "C:\\boot"}, "boot/LRE125.INI"),
            (None, {"winbootdir": "\\boot"}, "boot/lre125.ini"),
        ]
        for where, env, written in cases:
            with self.subTest(where=where, env=env):
                run = self.new_run(env=env)
                os.makedirs(os.path.join(run.dir, "boot"))
                if where:
                    # Read: two cars in the race, one of them the computer's.
                    self.put(run, where, "(perm_number_of_cars 2)")
                out, code = run.start_and_quit()
                self.assertEqual(code, 0, out)
                self.assertEqual(self.get(run, written), options_text(perm_number_of_cars=2 if where else 3))
                self.assertFalse(os.path.exists(os.path.join(run.dir, OPTIONS_FILE)))

    def test_a_bank_that_fails_after_the_options_were_read_keeps_the_selected_level(self):
        records = level_records(shipped_text())
        run = self.new_run()
        self.put(run, OPTIONS_FILE, "(perm_selected_level \"Lake Side\") (perm_volume 100)")
        self.put(run, "data/demo.set", bank_of(records).replace("(width 1024)", "(width 1024 512)", 1))
        run.start()
        out, code = run.wait(30)
        self.assertEqual(code, 1, out)
        self.assertTrue(out.endswith("1 error\n\n" + NOT_SAVED + CONFIG_SAVED), out)
        self.assertEqual(self.get(run, OPTIONS_FILE),
                         options_text(perm_selected_level='"Lake Side"', perm_volume=100))

    def test_a_read_only_file_is_kept_and_the_save_ends_with_1(self):
        prefix, why_not = unprivileged_prefix()
        if prefix is None:
            self.skipTest(why_not)
        run = self.new_run()
        run.prefix = prefix
        text = "(perm_volume 100)\n"
        self.put(run, OPTIONS_FILE, text)
        hand_over(run.dir)
        os.chmod(os.path.join(run.dir, OPTIONS_FILE), 0o444)
        out, code = run.start_and_quit()
        self.assertEqual(code, 1, out)
        self.assertTrue(out.endswith(CONFIG_SAVED + "*** Unable to open Config file for writing.\n"), out)
        self.assertEqual(self.get(run, OPTIONS_FILE), text)


if __name__ == "__main__":
    unittest.main()
