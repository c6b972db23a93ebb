"""The sound setup utility, run for real: its command line, its dialog under
Xvfb driven by clicks at its objects' places and its keys, the files it
leaves, and the test sound as it reaches ALSA's file sink."""
import os
import shutil
import signal
import tempfile
import time
import unittest

from harness import GameRun, XvfbTestCase, cost, hand_over, unprivileged_prefix
from setup_dialog import (AUTODETECT, BACKGROUND, BUTTON, DIGI_CARD, EXIT_AND_SAVE, EXIT_WITHOUT_SAVING,
                          FLIP_STEREO, FRAME, FREQUENCY, FRESH_CFG, LIST_LEFT, LIST_TOP, LIST_WIDTH,
                          MESSAGE_BOX, MIDI_CARD, TEST_SETTINGS, WHITE, SetupRun, list_entry)

USAGE = ("setup [options]\n\nValid options are:\n"
         "       -nodetect       Bypasses automatic soundcard detection on startup\n")

# A choice the user kept in another run, written with DOS line ends.
USER_CFG = (b"digi_card = 6\r\nmidi_card = 6\r\nflip_pan = 1\r\nsb_port = 220\r\nsb_dma = 1\r\n"
            b"sb_irq = 5\r\nsb_freq = 45454\r\nfm_port = \r\nmpu_port = 330\r\n")
OLDER_CFG = b"digi_card = 0\r\n"

# What the library says when the user's own configuration names ALSA and
# there is no device.
NO_DEVICE_REASON = "Can not open card/pcm device"


def cfg(digi="0", midi="0", flip="0", port="220", dma="1", irq="7", freq="0", fm="388", mpu=""):
    return ("digi_card = %s\nmidi_card = %s\nflip_pan = %s\nsb_port = %s\nsb_dma = %s\nsb_irq = %s\n"
            "sb_freq = %s\nfm_port = %s\nmpu_port = %s\n" % (digi, midi, flip, port, dma, irq, freq, fm, mpu))


def read(path):
    with open(path, "rb") as f:
        return f.read()


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def files_in(run):
    return sorted(n for n in os.listdir(run.dir) if n.startswith("sound."))


class CommandLine(unittest.TestCase):
    """What setup does before it opens its window, with no display at all."""

    def run_without_display(self, args, display=None):
        run = GameRun(None, args=args, program="setup")
        self.addCleanup(run.cleanup)
        run.env.pop("DISPLAY", None)
        if display:
            run.env["DISPLAY"] = display
        write(os.path.join(run.dir, "sound.cfg"), USER_CFG)
        run.start()
        out, code = run.wait(30)
        # Nothing was detected, backed up or written.
        self.assertEqual(files_in(run), ["sound.cfg"])
        self.assertEqual(read(os.path.join(run.dir, "sound.cfg")), USER_CFG)
        return out, code

    def test_any_other_first_argument_prints_the_usage_and_exits_1(self):
        for args in (["-x"], ["-NODETECT"], ["-nodetectx"], [""], ["foo", "-nodetect"]):
            with self.subTest(args=args):
                self.assertEqual(self.run_without_display(args), (USAGE, 1))

    def test_without_a_display_the_graphics_mode_is_reported_and_exits_1(self):
        cases = (
            ([], None, "Unable to open an X display: DISPLAY is not set"),
            (["-nodetect", "foo"], None, "Unable to open an X display: DISPLAY is not set"),
            ([], ":4077", 'Unable to open the X display ":4077"'),
        )
        for args, display, reason in cases:
            with self.subTest(args=args, display=display):
                out, code = self.run_without_display(args, display)
                self.assertEqual(code, 1)
                self.assertEqual(out, "Error setting graphics mode\n" + reason + "\n")


