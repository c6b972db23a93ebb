"""Runs the real programs under an Xvfb of their own.

Every run gets a private copy of build/run, so the level bank and options
file a player uses are never touched. Keys are injected with xdotool after
the pointer has been moved into the window (without a window manager the
window only gets keyboard focus while the pointer is inside it).

A run's copy goes with its cleanup, and whatever a test left running or on
disk goes when the test program ends, also on SIGTERM, SIGHUP or Ctrl+C. A
test program killed outright cannot clean up: its copies, named after its
process, are removed by the next test program that starts.
"""
import atexit
import glob
import os
import shutil
import signal
import subprocess
import tempfile
import time
import unittest

from shots import BUILD_DIR, Note, Shot, read_ppm, shown_rgb  # noqa: F401 (the tests take them from here)

RUN_DIR = os.path.join(BUILD_DIR, "run")
OPTIONS_FILE = "lre125.ini"
# The last line of a run that ends after its options were read.
CONFIG_SAVED = "Saving Config file...\n"
# The tests' X client that asks a window to close as its close button does.
CLOSE_WINDOW = os.environ.get("KESTRIX_CLOSE_WINDOW") or os.path.join(BUILD_DIR, "tests", "close_window")

# How long a key the game reads from the key state is held: seven frames at
# 70 Hz, so that a loop that looks once a frame sees it even when a few of
# its frames come late; every step after such a key waits for what the key
# did, so a press the game missed fails the test instead of passing it.
KEY_HOLD = 0.1

RUN_PREFIX = "kestrix-run-"
# The copies of build/run this program made and has not removed yet, and the
# programs it started that may still run.
_run_dirs = set()
_running = set()


def _remove_run_dir(top):
    shutil.rmtree(top, ignore_errors=True)
    _run_dirs.discard(top)


def _end_everything():
    # SIGTERM first: a killed game leaves its shared-memory image behind.
    alive = [p for p in _running if p.poll() is None]
    for proc in alive:
        proc.terminate()
    for proc in alive:
        try:
            proc.wait(10)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()
    for top in list(_run_dirs):
        _remove_run_dir(top)


def _interrupted(signum, frame):
    # As Ctrl+C does: unittest lets it through, and the exit hooks run.
    raise KeyboardInterrupt("signal %d" % signum)


def _sweep_orphans():
    """Removes the copies of test programs that were killed outright."""
    for top in glob.glob(os.path.join(tempfile.gettempdir(), RUN_PREFIX + "[0-9]*-*")):
        pid = os.path.basename(top)[len(RUN_PREFIX):].split("-", 1)[0]
        try:
            os.kill(int(pid), 0)
        except ProcessLookupError:
            shutil.rmtree(top, ignore_errors=True)
        except (OSError, ValueError):
            pass


atexit.register(_end_everything)
for _sig in (signal.SIGTERM, signal.SIGHUP):
    if signal.getsignal(_sig) == signal.SIG_DFL:
        signal.signal(_sig, _interrupted)
_sweep_orphans()


