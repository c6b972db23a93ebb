"""The game's sound as it reaches the speakers, and its missing sample files.

ALSA's default device is routed to a file through the test HOME's .asoundrc,
so what the game plays can be read back and examined.
"""
import math
import os
import shutil
import struct
import tempfile
import time
import unittest

from harness import GameRun, XvfbTestCase, cost
from setup_dialog import DIGI_CARD, run_setup_to_save

MISSING_TAIL = "' in path:\n(0) = snd\\\n(1) = ..\\snd\\\n(2) = .\\\n"

# The start of a race plays "warning.wav" (a 1 kHz square) at half its
# rate, so a 500 Hz tone stands out for about 0.6 s.
START_TONE_HZ = 500
WINDOW_S = 0.1

SETUP_FRESH = ("digi_card = 0\r\nmidi_card = 0\r\nflip_pan = 0\r\nsb_port = 220\r\nsb_dma = 1\r\n"
               "sb_irq = 7\r\nsb_freq = 0\r\nfm_port = 388\r\nmpu_port = \r\n")
SETUP_SB16 = ("digi_card = 6\r\nmidi_card = 0\r\nflip_pan = 0\r\nsb_port = 220\r\nsb_dma = 1\r\n"
              "sb_irq = 5\r\nsb_freq = 45454\r\nfm_port = 388\r\nmpu_port = \r\n")


def read_capture(path):
    """(rate, mono samples centred on 0) of what ALSA's file plugin wrote.

    The header's sizes are not final while the game runs, so the data is
    read to the end of the file. The plugin writes the bytes as the game
    sent them; whether they are signed is taken from the data itself (the
    reading in which the signal varies least is the right one)."""
    with open(path, "rb") as f:
        d = f.read()
    if len(d) < 44 or d[:4] != b"RIFF":
        return 44100, []
    pos, rate, channels, bits, data = 12, 44100, 2, 16, b""
    while pos + 8 <= len(d):
        cid = d[pos:pos + 4]
        n = struct.unpack("<I", d[pos + 4:pos + 8])[0]
        if cid == b"fmt ":
            channels, rate = struct.unpack("<HI", d[pos + 10:pos + 16])
            bits = struct.unpack("<H", d[pos + 22:pos + 24])[0]
        if cid == b"data":
            data = d[pos + 8:]
            break
        pos += 8 + n
    width = bits // 8
    frames = len(data) // (width * channels)
    if width == 2:
        raw = struct.unpack("<%dH" % (frames * channels), data[:frames * channels * 2])
        left = raw[0::channels]
        unsigned = [x - 32768 for x in left]
        signed = [x - 65536 if x >= 32768 else x for x in left]
    else:
        left = data[0:frames * channels:channels]
        unsigned = [x - 128 for x in left]
        signed = [x - 256 if x >= 128 else x for x in left]

    def spread(s):
        return sum(abs(s[i] - s[i - 1]) for i in range(1, len(s), 7))
    return rate, (unsigned if spread(unsigned) <= spread(signed) else signed)


