import os
import tempfile
import unittest

import tool_paths
from build_steps import StepError
from loudness import TARGET_LUFS, TRUE_PEAK_MAX, measure, normalise


@unittest.skipUnless(tool_paths.SOX and tool_paths.FFMPEG, "sox and ffmpeg are needed")
class LoudnessTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.dir.cleanup)

    def path(self, name):
        return os.path.join(self.dir.name, name)

    def synth(self, name, *chain, rate=44100, channels=1):
        out = self.path(name)
        tool_paths.sox("-n", "-r", str(rate), "-c", str(channels), out, *chain)
        return out

    def test_measures_as_the_standard_defines(self):
        # BS.1770: a 997 Hz sine at full scale on one channel reads -3.01 LUFS; a second channel
        # adds its power; a clip shorter than a gating block counts as padded to one.
        cases = {
            "sine at -13 dBFS": (("synth", "1", "sine", "997", "gain", "-13"), 1, -16.0, -13.0),
            "stereo sine at -13 dBFS": (("synth", "1", "sine", "997", "gain", "-13"), 2, -13.0, -13.0),
            "0.1 s sine at -3 dBFS": (("synth", "0.1", "sine", "997", "gain", "-3"), 1, -12.0, -3.0),
        }
        for name, (chain, channels, lufs, peak) in cases.items():
            with self.subTest(name):
                got = measure(tool_paths.FFMPEG, self.synth("x.wav", *chain, channels=channels), name)
                self.assertAlmostEqual(got.integrated, lufs, delta=0.15)
                self.assertAlmostEqual(got.true_peak, peak, delta=0.3)

    def test_sets_each_kind_to_its_target_under_the_peak_limit(self):
        cases = {
            "a quiet tone as a voice line": ("voice", ("synth", "1", "sine", "440", "gain", "-40")),
            "a quiet tone as music": ("music", ("synth", "1", "sine", "440", "gain", "-40"), 2),
            "a loud hiss as a loop": ("loop", ("synth", "1", "pinknoise", "gain", "-1")),
            "a short blip as an effect": ("effect", ("synth", "0.05", "sine", "1200", "gain", "-30")),
            # Peaks far above its loudness: a voice line's level needs the limiter.
            "sharp clicks as a voice line": ("voice", ("synth", "0.6", "square", "20", "gain", "-3", "highpass", "300")),
        }
        for name, (kind, chain, *channels) in cases.items():
            with self.subTest(name):
                out = self.path("out.ogg")
                src = self.synth("in.wav", *chain, channels=channels[0] if channels else 1)
                normalise(tool_paths.FFMPEG, tool_paths.SOX, src, out, kind, ["-C", "4"], name, self.dir.name)
                got = measure(tool_paths.FFMPEG, out, name)
                self.assertAlmostEqual(got.integrated, TARGET_LUFS[kind], delta=0.5)
                self.assertLessEqual(got.true_peak, TRUE_PEAK_MAX)
                if name.startswith("sharp"):
                    before = measure(tool_paths.FFMPEG, src, name)
                    self.assertGreater(before.true_peak - before.integrated, TRUE_PEAK_MAX - TARGET_LUFS[kind])

    def test_a_silent_clip_is_refused_naming_it(self):
        with self.assertRaisesRegex(StepError, "^effect hush: the clip is silent"):
            normalise(tool_paths.FFMPEG, tool_paths.SOX, self.synth("in.wav", "trim", "0", "0.5"),
                      self.path("out.ogg"), "effect", ["-C", "4"], "effect hush", self.dir.name)


if __name__ == "__main__":
    unittest.main()
