"""The properties editor of the real game: the current level's name,
palette name and size edited from the editor menu, seen in the level bank
written at exit, and the level built again only when its size changed."""
import os
import unittest

from harness import CONFIG_SAVED, GameRun, XvfbTestCase, menu_over_view, shown_rgb
from level_banks import level_records, record_field
from test_race import player1_colours, view_scroll

WHITE = shown_rgb(63, 63, 63)     # colour 4: the line editor's cursor
YELLOW = shown_rgb(63, 58, 6)     # colour 19: values, titles, race messages

# At 640 x 480 the six rows of the editor start 193 pixels down, 29 apart;
# a row's text is shown in the 8x8 font 14 pixels below its top from the
# view's centre on.
FIRST_ROW = 193
ROW = 29
CENTRE = 320


def value_y(row):
    return FIRST_ROW + ROW * (row - 1) + 14


def editor_shown(shot):
    """The level's name, the first row's value, in yellow."""
    return shot.count(YELLOW, CENTRE, value_y(1) - 1, 600, value_y(1) + 9, tolerance=2) > 20


def editing(shot, row, length):
    """Whether the line editor's cursor shows, white, after a text of that
    length on the row (it blinks: white for 16 retraces, then grey)."""
    x, y = CENTRE + 8 * length, value_y(row)
    return shot.count(WHITE, x - 1, y - 1, x + 8, y + 8, tolerance=2) > 60


def message_shown(shot):
    """A race message (the level's name, "Go!") across the view's middle."""
    return shot.count(YELLOW, 0, shot.h // 2 - 4, shot.w, shot.h // 2 + 20, tolerance=2) > 20


class PropertiesEditor(XvfbTestCase):
    def start(self):
        run = GameRun(self.x, args=["-no-sound"])
        self.addCleanup(run.cleanup)
        run.start()
        run.wait_window()
        return run

    @staticmethod
    def open_editor(run):
        """Main menu, "Editor Menu" (three rows down), "Properties Editor"
        (two rows down)."""
        run.open_main_menu()
        run.keys("Down", "Down", "Down", "Return", "Down", "Down", "Return")
        run.wait_for_screen(editor_shown, "properties-editor")

    @staticmethod
    def edit(run, row, old_length, erase, typed):
        """Enter on the row, and once the line editor runs (it empties the
        key buffer as it starts), backspaces, the keys typed, Enter."""
        run.key("Return")
        run.wait_for_screen(lambda s: editing(s, row, old_length), "properties-editing-row-%d" % row)
        run.keys(*(["BackSpace"] * erase + list(typed) + ["Return"]))

    def test_the_edits_are_in_the_bank_written_at_exit(self):
        run = self.start()
        self.open_editor(run)
        # "Meadow Loop" gets " two"; the palette a name without a file; the
        # width is typed below the screen's, the height above the virtual
        # screen's.
        self.edit(run, 1, 11, 0, ["space", "t", "w", "o"])
        run.key("Down")
        self.edit(run, 2, 6, 6, "nopal")
        run.key("Down")
        self.edit(run, 3, 4, 4, "100")
        run.key("Down")
        self.edit(run, 4, 3, 3, "9999")
        # Back to the editor menu, to the main menu, and "Quit to Dos".
        run.keys("Escape", "Escape", "End", "Return")
        out, code = run.wait(30)
        self.assertEqual(code, 0, out)
        self.assertTrue(out.endswith(CONFIG_SAVED), out)
        self.assertEqual(out.count("*** Warning: palette file 'nopal' not found on disk!\n"), 1, out)
        with open(os.path.join(run.dir, "data", "demo.set"), "rb") as f:
            first = level_records(f.read().decode("latin-1"))[0]
        self.assertEqual([record_field(first, k) for k in ("name", "palette_name", "width", "height")],
                         ["Meadow Loop two", "nopal", "640", "1024"])

    def test_the_level_is_built_again_only_when_its_size_changed(self):
        cases = [
            # what, row, old length, backspaces, typed, built again
            ("the name", 1, 11, 0, "x", False),
            ("the width", 3, 4, 1, "0", True),
            ("the width, and back", 3, 4, 1, "4", False),
        ]
        for what, row, length, erase, typed, built in cases:
            with self.subTest(what):
                run = self.start()
                colours = player1_colours(run.dir, "meadow")
                start = run.wait_for_screen(lambda s: s.centroid(colours)[2] > 30, "properties-before-release")
                ax = start.centroid(colours)[0]

                def moved(shot):
                    bx, _, n = shot.centroid(colours)
                    return n > 30 and bx - ax + view_scroll(start, shot)[0] > 60

                # Held until the cars are released; then the "Go!" shows
                # until its time is up. No message is due after it, but
                # the ones of a new race on a level built again.
                run.key_down("Shift_L")
                try:
                    run.wait_for_screen(moved, "properties-released")
                finally:
                    run.key_up("Shift_L")
                run.wait_for_screen(lambda s: not message_shown(s), "properties-messages-over")
                self.open_editor(run)
                run.keys(*(["Down"] * (row - 1)))
                self.edit(run, row, length, erase, typed)
                run.keys("Escape", "Escape", "Escape")
                back = run.wait_for_screen(lambda s: not menu_over_view(s) and s.centroid(colours)[2] > 30,
                                           "properties-race-after-" + what.replace(" ", "-").replace(",", ""))
                self.assertEqual(message_shown(back), built, back.path)
                run.quit_through_menu()
                self.assertEqual(run.wait(30)[1], 0)


if __name__ == "__main__":
    unittest.main()
