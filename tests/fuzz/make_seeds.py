#!/usr/bin/env python3
"""Writes the fuzz targets' seed corpora into tests/fuzz/corpus/<target>/.

    make_seeds.py RUN_DIR

RUN_DIR is a built run directory (build/run: the generated data.dat, car
image cache, palettes and samples beside the shipped bank and help pages).
Each target gets the real files, cut down where they are large, and a few
small hostile ones. Files already there are replaced; any others (inputs a
fuzz run found and someone added) are kept.
"""

import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(os.path.dirname(HERE))


def be32(v):
    return struct.pack(">I", v & 0xFFFFFFFF)


def be16(v):
    return struct.pack(">H", v & 0xFFFF)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def write_corpus(target, seeds):
    d = os.path.join(HERE, "corpus", target)
    os.makedirs(d, exist_ok=True)
    for name, data in seeds.items():
        with open(os.path.join(d, name), "wb") as f:
            f.write(data)


# The level bank ---------------------------------------------------------

def level_bank_seeds():
    shipped = read(os.path.join(SOURCE, "data", "demo.set"))
    one_level = b"""(LevelList
  (LevelNode
   (name "Tiny \\"loop\\" \\\\ \\t")
   (width 640) (height 480) (best_time 4321) (best_player "Ann")
   (palette_name "fuzz")
   (TrackList (#t 10 20) (30 40 255 20.000000) (2047 0 3 0.5) (#f 0 2047) )
   (HillList (-1024 3072 9 -127) (3072 -1024 0 127) )
   )
  ; a comment at the end
)
"""
    return {
        "shipped-demo.set": shipped,
        "one-level.set": one_level,
        "new-level-values.set": b'(LevelList (LevelNode (name "A")))',
        "sections-twice.set": b'(LevelList (LevelNode (width 800) (width 900) (TrackList (1 2)) (TrackList (3 4)) (name "B")))',
        "empty.set": b"",
        "comments-only.set": b";;; nothing\n; here\n",
        "no-levels.set": b"(LevelList)",
        "unclosed.set": b'(LevelList (LevelNode (name "A")',
        "after-the-list.set": b'(LevelList (LevelNode)) x',
        "wrong-head.set": b'(LevelList (HillNode (name "A")))',
        "bad-escape.set": b'(LevelList (LevelNode (name "a\\qb")))',
        "unrecognised-section.set": b'(LevelList (LevelNode (width 800 600) (Width 1) ("name" "A")))',
        "out-of-range.set": b"(LevelList (LevelNode (TrackList (5000 -3 300 99)) (HillList (9999 0 12 500))))",
        "big-numbers.set": b"(LevelList (LevelNode (width 99999999999999999999) (best_time -2147483649) (TrackList (1 2 3 0.99999999999999999999))))",
        "deep.set": b"(LevelList " + b"(" * 300 + b")" * 300 + b")",
        "long-comment.set": b";" + b"c" * 3000 + b"\n" + b'(LevelList (LevelNode (name "' + b"n" * 997 + b'")))',
        # Names as long as a String holds, written back whole; and a NUL,
        # which the reader refuses.
        "long-names.set": b'(LevelList (LevelNode (name "' + b"n" * 998 + b'\\") (best_player "' + b"p" * 999 + b'")))',
        "nul-in-name.set": b'(LevelList (LevelNode (name "Mea\x00dow")))',
    }


# The options file -------------------------------------------------------

