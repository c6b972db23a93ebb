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

BUILD_DIR = os.environ.get("KESTRIX_BUILD_DIR") or os.path.join(
    os.path.dirname(os.path.abspath(__file__)), "..", "..", "build")
RUN_DIR = os.path.join(BUILD_DIR, "run")
SCREENSHOT_DIR = os.path.join(BUILD_DIR, "screenshots")
OPTIONS_FILE = "lre125.ini"
# The last line of a run that ends after its options were read.
CONFIG_SAVED = "Saving Config file...\n"
# The tests' X client that asks a window to close as its close button does.
CLOSE_WINDOW = os.environ.get("KESTRIX_CLOSE_WINDOW") or os.path.join(BUILD_DIR, "tests", "close_window")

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

    def screenshot(self, name):
        """The whole X screen as build/screenshots/NAME.png; returns the path.
        Tests that run side by side use names of their own."""
        os.makedirs(SCREENSHOT_DIR, exist_ok=True)
        png = os.path.join(SCREENSHOT_DIR, name + ".png")
        xwd = subprocess.run(["xwd", "-root", "-silent", "-display", self.display],
                             stdout=subprocess.PIPE, check=True, timeout=30).stdout
        # Whole or not at all: a reader never sees a picture half written.
        part = "%s.%d.part" % (png, os.getpid())
        subprocess.run(["convert", "xwd:-", "png:" + part], input=xwd, check=True, timeout=60)
        os.replace(part, png)
        return png


def read_ppm(path):
    """(width, height, RGB bytes) of any picture ImageMagick reads."""
    data = subprocess.run(["convert", path, "ppm:-"], stdout=subprocess.PIPE,
                          check=True, timeout=60).stdout
    # P6\n<w> <h>\n<max>\n<data>
    fields = []
    pos = 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos) + 1
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    pos += 1
    return int(fields[1]), int(fields[2]), data[pos:]


class Shot:
    """The game window's pixels in one screenshot."""

    def __init__(self, run, name):
        self.path = run.screenshot(name)
        w, h, data = read_ppm(self.path)
        g = run.geometry
        self.x0, self.y0 = g.get("X", 0), g.get("Y", 0)
        self.w, self.h = g.get("WIDTH", 640), g.get("HEIGHT", 480)
        self.rows = []
        for y in range(self.y0, self.y0 + self.h):
            row = data[3 * (y * w + self.x0):3 * (y * w + self.x0 + self.w)]
            self.rows.append([tuple(row[i:i + 3]) for i in range(0, len(row), 3)])

    def count(self, colour, x1, y1, x2, y2, tolerance=6):
        """Pixels near the colour in the window's (x1, y1)-(x2, y2), far
        corner excluded."""
        n = 0
        for row in self.rows[y1:y2]:
            for p in row[x1:x2]:
                if all(abs(p[i] - colour[i]) <= tolerance for i in range(3)):
                    n += 1
        return n

    def centroid(self, colours):
        """Mean window position of the pixels of those colours, and their count."""
        n = sx = sy = 0
        for y, row in enumerate(self.rows):
            for x, p in enumerate(row):
                if p in colours:
                    n += 1
                    sx += x
                    sy += y
        return (sx / n, sy / n, n) if n else (None, None, 0)

    def profiles(self):
        """Brightness summed down every column and along every row."""
        cols = [0] * self.w
        rows = [0] * self.h
        for y, row in enumerate(self.rows):
            for x, p in enumerate(row):
                v = p[0] + p[1] + p[2]
                cols[x] += v
                rows[y] += v
        return cols, rows


def shown_rgb(r, g, b):
    """A 6-bit palette colour as the X11 window shows it."""
    return tuple((c << 2) | (c >> 4) for c in (r, g, b))