class SetupTestCase(XvfbTestCase):
    def setup_run(self, args=("-nodetect",), env=None, files=None):
        """A run of setup with the files (name: bytes) in its directory."""
        run = SetupRun(self.x, args=args, env=env)
        self.addCleanup(run.cleanup)
        for name, data in (files or {}).items():
            write(os.path.join(run.dir, name), data)
        return run

    def saved(self, run):
        out, code = run.leave(EXIT_AND_SAVE)
        self.assertEqual(code, 0, out)
        self.assertEqual(files_in(run), ["sound.cfg"])
        return read(os.path.join(run.dir, "sound.cfg")).decode("latin-1")

    def home(self, asoundrc=None, allegrorc=None):
        """A HOME of its own for ALSA's and the library's configuration."""
        home = tempfile.mkdtemp(prefix="kestrix-setup-home-")
        self.addCleanup(shutil.rmtree, home, True)
        if asoundrc:
            write(os.path.join(home, ".asoundrc"), asoundrc.encode())
        if allegrorc:
            write(os.path.join(home, ".allegrorc"), allegrorc.encode())
        return home

    def audible_home(self):
        """A HOME whose ALSA default device writes to a file; (HOME, file)."""
        capture = os.path.join(tempfile.mkdtemp(prefix="kestrix-setup-capture-"), "capture.wav")
        self.addCleanup(shutil.rmtree, os.path.dirname(capture), True)
        rc = 'pcm.!default {\n  type file\n  slave.pcm null\n  file "%s"\n  format wav\n}\n' % capture
        return self.home(asoundrc=rc), capture

    def failing_home(self):
        """A HOME whose own configuration asks for ALSA, with no device."""
        return self.home(allegrorc="[sound]\ndigi_card = ALSA\n")

    @staticmethod
    def wait_for_read_back(run):
        """Until the base address shows what 4.4 reports for a host driver:
        "ffffffff" for the port it has no use for."""
        return run.wait_until(lambda s: s.count(WHITE, 50, 110, 120, 8) > 130, "ffffffff as the base address")


