import os
import subprocess
import sys
import tempfile
import unittest

import tool_paths
from ogg_info import read_ogg_info

RENDER = os.path.join(tool_paths.AUDIO_TOOLS, "render_theme.py")
HEADER = "X:1\nT:t\nM:4/4\nL:1/8\nQ:1/4=120\nK:C\n"


@unittest.skipUnless(tool_paths.SOX and tool_paths.FFMPEG and tool_paths.ABC2MIDI and tool_paths.FLUIDSYNTH
                     and os.path.isfile(tool_paths.SOUNDFONT),
                     "sox, ffmpeg, abc2midi, fluidsynth and the soundfont are needed")
class RenderThemeTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.dir.cleanup)
        self.out = os.path.join(self.dir.name, "music", "theme.ogg")

    def render(self, body):
        abc = os.path.join(self.dir.name, "theme.abc")
        with open(abc, "w") as f:
            f.write(HEADER + body)
        return subprocess.run([sys.executable, RENDER, "--abc", abc, "--out", self.out,
                               "--abc2midi", tool_paths.ABC2MIDI, "--fluidsynth", tool_paths.FLUIDSYNTH,
                               "--soundfont", tool_paths.SOUNDFONT, "--sox", tool_paths.SOX,
                               "--ffmpeg", tool_paths.FFMPEG],
                              capture_output=True, text=True)

    def test_loop_is_exactly_the_bars_and_starts_with_the_ringing_of_its_end(self):
        # The tune opens on a rest and closes on a ringing bell: only the folded tail can sound at
        # the very start of the loop, which is digital silence without it.
        done = self.render("%%MIDI program 9\nz2 c2 e2 g2 | c'8 |\n")
        self.assertEqual(done.returncode, 0, done.stderr)
        info = read_ogg_info(self.out)
        self.assertEqual((info.channels, info.rate), (2, 44100))
        self.assertAlmostEqual(info.seconds, 4.0, delta=0.005)  # two bars at 120
        self.assertAlmostEqual(tool_paths.loudness(self.out).integrated, -24, delta=0.5)
        start = tool_paths.sox_stats(self.out, "trim", "0", "0.2")["RMS lev dB"]
        self.assertGreater(start, -75)

    def test_a_tune_that_cannot_loop_or_does_not_parse_fails_and_leaves_no_clip(self):
        cases = {
            "three beats in a four-beat bar": ("c2 e2 g2 |\n",
                                               "the tune is 0.76 bars long; a loop must be whole bars"),
            "an ABC error": ('"Xm" c8 |\n', "Error in line-char 7-0 : Guitar chord does not start with A-G"),
        }
        for name, (body, reason) in cases.items():
            with self.subTest(name):
                os.makedirs(os.path.dirname(self.out), exist_ok=True)
                with open(self.out, "wb") as f:
                    f.write(b"an older theme")
                done = self.render(body)
                self.assertEqual(done.returncode, 1)
                self.assertIn(f"error: theme tune theme.abc: {reason}", done.stderr)
                self.assertFalse(os.path.exists(self.out))
                self.assertEqual(os.listdir(os.path.dirname(self.out)), [])


if __name__ == "__main__":
    unittest.main()