def options_seeds():
    written = b"""(perm_screen_mode    0)
(perm_volume         255)
(perm_mouse_slowness 2)
(perm_number_of_cars 3)
(perm_selected_level "Meadow Loop")
(key_1_forwards_a 58)
(key_1_forwards_b 42)
(key_1_reverse    15)
(key_1_left       45)
(key_1_right      46)
(key_2_forwards_a 51)
(key_2_forwards_b 52)
(key_2_reverse    72)
(key_2_left       75)
(key_2_right      80)
"""
    return {
        "written.ini": written,
        "crlf-any-order.ini": b'(key_2_right 80)\r\n; note\r\n(perm_volume 200 300)\r\n(perm_screen_mode 7)\r\n(perm_selected_level "A\\"b\\\\c")\r\n',
        "out-of-range.ini": b"(perm_volume -5) (perm_mouse_slowness 99) (perm_number_of_cars 0) (key_1_left 200) (perm_screen_mode -2147483648)",
        "empty.ini": b"",
        "comments-only.ini": b"; only\n; comments",
        "stray-paren.ini": b"(perm_volume 1)) (perm_volume 2)",
        "unknown-item.ini": b"(perm_volume) (12 perm_volume) (perm_colour 3) (perm_volume \"loud\") x",
        "unclosed.ini": b"(perm_volume 3",
        "bad-token.ini": b"(perm_volume #x)",
        "long-selected-level.ini": written.replace(b"Meadow Loop", b"n" * 997),
        "longest-selected-level.ini": written.replace(b"Meadow Loop", b"n" * 998 + b"\\\""),
        "nul-in-selected-level.ini": written.replace(b"Meadow Loop", b"Mea\x00dow"),
        # The list-file checker's mutation test's own hard case.
        "tricky.ini": b'(a;b#c"d -x #true #x 12abc .5 -0.5 3. 0.000001 2147483647 -2147483648)\n"multi\nline" ; last comment without line feed',
    }


# data.dat -----------------------------------------------------------------

def datafile_objects(data):
    """The objects of an unpacked datafile: (properties, type, body) each."""
    assert data[:8] == b"slh.ALL."
    count = struct.unpack(">I", data[8:12])[0]
    at = 12
    objects = []
    for _ in range(count):
        props = b""
        while data[at:at + 4] == b"prop":
            n = struct.unpack(">I", data[at + 8:at + 12])[0]
            props += data[at:at + 12 + n]
            at += 12 + n
        kind = data[at:at + 4]
        stored = struct.unpack(">I", data[at + 4:at + 8])[0]
        objects.append((props, kind, data[at + 12:at + 12 + stored]))
        at += 12 + stored
    return objects


def datafile(objects, magic=b"slh."):
    out = magic + b"ALL." + be32(len(objects))
    for props, kind, body in objects:
        out += props + kind + be32(len(body)) + be32(len(body)) + body
    return out


def rle_sprite(w, h, rows):
    body = b"".join(rows)
    return be16(8) + be16(w) + be16(h) + be32(len(body)) + body


def lzss_literals(data):
    """The library's LZSS stream of `data` as literals alone: a flag byte of
    eight ones before each eight bytes."""
    out = b""
    for i in range(0, len(data), 8):
        out += b"\xff" + data[i:i + 8]
    return out


def packed_object(kind, body):
    stored = lzss_literals(body)
    return kind + be32(len(stored)) + be32(-len(body)) + stored


def data_dat_seeds(run):
    real = read(os.path.join(run, "data", "data.dat"))
    objects = datafile_objects(real)
    # The font, the palette, the hogs and the glyphs of a few characters
    # (32 to 41: objects 26 to 35), without the names of the rest.
    cut = objects[:36]
    dot = rle_sprite(2, 2, [b"\x02\x07\x07\x00", b"\xfe\x00"])
    small_font = be16(8) + bytes(95 * 8)
    minimal = [(b"", b"FONT", small_font), (b"", b"PAL ", bytes(1024)), (b"", b"DATA", b"")]
    minimal += [(b"", b"RLE ", dot)] * 23
    nested = [(b"", b"FILE", be32(1) + b"DATA" + be32(3) + be32(3) + b"abc")]
    # Every other kind of object the check reads, and a packed one.
    kinds = [
        (b"", b"BMP ", be16(8) + be16(2) + be16(2) + b"\x01\x02\x03\x04"),
        (b"", b"SAMP", be16(8) + be16(11025) + be32(4) + b"\x80\x90\xa0\xb0"),
        (b"", b"SAMP", be16(-16) + be16(22050) + be32(1) + b"\x00\x01\x02\x03"),
        (b"", b"MIDI", be16(96) + be32(3) + b"\x00\xff\x2f" + be32(0) * 31),
        (b"", b"FONT", be16(-1) + (be16(1) + be16(1) + b"\x01") * 95),
        (b"", b"FONT", be16(16) + bytes(95 * 16)),
        (b"", b"FONT", be16(0) + be16(1) + b"\x01" + be32(32) + be32(33) + (be16(8) + be16(1) + b"\xff") * 2),
    ]
    return {
        "other-kinds.dat": datafile(kinds),
        "packed-object.dat": b"slh.ALL." + be32(1) + packed_object(b"PAL ", bytes(range(256)) * 4),
        "packed-file.dat": b"slh!" + lzss_literals(datafile(minimal)[4:]),
        "cut-down-data.dat": datafile(cut),
        "minimal-game-objects.dat": datafile(minimal),
        "nested-and-raw.dat": datafile(nested + [(b"prop" + b"NAME" + be32(1) + b"x", b"XYZ ", b"\x00")]),
        "count-lies.dat": datafile(minimal)[:8] + be32(9999) + datafile(minimal)[12:],
        "cut-short.dat": datafile(minimal)[:-7],
        "sprite-size-lies.dat": datafile([(b"", b"RLE ", be16(8) + be16(2) + be16(2) + be32(200) + b"\x01\x01\x00")]),
        "not-a-datafile.dat": b"slh.NOPE",
        "empty.dat": b"",
    }