class Dialog(SetupTestCase):
    def test_the_dialog_as_it_starts_saves_the_nine_lines(self):
        run = self.setup_run(args=["-nodetect", "foo"]).start_dialog()
        self.assertEqual((run.geometry["WIDTH"], run.geometry["HEIGHT"]), (640, 480))
        s = run.screen("setup-dialog")
        self.assertEqual(s.pixel(5, 470), BACKGROUND, s)
        self.assertEqual(s.pixel(40, 40), WHITE, s.about("the digital column's frame"))
        self.assertEqual(s.pixel(195, 255), FRAME, s)
        self.assertEqual(s.pixel(595, 255), FRAME, s.about("the MIDI column"))
        self.assertEqual(s.pixel(440, 259), WHITE, s)
        for button in (AUTODETECT, DIGI_CARD, FREQUENCY, MIDI_CARD, EXIT_AND_SAVE, EXIT_WITHOUT_SAVING):
            self.assertEqual(s.pixel(button[0] - 60, button[1] + 8), BUTTON, s.about(button))
        self.assertGreater(s.count(WHITE, 240, 4, 160, 8), 100, s.about("the title"))
        self.assertGreater(s.count(WHITE, 50, 110, 30, 8), 20, s.about("220 as the base address"))
        self.assertEqual(s.count(WHITE, 240, 100, 160, 200), 0, s.about("nothing between the columns"))
        self.assertEqual(self.saved(run), FRESH_CFG)

    @cost(5)
    def test_choices_reach_the_file(self):
        def escape_on(entry):
            def step(run):
                run.open_list(DIGI_CARD)
                run.click(list_entry(entry), hold=0.15)
                run.keys("Escape")
                run.wait_until(lambda s: not run.list_open(s), "the list to close")
            return step

        cases = (
            ("SoundBlaster Pro, at 22727 Hz", [lambda r: r.choose(DIGI_CARD, 5)], cfg(digi="5", freq="22727")),
            ("SoundBlaster 16, then a lower frequency",
             [lambda r: r.choose(DIGI_CARD, 6), lambda r: r.choose(FREQUENCY, 1)], cfg(digi="6", freq="16129")),
            ("Escape in a list takes the entry highlighted there", [escape_on(2)], cfg(digi="2", freq="16129")),
            ("MPU-401 has the port as its own", [lambda r: r.choose(MIDI_CARD, 6)], cfg(midi="6", fm="", mpu="388")),
            ("SB Midi plays through the Sound Blaster's port", [lambda r: r.choose(MIDI_CARD, 5)],
             cfg(midi="5", port="388", fm="388")),
            ("Flip Stereo: ticked, then Exit and Save at once", [lambda r: r.click(FLIP_STEREO)], cfg(flip="1")),
        )
        for what, steps, text in cases:
            with self.subTest(what):
                run = self.setup_run().start_dialog()
                for step in steps:
                    step(run)
                self.assertEqual(self.saved(run), text)

    def test_a_card_list_starts_on_the_entry_chosen_last_time(self):
        run = self.setup_run().start_dialog()

        def highlighted(s):
            # The chosen entry's row is white, its text in the list's colour.
            return [i for i in range(7) if s.count(WHITE, LIST_LEFT + 2, LIST_TOP + 2 + 8 * i, 150, 8) > 700]

        s = run.open_list(DIGI_CARD)
        self.assertEqual(s.count(WHITE, LIST_LEFT, LIST_TOP, LIST_WIDTH, 1), LIST_WIDTH, s.about("the list's frame"))
        self.assertGreater(s.count(BUTTON, LIST_LEFT, LIST_TOP, LIST_WIDTH, 70), 5000, s)
        self.assertEqual(highlighted(s), [0], s.about("a fresh run starts on the first entry"))
        for i in range(1, 7):
            self.assertGreater(s.count(WHITE, LIST_LEFT + 2, LIST_TOP + 2 + 8 * i, 150, 8), 20, s.about("entry %d" % i))
        run.double_click(list_entry(5))
        run.wait_until(lambda s: not run.list_open(s), "the list to close")

        # A detection reads back "None" here (no sound device); the list
        # keeps its own choice.
        run.keys("a")
        self.wait_for_read_back(run)
        s = run.open_list(DIGI_CARD)
        self.assertEqual(highlighted(s), [5])
        run.keys("Escape")
        run.wait_until(lambda s: not run.list_open(s), "the list to close")
        self.assertEqual(self.saved(run), cfg(digi="5", port="ffffffff", dma="-1", irq="-1", freq="22727"))

    def test_the_frequencies_a_card_offers(self):
        run = self.setup_run().start_dialog()
        run.click(FREQUENCY)
        s = run.wait_until(run.box_open, "the message box")
        left, right = s.row_span(MESSAGE_BOX, 235)
        self.assertGreaterEqual(right - left, len("Frequency cannot be changed") * 8)
        run.dismiss_box()

        run.choose(DIGI_CARD, 5)
        s = run.open_list(FREQUENCY)
        rows = [s.count(WHITE, LIST_LEFT + 2, LIST_TOP + 2 + 8 * i, 150, 8) for i in range(5)]
        self.assertTrue(all(n > 20 for n in rows[:3]), rows)
        self.assertEqual(rows[3:], [0, 0], "three frequencies for a SoundBlaster Pro")
        run.keys("Escape")
        run.wait_until(lambda s: not run.list_open(s), "the list to close")
        self.assertEqual(self.saved(run), cfg(digi="5", freq="11906"))