class Xvfb:
    """A private X server; `display` is its name, e.g. ':12'."""

    def __init__(self, size="1280x1024x24"):
        self.size = size
        self.proc = None
        self.display = None

    def __enter__(self):
        r, w = os.pipe()
        self.proc = subprocess.Popen(
            ["Xvfb", "-displayfd", str(w), "-screen", "0", self.size,
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(w,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        _running.add(self.proc)
        os.close(w)
        data = b""
        deadline = time.time() + 30
        while not data.endswith(b"\n") and time.time() < deadline:
            chunk = os.read(r, 64)
            if not chunk:
                break
            data += chunk
        os.close(r)
        if not data.strip():
            self.proc.kill()
            self.proc.wait()
            _running.discard(self.proc)
            raise RuntimeError("Xvfb did not start")
        self.display = ":" + data.decode().strip()
        return self

    def __exit__(self, *exc):
        if self.proc:
            self.proc.terminate()
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
            _running.discard(self.proc)

    def env(self):
        e = dict(os.environ)
        e["DISPLAY"] = self.display
        return e

    def xdotool(self, *args, check=True):
        return subprocess.run(["xdotool"] + [str(a) for a in args], env=self.env(),
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                              text=True, check=check, timeout=30)

    def pointer(self):
        """Where the X pointer is."""
        loc = dict(f.split(":", 1) for f in self.xdotool("getmouselocation").stdout.split())
        return int(loc["x"]), int(loc["y"])

    def pointer_to(self, x, y):
        """Moves the X pointer there, and waits until it is (xdotool's own
        wait would wait for ever for a pointer already there)."""
        if self.pointer() != (x, y):
            self.xdotool("mousemove", "--sync", x, y)

    def screen_size(self):
        """(width, height) of the X screen."""
        w, h = self.xdotool("getdisplaygeometry").stdout.split()
        return int(w), int(h)

    def geometry(self, window):
        """X, Y, WIDTH and HEIGHT of a window, as xdotool gives them."""
        out = self.xdotool("getwindowgeometry", "--shell", window, check=False).stdout
        vals = dict(line.split("=", 1) for line in out.split() if "=" in line)
        return {k: int(v) for k, v in vals.items() if v.isdigit()}


# The race's messages and the menus' titles.
MESSAGE_YELLOW = shown_rgb(63, 58, 6)


def race_message_shown(shot):
    """Whether a race message (the level's name, "Go!") shows across the
    middle of the view."""
    return shot.count(MESSAGE_YELLOW, 0, shot.h // 2 - 4, shot.w, shot.h // 2 + 20, tolerance=2) > 20


def message_span(shot):
    """The first and last x of the race message across the middle of the
    view, or None."""
    return shot.span(MESSAGE_YELLOW, shot.h // 2 - 4, shot.h // 2 + 20, tolerance=2)


def covered(x, y, phase):
    """Whether the dimming pattern of a menu covers the window's pixel
    (x, y): it leaves pixels (0, 1) and (2, 0) of every 4 x 2 cell to the
    level. The pattern is anchored on the picture, so its phase in the
    window follows the view's position (see dimming_phase)."""
    u, v = (x + phase[0]) % 4, (y + phase[1]) % 2
    return not ((u == 0 and v == 1) or (u == 2 and v == 0))


def dimming_phase(shot, strip=(4, 40)):
    """The phase of the dimming pattern when a menu covers the view, or
    None: a strip at the left edge holds no menu text, only the pattern's
    one dark colour (the box of a selected field row reaches into it, so a
    menu of such rows needs a test of its own; a help page's text does,
    but the strip right of its scrollbar is free)."""
    for phase in ((px, py) for px in range(4) for py in range(2)):
        seen = set()
        for y in range(100, min(400, shot.h)):
            seen.update(shot.pixel(x, y) for x in range(*strip) if covered(x, y, phase))
            if len(seen) > 1:
                break
        if len(seen) == 1 and sum(next(iter(seen))) < 60:
            return phase
    return None


def menu_over_view(shot):
    """Whether a menu covers the view (see dimming_phase)."""
    return dimming_phase(shot) is not None


def fresh_run_dir():
    """A private copy of build/run without any options file a game run
    there has written, so every test starts from the initial options;
    inside a directory of its own that remove_run_dir (or the end of the
    program) removes."""
    top = tempfile.mkdtemp(prefix="%s%d-" % (RUN_PREFIX, os.getpid()))
    _run_dirs.add(top)
    dst = os.path.join(top, "run")
    try:
        shutil.copytree(RUN_DIR, dst, symlinks=True,
                        ignore=lambda _dir, names: [n for n in names if n.lower() == OPTIONS_FILE])
    except BaseException:
        _remove_run_dir(top)
        raise
    return dst


def remove_run_dir(run_dir):
    """Removes a copy that fresh_run_dir made, and nothing else."""
    top = os.path.dirname(run_dir)
    if top in _run_dirs:
        _remove_run_dir(top)


# The user that runs a program when the file permissions must hold: root
# passes them by.
UNPRIVILEGED_ID = 65534


def unprivileged_prefix():
    """(command prefix, None) that runs a program as a user whom the file
    permissions hold, or (None, why not)."""
    if os.geteuid() != 0:
        return [], None
    if not shutil.which("setpriv"):
        return None, "running as root and setpriv is missing, so permissions cannot be tested"
    return ["setpriv", "--reuid=%d" % UNPRIVILEGED_ID, "--regid=%d" % UNPRIVILEGED_ID,
            "--clear-groups"], None


def hand_over(run_dir):
    """Gives the run directory to the user of unprivileged_prefix(), as a
    player owns the directory the game runs from."""
    os.chmod(os.path.dirname(run_dir), 0o755)
    if os.geteuid() != 0:
        return
    for root, dirs, files in os.walk(run_dir):
        for name in [root] + [os.path.join(root, n) for n in dirs + files]:
            os.lchown(name, UNPRIVILEGED_ID, UNPRIVILEGED_ID)


class GameRun:
    """One run of a program from a private run directory. `prefix` goes
    before the command (setpriv, say), `preexec` runs in the child before
    the program starts, and `out_name` names the file of its output in the
    run directory (two copies in one directory need two)."""

    def __init__(self, x, args=(), env=None, program="kestrix", run_dir=None,
                 prefix=(), preexec=None, out_name=".stdout"):
        self.x = x
        self.args = list(args)
        self.program = program
        self.prefix = list(prefix)
        self.preexec = preexec
        # A directory the caller gives stays the caller's.
        self.owns_dir = run_dir is None
        self.dir = run_dir or fresh_run_dir()
        self.env = x.env() if x else dict(os.environ)
        self.env.pop("KESTRIX_NO_RETRACE_WAIT", None)
        # Where the options file is looked for is the test's to say.
        self.env.pop("KESTRIX_DOS_ROOT", None)
        self.env.pop("winbootdir", None)
        self.env.setdefault("HOME", self.dir)
        if env:
            self.env.update(env)
        self.proc = None
        self.out_file = None
        self.out_path = os.path.join(self.dir, out_name)
        self.window = None
        self.last_look = None

    def start(self):
        if self.x:
            # Where the window opens (at the corner, 640 x 480 first): the
            # library follows the pointer by the steps of its motion, so none
            # may come while it sets its mouse up.
            self.x.pointer_to(320, 240)
        self.out_file = open(self.out_path, "wb")
        self.proc = subprocess.Popen(self.prefix + [os.path.join(self.dir, self.program)] + self.args,
                                     cwd=self.dir, env=self.env, stdin=subprocess.DEVNULL,
                                     stdout=self.out_file, stderr=subprocess.STDOUT,
                                     preexec_fn=self.preexec)
        _running.add(self.proc)
        return self

    def output(self):
        with open(self.out_path, "rb") as f:
            return f.read().decode("latin-1")

    def wait_for_output(self, text, timeout=30):
        deadline = time.time() + timeout
        while time.time() < deadline:
            if text in self.output():
                return True
            if self.proc.poll() is not None:
                return text in self.output()
            time.sleep(0.05)
        return False

    def wait_window(self, timeout=30, exclude=()):
        """Waits until the program's window is mapped (one not in `exclude`)
        and moves the pointer in."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            if self.proc.poll() is not None:
                raise AssertionError("program ended before its window showed:\n" + self.output())
            # Allegro names its window after the program and sets no _NET_WM_PID.
            r = self.x.xdotool("search", "--onlyvisible", "--name", "^%s$" % self.program,
                               check=False)
            ids = [i for i in r.stdout.split() if i not in exclude]
            if ids:
                self.window = ids[0]
                self.geometry = self.x.geometry(self.window)
                self.pointer_to_middle()
                return self.window
            time.sleep(0.02)
        raise AssertionError("no window within %s s:\n%s" % (timeout, self.output()))

    def middle(self):
        """The window's middle on the X screen."""
        g = self.geometry
        return g.get("X", 0) + g.get("WIDTH", 2) // 2, g.get("Y", 0) + g.get("HEIGHT", 2) // 2

    def pointer_to_middle(self):
        """The X pointer into the window: without a window manager the
        window has the keyboard while the pointer is inside."""
        self.x.pointer_to(*self.middle())

    # Keys. The menus and the line editor take their keys from the
    # keyboard's buffer, in order, however short the press; the race, the
    # pause, the editors and the key chooser read the key state in a loop,
    # once a frame at 70 Hz, and see only a key that is down as they look.

    def keys(self, *names):
        """Types keys for a menu: the buffer keeps them in order, and each
        menu takes the next one when it is ready."""
        if names:
            self.x.xdotool("key", "--delay", 20, *names)

    def key(self, name, hold=None):
        """Presses and releases a key that the game reads from the key
        state. Where what the key does shows while it is down, hold it
        until it shows (key_until) instead."""
        self.key_down(name)
        time.sleep(KEY_HOLD if hold is None else hold)
        self.key_up(name)

    def key_until(self, key, test, name, timeout=30):
        """Holds the key until the window passes the test; that shot."""
        self.key_down(key)
        try:
            return self.wait_for_screen(test, name, timeout)
        finally:
            self.key_up(key)

    def key_down(self, name):
        self.x.xdotool("keydown", name)

    def key_up(self, name):
        self.x.xdotool("keyup", name)

    # What the window shows.

    def look_for(self, test, name, timeout):
        """The first look at the window within `timeout` seconds for which
        test(shot) holds, or None (with the last look as `self.last_look`);
        the program must still be running meanwhile."""
        deadline = time.time() + timeout
        self.last_look = None
        while True:
            try:
                shot = Shot(self, name)
            except subprocess.CalledProcessError:
                # A window the library has just made is mapped, unmapped and
                # mapped again: not viewable for a moment, it cannot be read.
                shot = None
            if shot:
                if test(shot):
                    return shot
                self.last_look = shot
            if self.proc.poll() is not None:
                raise AssertionError("program ended:\n" + self.output())
            if time.time() > deadline:
                return None
            time.sleep(0.02)

    def wait_for_screen(self, test, name, timeout=30):
        """The first look at the window for which test(shot) holds; the
        program must still be running meanwhile."""
        shot = self.look_for(test, name, timeout)
        if shot is None:
            raise AssertionError(Note("%s not on the screen within %s s: %s", name, timeout,
                                      self.last_look or "the window could not be read"))
        return shot

    def wait_for_race(self, timeout=30):
        """Until the race runs its frames: the first show a title message
        (for 200 frames) across the middle of the view. The race reads its
        keys only from then on, and the window has the size of the screen
        mode the game chose (the library resizes the window it made for
        every mode set before)."""
        self.wait_for_screen(lambda s: race_message_shown(s) and not menu_over_view(s), "race-started", timeout)
        self.geometry = self.x.geometry(self.window)
        self.pointer_to_middle()

    def wait_for_release(self, timeout=30):
        """Until the race releases the cars, 50 frames into the second of
        its two title messages: the letters of a message close up a step
        every other frame over its first 50, and then keep their width
        (the message moves with the view, the width does not). The look
        once the second message has kept its width for 0.2 s (14 frames);
        call it while the first message shows."""
        steady_for = 0.2
        deadline = time.time() + timeout
        width, since, counted, steady = None, time.time(), False, 0
        while True:
            shot = self.wait_for_screen(race_message_shown, "title-message", max(0.1, deadline - time.time()))
            left, right = message_span(shot)
            if right - left != width:
                width, since, counted = right - left, time.time(), False
            elif not counted and time.time() - since >= steady_for:
                counted = True
                steady += 1
                if steady == 2:
                    return shot
            if time.time() > deadline:
                raise AssertionError(Note("no release within %s s: %s", timeout, shot))
            time.sleep(0.01)

    def open_main_menu(self, timeout=30):
        """Escape from the race, and the wait for the main menu, which the
        race opens once Escape is up again. The race must be running its
        frames: a run's first frames show once wait_for_race has returned."""
        self.key("Escape")
        return self.wait_for_screen(menu_over_view, "main-menu", timeout)

    def follow_window(self, width, height, timeout=30):
        """Waits until the window has the size of a new screen mode and
        moves the pointer into it again, so that keys reach it."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            r = self.x.xdotool("search", "--onlyvisible", "--name", "^%s$" % self.program, check=False)
            for window in r.stdout.split():
                g = self.x.geometry(window)
                if (g.get("WIDTH"), g.get("HEIGHT")) == (width, height):
                    self.window, self.geometry = window, g
                    self.pointer_to_middle()
                    return window
            if self.proc.poll() is not None:
                raise AssertionError("program ended:\n" + self.output())
            time.sleep(0.02)
        raise AssertionError("no %dx%d window within %s s" % (width, height, timeout))

    def quit_through_menu(self):
        """Leaves the game as a player does: Escape opens the main menu, End
        selects its last row, "Quit to Dos", and Enter takes it."""
        self.open_main_menu()
        self.keys("End", "Return")

    def start_race(self):
        """Starts the game and waits for its window and its race."""
        self.start()
        self.wait_window()
        self.wait_for_race()
        return self

    def start_and_quit(self):
        """(stdout, exit code) of a run started, left through "Quit to Dos"
        once its race runs, and ended."""
        self.start_race()
        self.quit_through_menu()
        return self.wait(30)

    def close_window(self):
        """Asks the program's window to close, as its close button does."""
        subprocess.run([CLOSE_WINDOW, self.window], env=self.x.env(), check=True, timeout=30)

    def wait(self, timeout=30):
        """(stdout text, exit code); kills the program when it does not end."""
        try:
            code = self.proc.wait(timeout)
        except subprocess.TimeoutExpired:
            self.stop()
            self.out_file.close()
            raise AssertionError("program did not end within %s s:\n%s" % (timeout, self.output()))
        self.out_file.close()
        return self.output(), code

    def stop(self):
        """Ends a program that is still running: SIGTERM first, since a
        killed game leaves its 8 MB shared-memory image behind for good."""
        if not self.proc or self.proc.poll() is not None:
            return
        self.proc.send_signal(signal.SIGTERM)
        try:
            self.proc.wait(10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()

    def cleanup(self):
        if self.proc:
            self.stop()
            _running.discard(self.proc)
        if self.out_file:
            self.out_file.close()
        if self.owns_dir:
            remove_run_dir(self.dir)


def run_to_exit(x, args=(), env=None, timeout=60, run_dir=None, program="kestrix"):
    """Runs a program that ends by itself; (stdout, exit code, run dir).
    The caller removes the run dir with remove_run_dir."""
    run = GameRun(x, args=args, env=env, run_dir=run_dir, program=program)
    try:
        run.start()
        out, code = run.wait(timeout)
    except BaseException:
        run.cleanup()
        raise
    return out, code, run.dir


def cost(seconds):
    """Marks a test that takes about that many seconds: ctest starts the
    costly entries first, and on a fresh clone it has no times of its own
    to go by (ctest_entries.py reads the mark from the source)."""
    return lambda test: test


class XvfbTestCase(unittest.TestCase):
    """Tests with an Xvfb of their class's, as `self.x`. ctest runs every
    test method as an entry of its own, so each has one to itself."""

    @classmethod
    def setUpClass(cls):
        cls.x = Xvfb().__enter__()

    @classmethod
    def tearDownClass(cls):
        cls.x.__exit__(None, None, None)

    def run_to_exit(self, args=(), env=None, timeout=60):
        """(stdout, exit code) of a run that ends by itself; its run
        directory goes when the test ends."""
        run = GameRun(self.x, args=args, env=env)
        self.addCleanup(run.cleanup)
        run.start()
        return run.wait(timeout)
