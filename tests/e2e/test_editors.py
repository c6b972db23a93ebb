"""The hill and track editors of the real game, entered from the editor menu.
What they do to a level is seen in the level bank written at exit, what they
draw in screenshots of the window.

While an editor runs, the library measures the pointer's motion instead of
following the X pointer, and only part of that motion arrives. So the tests
move the pointer in directions only, and take exact places from where the
pointer stops, at the edges of the picture, and from where an editor puts it
itself. The X server's key repeat is off, so a key or button is held until
the game shows that it has taken it; where nothing shows until it is up
again, it is held for a few frames, and the next step waits for what it
did."""
import os
import re
import shutil
import subprocess
import tempfile
import time
import unittest

from harness import (CONFIG_SAVED, KEY_HOLD, GameRun, Shot, XvfbTestCase, cost, menu_over_view, read_ppm,
                     shown_rgb)
from level_banks import bank_of, hills_of, level_records, nodes_of, record_field, shipped_text
from pictures import draw_pictures, near, palette_rgb, picture_point, view_in

SAVED = "bye bye!\nSaving level bank 'data\\demo.set'\n" + CONFIG_SAVED

# The tints under the outlines and boxes drawn in exclusive-or.
YELLOW = shown_rgb(63, 63, 0)
MAGENTA = shown_rgb(63, 0, 63)
RED = shown_rgb(63, 0, 0)

# Steps of 40 pixels: 60 of them carry the pointer across the largest
# picture here, however much of each is lost. A step is sent only while the
# X pointer is within REACH of the window's middle: four steps the library
# takes without putting it back then still leave it inside the window.
STEP = 40
STEPS = 60
REACH = 100

PICTURE_W, PICTURE_H = 1024, 512


def shipped_level(n=0):
    return level_records(shipped_text())[n]


def level(track=None, hills=None, best_time=None, best_player=None):
    """The first shipped level (1024 x 512 pixels, 1024 x 1024 world units)
    with parts of its own."""
    r = shipped_level()
    if track is not None:
        r = re.sub(r"\(TrackList [^\n]*\)\n", "(TrackList %s)\n" % track, r)
    if hills is not None:
        r = re.sub(r"\(HillList [^\n]*\)\n", "(HillList %s)\n" % "".join("(%d %d %d %d) " % h for h in hills), r)
    if best_time is not None:
        r = r.replace("(best_time 0)", "(best_time %d)" % best_time)
    if best_player is not None:
        r = r.replace('(best_player "")', '(best_player "%s")' % best_player)
    return r


# A track of five nodes, two of them checkpoints, well inside the world:
# A (500, 200) to B (850, 200) across the top, down to C (850, 800), along
# the bottom to D (150, 800), up to E (150, 200) and back to A. The cars
# stand on the grid behind A, on the top straight.
FIVE_NODES = "(#t 500 200 ) ( 850 200 ) ( 850 800 ) ( 150 800 ) (#t 150 200 ) "


def flags_of(record):
    """Whether each track node of a record is a checkpoint."""
    line = next(l for l in record.splitlines() if "(TrackList " in l)
    return [e.strip().startswith("#t") for e in line.split("(TrackList ", 1)[1].split("(")[1:]]


