"""The menus of the real game: the main menu over the race, the level
chooser, creating and deleting levels, the help pages and Quit to Dos."""
import os
import unittest

from harness import (CONFIG_SAVED, GameRun, Shot, XvfbTestCase, covered, dimming_phase, menu_over_view,
                     read_ppm, shown_rgb)
from level_banks import bank_of, first_node_plain, level_records, record_field, shipped_text

NEAR_BLACK = shown_rgb(3, 3, 4)      # colour 1: the dimming pattern, frames
WHITE = shown_rgb(63, 63, 63)        # colour 4: row text
SELECTION = shown_rgb(20, 20, 26)    # colour 8: the selected row's box
YELLOW = shown_rgb(63, 58, 6)        # colour 19: titles

SAVED = "bye bye!\nSaving level bank 'data\\demo.set'\n" + CONFIG_SAVED

# At 640 x 480: the rows area starts 80 pixels down, rows are 29 apart; the
# nine rows of the main menu start at 149.
ROWS_TOP = 80
ROW = 29
MAIN_FIRST_ROW = 149


def row_top(rows, k):
    """The top of row k of a menu of that many rows (fewer than a page)."""
    return ROWS_TOP + (400 - rows * ROW) // 2 + k * ROW


def selected_at(shot, y):
    """Whether the selected row's box is the row at y."""
    return shot.count(SELECTION, 60, y - 2, 580, y + 31) > 3000


def scrollbar_shown(shot):
    """Whether a help page shows: its scrollbar's yellow thumb at the right."""
    return shot.count(YELLOW, 582, ROWS_TOP, 598, 480, tolerance=2) > 50


def white_text(shot, x1, y1, x2, y2):
    """White pixels under the pattern in (x1, y1)-(x2, y2): the menu's text
    (the level's kerbs are white too)."""
    phase = dimming_phase(shot)
    return sum(1 for y in range(y1, y2) for x in range(x1, x2) if covered(x, y, phase) and shot.pixel(x, y) == WHITE)


