import os
import struct
import subprocess
import tempfile
import unittest

import tool_paths
from midi_file import read_midi_timing


def varlen(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.append(0x80 | (value & 0x7F))
        value >>= 7
    return bytes(reversed(out))


def tempo(usec):
    return b"\xff\x51\x03" + usec.to_bytes(3, "big")


def meter(num, den):
    return b"\xff\x58\x04" + bytes([num, den.bit_length() - 1, 24, 8])


END = b"\xff\x2f\x00"


def midi_file(division, *tracks):
    """A format-1 MIDI file; each track is a list of (delta ticks, event bytes)."""
    data = b"MThd" + struct.pack(">IHHH", 6, 1, len(tracks), division)
    for events in tracks:
        body = b"".join(varlen(delta) + event for delta, event in events)
        data += b"MTrk" + struct.pack(">I", len(body)) + body
    return data


class MidiTimingTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.dir.cleanup)

    def timing(self, data):
        path = os.path.join(self.dir.name, "tune.mid")
        with open(path, "wb") as f:
            f.write(data)
        return read_midi_timing(path)

    def test_loop_length_is_the_tune_on_whole_bars(self):
        # Notes with running status (no repeated status byte), a sysex and a program change with
        # one data byte, in the longest track: a reader that miscounts any of them loses its end.
        notes = [(0, b"\x90\x3c\x60"), (96, b"\x3c\x00"), (0, b"\xc0\x05"), (0, b"\xf0\x02\x7e\xf7"),
                 (0, b"\x90\x40\x60"), (672, b"\x40\x00")]
        cases = {
            # name: (tracks, division, seconds)
            "4/4 at 120, abc2midi's few ticks past the bar line": (
                [[(0, tempo(500000)), (0, meter(4, 4)), (700, END)], notes + [(5, END)]], 96, 4.0),
            "tempo change after the first bar": (
                [[(0, tempo(500000)), (0, meter(4, 4)), (384, tempo(1000000)), (384, END)]], 96, 2.0 + 4.0),
            "3/4 at 90, three bars": (
                [[(0, tempo(666667)), (0, meter(3, 4)), (3 * 3 * 480 + 20, END)]], 480, 6.0),
            "6/8 counts eighths": (
                [[(0, tempo(500000)), (0, meter(6, 8)), (2 * 6 * 48, END)]], 96, 3.0),
            "no tempo means 120 a minute": ([[(0, meter(4, 4)), (768, END)]], 96, 4.0),
        }
        for name, (tracks, division, seconds) in cases.items():
            with self.subTest(name):
                timing = self.timing(midi_file(division, *tracks))
                self.assertAlmostEqual(timing.loop_seconds(), seconds, places=4)

    def test_refuses_what_cannot_loop_or_is_not_midi(self):
        cases = {
            "a bar and a half": (midi_file(96, [(0, meter(4, 4)), (576, END)]), "1.50 bars"),
            "meter changes": (midi_file(96, [(0, meter(4, 4)), (384, meter(3, 4)), (288, END)]), "meter"),
            "no end of track": (midi_file(96, [(0, meter(4, 4)), (384, b"\x90\x3c\x60")]), "end-of-track"),
            "not MIDI": (b"RIFF" + bytes(20), "not a MIDI file"),
            "SMPTE division": (midi_file(0xE728, [(0, END)]), "SMPTE"),
        }
        for name, (data, reason) in cases.items():
            with self.subTest(name):
                with self.assertRaisesRegex(ValueError, reason):
                    self.timing(data).loop_seconds()

    @unittest.skipUnless(tool_paths.ABC2MIDI, "abc2midi is needed")
    def test_reads_what_abc2midi_writes(self):
        abc = os.path.join(self.dir.name, "tune.abc")
        with open(abc, "w") as f:
            f.write('X:1\nT:t\nM:3/4\nL:1/8\nQ:1/4=90\nK:C\n%%MIDI gchord fcc\n'
                    '"C" c2e2g2 | "G" d2B2G2 | "C" c6 |\n')
        midi = os.path.join(self.dir.name, "tune.mid")
        subprocess.run([tool_paths.ABC2MIDI, abc, "-o", midi], capture_output=True, check=True)
        self.assertAlmostEqual(read_midi_timing(midi).loop_seconds(), 3 * 3 * 60 / 90, places=3)


if __name__ == "__main__":
    unittest.main()
