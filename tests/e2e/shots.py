"""What a program's window shows, read from the X server into memory.

A look at the window is `xwd -id` of that window alone, parsed here (a few
milliseconds, no picture files), so tests running side by side never read
each other's pictures. A picture goes to disk only when a check fails: a
Shot named in a failure message (`str(shot)`, or a Note) writes itself to
build/screenshots/ as a PNG of a name of its own, and the message gives
that path.
"""
import collections
import itertools
import os
import struct
import subprocess
import sys
import zlib

BUILD_DIR = os.environ.get("KESTRIX_BUILD_DIR") or os.path.join(
    os.path.dirname(os.path.abspath(__file__)), "..", "..", "build")
SCREENSHOT_DIR = os.path.join(BUILD_DIR, "screenshots")

# Which shot of this test program a file is.
_serial = itertools.count(1)


def shown_rgb(r, g, b):
    """A 6-bit palette colour as the X11 window shows it."""
    return tuple((c << 2) | (c >> 4) for c in (r, g, b))


def _value(rgb):
    return (rgb[0] << 16) | (rgb[1] << 8) | rgb[2]


def _around(c, tolerance):
    return range(max(0, c - tolerance), min(255, c + tolerance) + 1)


def _near(value, rgb, tolerance):
    return (abs((value >> 16) - rgb[0]) <= tolerance and abs(((value >> 8) & 0xff) - rgb[1]) <= tolerance
            and abs((value & 0xff) - rgb[2]) <= tolerance)


def parse_xwd(data):
    """(width, height, RGB bytes, 0xRRGGBB words) of an xwd dump of a
    TrueColor window of 32 bits a pixel, as the X server gives a window of
    depth 24."""
    (header_size, _, _, _, w, h, _, byte_order, _, _, _, bits_per_pixel, bytes_per_line, visual_class,
     red_mask, green_mask, blue_mask) = struct.unpack(">17I", data[:68])
    ncolors = struct.unpack(">I", data[76:80])[0]
    if bits_per_pixel != 32 or visual_class != 4:
        raise AssertionError("a window of %d bits a pixel, visual class %d" % (bits_per_pixel, visual_class))
    start = header_size + 12 * ncolors
    if bytes_per_line == 4 * w:
        raw = data[start:start + 4 * w * h]
    else:
        raw = b"".join(data[start + y * bytes_per_line:start + y * bytes_per_line + 4 * w] for y in range(h))
    if len(raw) != 4 * w * h:
        raise AssertionError("an xwd dump cut short")

    def byte_of(mask):
        # The byte of each pixel that holds the component.
        shift = (mask & -mask).bit_length() - 1
        return shift // 8 if byte_order == 0 else 3 - shift // 8

    rgb = bytearray(3 * w * h)
    for i, mask in enumerate((red_mask, green_mask, blue_mask)):
        rgb[i::3] = raw[byte_of(mask)::4]
    rgb = bytes(rgb)
    if ((red_mask, green_mask, blue_mask) == (0xff0000, 0xff00, 0xff) and byte_order == 0
            and sys.byteorder == "little" and raw[3::4].count(0) == w * h):
        words = memoryview(raw).cast("I").tolist()
    else:
        words = [(rgb[i] << 16) | (rgb[i + 1] << 8) | rgb[i + 2] for i in range(0, len(rgb), 3)]
    return w, h, rgb, words


def capture(display, window):
    """(width, height, RGB bytes, words) of what the window shows now."""
    data = subprocess.run(["xwd", "-id", str(window), "-silent", "-display", display],
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=True, timeout=30).stdout
    return parse_xwd(data)


def write_png(path, w, h, rgb):
    """RGB bytes as a PNG, whole or not at all."""
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    lines = b"".join(b"\0" + rgb[3 * w * y:3 * w * (y + 1)] for y in range(h))
    png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
           + chunk(b"IDAT", zlib.compress(lines, 1)) + chunk(b"IEND", b""))
    part = "%s.%d.part" % (path, os.getpid())
    with open(part, "wb") as f:
        f.write(png)
    os.replace(part, path)