# The car image cache -----------------------------------------------------

IMAGES = 1784


def cache(records, count=IMAGES, end=b"END"):
    out = b"BIGGIE!" + be32(count)
    for w, h, data in records:
        out += be32(w) + be32(h) + be32(len(data)) + data + b"\x00"
    return out + end


def car_cache_seeds(run):
    real = read(os.path.join(run, "data", "b-1784.dat"))
    # The first few real images, then empty ones: a cache a tenth the size
    # that still loads.
    at = 11
    firsts = []
    for _ in range(4):
        w, h, size = struct.unpack(">III", real[at:at + 12])
        firsts.append((w, h, real[at + 12:at + 12 + size]))
        at += 12 + size + 1
    empty = [(0, 0, b"")] * IMAGES
    dot = (1, 1, b"\x01\x05\x00")
    return {
        "real-first-images.dat": cache(firsts + empty[len(firsts):]),
        "all-empty.dat": cache(empty),
        "dots.dat": cache([dot] * IMAGES),
        "wrong-count.dat": cache(empty[:-1], count=IMAGES - 1),
        "bad-magic.dat": b"BIGGIE?" + cache(empty)[7:],
        "size-lies.dat": cache([(1, 1, b"\x01\x05\x00")])[:-3] + be32(1) + be32(1) + be32(0x7FFFFFF0),
        "not-rle.dat": cache([(3, 1, b"\x05abcde\x00")] + empty[1:]),
        "no-end.dat": cache(empty, end=b"EN"),
        "empty.dat": b"",
    }


# sound.cfg -----------------------------------------------------------------

def sound_cfg_seeds():
    return {
        "setup-default.cfg": b"digi_card = 0\r\nmidi_card = 0\r\nflip_pan = 0\r\nsb_port = 220\r\nsb_dma = 1\r\nsb_irq = 7\r\nsb_freq = 0\r\nfm_port = 388\r\nmpu_port = \r\n",
        "detected.cfg": b"digi_card = 1\nmidi_card = 0\nflip_pan = 1\nsb_port = ffffffff\nsb_dma = -1\nsb_irq = -1\nsb_freq = 22727\nfm_port = \nmpu_port = ffffffff\n",
        "odd-rates.cfg": b"sb_freq = 1\nsb_freq = 99999999999999999999\nsb_freq = -5\nSB_FREQ=45455\n",
        "sections-and-comments.cfg": b"[sound]\n# digi_card = 3\n[other]\nflip_pan\n=\n = 4\nsb_port=\t 220 \t\n",
        "bytes.cfg": b"sb_port = \xce\x96\x98\x9b\x91\x91\xff\nfm_port = \xc0\x80\nmpu_port = \x00x\n",
        "long-line.cfg": b"sb_irq = " + b"7" * 3000 + b"\n",
        # A lone CR ends a line for the library: what follows it is a line of its own.
        "lone-cr.cfg": b"sb_port = 220\rsound_freq = 1\r\nsb_irq = 5\rdigi_card = 3\n",
    }


# Samples -------------------------------------------------------------------

