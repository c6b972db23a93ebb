"""listcheck over good and broken list files: what it prints and its exit code."""
import os
import subprocess
import tempfile
import unittest

BUILD = os.environ.get("KESTRIX_BUILD_DIR", os.path.join(os.path.dirname(__file__), "..", "..", "build"))
LISTCHECK = os.path.join(BUILD, "tools", "listcheck", "listcheck")

LEVEL_BANK = """;;; 
;;; Do not manually edit this file unless you know what
;;; you are doing!
;;; 
(LevelList 
  (LevelNode
   (name "Oval \\"1\\"")
   (width 640)
   (height 480)
   (best_time 0)
   (best_player "")
   (palette_name "pal1.pal")
   (TrackList (TrackNode (x 100.500000) (y -20.000000) (angle 0.05) (checkpoint #t)) )
   (HillList (HillNode (x 3) (y 4) (width 1.0) (height 50)) )
   )

)
"""

LEVEL_BANK_PRINTED = (
    '(LevelList (LevelNode (name "Oval \\"1\\"") (width 640) (height 480) (best_time 0) (best_player "") '
    '(palette_name "pal1.pal") (TrackList (TrackNode (x 100.500000) (y -20.000000) (angle 0.050000) '
    "(checkpoint #t))) (HillList (HillNode (x 3) (y 4) (width 1.000000) (height 50)))))\n"
)

OPTIONS = "(perm_screen_mode    0)\r\n(perm_volume         255)\r\n(perm_selected_level \"Oval\")\r\n(key_1_left 45) ; z\r\n"
OPTIONS_PRINTED = '(perm_screen_mode 0)\n(perm_volume 255)\n(perm_selected_level "Oval")\n(key_1_left 45)\n'

SERIOUS = "\n\nTokeniser errors are serious!\n"
WARNING = "*** Warning: string too long for char\n"