class Shot:
    """One look at a program's window (a GameRun's, or any X window):
    `w` x `h` pixels, `rgb` their bytes row by row. `name` says what the
    test looked for; it names the PNG written when a check fails."""

    def __init__(self, run, name, window=None):
        self.name = name
        self.w, self.h, self.rgb, self._words = capture(run.x.display, window or run.window)
        self._path = None

    def pixel(self, x, y):
        at = 3 * (y * self.w + x)
        return tuple(self.rgb[at:at + 3])

    def row(self, y):
        """Row y as RGB bytes."""
        return self.rgb[3 * self.w * y:3 * self.w * (y + 1)]

    def rows(self):
        """Every row as RGB bytes."""
        return [self.row(y) for y in range(self.h)]

    def _span(self, x1, y1, x2, y2):
        """The words of the window's (x1, y1)-(x2, y2), far corner excluded,
        row by row."""
        x1, x2 = max(0, min(x1, self.w)), max(0, min(x2, self.w))
        for y in range(max(0, y1), min(y2, self.h)):
            yield self._words[y * self.w + x1:y * self.w + x2]

    def colours(self, x1, y1, x2, y2):
        """How many pixels of each colour (0xRRGGBB) the rectangle holds."""
        seen = collections.Counter()
        for span in self._span(x1, y1, x2, y2):
            seen.update(span)
        return seen

    def count(self, colour, x1, y1, x2, y2, tolerance=6):
        """Pixels near the colour in the window's (x1, y1)-(x2, y2), far
        corner excluded."""
        if tolerance == 0:
            v = _value(colour)
            return sum(span.count(v) for span in self._span(x1, y1, x2, y2))
        return sum(n for v, n in self.colours(x1, y1, x2, y2).items() if _near(v, colour, tolerance))

    def span(self, colour, y1, y2, tolerance=6):
        """The first and last x of the pixels near the colour in rows y1 to
        y2 (y2 excluded), or None."""
        near = {_value((r, g, b)) for r in _around(colour[0], tolerance) for g in _around(colour[1], tolerance)
                for b in _around(colour[2], tolerance)}
        xs = [x for row in self._span(0, y1, self.w, y2) for x, v in enumerate(row) if v in near]
        return (min(xs), max(xs)) if xs else None

    def centroid(self, colours, x1=0, y1=0, x2=None, y2=None):
        """Mean window position of the pixels of those colours, and their
        count, in the whole window or its (x1, y1)-(x2, y2)."""
        wanted = {_value(c) for c in colours}
        x2 = self.w if x2 is None else x2
        y2 = self.h if y2 is None else y2
        n = sx = sy = 0
        for y, span in enumerate(self._span(x1, y1, x2, y2), max(0, y1)):
            if wanted.isdisjoint(span):
                continue
            for x, v in enumerate(span, max(0, x1)):
                if v in wanted:
                    n += 1
                    sx += x
                    sy += y
        return (sx / n, sy / n, n) if n else (None, None, 0)

    def profiles(self):
        """Brightness summed down every column and along every row."""
        line = 3 * self.w
        cols = [sum(self.rgb[3 * x::line]) + sum(self.rgb[3 * x + 1::line]) + sum(self.rgb[3 * x + 2::line])
                for x in range(self.w)]
        rows = [sum(self.row(y)) for y in range(self.h)]
        return cols, rows

    def differs_from(self, other):
        """How many pixels differ between two looks at the same window."""
        return sum(1 for a, b in zip(self._words, other._words) if a != b)

    def save(self):
        """Writes the shot as a PNG once; its path."""
        if self._path is None:
            os.makedirs(SCREENSHOT_DIR, exist_ok=True)
            path = os.path.join(SCREENSHOT_DIR, "%s-%d-%d.png" % (self.name, os.getpid(), next(_serial)))
            write_png(path, self.w, self.h, self.rgb)
            self._path = path
        return self._path

    def __str__(self):
        return self.save()

    def about(self, what):
        """A failure message: what failed, in this shot."""
        return Note("%s in %s", what, self)


class Note:
    """A failure message made only when the check fails, so that the shots
    in it are written out only then: Note("%s against %s", shot, other)."""

    def __init__(self, text, *args):
        self.text = text
        self.args = args

    def __str__(self):
        return self.text % tuple(str(a) if isinstance(a, Shot) else a for a in self.args)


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
