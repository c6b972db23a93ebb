"""A race in the real game: it starts on the first shipped level, player 1's
keys drive the car, the view follows it, and the main menu's "Quit to Dos"
leaves with code 0."""
import os
import time
import unittest

from harness import GameRun, Shot, XvfbTestCase, cost, read_ppm


def scale6(c):
    """A 6-bit palette component as the X11 display shows it."""
    return c * 255 // 63


def read_palette(path, entries):
    with open(path, "rb") as f:
        data = f.read()
    return [tuple(scale6(data[3 * i + k]) for k in range(3)) for i in entries]


def player1_colours(run_dir, level_palette):
    """The player 1 ramp of the car palette (entries 128 to 159: car.pal with
    its red scaled by 1.5), less every colour the level picture can show."""
    with open(os.path.join(run_dir, "data", "car.pal"), "rb") as f:
        raw = f.read(96)
    ramp = set()
    for i in range(32):
        r, g, b = raw[3 * i], raw[3 * i + 1], raw[3 * i + 2]
        r = max(0, min(63, int(r * 1.5)))
        ramp.add((scale6(r), scale6(g), scale6(b)))
    level = set(read_palette(os.path.join(run_dir, "data", level_palette + ".pal"), range(1, 128)))
    return ramp - level - {(0, 0, 0)}


def computer_car_colours(run_dir, level_palette):
    """The two computer-car ramps of the car palette (entries 192 to 255,
    as the game derives them from car.pal), less every colour the level
    picture and player 1 can show."""
    with open(os.path.join(run_dir, "data", "car.pal"), "rb") as f:
        raw = f.read(96)
    sc = lambda c, k: max(0, min(63, int(c * k)))
    ramps = set()
    for i in range(32):
        r, g, b = raw[3 * i], raw[3 * i + 1], raw[3 * i + 2]
        ramps.add((g, sc(r, 1.2), sc(r, 1.5)))
        ramps.add((sc(r, 1.2),) * 3)
    shown = {tuple(scale6(c) for c in rgb) for rgb in ramps}
    level = set(read_palette(os.path.join(run_dir, "data", level_palette + ".pal"), range(0, 128)))
    return shown - level - player1_colours(run_dir, level_palette)


def best_shift(a, b, max_shift):
    """The shift s for which b[i] best matches a[i + s]: how far the picture
    moved towards lower coordinates from a to b, that is how far the view
    scrolled towards higher ones."""
    best, best_err = 0, None
    n = len(a)
    for s in range(-max_shift, max_shift + 1):
        lo, hi = max(0, -s), min(n, n - s)
        if hi - lo < n // 2:
            continue
        err = sum(abs(a[i + s] - b[i]) for i in range(lo, hi)) / (hi - lo)
        if best_err is None or err < best_err:
            best, best_err = s, err
    return best


def view_scroll(before, after):
    ca, ra = before.profiles()
    cb, rb = after.profiles()
    return best_shift(ca, cb, 400), best_shift(ra, rb, 40)


class Race(XvfbTestCase):
    def drive(self, keys, seconds, name):
        """Starts the game, waits for the release of the cars, holds the keys
        and returns player 1's move on the level picture and the scroll of
        the view meanwhile; "Quit to Dos" must then end the game with code 0."""
        run = GameRun(self.x)
        self.addCleanup(run.cleanup)
        colours = player1_colours(run.dir, "meadow")
        self.assertGreater(len(colours), 10)
        run.start()
        run.wait_window()
        before = run.wait_for_release()
        for k in keys:
            run.key_down(k)
        time.sleep(seconds)
        after = Shot(run, name)
        for k in keys:
            run.key_up(k)
        run.quit_through_menu()
        out, code = run.wait(30)
        self.assertEqual(code, 0, out)
        self.assertIn("bye bye!\n", out)

        ax, ay, an = before.centroid(colours)
        bx, by, bn = after.centroid(colours)
        self.assertGreater(an, 30, before.about("player 1 not in view"))
        self.assertGreater(bn, 30, after.about("player 1 not in view"))
        sx, sy = view_scroll(before, after)
        return (bx - ax + sx, by - ay + sy), (sx, sy)

    @cost(17)
    def test_player_one_drives_turns_and_the_view_follows(self):
        # Left Shift alone: three-quarter throttle, straight on along the
        # start straight, which runs towards +x.
        straight, scroll = self.drive(["Shift_L"], 1.2, "race-straight")
        self.assertGreater(straight[0], 60, straight)
        # The view followed the car to the right (the first level is 1024
        # wide, so it can scroll 384 pixels in a 640 window) and kept it in
        # sight (drive checks that).
        self.assertGreater(scroll[0], 40, scroll)
        # Picture y grows downwards: a left turn takes the car from the
        # straight line towards -y (a negative cross product with it), a
        # right turn towards +y.
        left, _ = self.drive(["Shift_L", "x"], 1.2, "race-left")
        right, _ = self.drive(["Shift_L", "c"], 1.2, "race-right")
        cross = lambda a, b: a[0] * b[1] - a[1] * b[0]
        self.assertLess(cross(straight, left), 0, (straight, left))
        self.assertGreater(cross(straight, right), 0, (straight, right))

    def test_pause_then_s_dumps_the_screen(self):
        run = GameRun(self.x, args=["-no-sound"])
        self.addCleanup(run.cleanup)
        open(os.path.join(run.dir, "pic001.pcx"), "wb").close()
        run.start_race()
        run.key("p")
        run.key("s")
        pcx = os.path.join(run.dir, "pic002.pcx")
        deadline = time.time() + 10
        while time.time() < deadline and not os.path.exists(pcx):
            time.sleep(0.02)
        run.quit_through_menu()
        out, code = run.wait(30)
        self.assertEqual(code, 0, out)
        self.assertTrue(os.path.exists(pcx), out)
        w, h, _ = read_ppm(pcx)
        # The whole virtual screen of a machine with 2 MB of video memory.
        self.assertEqual((w, h), (2048, 1024))


if __name__ == "__main__":
    unittest.main()
