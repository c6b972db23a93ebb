"""The properties editor of the real game: the current level's name,
palette name and size edited from the editor menu, seen in the level bank
written at exit, and the level built again only when its size changed."""
import os
import unittest

from harness import CONFIG_SAVED, GameRun, Note, XvfbTestCase, cost, menu_over_view, race_message_shown, shown_rgb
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


class PropertiesEditor(XvfbTestCase):
    def start(self):
        run = GameRun(self.x, args=["-no-sound"])
        self.addCleanup(run.cleanup)
        run.start_race()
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
        run.keys("Return")
        run.wait_for_screen(lambda s: editing(s, row, old_length), "properties-editing-row-%d" % row)
        run.keys(*(["BackSpace"] * erase + list(typed) + ["Return"]))

    def test_the_edits_are_in_the_bank_written_at_exit(self):
        run = self.start()
        self.open_editor(run)
        # "Meadow Loop" gets " two"; the palette a name without a file; the
        # width is typed below the screen's, the height above the virtual
        # screen's.
        self.edit(run, 1, 11, 0, ["space", "t", "w", "o"])
        run.keys("Down")
        self.edit(run, 2, 6, 6, "nopal")
        run.keys("Down")
        self.edit(run, 3, 4, 4, "100")
        run.keys("Down")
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

    def built_again(self, what, row, old_length, erase, typed):
        """Whether the race after an edit of the row starts again on a
        level built again: the level's name shows at once then, and no
        message is due otherwise."""
        run = self.start()
        colours = player1_colours(run.dir, "meadow")
        start = run.wait_for_screen(lambda s: s.centroid(colours)[2] > 30, "properties-before-release")
        ax = start.centroid(colours)[0]

        def moved(shot):
            bx, _, n = shot.centroid(colours)
            return n > 30 and bx - ax + view_scroll(start, shot)[0] > 60

        # Held until the cars are released; then the "Go!" shows until its
        # time is up.
        run.key_until("Shift_L", moved, "properties-released")
        run.wait_for_screen(lambda s: not race_message_shown(s), "properties-messages-over")
        self.open_editor(run)
        run.keys(*(["Down"] * (row - 1)))
        self.edit(run, row, old_length, erase, typed)
        run.keys("Escape", "Escape", "Escape")
        name = "properties-race-after-" + what
        back = run.wait_for_screen(lambda s: not menu_over_view(s) and s.centroid(colours)[2] > 30, name)
        # A race on a level built again shows its first message in its first
        # frame; a second is many frames.
        message = run.look_for(race_message_shown, name, 1.0)
        run.quit_through_menu()
        self.assertEqual(run.wait(30)[1], 0)
        return message is not None, Note("%s, then %s", back, message or run.last_look)

    @cost(7)
    def test_a_new_name_keeps_the_level_as_it_was_built(self):
        built, shots = self.built_again("name", 1, 11, 0, "x")
        self.assertFalse(built, shots)

    @cost(7)
    def test_a_new_width_builds_the_level_again(self):
        built, shots = self.built_again("width", 3, 4, 1, "0")
        self.assertTrue(built, shots)

    @cost(7)
    def test_a_width_typed_as_it_was_keeps_the_level_as_it_was_built(self):
        built, shots = self.built_again("width-again", 3, 4, 1, "4")
        self.assertFalse(built, shots)


if __name__ == "__main__":
    unittest.main()