class Menus(XvfbTestCase):
    def start(self, records=None, args=(), env=None):
        run = GameRun(self.x, args=args, env=env)
        self.addCleanup(run.cleanup)
        if records is not None:
            with open(self.bank_path(run), "wb") as f:
                f.write(bank_of(records).encode("latin-1"))
        run.start_race()
        return run

    @staticmethod
    def bank_path(run):
        return os.path.join(run.dir, "data", "demo.set")

    def saved_records(self, run, in_menu=False):
        """Quits through the main menu (open already, or opened from the
        race); the records of the bank written."""
        if in_menu:
            run.keys("End", "Return")
        else:
            run.quit_through_menu()
        out, code = run.wait(30)
        self.assertEqual(code, 0, out)
        self.assertTrue(out.endswith(SAVED), out)
        with open(self.bank_path(run), "rb") as f:
            return level_records(f.read().decode("latin-1"))

    @staticmethod
    def open_menu(run):
        run.open_main_menu()

    @staticmethod
    def title_picture(run):
        """The title picture as RGB rows, and its size."""
        w, h, data = read_ppm(os.path.join(run.dir, "data", "title.bmp"))
        return w, h, [[tuple(data[3 * (y * w + x):3 * (y * w + x) + 3]) for x in range(w)] for y in range(h)]

    @staticmethod
    def share_like(shot, picture, x0, y0):
        """The share of the picture's pixels that the window shows at (x0, y0)."""
        w, h, rows = picture
        same = 0
        for y in range(h):
            for x in range(w):
                p, q = shot.pixel(x0 + x, y0 + y), rows[y][x]
                same += all(abs(p[i] - q[i]) <= 8 for i in range(3))
        return same / (w * h)

    def test_escape_opens_the_main_menu_over_the_dimmed_level_and_closes_it_again(self):
        run = self.start()
        picture = self.title_picture(run)
        self.open_menu(run)
        menu = Shot(run, "main-menu")
        # The title picture, centred 5 pixels below the top, in its own colours.
        x0 = (640 - picture[0]) // 2
        self.assertGreater(self.share_like(menu, picture, x0, 5), 0.95, menu)
        # The level shows through the pattern: three pixels in four are colour 1.
        margin = menu.count(NEAR_BLACK, 0, 200, 40, 400) / (40 * 200)
        self.assertGreater(margin, 0.7, menu)
        # The first row is selected; the rows down to "Quit to Dos" are there.
        self.assertGreater(menu.count(SELECTION, 200, MAIN_FIRST_ROW - 2, 440, MAIN_FIRST_ROW + 31), 3000, menu)
        self.assertEqual(menu.count(SELECTION, 0, MAIN_FIRST_ROW + 36, 640, 480), 0, menu)
        for row in (0, 1, 3, 4, 5, 6, 8):
            y = MAIN_FIRST_ROW + row * ROW
            self.assertGreater(white_text(menu, 150, y, 490, y + 20), 40, menu.about("row %d" % row))
        for spacer in (2, 7):
            y = MAIN_FIRST_ROW + spacer * ROW
            self.assertEqual(white_text(menu, 0, y + 2, 640, y + 20), 0, menu.about("spacer %d" % spacer))

        # Escape closes it and the race goes on, in the race's colours.
        run.keys("Escape")
        back = run.wait_for_screen(lambda s: not menu_over_view(s), "main-menu-closed")
        self.assertLess(self.share_like(back, picture, x0, 5), 0.3, back)
        self.assertLess(back.count(NEAR_BLACK, 0, 200, 40, 400) / (40 * 200), 0.3, back)
        run.wait_for_screen(lambda s: s.differs_from(back) > 100, "main-menu-closed-later")
        self.saved_records(run)

    def test_six_rows_down_and_enter_is_quit_to_dos(self):
        run = self.start()
        with open(self.bank_path(run), "rb") as f:
            before = level_records(f.read().decode("latin-1"))
        os.utime(self.bank_path(run), (0, 0))
        self.open_menu(run)
        # The two spacers are passed over.
        run.keys(*(["Down"] * 6 + ["Return"]))
        out, code = run.wait(30)
        self.assertEqual(code, 0, out)
        self.assertTrue(out.endswith(SAVED), out)
        self.assertGreater(os.stat(self.bank_path(run)).st_mtime, 0)
        with open(self.bank_path(run), "rb") as f:
            self.assertEqual(level_records(f.read().decode("latin-1")), before)

    def test_the_level_chooser_starts_a_race_on_another_level(self):
        # Building a level makes its first node a checkpoint: the saved bank
        # shows which levels were raced.
        plain = [first_node_plain(r) for r in level_records(shipped_text())]
        run = self.start(plain)
        self.open_menu(run)
        run.keys("Down", "Down", "Return")
        # Three head rows, then the levels: the current (first) one selected.
        y = row_top(3 + len(plain), 3)
        run.wait_for_screen(lambda s: s.count(SELECTION, 60, y - 2, 550, y + 31) > 10000, "level-chooser")
        run.keys("Down", "Return")
        run.wait_for_race()
        records = self.saved_records(run)
        starts = [r.split("(TrackList (", 1)[1].startswith("#t") for r in records]
        self.assertEqual(starts, [True, True] + [False] * (len(plain) - 2))

    # The editor menu from the main menu; its last row is "Delete this
    # level", the one above it creates.
    EDITOR_MENU = ["Down", "Down", "Down", "Return"]

    def saved_from_editor_menu(self, run):
        """Back from the editor menu, Quit to Dos; the records of the bank
        written."""
        run.keys("Escape")
        return self.saved_records(run, in_menu=True)

    @staticmethod
    def names(records):
        return [record_field(r, "name") for r in records]

    def test_a_new_level_is_an_empty_one_of_the_virtual_screens_size_at_the_end_of_the_bank(self):
        shipped = level_records(shipped_text())
        run = self.start(shipped)
        self.open_menu(run)
        run.keys(*(self.EDITOR_MENU + ["End", "Up", "Return"]))
        records = self.saved_from_editor_menu(run)
        self.assertEqual(self.names(records), self.names(shipped) + ["<< level with no name >>"])
        new = records[-1]
        self.assertEqual((record_field(new, "width"), record_field(new, "height")), ("2048", "1024"))
        self.assertEqual(record_field(new, "best_time"), "0")
        self.assertIn("(TrackList )", new)
        self.assertIn("(HillList )", new)

    def test_a_deleted_level_leaves_the_bank_and_the_one_before_it_that_fits_is_selected(self):
        shipped = level_records(shipped_text())
        cases = [
            # video memory, the level the options file names after the delete
            (None, None),
            # A 1024 x 512 virtual screen: only the first two levels fit, and
            # the one before the first is the last that fits, not the last.
            ("512", "Desert Esses"),
        ]
        for vram, selected in cases:
            with self.subTest(vram=vram):
                run = self.start(shipped, env={"KESTRIX_VRAM_KB": vram} if vram else None)
                self.open_menu(run)
                # "REALLY DELETE ?" opens on "Delete level: Meadow Loop".
                run.keys(*(self.EDITOR_MENU + ["End", "Return"]))
                confirm = run.wait_for_screen(lambda s: selected_at(s, row_top(2, 0)), "really-delete")
                run.keys("Return")
                self.assertEqual(self.names(self.saved_from_editor_menu(run)), self.names(shipped[1:]), confirm)
                if selected:
                    with open(os.path.join(run.dir, "lre125.ini"), "rb") as f:
                        self.assertIn(b'(perm_selected_level "%s")\n' % selected.encode(), f.read())

    def test_the_only_level_is_not_deleted(self):
        shipped = level_records(shipped_text())
        run = self.start(shipped[:1])
        self.open_menu(run)
        run.keys(*(self.EDITOR_MENU + ["End", "Return"]))
        error = run.wait_for_screen(lambda s: selected_at(s, row_top(1, 0)), "only-level")
        run.keys("Return")
        self.assertEqual(self.names(self.saved_from_editor_menu(run)), self.names(shipped[:1]), error)

    @staticmethod
    def page_rows(shot, first, count):
        """The text of `count` page rows from row `first` of the rows area:
        for each pixel under the pattern, whether it is white (rows 10 apart
        lie on the same pattern cells)."""
        phase = dimming_phase(shot, strip=(604, 636))
        rows = []
        for k in range(first, first + count):
            y0 = ROWS_TOP + ROW * k
            rows.append([tuple(shot.pixel(x, y) == WHITE for x in range(580) if covered(x, y, phase))
                         for y in range(y0, y0 + ROW)])
        return rows

    def test_each_help_page_opens_on_its_first_lines_and_scrolls(self):
        run = self.start()
        self.open_menu(run)
        run.keys("Down", "Down", "Down", "Down", "Return")
        for page, name in enumerate(("readme", "editor")):
            with self.subTest(name):
                run.wait_for_screen(lambda s: not scrollbar_shown(s), "help-menu")
                run.keys(*(["Down"] * page + ["Return"]))
                top = run.wait_for_screen(scrollbar_shown, "help-%s" % name)
                text = [sum(sum(line) for line in row) for row in self.page_rows(top, 0, 3)]
                # The title line, then the empty second line, then text.
                self.assertGreater(text[0], 50, top)
                self.assertEqual(text[1], 0, top)
                self.assertGreater(text[2], 50, top)
                # Ten lines down: half a page from the top first, then the
                # page moves a line per Down, so line 11 is at the top.
                run.keys(*(["Down"] * 10))
                want = self.page_rows(top, 10, 3)
                run.wait_for_screen(lambda s: self.page_rows(s, 0, 3) == want, "help-%s-scrolled" % name)
                run.keys("Escape")
        run.keys("Escape")
        self.saved_records(run, in_menu=True)

    def test_a_missing_title_picture_ends_the_program_before_it_starts(self):
        run = GameRun(self.x)
        self.addCleanup(run.cleanup)
        os.remove(os.path.join(run.dir, "data", "title.bmp"))
        run.start()
        out, code = run.wait(30)
        self.assertEqual(code, 1)
        self.assertEqual(out, (
            "Unable to find file: 'title.bmp'\n\n"
            "Search path = \n"
            "[0] data\\\n"
            "[1] ..\\data\\\n"
            "[2] ..\\..\\data\\\n"
            "[3] .\\\n"))


if __name__ == "__main__":
    unittest.main()