class Backup(SetupTestCase):
    @cost(5)
    def test_the_start_up_file_is_backed_up_and_put_back_byte_for_byte(self):
        starts = (
            ("-nodetect", ["-nodetect"], None),
            ("a detection", [], None),
            ("a detection that fails", [], self.failing_home()),
        )

        def autodetect(run, failing):
            run.keys("a")
            if failing:
                run.dismiss_box()
            else:
                self.wait_for_read_back(run)

        def test(run, failing):
            run.test_settings()

        for what, args, home in starts:
            for action, act in (("Autodetect Settings", autodetect), ("Test Settings", test)):
                with self.subTest(start=what, then=action):
                    run = self.setup_run(args=args, env=home and {"HOME": home}, files={"sound.cfg": USER_CFG})
                    run.start_dialog()
                    self.assertEqual(read(os.path.join(run.dir, "sound.bak")), USER_CFG)
                    act(run, home is not None)
                    out, code = run.leave(EXIT_WITHOUT_SAVING)
                    self.assertEqual(code, 0, out)
                    self.assertEqual(files_in(run), ["sound.cfg"])
                    self.assertEqual(read(os.path.join(run.dir, "sound.cfg")), USER_CFG)

    def test_exit_and_save_drops_the_backup(self):
        run = self.setup_run(files={"sound.cfg": USER_CFG}).start_dialog()
        run.choose(DIGI_CARD, 6)
        self.assertEqual(self.saved(run), cfg(digi="6", freq="45454"))

    def test_without_a_file_at_start_a_test_leaves_none_behind(self):
        run = self.setup_run().start_dialog()
        self.assertEqual(files_in(run), [])
        run.click(TEST_SETTINGS)
        run.dismiss_box()
        self.assertEqual(files_in(run), ["sound.cfg"], "the test installs from a file")
        for _ in range(3):
            run.dismiss_box()
        out, code = run.leave(EXIT_WITHOUT_SAVING)
        self.assertEqual(code, 0, out)
        self.assertEqual(files_in(run), [])

    def test_a_backup_left_by_an_earlier_run_is_the_choice_put_back(self):
        cases = (
            ("beside a file a test changed", {"sound.cfg": OLDER_CFG, "sound.bak": USER_CFG}),
            ("alone", {"sound.bak": USER_CFG}),
        )
        for what, files in cases:
            with self.subTest(what):
                run = self.setup_run(files=files).start_dialog()
                self.assertEqual(read(os.path.join(run.dir, "sound.bak")), USER_CFG)
                out, code = run.leave(EXIT_WITHOUT_SAVING)
                self.assertEqual(code, 0, out)
                self.assertEqual(files_in(run), ["sound.cfg"])
                self.assertEqual(read(os.path.join(run.dir, "sound.cfg")), USER_CFG)


    def test_a_file_that_cannot_be_read_is_neither_deleted_nor_written_over(self):
        # No backup can be made of it, nor can its bytes be held: a detection
        # or a test would lose it for good.
        prefix, why_not = unprivileged_prefix()
        if prefix is None:
            self.skipTest(why_not)
        run = self.setup_run(files={"sound.cfg": USER_CFG})
        run.prefix = prefix
        hand_over(run.dir)
        cfg_path = os.path.join(run.dir, "sound.cfg")
        os.chmod(cfg_path, 0o200)
        run.start_dialog()
        run.keys("a")
        self.wait_for_read_back(run)
        run.test_settings()
        out, code = run.leave(EXIT_WITHOUT_SAVING)
        self.assertEqual(code, 0, out)
        self.assertEqual(files_in(run), ["sound.cfg"])
        self.assertEqual(read(cfg_path), USER_CFG)
        self.assertEqual(os.stat(cfg_path).st_mode & 0o7777, 0o200)


