import json
import os
import re
import stat
import subprocess
import sys
import tempfile
import textwrap
import unittest

import tool_paths
from ogg_info import read_ogg_info

SPEAK = os.path.join(tool_paths.AUDIO_TOOLS, "speak.py")

# Stands in for text2wave and espeak-ng: keeps the text it was given and writes what MODE says.
FAKE_SYNTH = textwrap.dedent("""\
    #!{python}
    import shutil, subprocess, sys
    args = sys.argv[1:]
    out = args[args.index("-o" if "-o" in args else "-w") + 1]
    text = args[args.index("-o") - 1] if "-o" in args else args[args.index("-f") + 1]
    shutil.copyfile(text, {heard!r})
    mode = {mode!r}
    if mode == "tone":
        subprocess.run([{sox!r}, "-n", "-r", "16000", "-c", "1", out,
                        "synth", "0.5", "sine", "300", "vol", "0.2", "pad", "0.3", "0.4"], check=True)
    elif mode == "silence":
        subprocess.run([{sox!r}, "-n", "-r", "16000", "-c", "1", out, "trim", "0", "1"], check=True)
    elif mode == "error":
        print("SIOD ERROR: unbound variable : voice_nosuch", file=sys.stderr)
        sys.exit(3)
    # "nothing": exits 0 and writes nothing, as text2wave does for an unknown voice.
""")


@unittest.skipUnless(tool_paths.SOX and tool_paths.FFMPEG, "sox and ffmpeg are needed")
class SpeakTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.dir.cleanup)
        self.heard = os.path.join(self.dir.name, "heard.txt")
        self.out = os.path.join(self.dir.name, "voice", "praise_super.ogg")

    def speak(self, mode, engine="festival", text='"Super!" you said; $HOME `ls`'):
        synth = os.path.join(self.dir.name, f"synth_{mode}")
        with open(synth, "w") as f:
            f.write(FAKE_SYNTH.format(python=sys.executable, heard=self.heard, mode=mode, sox=tool_paths.SOX))
        os.chmod(synth, os.stat(synth).st_mode | stat.S_IXUSR)
        line = os.path.join(self.dir.name, "line.json")
        with open(line, "w") as f:
            json.dump({"engine": engine, "voice": "cmu_us_slt_arctic_hts",
                       "line": {"id": "praise_super", "text": text}}, f)
        return subprocess.run([sys.executable, SPEAK, "--line", line, "--out", self.out, "--synth", synth,
                               "--sox", tool_paths.SOX, "--ffmpeg", tool_paths.FFMPEG], capture_output=True, text=True)

    def test_trims_sets_the_voice_loudness_and_encodes_mono_22050(self):
        for engine in ("festival", "espeak-ng"):
            with self.subTest(engine):
                done = self.speak("tone", engine)
                self.assertEqual(done.returncode, 0, done.stderr)
                stats = tool_paths.sox_stats(self.out)
                self.assertAlmostEqual(stats["Length s"], 0.5, delta=0.03)  # the 0.7 s of silence are gone
                loudness = tool_paths.loudness(self.out)
                self.assertAlmostEqual(loudness.integrated, -16, delta=0.5)
                self.assertLessEqual(loudness.true_peak, -1)
                info = read_ogg_info(self.out)
                self.assertEqual((info.channels, info.rate), (1, 22050))
                with open(self.heard, encoding="utf-8") as f:
                    self.assertEqual(f.read().strip(), '"Super!" you said; $HOME `ls`')

    def test_a_line_that_gives_no_sound_fails_naming_it_and_leaves_no_clip(self):
        cases = {
            "synthesiser exits 0 but writes nothing": ("nothing", "no audio was written"),
            "synthesiser fails": ("error", "failed (exit 3): SIOD ERROR"),
            "only silence": ("silence", "nothing left after trimming silence"),
        }
        for name, (mode, reason) in cases.items():
            with self.subTest(name):
                os.makedirs(os.path.dirname(self.out), exist_ok=True)
                with open(self.out, "wb") as f:
                    f.write(b"an older clip")
                done = self.speak(mode)
                self.assertEqual(done.returncode, 1)
                self.assertRegex(done.stderr, r"^error: voice line praise_super .*" + re.escape(reason))
                self.assertFalse(os.path.exists(self.out))
                self.assertEqual(os.listdir(os.path.dirname(self.out)), [])

    def test_a_line_without_text_is_refused(self):
        done = self.speak("tone", text="  ")
        self.assertEqual(done.returncode, 1)
        self.assertIn("voice line praise_super: no text", done.stderr)


if __name__ == "__main__":
    unittest.main()
