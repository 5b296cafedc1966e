import array
import json
import os
import re
import subprocess
import sys
import tempfile
import unittest
import wave

import tool_paths
from build_steps import StepError
from make_effect import crossfade_loop, parse_recipe

MAKE_EFFECT = os.path.join(tool_paths.AUDIO_TOOLS, "make_effect.py")


class ParseRecipeTest(unittest.TestCase):
    def test_accepts_a_full_recipe(self):
        chains, mix, loop = parse_recipe("scribble", {
            "about": "x", "layers": ["synth 1.1 pinknoise vol 0.5", "synth .5 sine 440"],
            "mix": "lowpass 5000", "loop": 0.1, "long": False})
        self.assertEqual(chains, [["synth", "1.1", "pinknoise", "vol", "0.5"],
                                  ["synth", ".5", "sine", "440"]])
        self.assertEqual((mix, loop), (["lowpass", "5000"], 0.1))

    def test_refuses_bad_recipes_naming_the_effect_and_the_fault(self):
        cases = {
            "a misspelt key": ({"layers": ["synth 0.1 sine 440"], "lopp": 0.1}, "unknown recipe key lopp"),
            "no layers": ({"mix": "reverb"}, "\"layers\" must be"),
            "empty layers": ({"layers": []}, "\"layers\" must be"),
            "a layer that is not text": ({"layers": [3]}, "\"layers\" must be"),
            # sox would synthesise forever and hang the build.
            "synth without a length": ({"layers": ["synth sine 440"]},
                                       "layer 1 must start with \"synth <seconds>\""),
            "zero length": ({"layers": ["synth 0 sine 440"]}, "layer 1 must start"),
            "not starting with synth": ({"layers": ["synth 0.1 sine 440", "vol 0.5 synth 0.1 sine 440"]},
                                        "layer 2 must start"),
            "unclosed quote": ({"layers": ["synth 0.1 sine \"440"]}, "layer 1: No closing quotation"),
            "a negative loop": ({"layers": ["synth 1 sine 440"], "loop": -0.1}, "\"loop\" must be"),
            "a loop of true": ({"layers": ["synth 1 sine 440"], "loop": True}, "\"loop\" must be"),
            "mix that is a list": ({"layers": ["synth 1 sine 440"], "mix": ["reverb"]}, "\"mix\" must be"),
            "not an object": (["synth 1 sine 440"], "not an object"),
        }
        for name, (recipe, reason) in cases.items():
            with self.subTest(name):
                with self.assertRaisesRegex(StepError, "^effect pop: .*" + re.escape(reason)):
                    parse_recipe("pop", recipe)


def read_wav(path):
    """Samples of a 16-bit mono WAV as a list of ints."""
    with wave.open(path) as w:
        samples = array.array("h", w.readframes(w.getnframes()))
    return list(samples)


@unittest.skipUnless(tool_paths.SOX and tool_paths.FFMPEG, "sox and ffmpeg are needed")
class MakeEffectTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.dir.cleanup)

    def make(self, name, recipe):
        path = os.path.join(self.dir.name, f"{name}.json")
        with open(path, "w") as f:
            json.dump(recipe, f)
        out = os.path.join(self.dir.name, "fx", f"{name}.ogg")
        done = subprocess.run([sys.executable, MAKE_EFFECT, "--recipe", path, "--name", name, "--out", out,
                               "--sox", tool_paths.SOX, "--ffmpeg", tool_paths.FFMPEG], capture_output=True, text=True)
        return done, out

    def test_mixes_layers_into_a_mono_clip_at_the_loudness_of_a_one_shot(self):
        done, out = self.make("chime", {"layers": ["synth 0.3 sine 1000 vol 0.1",
                                                   "synth 0.2 sine 1500 pad 0.2"], "mix": "lowpass 4000"})
        self.assertEqual(done.returncode, 0, done.stderr)
        stats = tool_paths.sox_stats(out)
        self.assertAlmostEqual(stats["Length s"], 0.4, places=2)  # the longest layer, 0.2 + 0.2
        self.assertAlmostEqual(tool_paths.loudness(out).integrated, -22, delta=0.5)
        self.assertEqual(subprocess.run([tool_paths.SOX, "--info", "-c", out], capture_output=True,
                                        text=True).stdout.strip(), "1")

    def test_loop_is_shorter_by_its_crossfade_and_as_loud_as_a_loop(self):
        done, out = self.make("hum", {"layers": ["synth 1.1 sine 437"], "loop": 0.1})
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertAlmostEqual(tool_paths.sox_stats(out)["Length s"], 1.0, places=2)
        self.assertAlmostEqual(tool_paths.loudness(out).integrated, -28, delta=0.5)

    def test_a_failing_layer_fails_the_effect_and_leaves_no_clip(self):
        out = os.path.join(self.dir.name, "fx", "pop.ogg")
        os.makedirs(os.path.dirname(out))
        with open(out, "wb") as f:
            f.write(b"stale clip of an older recipe")
        done, out = self.make("pop", {"layers": ["synth 0.1 sine 440", "synth 0.1 sine 440 nosucheffect 3"]})
        self.assertNotEqual(done.returncode, 0)
        self.assertIn("effect pop: layer 2", done.stderr)
        self.assertEqual(len(done.stderr.strip().splitlines()), 1, done.stderr)
        self.assertFalse(os.path.exists(out))
        self.assertEqual(os.listdir(os.path.dirname(out)), [])

    def test_crossfaded_loop_has_no_jump_at_its_seam(self):
        # 437 Hz does not fit a whole number of cycles into the loop: cut plainly, the wave would
        # jump at the seam.
        src = os.path.join(self.dir.name, "tone.wav")
        tool_paths.sox("-n", "-r", "44100", "-c", "1", src, "synth", "1.05", "sine", "437", "vol", "0.5")
        looped = os.path.join(self.dir.name, "looped.wav")
        crossfade_loop(tool_paths.SOX, src, looped, 0.1, "effect tone")
        plain = os.path.join(self.dir.name, "plain.wav")
        tool_paths.sox(src, "-b", "16", "-e", "signed-integer", plain, "trim", "0", "0.95")
        uncut = read_wav(plain)
        largest_step = max(abs(b - a) for a, b in zip(uncut, uncut[1:]))
        self.assertGreater(abs(uncut[0] - uncut[-1]), 3 * largest_step)  # the fault this guards against
        tool_paths.sox(looped, "-b", "16", "-e", "signed-integer", plain)
        samples = read_wav(plain)
        self.assertEqual(len(samples), len(uncut))
        self.assertLessEqual(abs(samples[0] - samples[-1]), 1.5 * largest_step)

    def test_a_too_short_sound_for_its_crossfade_is_refused(self):
        done, out = self.make("blip", {"layers": ["synth 0.1 sine 440"], "loop": 0.08})
        self.assertNotEqual(done.returncode, 0)
        self.assertIn("effect blip: 0.100 s of sound is too short for a 0.08 s loop crossfade", done.stderr)
        self.assertFalse(os.path.exists(out))


if __name__ == "__main__":
    unittest.main()