class Sound(SetupTestCase):
    def test_a_detected_host_driver_shows_as_sb_autodetect(self):
        home, capture = self.audible_home()
        run = self.setup_run(env={"HOME": home}).start_dialog()
        run.keys("a")
        self.wait_for_read_back(run)
        self.assertTrue(os.path.exists(capture), "ALSA was not installed")
        self.assertEqual(self.saved(run), cfg(digi="1", port="ffffffff", dma="-1", irq="-1"))

    def test_the_test_sound_plays_left_right_then_centre(self):
        home, capture = self.audible_home()
        run = self.setup_run(env={"HOME": home}).start_dialog()
        run.keys("a")
        self.wait_for_read_back(run)
        run.click(TEST_SETTINGS)
        marks = []
        for _ in range(3):
            run.wait_until(run.box_open, "a message box")
            # A second of sound, at least, while the box shows.
            start = os.path.getsize(capture)
            deadline = time.time() + 30
            while os.path.getsize(capture) < start + 2 * 44100 * 2 * 2 and time.time() < deadline:
                time.sleep(0.1)
            marks.append((start, os.path.getsize(capture)))
            run.dismiss_box()
        run.dismiss_box()
        out, code = run.leave(EXIT_WITHOUT_SAVING)
        self.assertEqual(code, 0, out)

        with open(capture, "rb") as f:
            data = f.read()
        levels = []
        for start, end in marks:
            # The second half: the sound of the box before is out by then.
            part = data[:44] + data[(start + end) // 2 // 4 * 4:end // 4 * 4]
            levels.append(channel_levels(part))
        (l_left, l_right), (r_left, r_right), (c_left, c_right) = levels
        self.assertGreater(l_left, 1000, levels)
        self.assertLess(l_right, l_left / 10, levels)
        self.assertGreater(r_right, 1000, levels)
        self.assertLess(r_left, r_right / 10, levels)
        self.assertGreater(min(c_left, c_right), 500, levels)
        self.assertLess(max(c_left, c_right) / min(c_left, c_right), 1.5, levels)

    def test_a_test_after_a_detection_installs_from_the_file_just_written(self):
        home, capture = self.audible_home()
        run = self.setup_run(env={"HOME": home}).start_dialog()
        run.keys("a")
        self.wait_for_read_back(run)
        run.choose(DIGI_CARD, 0)
        run.click(TEST_SETTINGS)
        run.wait_until(run.box_open, "a message box")
        size = os.path.getsize(capture)
        time.sleep(1)
        for _ in range(4):
            run.dismiss_box()
        # "None" in the file: the detected driver went, and none came; the
        # rate read back is the one the file asked for.
        self.assertEqual(os.path.getsize(capture), size)
        self.assertEqual(self.saved(run), cfg(port="ffffffff", dma="-1", irq="-1", freq="11906"))

    def test_a_failed_installation_says_why(self):
        for what, act, message in (
                ("Autodetect Settings", lambda r: r.keys("a"), "Cannot autodetect!"),
                ("Test Settings", lambda r: (r.choose(DIGI_CARD, 6), r.click(TEST_SETTINGS)),
                 "Sound Initialization Failed!")):
            with self.subTest(what):
                run = self.setup_run(env={"HOME": self.failing_home()}).start_dialog()
                act(run)
                s = run.wait_until(run.box_open, "the message box")
                left, right = s.row_span(MESSAGE_BOX, 235)
                self.assertGreaterEqual(right - left, len(NO_DEVICE_REASON) * 8, "the library's reason")
                run.dismiss_box()
                out, code = run.leave(EXIT_WITHOUT_SAVING)
                self.assertEqual(code, 0, out)
                self.assertEqual(files_in(run), [])


class QuitRequests(SetupTestCase):
    """The window's close button and SIGTERM leave as "Exit Without Saving"
    does, from the dialog and from a list or message box over it."""

    @cost(5)
    def test_a_request_from_outside_puts_the_backup_back(self):
        def after_a_test(run):
            run.test_settings()

        def in_a_message_box(run):
            run.click(TEST_SETTINGS)
            run.wait_until(run.box_open, "a message box")

        def in_a_card_list(run):
            run.test_settings()
            run.open_list(MIDI_CARD)

        requests = (("close button", lambda run: run.close_window()),
                    ("SIGTERM", lambda run: run.proc.send_signal(signal.SIGTERM)))
        for name, request in requests:
            for where, steps in (("after Test Settings", after_a_test), ("in a message box", in_a_message_box),
                                 ("in a card list", in_a_card_list)):
                with self.subTest(request=name, where=where):
                    run = self.setup_run(files={"sound.cfg": USER_CFG}).start_dialog()
                    steps(run)
                    self.assertEqual(read(os.path.join(run.dir, "sound.cfg")).decode(), FRESH_CFG)
                    request(run)
                    out, code = run.wait(30)
                    self.assertEqual(code, 0, out)
                    self.assertEqual(files_in(run), ["sound.cfg"])
                    self.assertEqual(read(os.path.join(run.dir, "sound.cfg")), USER_CFG)


def channel_levels(wav):
    """The root mean square of each channel of 16-bit stereo capture data."""
    import math
    import struct
    body = wav[44:]
    n = len(body) // 4
    values = struct.unpack("<%dH" % (2 * n), body[:4 * n])
    # The file holds the bytes as they were sent; the quiet reading is the
    # right one (as the game's capture test decides it).
    out = []
    for ch in (0, 1):
        v = values[ch::2]
        unsigned = [x - 32768 for x in v]
        signed = [x - 65536 if x >= 32768 else x for x in v]
        best = min((unsigned, signed), key=lambda s: sum(abs(s[i] - s[i - 1]) for i in range(1, len(s), 7)))
        mean = sum(best) / max(1, len(best))
        out.append(math.sqrt(sum((x - mean) ** 2 for x in best) / max(1, len(best))))
    return tuple(out)


if __name__ == "__main__":
    unittest.main()