def iff_seeds(run):
    def iff(body, vhdr=b"VHDR" + be32(20) + bytes(20)):
        return b"FORM" + be32(0) + b"8SVX" + vhdr + b"BODY" + be32(len(body)) + body

    return {
        "shipped-skid.iff": read(os.path.join(run, "snd", "skid.iff")),
        "tiny.iff": iff(b"\x00\x7f\x80\xff"),
        "empty-body.iff": iff(b""),
        "length-lies.iff": iff(b"\x01\x02")[:-6] + be32(0x7FFFFFFF) + b"\x01\x02",
        "body-unaligned.iff": b"FORM" + be32(0) + b"8SVX" + b"VHDR" + be32(1) + b"x" + b"BODY" + be32(1) + b"\x05",
        "no-8svx.iff": b"FORM" + be32(4) + b"AIFF",
        "no-length.iff": b"FORM" + be32(0) + b"8SVXBODY",
        "not-iff.iff": b"RIFF",
    }


def wav(channels, bits, rate, frames, data_len=None, fmt_len=16):
    per = channels * bits // 8
    data = bytes((i * 37) & 0xFF for i in range(frames * per))
    fmt = struct.pack("<HHIIHH", 1, channels, rate, rate * per, per, bits) + bytes(fmt_len - 16)
    n = len(data) if data_len is None else data_len
    body = b"WAVE" + b"fmt " + struct.pack("<I", fmt_len) + fmt + b"data" + struct.pack("<I", n) + data
    return b"RIFF" + struct.pack("<I", len(body)) + body


def wav_seeds(run):
    return {
        "shipped-bounce0.wav": read(os.path.join(run, "snd", "bounce0.wav")),
        "mono-16.wav": wav(1, 16, 22050, 20),
        "stereo-8.wav": wav(2, 8, 11025, 20),
        "stereo-16-long-fmt.wav": wav(2, 16, 44100, 10, fmt_len=18),
        "data-length-lies.wav": wav(1, 8, 8000, 4, data_len=0x7FFFFFFF),
        "twelve-bits.wav": wav(1, 12, 8000, 4),
        "no-channels.wav": wav(0, 8, 8000, 0),
        "cut-header.wav": wav(1, 8, 8000, 4)[:30],
        "not-wav.wav": b"RIFX\x00\x00\x00\x00WAVE",
    }


# Palettes and help pages ----------------------------------------------------

def palette_seeds(run):
    pal = read(os.path.join(run, "data", "desert.pal"))
    return {
        "desert.pal": b"fuzz\n" + pal,
        "meadow-upper-case-name.pal": b"FUZZ\n" + read(os.path.join(run, "data", "meadow.pal")),
        "short.pal": b"fuzz\n" + pal[:100],
        "long-bright.pal": b"fuzz\n" + b"\xff" * 1000,
        "empty-file.pal": b"fuzz\n",
        "default.pal": b"\n" + pal,
        "not-found.pal": b"nothere\n" + pal,
        "path-in-name.pal": b"..\\data\\fuzz\n" + pal,
        "long-name.pal": b"f" * 300 + b"\n" + pal,
    }


def help_page_seeds():
    data = os.path.join(SOURCE, "data")
    return {
        "readme.txt": read(os.path.join(data, "readme.txt")),
        "editor.txt": read(os.path.join(data, "editor.txt")),
        "long-lines.txt": b"x" * 79 + b"\n" + b"y" * 78 + b"\n" + b"z" * 300,
        "line-ends.txt": b"dos\r\nmac\rnone",
        "nul-bytes.txt": b"be\x00fore\nafter\x00\n\x00\n",
        "bytes.txt": bytes(range(256)),
        "empty.txt": b"",
    }


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    run = sys.argv[1]
    write_corpus("level_bank", level_bank_seeds())
    write_corpus("options_file", options_seeds())
    write_corpus("data_dat", data_dat_seeds(run))
    write_corpus("car_cache", car_cache_seeds(run))
    write_corpus("sound_cfg", sound_cfg_seeds())
    write_corpus("iff_sample", iff_seeds(run))
    write_corpus("wav_sample", wav_seeds(run))
    write_corpus("palette", palette_seeds(run))
    write_corpus("help_page", help_page_seeds())
    return 0


if __name__ == "__main__":
    sys.exit(main())
