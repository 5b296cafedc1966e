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


@unittest.skipUnless(tool_paths.SOX, "sox is needed to make the clips")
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
        cls.clip(os.path.join(generated, "audio", "voice", "letter_a.ogg"), 22050, 1, 0.4)
        shutil.copyfile(os.path.join(generated, "audio", "voice", "letter_a.ogg"),
                        os.path.join(generated, "audio", "voice", "word_cat.ogg"))
        effect = os.path.join(root, "effect.ogg")
        cls.clip(effect, 44100, 1, 0.3)
        for name in PLAYED_EFFECTS:
            shutil.copyfile(effect, os.path.join(generated, "audio", "fx", f"{name}.ogg"))
        cls.clip(os.path.join(generated, "audio", "music", "theme.ogg"), 44100, 2, 35)
        for picture in ("1f34e", "1f431", "1f411"):
            with open(os.path.join(generated, "pictures", f"{picture}.svg"), "w") as f:
                f.write('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 36 36"><circle r="9"/></svg>')
        cls.long_clip = os.path.join(root, "long.ogg")
        cls.clip(cls.long_clip, 44100, 1, 1.0)
        cls.stereo_voice = os.path.join(root, "stereo.ogg")
        cls.clip(cls.stereo_voice, 44100, 2, 0.4)
        cls.short_theme = os.path.join(root, "short_theme.ogg")
        cls.clip(cls.short_theme, 44100, 2, 5)

    @classmethod
    def tearDownClass(cls):
        cls.fixture.cleanup()

    @staticmethod
    def write_json(path, data):
        with open(path, "w") as f:
            json.dump(data, f)

    @staticmethod
    def clip(path, rate, channels, seconds):
        tool_paths.sox("-n", "-r", str(rate), "-c", str(channels), path, "synth", str(seconds), "sine", "440")

    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.dir.cleanup)
        self.content = os.path.join(self.dir.name, "content")
        self.generated = os.path.join(self.dir.name, "generated")
        shutil.copytree(os.path.join(self.fixture.name, "content"), self.content)
        shutil.copytree(os.path.join(self.fixture.name, "generated"), self.generated)

    def check(self):
        return subprocess.run([sys.executable, CHECK, "--content", self.content,
                               "--generated", self.generated], capture_output=True, text=True)

    def test_a_complete_folder_passes(self):
        done = self.check()
        self.assertEqual(done.returncode, 0, done.stdout)
        self.assertIn("2 voice lines, 21 effects, the theme tune and 3 pictures are sound", done.stdout)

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

        cases = {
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
            "a short theme": (replace("audio/music/theme.ogg", self.short_theme),
                              "audio/music/theme.ogg: 5.00 s, want 30.0-60.0 s"),
            "no theme": (remove("audio/music/theme.ogg"), "audio/music/theme.ogg: missing"),
            "a picture missing": (remove("pictures/1f411.svg"),
                                  "pictures/1f411.svg: missing (words.json: sheep)"),
            "an empty picture": (replace("pictures/1f431.svg"), "pictures/1f431.svg: empty or not an SVG"),
            "a played effect without a recipe": (drop_recipe("balloon_pop"),
                                                 "no recipe for balloon_pop, which the pages play"),
        }
        for name, (fault, problem) in cases.items():
            with self.subTest(name):
                self.setUp()
                fault()
                done = self.check()
                self.assertEqual(done.returncode, 1, done.stdout)
                self.assertIn(problem, done.stdout)
                self.assertIn("generated assets: 1 problem\n", done.stdout)

    def test_loops_and_long_effects_may_pass_the_short_limit(self):
        for name in ("scribble", "cheering"):
            shutil.copyfile(self.long_clip, os.path.join(self.generated, "audio", "fx", f"{name}.ogg"))
        done = self.check()
        self.assertEqual(done.returncode, 0, done.stdout)


if __name__ == "__main__":
    unittest.main()
