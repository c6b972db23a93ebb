"""Drives the sound setup utility's dialog under Xvfb, for its own tests
and for the game's sound tests.

Clicks go to the dialog's objects at their places in the 640 x 480 window,
once the dialog's pointer is there, and are held for 150 ms: the dialog
polls the mouse, and a quicker click does not fire a button. Its keys it
takes from the keyboard's buffer. What the dialog shows is read back from
its window, so every step waits for the dialog to have taken the last one.
"""
import time

from harness import GameRun, Note, Shot

# The centres of the dialog's objects (x, y, w, h in the dialog).
AUTODETECT = (320, 52)
DIGI_CARD = (120, 82)
FLIP_STEREO = (120, 196)
FREQUENCY = (120, 242)
MIDI_CARD = (520, 82)
TEST_SETTINGS = (320, 372)
EXIT_AND_SAVE = (320, 412)
EXIT_WITHOUT_SAVING = (320, 452)

# The pop-up lists at 240, 100, 160 wide, 8-pixel rows from y 102.
LIST_LEFT, LIST_TOP, LIST_WIDTH = 240, 100, 160


def list_entry(i):
    return (320, LIST_TOP + 2 + 8 * i + 4)


# The palette's dialog colours as the X server shows them.
BACKGROUND = (0, 0, 130)    # 1
MESSAGE_BOX = (255, 255, 130)  # 2
BUTTON = (81, 81, 81)       # 5
FRAME = (134, 134, 134)     # 8
WHITE = (255, 255, 255)     # 255
# The outline of the library's arrow pointer.
POINTER_EDGE = (16, 16, 16)

FRESH_CFG = ("digi_card = 0\nmidi_card = 0\nflip_pan = 0\nsb_port = 220\nsb_dma = 1\nsb_irq = 7\n"
             "sb_freq = 0\nfm_port = 388\nmpu_port = \n")


class Screen:
    """One look at the dialog's window (a Shot): pixel colours by window
    coordinates."""

    WIDTH, HEIGHT = 640, 480

    def __init__(self, shot):
        self.shot = shot

    def __str__(self):
        return str(self.shot)

    def about(self, what):
        return self.shot.about(what)

    def whole(self):
        """Whether the window has the dialog's size (the library makes it
        smaller first)."""
        return (self.shot.w, self.shot.h) == (self.WIDTH, self.HEIGHT)

    def pixel(self, x, y):
        return self.shot.pixel(x, y)

    def count(self, colour, left, top, width, height):
        """How many pixels of the rectangle have the colour."""
        return self.shot.count(colour, left, top, left + width, top + height, tolerance=0)

    def pointer(self):
        """Where the library has its pointer: its arrow is drawn from a
        pixel up and left of that place. None while it draws none."""
        for y in range(self.HEIGHT):
            span = self.shot.span(POINTER_EDGE, y, y + 1, tolerance=0)
            if span:
                return span[0] + 1, y + 1
        return None

    def row_span(self, colour, y):
        """The first and last x of the colour on a row of the window, or None."""
        return self.shot.span(colour, y, y + 1, tolerance=0)


class SetupRun(GameRun):
    """One run of `setup`, by default in a private run directory."""

    def __init__(self, x, args=(), env=None, run_dir=None):
        super().__init__(x, args=args, env=env, program="setup", run_dir=run_dir)

    def start_dialog(self):
        self.start()
        self.wait_window()
        self.wait_until(lambda s: s.pixel(245, 445) == BUTTON, "the dialog")
        return self

    def screen(self, name="setup"):
        s = Screen(Shot(self, name))
        if not s.whole():
            raise AssertionError(s.shot.about("a window of %dx%d" % (s.shot.w, s.shot.h)))
        return s

    def wait_until(self, test, what, timeout=30):
        """Looks at the window until `test(screen)` holds; that screen."""
        shot = self.wait_for_screen(lambda shot: Screen(shot).whole() and test(Screen(shot)),
                                    what.replace(" ", "-"), timeout)
        return Screen(shot)

    def move(self, place):
        """The pointer to the place, and the wait until the library shows
        its pointer there: it follows the X pointer by the steps of its
        motion, in a thread of its own, and a click before it has taken the
        motion would go elsewhere. A motion that comes while the dialog
        draws an object moves the library's pointer without drawing it
        there; the next motion draws it, so the X pointer steps a pixel
        aside and back while the library shows its pointer elsewhere."""
        x, y = self.geometry.get("X", 0) + place[0], self.geometry.get("Y", 0) + place[1]
        self.x.xdotool("mousemove", x, y)
        what = "the pointer at %d, %d" % tuple(place)
        deadline = time.time() + 30
        while not self.look_for(lambda shot: Screen(shot).whole() and Screen(shot).pointer() == tuple(place),
                                what.replace(" ", "-"), 0.2):
            if time.time() > deadline:
                raise AssertionError(Note("%s not on the screen within 30 s: %s", what,
                                          self.last_look or "the window could not be read"))
            self.x.xdotool("mousemove", x + 1, y)
            self.x.xdotool("mousemove", x, y)

    def click(self, place, hold=0.15):
        self.move(place)
        self.x.xdotool("mousedown", 1)
        time.sleep(hold)
        self.x.xdotool("mouseup", 1)

    def double_click(self, place):
        self.move(place)
        for _ in range(2):
            self.x.xdotool("mousedown", 1)
            time.sleep(0.03)
            self.x.xdotool("mouseup", 1)
            time.sleep(0.05)

    # What shows.
    @staticmethod
    def list_open(s):
        # The list's white frame where the dialog has only its background.
        return s.count(WHITE, LIST_LEFT, LIST_TOP, LIST_WIDTH, 1) == LIST_WIDTH

    @staticmethod
    def box_open(s):
        return s.pixel(320, 235) == MESSAGE_BOX

    def open_list(self, button):
        self.click(button)
        return self.wait_until(self.list_open, "a pop-up list")

    def choose(self, button, entry):
        """Opens a card or frequency list and double-clicks the entry."""
        self.open_list(button)
        self.double_click(list_entry(entry))
        self.wait_until(lambda s: not self.list_open(s), "the list to close")

    def dismiss_box(self):
        """Takes the message box that shows with Enter; the screen after it."""
        before = self.wait_until(self.box_open, "a message box")
        shown = before.row_span(MESSAGE_BOX, 235)
        self.keys("Return")
        return self.wait_until(lambda s: not self.box_open(s) or s.row_span(MESSAGE_BOX, 235) != shown,
                               "the message box to go")

    def test_settings(self, boxes=4):
        """Test Settings, taking each of its message boxes."""
        self.click(TEST_SETTINGS)
        for _ in range(boxes):
            self.dismiss_box()

    def leave(self, place, timeout=30):
        """Ends the dialog with one of its exit buttons; (output, exit code)."""
        self.click(place)
        return self.wait(timeout)


def run_setup_to_save(x, run_dir, steps=(), args=("-nodetect",), env=None):
    """Runs setup in `run_dir`, takes the steps (callables of the run) and
    leaves with Exit and Save; the file it wrote."""
    run = SetupRun(x, args=args, env=env, run_dir=run_dir)
    try:
        run.start_dialog()
        for step in steps:
            step(run)
        out, code = run.leave(EXIT_AND_SAVE)
        if code != 0:
            raise AssertionError("setup ended with %s:\n%s" % (code, out))
    finally:
        run.cleanup()
    with open(run_dir + "/sound.cfg", "rb") as f:
        return f.read().decode("latin-1")
