import os
import tempfile
import unittest

import tool_paths
from ogg_info import read_ogg_info


@unittest.skipUnless(tool_paths.SOX, "sox is needed to make the clips")
class ReadOggInfoTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.TemporaryDirectory()
        cls.clips = {}
        for name, rate, channels, seconds in (("voice", 22050, 1, 0.5), ("music", 44100, 2, 2.25)):
            path = os.path.join(cls.dir.name, f"{name}.ogg")
            tool_paths.sox("-n", "-r", str(rate), "-c", str(channels), path,
                           "synth", str(seconds), "sine", "440")
            cls.clips[name] = (path, rate, channels, seconds)

    @classmethod
    def tearDownClass(cls):
        cls.dir.cleanup()

    def write(self, name, data):
        path = os.path.join(self.dir.name, name)
        with open(path, "wb") as f:
            f.write(data)
        return path

    def test_reads_channels_rate_and_length(self):
        for name, (path, rate, channels, seconds) in self.clips.items():
            with self.subTest(name):
                info = read_ogg_info(path)
                self.assertEqual((info.channels, info.rate), (channels, rate))
                self.assertAlmostEqual(info.seconds, seconds, places=2)

    def test_refuses_what_is_not_a_whole_vorbis_file(self):
        with open(self.clips["music"][0], "rb") as f:
            good = f.read()
        wav = os.path.join(self.dir.name, "tone.wav")
        tool_paths.sox("-n", "-r", "22050", wav, "synth", "0.1", "sine", "440")
        with open(wav, "rb") as f:
            wav_bytes = f.read()
        cases = {
            "empty": (b"", "empty"),
            "a WAV named .ogg": (wav_bytes, "not an Ogg page"),
            "cut inside the last page": (good[:-10], "truncated page"),
            "cut inside a page header": (good[:20], "truncated page header"),
            "not Vorbis inside": (good[:28] + b"\x01opus!!" + good[35:],
                                  "not a Vorbis identification header"),
        }
        for name, (data, reason) in cases.items():
            with self.subTest(name):
                with self.assertRaisesRegex(ValueError, reason):
                    read_ogg_info(self.write("broken.ogg", data))


if __name__ == "__main__":
    unittest.main()