def menu_over_view(shot):
    """Whether a menu covers the view: the dimming pattern leaves only two
    pixels of every 4 x 2 cell to the level, and a strip at the left edge
    holds no menu text (the box of a selected field row reaches into it, so
    a menu of such rows needs a test of its own)."""
    # The pattern is anchored on the picture, so its phase in the window
    # follows the view's position: try each.
    for px in range(4):
        for py in range(2):
            seen = set()
            for y in range(100, min(400, shot.h)):
                for x in range(4, 40):
                    u, v = (x + px) % 4, (y + py) % 2
                    if not ((u == 0 and v == 1) or (u == 2 and v == 0)):
                        seen.add(shot.rows[y][x])
            if len(seen) == 1 and sum(next(iter(seen))) < 60:
                return True
    return False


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

    def start(self):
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
                geo = self.x.xdotool("getwindowgeometry", "--shell", self.window).stdout
                vals = dict(line.split("=", 1) for line in geo.split() if "=" in line)
                self.geometry = {k: int(v) for k, v in vals.items() if v.isdigit()}
                cx = self.geometry.get("X", 0) + self.geometry.get("WIDTH", 2) // 2
                cy = self.geometry.get("Y", 0) + self.geometry.get("HEIGHT", 2) // 2
                self.x.xdotool("mousemove", cx, cy)
                time.sleep(0.3)
                return self.window
            time.sleep(0.1)
        raise AssertionError("no window within %s s:\n%s" % (timeout, self.output()))

    def key(self, name, hold=0.2):
        """Presses and releases a key, held long enough for a polled frame
        even on a loaded machine, and well short of the X server's
        autorepeat."""
        self.key_down(name)
        time.sleep(hold)
        self.key_up(name)

    def keys(self, *names, pause=0.15):
        """Presses and releases each key in turn, with a pause after each."""
        for name in names:
            self.key(name)
            time.sleep(pause)

    def menu_shown(self):
        """Whether a menu covers the view (see menu_over_view)."""
        shot = Shot(self, "menu-check-%d" % os.getpid())
        os.remove(shot.path)
        return menu_over_view(shot)

    def open_main_menu(self, timeout=30):
        """Escape, then waits until the menu is on the screen. The race reads
        Escape only while it runs its frames, so a press made while the
        level is still being built is made again."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            self.key("Escape")
            shown_by = time.time() + 4
            while time.time() < shown_by:
                if self.proc.poll() is not None:
                    raise AssertionError("program ended:\n" + self.output())
                if self.menu_shown():
                    return
                time.sleep(0.2)
        raise AssertionError("no menu within %s s:\n%s" % (timeout, self.output()))

    def shot(self, name):
        return Shot(self, name)

    def wait_for_screen(self, test, name, timeout=30):
        """The first screenshot of the window for which test(shot) holds; the
        game must still be running meanwhile."""
        deadline = time.time() + timeout
        while True:
            shot = Shot(self, name)
            if test(shot):
                return shot
            if self.proc.poll() is not None:
                raise AssertionError("program ended:\n" + self.output())
            if time.time() > deadline:
                raise AssertionError("not on the screen within %s s: %s" % (timeout, shot.path))
            time.sleep(0.1)

    def follow_window(self, width, height, timeout=30):
        """Waits until the window has the size of a new screen mode and
        moves the pointer into it again, so that keys reach it."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            r = self.x.xdotool("search", "--onlyvisible", "--name", "^%s$" % self.program, check=False)
            for window in r.stdout.split():
                geo = self.x.xdotool("getwindowgeometry", "--shell", window, check=False).stdout
                vals = dict(line.split("=", 1) for line in geo.split() if "=" in line)
                g = {k: int(v) for k, v in vals.items() if v.isdigit()}
                if (g.get("WIDTH"), g.get("HEIGHT")) == (width, height):
                    self.window, self.geometry = window, g
                    self.x.xdotool("mousemove", g.get("X", 0) + width // 2, g.get("Y", 0) + height // 2)
                    time.sleep(0.3)
                    return window
            if self.proc.poll() is not None:
                raise AssertionError("program ended:\n" + self.output())
            time.sleep(0.1)
        raise AssertionError("no %dx%d window within %s s" % (width, height, timeout))

    def quit_through_menu(self):
        """Leaves the game as a player does: Escape opens the main menu, End
        selects its last row, "Quit to Dos", and Enter takes it."""
        self.open_main_menu()
        self.keys("End", "Return")

    def start_and_quit(self):
        """(stdout, exit code) of a run started, left through "Quit to Dos"
        once its window is up, and ended."""
        self.start()
        self.wait_window()
        self.quit_through_menu()
        return self.wait(30)

    def key_down(self, name):
        self.x.xdotool("keydown", name)

    def key_up(self, name):
        self.x.xdotool("keyup", name)

    def screenshot(self, name):
        return self.x.screenshot(name)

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


class XvfbTestCase(unittest.TestCase):
    """Tests that share one Xvfb per class, as `self.x`."""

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