class Editors(XvfbTestCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        subprocess.run(["xset", "-display", cls.x.display, "r", "off"], check=True, timeout=30)

    # The run and its keys and mouse.

    def start(self, record):
        run = GameRun(self.x)
        self.addCleanup(run.cleanup)
        with open(os.path.join(run.dir, "data", "demo.set"), "wb") as f:
            f.write(bank_of([record]).encode("latin-1"))
        run.start_race()
        # The keyboard goes to the window wherever the X pointer is: a while
        # after an editor ends, the library puts the X pointer where the
        # game's pointer is, which may be beyond the window's edge.
        self.x.xdotool("windowfocus", "--sync", run.window)
        return run

    def move(self, run, steps, dx, dy):
        """Moves the pointer by (dx, dy) `steps` times. The library puts the
        X pointer back in the middle of the window after every other four
        motions it takes; a step sent before it has taken the last ones
        would carry the X pointer on, and out of the window, where it sees
        no more motion. So a step is sent only while the X pointer is well
        inside."""
        for _ in range(steps):
            self.near_the_middle(run, dx, dy)
            self.x.xdotool("mousemove_relative", "--", dx, dy)

    def near_the_middle(self, run, dx, dy):
        """Waits until the X pointer is within REACH of the middle. The
        library puts it back some 15 ms after a motion it takes; when it
        still stays farther, the library has taken every motion and left it
        there, and a pixel more the way the pointer goes is one more motion,
        one of the next four putting it back (taken early, that pixel is
        one more motion that way, and no harm)."""
        mx, my = run.middle()
        deadline = time.time() + 30
        while True:
            x, y = self.x.pointer()
            if abs(x - mx) <= REACH and abs(y - my) <= REACH:
                return
            self.assertLess(time.time(), deadline, "the X pointer stays at %s" % ((x, y),))
            back_at = time.time() + 0.05
            while time.time() < back_at and self.x.pointer() == (x, y):
                time.sleep(0.005)
            if self.x.pointer() == (x, y):
                sign = lambda d: (d > 0) - (d < 0)
                self.x.xdotool("mousemove_relative", "--", sign(dx), sign(dy))

    def to_corner(self, run, right, down):
        self.move(run, STEPS, STEP if right else -STEP, STEP if down else -STEP)

    def click(self, button):
        """Presses and releases a button. The editors look at the buttons
        once a pass and act on most clicks once the button is up again:
        every click here is followed by a wait for what it did."""
        self.x.xdotool("mousedown", button)
        time.sleep(KEY_HOLD)
        self.x.xdotool("mouseup", button)

    @staticmethod
    def raise_outlined(run, name):
        """Equals, held until the outlined hill or node has risen a step."""
        before = Shot(run, name + "-before")
        run.key_until("equal", lambda s: s.differs_from(before), name)

    # The way in and out.

    def enter_editor(self, run, track):
        """From the race through the main and editor menus into an editor."""
        run.open_main_menu()
        # Outside the editors the library follows the X pointer, so this
        # moves no pointer of the game: the editor's motion then starts from
        # the middle of the window, however far out the last run left it.
        self.x.pointer_to(*run.middle())
        # The menus read their keys in order from the keyboard's buffer, and
        # keep the row chosen last: Home first.
        run.keys(*(["Home"] + ["Down"] * 3 + ["Return", "Home"] + (["Down"] if track else []) + ["Return"]))
        return run.wait_for_screen(lambda s: not menu_over_view(s), "editors-in")

    def leave_editor(self, run):
        """Escape, and back in the editor menu once the level is built."""
        run.key("Escape")
        run.wait_for_screen(menu_over_view, "editors-menu-again")

    def saved_records(self, run):
        """Quits from the editor menu; the records of the bank written."""
        run.keys("Escape", "End", "Return")
        return self.written(run, 0)

    def written(self, run, expected_code):
        out, code = run.wait(30)
        self.assertEqual(code, expected_code, out)
        self.assertTrue(out.endswith(SAVED), out)
        with open(os.path.join(run.dir, "data", "demo.set"), "rb") as f:
            return level_records(f.read().decode("latin-1"))

    def pictures_of(self, record):
        """(width, height, RGB bytes) of the level's picture as it is built."""
        d = tempfile.mkdtemp(prefix="kestrix-editor-pictures-")
        self.addCleanup(shutil.rmtree, d, True)
        bank = os.path.join(d, "demo.set")
        with open(bank, "wb") as f:
            f.write(bank_of([record]).encode("latin-1"))
        draw_pictures(bank, d)
        return read_ppm(os.path.join(d, "0.pcx"))

    # The tests.

    def test_a_right_click_and_enter_add_a_hill_and_the_race_runs_on_the_level_built_again(self):
        flat = level(track=FIVE_NODES, hills=[])
        run = self.start(flat)
        self.enter_editor(run, track=False)
        # The right button adds a hill at the pointer, which run_editor put
        # on player 1, and the outline shows in the magenta of adding.
        self.click(3)
        run.wait_for_screen(lambda s: s.count(MAGENTA, 0, 0, s.w, s.h, 0) > 100, "editors-hill-added")
        run.key_until("Return", lambda s: s.count(MAGENTA, 0, 0, s.w, s.h, 0) == 0, "editors-hill-accepted")
        self.leave_editor(run)
        # Back through the main menu to the race.
        run.keys("Escape", "Escape")
        race = run.wait_for_screen(lambda s: not menu_over_view(s), "editors-race-on-the-hill")
        rows = race.rows()
        run.quit_through_menu()
        records = self.written(run, 0)

        self.assertEqual(len(records), 1)
        hills = hills_of(records[0])
        self.assertEqual(len(hills), 1, records[0])
        x, y, width, height = hills[0]
        self.assertEqual((width, height), (1, 50))
        # Picture to world: the world is twice as deep.
        self.assertEqual(y % 2, 0, hills)
        self.assertTrue(0 <= x < PICTURE_W and 0 <= y < 2 * PICTURE_H, hills)

        # Where the hill changed the picture, the race shows the new one.
        new_w, _, new = self.pictures_of(records[0])
        _, _, old = self.pictures_of(flat)
        (vx, vy), agree, strips = view_in(rows, new_w, new)
        self.assertGreater(agree, strips // 3, race)
        changed = shown = 0
        for wy, row in enumerate(rows):
            for wx in range(0, len(row) // 3):
                at = 3 * ((vy + wy) * new_w + vx + wx)
                if new[at:at + 3] != old[at:at + 3]:
                    changed += 1
                    shown += row[3 * wx:3 * wx + 3] == new[at:at + 3]
        self.assertGreater(changed, 2000, race)
        self.assertGreater(shown / changed, 0.8, race)

    @cost(9)
    def test_a_dragged_hill_follows_the_pointer_and_stops_at_the_limits_and_rises_with_equals(self):
        # P near the bottom right corner, Q near the top left one.
        run = self.start(level(hills=[(900, 900, 2, 40), (100, 100, 2, 40)]))
        self.enter_editor(run, track=False)
        has_outline = lambda s: s.count(YELLOW, 0, 0, s.w, s.h, 0) > 100

        # P, picked at the corner, to the left by the pointer and raised.
        self.to_corner(run, right=True, down=True)
        self.click(1)
        run.wait_for_screen(has_outline, "editors-hill-picked")
        self.move(run, 5, -30, 0)
        self.raise_outlined(run, "editors-hill-raised")
        run.key_until("Return", lambda s: not has_outline(s), "editors-hill-put-down")

        # Q, carried far beyond the top left corner, raised to the limit.
        self.to_corner(run, right=False, down=False)
        self.click(1)
        run.wait_for_screen(has_outline, "editors-hill-picked-again")
        self.to_corner(run, right=False, down=False)
        self.to_corner(run, right=False, down=False)
        # Q is off the picture now: nothing shows it rise, nor when it is put
        # down. Equals raises it a step a frame: 87 steps to the limit take
        # 1.25 s at 70 frames a second, half the time it is held. A Return
        # the edit missed would leave the Escape that follows to the edit,
        # and the editor would not end.
        run.key("equal", hold=2.5)
        run.key("Return")
        self.leave_editor(run)
        p, q = hills_of(self.saved_records(run)[0])

        self.assertLess(p[0], 900)
        self.assertEqual(p[1:3], (900, 2))
        self.assertTrue(40 < p[3] < 127, p)
        self.assertEqual(q, (-1024, -1024, 2, 127))

    @cost(5)
    def test_the_track_editor_adds_into_the_nearest_segment_flags_with_space_and_deletes(self):
        run = self.start(level(track=FIVE_NODES, hills=[]))
        self.enter_editor(run, track=True)
        has_outline = lambda s: s.count(MAGENTA, 0, 0, s.w, s.h, 0) > 50

        # At the bottom edge the pointer is nearest to the curve from C to D:
        # the new node goes in between them, on the world's last even row.
        self.move(run, STEPS, 0, STEP)
        self.click(3)
        run.wait_for_screen(has_outline, "editors-node-added")
        run.key_until("Return", lambda s: not has_outline(s), "editors-node-accepted")
        # At the bottom left corner D is the nearest node: Space flags it.
        self.to_corner(run, right=False, down=True)
        run.key("space")
        # At the bottom right corner C is: a click picks it, Delete drops it.
        self.to_corner(run, right=True, down=True)
        self.click(1)
        run.wait_for_screen(lambda s: s.count(YELLOW, 0, 0, s.w, s.h, 0) > 50, "editors-node-picked")
        run.key("Delete")
        self.leave_editor(run)
        record = self.saved_records(run)[0]

        nodes = [n[:2] for n in nodes_of(record)]
        self.assertEqual(len(nodes), 5, record)
        self.assertEqual(nodes[:2] + nodes[3:], [(500, 200), (850, 200), (150, 800), (150, 200)])
        self.assertEqual(nodes[2][1], 2 * (PICTURE_H - 1))
        self.assertTrue(150 < nodes[2][0] < 850, nodes)
        # A new node is a checkpoint.
        self.assertEqual(flags_of(record), [True, False, True, True, True])

    @cost(5)
    def test_a_hill_or_node_across_the_largest_picture_is_picked_and_raised(self):
        # From the bottom left corner of the largest picture, the nearest
        # hill or node lies at the far top right: the window is brought
        # there, far more than a thousand pixels.
        largest = shipped_level(4)
        self.assertEqual((record_field(largest, "width"), record_field(largest, "height")), ("2048", "1024"))
        far_nodes = "(#t 2000 100 ) ( 2000 300 ) ( 1800 200 ) "
        cases = [
            # (x, y, width) stay, the height rises.
            ("hill", False, re.sub(r"\(HillList [^\n]*\)\n", "(HillList (2000 100 0 20) )\n", largest),
             hills_of, [(2000, 100, 0)], 20),
            # Every node stays where it is; the nearest one's length grows.
            ("node", True, re.sub(r"\(TrackList [^\n]*\)\n", "(TrackList %s)\n" % far_nodes, largest),
             nodes_of, [(2000, 100, 0), (2000, 300, 0), (1800, 200, 0)], 1),
        ]
        for what, track, record, content, kept, raised_from in cases:
            with self.subTest(what):
                run = self.start(record)
                self.enter_editor(run, track)
                self.to_corner(run, right=False, down=True)
                self.click(1)
                has_outline = lambda s: s.count(YELLOW, 0, 0, s.w, s.h, 0) > 50
                run.wait_for_screen(has_outline, "editors-far-%s-picked" % what)
                self.raise_outlined(run, "editors-far-%s-raised" % what)
                run.key_until("Return", lambda s: not has_outline(s), "editors-far-%s-put-down" % what)
                self.leave_editor(run)
                items = content(self.saved_records(run)[0])
                self.assertEqual([i[:3] for i in items], kept)
                self.assertGreater(items[-1][3], raised_from, items)
                self.assertTrue(all(i[3] == raised_from for i in items[:-1]), items)

    @cost(5)
    def test_k_and_a_box_around_the_hill_or_node_under_the_pointer_delete_it(self):
        cases = [
            ("hill", False, dict(hills=[(900, 900, 2, 40), (100, 100, 2, 40)]),
             lambda r: hills_of(r), [(100, 100, 2, 40)]),
            ("node", True, dict(track=FIVE_NODES, hills=[]),
             lambda r: [n[:2] for n in nodes_of(r)], [(500, 200), (850, 200), (150, 800), (150, 200)]),
        ]
        for what, track, parts, content, left in cases:
            with self.subTest(what):
                run = self.start(level(**parts))
                self.enter_editor(run, track)
                # Escape in the edit puts the pointer on the hill or node
                # nearest to the corner; the box starts just above and left
                # of it and ends a little below and right.
                self.to_corner(run, right=True, down=True)
                self.click(1)
                has_outline = lambda s: s.count(YELLOW, 0, 0, s.w, s.h, 0) > 50
                run.wait_for_screen(has_outline, "editors-%s-picked" % what)
                run.key("Escape")
                run.wait_for_screen(lambda s: not has_outline(s), "editors-%s-put-back" % what)
                run.key_until("k", lambda s: s.count(RED, 0, 0, s.w, s.h, 0) > 0, "editors-%s-box" % what)
                self.move(run, 2, 3, 3)
                self.click(1)
                run.wait_for_screen(lambda s: s.count(RED, 0, 0, s.w, s.h, 0) == 0, "editors-%s-boxed" % what)
                self.leave_editor(run)
                self.assertEqual(content(self.saved_records(run)[0]), left)

    def test_entering_either_editor_and_leaving_at_once_clears_the_record(self):
        for track in (False, True):
            with self.subTest("track" if track else "hill"):
                run = self.start(level(best_time=1234, best_player="Ann"))
                self.enter_editor(run, track)
                self.leave_editor(run)
                record = self.saved_records(run)[0]
                self.assertEqual(record_field(record, "best_time"), "0")
                self.assertEqual(record_field(record, "best_player"), "")
                self.assertEqual(hills_of(record), hills_of(shipped_level()))
                self.assertEqual(nodes_of(record), nodes_of(shipped_level()))

    def test_ctrl_escape_ends_the_program_with_1_and_escape_in_the_box_with_0(self):
        for track in (False, True):
            for box in (False, True):
                with self.subTest(editor="track" if track else "hill", box=box):
                    run = self.start(level(best_time=1234, best_player="Ann"))
                    self.enter_editor(run, track)
                    if box:
                        run.key_until("k", lambda s: s.count(RED, 0, 0, s.w, s.h, 0) > 0, "editors-box")
                        run.key_down("Escape")
                    else:
                        run.key_down("Control_L")
                        run.key_down("Escape")
                    try:
                        # The exit hooks save the bank, which the editor
                        # changed on entry.
                        record = self.written(run, 0 if box else 1)[0]
                    finally:
                        run.key_up("Escape")
                        run.key_up("Control_L")
                    self.assertEqual(record_field(record, "best_time"), "0")

    def test_both_editors_draw_their_marks_over_a_shipped_level(self):
        record = shipped_level()
        ref_w, _, ref = self.pictures_of(record)
        hills = hills_of(record)
        slots = (1, 4, 5, 18, 19)
        palette = dict(zip(slots, palette_rgb(record_field(record, "palette_name"), slots)))

        def marks(run, name):
            """The window's place on the picture, and what the editor drew
            over the picture: the palette slot of every changed pixel of the
            window (None for other colours), by its place on the picture."""
            shot = Shot(run, name)
            rows = shot.rows()
            (vx, vy), agree, strips = view_in(rows, ref_w, ref)
            self.assertGreater(agree, strips // 3, shot)
            drawn = {}
            for wy, row in enumerate(rows):
                for wx in range(len(row) // 3):
                    p = tuple(row[3 * wx:3 * wx + 3])
                    at = 3 * ((vy + wy) * ref_w + vx + wx)
                    if p != tuple(ref[at:at + 3]):
                        drawn[(vx + wx, vy + wy)] = next((c for c, rgb in palette.items() if near(p, rgb, 4)), None)
            return shot, (vx, vy), drawn

        def in_view(view, shot, x, y1, y2):
            return view[0] + 10 <= x < view[0] + shot.w - 10 and view[1] + 10 <= y1 <= y2 < view[1] + shot.h - 10

        def in_column(drawn, x, slot):
            return sum(1 for (px, _), c in drawn.items() if px == x and c == slot)

        has_outline = lambda s: s.count(YELLOW, 0, 0, s.w, s.h, 0) > 100

        with self.subTest("hill editor"):
            run = self.start(record)
            self.enter_editor(run, track=False)
            shot, view, drawn = marks(run, "editors-hill-marks")
            # A hill's marker: a post in 1 (18 for a hollow) up from its foot
            # as far as the hill is high, and a dot in 4 on the foot.
            seen = 0
            for x, y, _, height in hills:
                foot = picture_point(hills, x, y)[1] + height
                if not in_view(view, shot, x, min(foot, foot - height), max(foot, foot - height)):
                    continue
                seen += 1
                self.assertGreaterEqual(in_column(drawn, x, 18 if height < 0 else 1), abs(height) * 0.8,
                                        shot.about((x, y)))
                self.assertGreaterEqual(in_column(drawn, x, 4), 1, shot.about((x, y)))
            self.assertGreaterEqual(seen, 2, shot)
            # A click picks the nearest hill and outlines it.
            self.click(1)
            run.wait_for_screen(has_outline, "editors-hill-outline")
            run.key("Escape")
            run.wait_for_screen(lambda s: not has_outline(s), "editors-hill-outline-gone")
            self.leave_editor(run)
            self.saved_records(run)

        with self.subTest("track editor"):
            run = self.start(record)
            self.enter_editor(run, track=True)
            shot, view, drawn = marks(run, "editors-track-marks")
            # The road's curve in dots of 1.
            self.assertGreater(sum(1 for c in drawn.values() if c == 1), 300, shot)
            # A node's marker: a ring in 19 above and below it; the first
            # node's disc in 5.
            seen = 0
            for i, (x, y, _, _) in enumerate(nodes_of(record)):
                sy = picture_point(hills, x, y)[1]
                if not in_view(view, shot, x, sy - 6, sy + 6):
                    continue
                seen += 1
                self.assertGreaterEqual(in_column(drawn, x, 19), 2, shot.about((x, y)))
                if i == 0:
                    self.assertGreaterEqual(in_column(drawn, x, 5), 5, shot)
            self.assertGreaterEqual(seen, 3, shot)
            # A click picks the nearest node and outlines it with its segments.
            self.click(1)
            run.wait_for_screen(has_outline, "editors-track-outline")
            run.key("Escape")
            run.wait_for_screen(lambda s: not has_outline(s), "editors-track-outline-gone")
            self.leave_editor(run)
            self.saved_records(run)

if __name__ == "__main__":
    unittest.main()