class ListCheck(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.dir.cleanup)

    def run_on(self, text, *args, name="file.lst"):
        path = os.path.join(self.dir.name, name)
        with open(path, "wb") as f:
            f.write(text.encode("latin-1") if isinstance(text, str) else text)
        p = subprocess.run([LISTCHECK, *args, path], capture_output=True, timeout=30)
        return p.returncode, p.stdout.decode("latin-1").replace(path, "FILE"), p.stderr.decode("latin-1")

    def test_good_files_print_back_and_read_the_same_again(self):
        for text, args, printed in [(LEVEL_BANK, ["-outer"], LEVEL_BANK_PRINTED), (OPTIONS, [], OPTIONS_PRINTED)]:
            with self.subTest(args=args):
                code, out, err = self.run_on(text, *args)
                self.assertEqual((code, out, err), (0, printed, ""))
                # What it printed is itself a good file that prints the same.
                self.assertEqual(self.run_on(out, *args, name="again.lst"), (0, printed, ""))

    def test_level_bank_read_as_top_level_sequence(self):
        code, out, _ = self.run_on(LEVEL_BANK)
        self.assertEqual((code, out), (0, LEVEL_BANK_PRINTED))

    def test_plain_reads_any_values(self):
        code, out, _ = self.run_on("1 -2.5 #t x \"y\" ()\n", "-plain")
        self.assertEqual((code, out), (0, '1\n-2.500000\n#t\nx\n"y"\n()\n'))

    def test_broken_files(self):
        cases = [
            # name, text, args, expected standard output
            # A number's line is the one after the blanks that follow it.
            ("value errors are counted", "(a 1)\n5\n(\"b\" 2)\n()\n", [],
             'FILE:3: List expected, 5\nFILE:3: Identifier expected, "b"\nFILE:4: Empty record\n3 errors\n\n'),
            ("one error", "(a 1) (2)", [], "FILE:1: Identifier expected, 2\n1 error\n\n"),
            ("outer list head", "((x) (y 1) z)", ["-outer"],
             "FILE:1: Identifier expected, (x)\nFILE:1: List expected, z\n2 errors\n\n"),
            ("empty outer list", "()", ["-outer"], "FILE:1: Empty list\n1 error\n\n"),
            ("end of file in a list", "(a (b 1)\n", [], "Tokeniser reports the following error:\n\nFILE:2: End of file during parsing" + SERIOUS),
            ("unexpected symbol", "(a [)", [],
             "Tokeniser reports the following error:\n\nFILE:1: Unexpected symbol: (char, '[' (91))\nCurrent list = (a)" + SERIOUS),
            ("bad escape", '(a "x\\y")', [], "Tokeniser reports the following error:\n\nFILE:1: Unrecognised escape sequence: \\y" + SERIOUS),
            ("open string", '(a "xy', [], 'Tokeniser reports the following error:\n\nFILE:1: End of file before end of string: "xy"' + SERIOUS),
            ("integer too large", "(a 99999999999)", [], "Tokeniser reports the following error:\n\nFILE:1: Integer does not fit in 32 bits" + SERIOUS),
            ("empty file", "", ["-outer"], "*** Bad list file 'FILE' at line 1: failed check !t.currently_eof()\n"),
            ("only comments", ";;; one\n;;; two\n", [], "*** Bad list file 'FILE' at line 3: failed check !t.currently_eof()\n"),
            ("not one list", "LevelList ()", ["-outer"],
             "*** Bad list file 'FILE' at line 1: failed check t.currently_char() && t.get_char() == '('\n"),
            ("something after the list", "(LevelList)\n(x)", ["-outer"], "*** Bad list file 'FILE' at line 2: failed check t.currently_eof()\n"),
            ("stray parenthesis", "(a 1) ) (b 2)", [], "*** Bad list file 'FILE' at line 1: failed check t.currently_eof()\n"),
        ]
        for name, text, args, expected in cases:
            with self.subTest(name):
                code, out, err = self.run_on(text, *args)
                self.assertEqual((code, out, err), (1, expected, ""))

    def test_long_texts_end_in_a_message_not_a_crash(self):
        cases = [
            ("long comment", ";" + "c" * 5000 + "\n(a 1)\n", 0, "(a 1)\n"),
            ("longest identifier", "(" + "k" * 999 + ")", 0, "(" + "k" * 999 + ")\n"),
            # What a String cannot hold is dropped with one warning a
            # character; the tenth warning of the run ends it.
            ("identifier too long", "(" + "k" * 1002 + ")", 0, WARNING * 3 + "(" + "k" * 999 + ")\n"),
            ("string too long", '(a "' + "s" * 1005 + '")', 0, WARNING * 6 + '(a "' + "s" * 999 + '")\n'),
            ("tenth warning", '(a "' + "s" * 5000 + '")', 1, WARNING * 10 + "*** Assertion failed at "),
            ("deep nesting", "(" * 100000, 1, "Lists nested more than 500 deep"),
        ]
        for name, text, code, expected in cases:
            with self.subTest(name):
                got_code, out, err = self.run_on(text)
                self.assertEqual((got_code, err), (code, ""))
                self.assertIn(expected, out)

    def test_quoted_long_string_keeps_its_closing_quote(self):
        text = '(a "' + '\\"' * 999 + '")'
        code, out, _ = self.run_on(text)
        self.assertEqual((code, out), (0, text + "\n"))

    def test_missing_file_and_usage(self):
        p = subprocess.run([LISTCHECK, os.path.join(self.dir.name, "none.lst")], capture_output=True)
        self.assertEqual(p.returncode, 1)
        self.assertIn(b"Unable to open file '", p.stdout)
        p = subprocess.run([LISTCHECK], capture_output=True)
        self.assertEqual(p.returncode, 2)
        self.assertIn(b"usage: listcheck", p.stderr)


if __name__ == "__main__":
    unittest.main()