def windows(rate, samples, known=()):
    """(rms, strength of the start tone) for each 0.1 s of the capture;
    `known` holds those already worked out for its beginning."""
    n = int(rate * WINDOW_S)
    k = 2 * math.cos(2 * math.pi * START_TONE_HZ / rate)
    out = list(known)
    for w in range(len(out), len(samples) // n):
        seg = samples[w * n:(w + 1) * n]
        mean = sum(seg) / n
        rms = math.sqrt(sum((x - mean) ** 2 for x in seg) / n)
        a = b = 0.0
        for x in seg:
            a, b = x - mean + k * a - b, a
        tone = math.sqrt(max(a * a + b * b - k * a * b, 0.0)) / n
        out.append((rms, tone))
    return out


def start_tone_and_engine(ws):
    """Where the start tone begins, when it stands out of a sound that runs
    on before and after it; None otherwise."""
    loud = [i for i, (rms, _) in enumerate(ws) if rms > 50]
    if not loud:
        return None
    tones = sorted(t for rms, t in ws if rms > 50)
    usual = tones[len(tones) // 2]
    for i in range(len(ws) - 3):
        if all(ws[j][1] > 5 * usual + 20 for j in range(i, i + 3)):
            end = i
            while end < len(ws) and ws[end][1] > 5 * usual + 20:
                end += 1
            before = [ws[j][0] > 50 for j in range(max(0, i - 5), i)]
            after = [ws[j][0] > 50 for j in range(end + 2, min(len(ws), end + 17))]
            if before and all(before) and len(after) == 15 and all(after):
                return i
    return None


class Sound(XvfbTestCase):
    @staticmethod
    def stop(run):
        if run.proc and run.proc.poll() is None:
            run.stop()
            run.wait()

    def audible_home(self):
        """A HOME whose ALSA default device writes to a file; its path."""
        home = tempfile.mkdtemp(prefix="kestrix-home-")
        self.addCleanup(shutil.rmtree, home, True)
        capture = os.path.join(home, "capture.wav")
        with open(os.path.join(home, ".asoundrc"), "w") as f:
            f.write('pcm.!default {\n  type file\n  slave.pcm null\n  file "%s"\n  format wav\n}\n' % capture)
        return home, capture

    def race_with_capture(self, sound_cfg=None, setup_steps=None, silent=False):
        """Runs the game until the start tone and the engine are heard (for
        40 s at most), or, for a game that should be `silent`, until 3 s
        past the release of the cars (seen on the screen): by then it has
        run its engines from the start, played the start tone at the
        release and driven the computer's cars off, and a tone would have
        been heard. Returns (tone window or None, run, capture path). With
        `setup_steps`, the setup utility takes them first in the game's
        directory and writes its "sound.cfg" there."""
        home, capture = self.audible_home()
        run = GameRun(self.x, env={"HOME": home})
        self.addCleanup(run.cleanup)
        self.addCleanup(self.stop, run)
        if sound_cfg is not None:
            with open(os.path.join(run.dir, "sound.cfg"), "w", newline="") as f:
                f.write(sound_cfg)
        if setup_steps is not None:
            run_setup_to_save(self.x, run.dir, setup_steps)
        run.start()
        run.wait_window(60)
        if silent:
            run.wait_for_release()
        deadline = time.time() + (3 if silent else 40)
        found = None
        ws = []
        while time.time() < deadline and found is None:
            time.sleep(0.25)
            self.assertIsNone(run.proc.poll(), run.output())
            if os.path.exists(capture):
                rate, samples = read_capture(capture)
                ws = windows(rate, samples, ws)
                found = start_tone_and_engine(ws)
        return found, run, capture

    @cost(15)
    def test_engine_and_start_sound_reach_the_speakers(self):
        for what, cfg in (("no sound.cfg: autodetection", None),
                          ("setup chose a SoundBlaster 16: the host's device", SETUP_SB16),
                          ("a hand-written rate of 1 Hz: the card's slowest", "digi_card = 6\r\nsb_freq = 1\r\n")):
            with self.subTest(what):
                found, run, capture = self.race_with_capture(cfg)
                self.assertIsNotNone(
                    found, "no start tone within a running engine sound in %s\n%s" % (capture, run.output()))

    @cost(7)
    def test_digi_card_0_beside_the_program_keeps_the_game_silent(self):
        found, run, capture = self.race_with_capture(SETUP_FRESH, silent=True)
        self.assert_silent(found, run, capture)

    @cost(12)
    def test_a_sound_cfg_that_setup_wrote_decides_the_game_sound(self):
        # As setup starts, the card is "None".
        found, run, capture = self.race_with_capture(setup_steps=[], silent=True)
        self.assertIn("digi_card = 0\n", self.sound_cfg(run))
        self.assert_silent(found, run, capture)
        found, run, capture = self.race_with_capture(setup_steps=[lambda r: r.choose(DIGI_CARD, 6)])
        self.assertIn("digi_card = 6\n", self.sound_cfg(run))
        self.assertIsNotNone(
            found, "no start tone within a running engine sound in %s\n%s" % (capture, run.output()))

    @staticmethod
    def sound_cfg(run):
        with open(os.path.join(run.dir, "sound.cfg")) as f:
            return f.read()

    def assert_silent(self, found, run, capture):
        self.assertIsNone(found)
        if os.path.exists(capture):
            loud = [rms for rms, _ in windows(*read_capture(capture)) if rms > 50]
            self.assertEqual(loud, [], "sound in %s" % capture)
        self.assertIsNone(run.proc.poll(), "the game should still be racing:\n" + run.output())


class MissingSamples(XvfbTestCase):
    def run_without(self, name, args):
        run = GameRun(self.x, args=args)
        self.addCleanup(run.cleanup)
        os.remove(os.path.join(run.dir, "snd", name))
        run.start()
        return run.wait(60)

    def test_missing_sample_files_are_reported_and_end_the_game(self):
        cases = (
            # The car lists load their engine before the program starts.
            ("engine.wav", ["-no-sound"], True),
            ("engine.wav", [], True),
            # Each human car loads its own copy of the skid sample.
            ("skid.iff", ["-no-sound"], False),
            ("lap.wav", [], False),
        )
        for name, args, before_greeting in cases:
            with self.subTest(name=name, args=args):
                out, code = self.run_without(name, args)
                report = "Unable to find file: '" + name + MISSING_TAIL
                self.assertEqual(code, 1, out)
                if before_greeting:
                    self.assertTrue(out.startswith(report), out)
                else:
                    self.assertIn("\n\nWelcome to the game\n", out)
                    self.assertIn(report, out)

    def test_no_sound_needs_only_the_engine_and_skid_samples(self):
        run = GameRun(self.x, args=["-no-sound"])
        self.addCleanup(run.cleanup)
        self.addCleanup(Sound.stop, run)
        for f in os.listdir(os.path.join(run.dir, "snd")):
            if f not in ("engine.wav", "skid.iff"):
                os.remove(os.path.join(run.dir, "snd", f))
        run.start()
        run.wait_window(60)
        # Every sample is loaded once the race runs.
        run.wait_for_race()
        self.assertIsNone(run.proc.poll(), run.output())
        self.assertNotIn("Unable to find file", run.output())


if __name__ == "__main__":
    unittest.main()
