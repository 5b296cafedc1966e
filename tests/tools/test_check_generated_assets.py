import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

import tool_paths

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_generated_assets.py")
sys.path.insert(0, os.path.dirname(CHECK))
from check_generated_assets import PLAYED_EFFECTS  # noqa: E402


@unittest.skipUnless(tool_paths.SOX and tool_paths.FFMPEG, "sox and ffmpeg are needed to make and measure the clips")
class CheckGeneratedAssetsTest(unittest.TestCase):
    """A small content folder and a generated folder that matches it; each case breaks one thing."""

    @classmethod
    def setUpClass(cls):
        cls.fixture = tempfile.TemporaryDirectory()
        root = cls.fixture.name
        content = os.path.join(root, "content")
        os.makedirs(os.path.join(content, "audio"))
        cls.write_json(os.path.join(content, "audio", "voice.json"), {"voice": "v", "lines": [
            {"id": "letter_a", "text": "Ay"}, {"id": "word_cat", "text": "cat"}]})
        effects = {name: {"layers": ["synth 0.2 sine 440"]} for name in PLAYED_EFFECTS}
        effects["scribble"]["loop"] = 0.1
        effects["fireworks_bangs"]["loop"] = 0.1
        effects["cheering"]["long"] = True
        cls.write_json(os.path.join(content, "audio", "effects.json"), {"effects": effects})
        cls.write_json(os.path.join(content, "alphabet.json"), {"Letters": [
            {"letter": "a", "Image": "1f34e"}, {"letter": "c", "Image": "1f431"}]})
        cls.write_json(os.path.join(content, "words.json"), {"Words1": [
            {"Word": "cat", "image": "1f431"}, {"Word": "sheep", "image": "1f411"}]})
        cls.write_json(os.path.join(content, "pictures.json"), {"Pictures": []})

        generated = os.path.join(root, "generated")
        for folder in ("audio/voice", "audio/fx", "audio/music", "pictures"):
            os.makedirs(os.path.join(generated, folder))
        # Each clip at its kind's loudness: a 997 Hz sine of peak P dBFS is P - 3 LUFS per channel.
        cls.clip(os.path.join(generated, "audio", "voice", "letter_a.ogg"), 22050, 1, 0.4, -13)
        shutil.copyfile(os.path.join(generated, "audio", "voice", "letter_a.ogg"),
                        os.path.join(generated, "audio", "voice", "word_cat.ogg"))
        effect = os.path.join(root, "effect.ogg")
        cls.clip(effect, 44100, 1, 0.4, -19)
        loop = os.path.join(root, "loop.ogg")
        cls.clip(loop, 44100, 1, 0.4, -25)
        for name in PLAYED_EFFECTS:
            shutil.copyfile(loop if effects[name].get("loop") else effect,
                            os.path.join(generated, "audio", "fx", f"{name}.ogg"))
        cls.clip(os.path.join(generated, "audio", "music", "theme.ogg"), 44100, 2, 35, -24)
        for picture in ("1f34e", "1f431", "1f411"):
            with open(os.path.join(generated, "pictures", f"{picture}.svg"), "w") as f:
                f.write('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 36 36"><circle r="9"/></svg>')
        cls.long_clip = os.path.join(root, "long.ogg")
        cls.clip(cls.long_clip, 44100, 1, 1.0, -19)
        cls.long_loop = os.path.join(root, "long_loop.ogg")
        cls.clip(cls.long_loop, 44100, 1, 1.0, -25)
        cls.stereo_voice = os.path.join(root, "stereo.ogg")
        cls.clip(cls.stereo_voice, 44100, 2, 0.4, -16)
        cls.short_theme = os.path.join(root, "short_theme.ogg")
        cls.clip(cls.short_theme, 44100, 2, 5, -24)
        cls.quiet_voice = os.path.join(root, "quiet_voice.ogg")
        cls.clip(cls.quiet_voice, 22050, 1, 0.4, -14)
        cls.loud_music = os.path.join(root, "loud_music.ogg")
        cls.clip(cls.loud_music, 44100, 2, 35, -21)
        # As loud as an effect should be, but one burst reaches full scale.
        cls.peaky_effect = os.path.join(root, "peaky.ogg")
        tone, burst = os.path.join(root, "tone.wav"), os.path.join(root, "burst.wav")
        cls.clip(tone, 44100, 1, 0.4, -21)
        tool_paths.sox("-n", "-r", "44100", "-c", "1", burst, "synth", "0.002", "square", "997",
                       "pad", "0.2")
        tool_paths.sox("-m", "-v", "1", tone, "-v", "1", burst, cls.peaky_effect)

    @classmethod
    def tearDownClass(cls):
        cls.fixture.cleanup()

    @staticmethod
    def write_json(path, data):
        with open(path, "w") as f:
            json.dump(data, f)

    @staticmethod
    def clip(path, rate, channels, seconds, peak_dbfs):
        tool_paths.sox("-n", "-r", str(rate), "-c", str(channels), path, "synth", str(seconds), "sine", "997",
                       "gain", str(peak_dbfs))

    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.dir.cleanup)
        self.content = os.path.join(self.dir.name, "content")
        self.generated = os.path.join(self.dir.name, "generated")
        shutil.copytree(os.path.join(self.fixture.name, "content"), self.content)
        shutil.copytree(os.path.join(self.fixture.name, "generated"), self.generated)

    def check(self):
        return subprocess.run([sys.executable, CHECK, "--content", self.content,
                               "--generated", self.generated, "--ffmpeg", tool_paths.FFMPEG],
                              capture_output=True, text=True)

    def test_a_complete_folder_passes_and_tells_the_loudness_of_each_kind(self):
        done = self.check()
        self.assertEqual(done.returncode, 0, done.stdout)
        self.assertIn("2 voice lines, 21 effects, the theme tune and 3 pictures are sound", done.stdout)
        self.assertRegex(done.stdout, r"voice lines \(2\): -16\.\d to -1[56]\.\d LUFS \(target -16\)")
        self.assertRegex(done.stdout, r"one-shot effects \(19\): -2[12]\.\d to -2[12]\.\d LUFS \(target -22\)")
        self.assertRegex(done.stdout, r"loops \(2\): -2[78]\.\d to -2[78]\.\d LUFS \(target -28\)")
        self.assertRegex(done.stdout, r"music \(1\): -2[34]\.\d to -2[34]\.\d LUFS \(target -24\)")

    def test_each_fault_is_named(self):
        def remove(path):
            return lambda: os.remove(os.path.join(self.generated, path))

        def replace(path, source=None, data=b""):
            def apply():
                target = os.path.join(self.generated, path)
                if source:
                    shutil.copyfile(source, target)
                else:
                    with open(target, "wb") as f:
                        f.write(data)
            return apply

        def drop_recipe(name):
            def apply():
                path = os.path.join(self.content, "audio", "effects.json")
                with open(path) as f:
                    data = json.load(f)
                del data["effects"][name]
                self.write_json(path, data)
            return apply

        # Each round breaks files no other case of the round touches, and is checked in one run: the
        # loudness of every clip takes a while to measure.
        rounds = [{
            "a voice line missing": (remove("audio/voice/word_cat.ogg"),
                                     "audio/voice/word_cat.ogg: missing (voice line word_cat)"),
            "an empty effect": (replace("audio/fx/chime.ogg"),
                                "audio/fx/chime.ogg: not a sound clip: empty file"),
            "a text file named .ogg": (replace("audio/fx/take.ogg", data=b"sox FAIL formats: no handler"),
                                       "audio/fx/take.ogg: not a sound clip: not an Ogg page"),
            "a stereo 44.1 kHz voice": (
                replace("audio/voice/letter_a.ogg", self.stereo_voice),
                "audio/voice/letter_a.ogg: 2 channels at 44100 Hz, want 1 at 22050 Hz"),
            "a long short effect": (replace("audio/fx/tool_click.ogg", self.long_clip),
                                    "audio/fx/tool_click.ogg: 1.00 s, want 0.0-0.6 s"),
            "no theme": (remove("audio/music/theme.ogg"), "audio/music/theme.ogg: missing"),
            "a picture missing": (remove("pictures/1f411.svg"),
                                  "pictures/1f411.svg: missing (words.json: sheep)"),
            "an empty picture": (replace("pictures/1f431.svg"), "pictures/1f431.svg: empty or not an SVG"),
            "a played effect without a recipe": (drop_recipe("balloon_pop"),
                                                 "no recipe for balloon_pop, which the pages play"),
        }, {
            # Within 2 LU passes (the fixture's own clips are that close), beyond fails.
            "a voice line 1 LU too quiet": (replace("audio/voice/word_cat.ogg", self.quiet_voice), None),
            "the music too loud": (replace("audio/music/theme.ogg", self.loud_music),
                                   "audio/music/theme.ogg: -21.0 LUFS, want -24 ± 2 (music)"),
            "an effect as loud as a voice": (
                replace("audio/fx/slot_pop_idle.ogg", self.stereo_voice),
                "audio/fx/slot_pop_idle.ogg: -16.0 LUFS, want -22 ± 2 (one-shot effects)"),
            "a one-shot where a loop belongs": (replace("audio/fx/scribble.ogg", self.long_clip),
                                                "audio/fx/scribble.ogg: -22.0 LUFS, want -28 ± 2 (loops)"),
            "a peak over -1 dBTP": (replace("audio/fx/release.ogg", self.peaky_effect),
                                    "audio/fx/release.ogg: true peak"),
        }, {
            "a short theme": (replace("audio/music/theme.ogg", self.short_theme),
                              "audio/music/theme.ogg: 5.00 s, want 30.0-60.0 s"),
        }]
        for cases in rounds:
            with self.subTest(", ".join(cases)):
                self.setUp()
                for fault, _ in cases.values():
                    fault()
                done = self.check()
                self.assertEqual(done.returncode, 1, done.stdout)
                problems = [problem for _, problem in cases.values() if problem]
                for problem in problems:
                    self.assertIn(problem, done.stdout)
                count = len(problems)
                self.assertIn(f"generated assets: {count} problem{'' if count == 1 else 's'}\n", done.stdout)

    def test_loops_and_long_effects_may_pass_the_short_limit(self):
        for name, clip in (("scribble", self.long_loop), ("cheering", self.long_clip)):
            shutil.copyfile(clip, os.path.join(self.generated, "audio", "fx", f"{name}.ogg"))
        done = self.check()
        self.assertEqual(done.returncode, 0, done.stdout)


if __name__ == "__main__":
    unittest.main()
