"""Where the tests find the asset tools: the paths the build found (passed in the environment by
ctest), else the PATH. Also puts tools/audio and tools/pictures on the import path."""
import os
import shutil
import subprocess
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
AUDIO_TOOLS = os.path.join(ROOT, "tools", "audio")
PICTURE_TOOLS = os.path.join(ROOT, "tools", "pictures")
for folder in (AUDIO_TOOLS, PICTURE_TOOLS):
    if folder not in sys.path:
        sys.path.insert(0, folder)


def tool(env_name, program):
    """The tool's path, or None when neither the build nor the PATH has it."""
    return os.environ.get(env_name) or shutil.which(program)


SOX = tool("PENNY_SOX", "sox")
ABC2MIDI = tool("PENNY_ABC2MIDI", "abc2midi")
FLUIDSYNTH = tool("PENNY_FLUIDSYNTH", "fluidsynth")
FFMPEG = tool("PENNY_FFMPEG", "ffmpeg")
SOUNDFONT = os.environ.get("PENNY_SOUNDFONT") or "/usr/share/sounds/sf2/FluidR3_GM.sf2"


def sox(*args):
    subprocess.run([SOX, *args], capture_output=True, text=True, check=True)


def sox_stats(path, *effects):
    """sox's stats of a file (after optional effects such as trim) by name: "Pk lev dB",
    "RMS lev dB", "Length s"... For several channels, the overall figure."""
    done = subprocess.run([SOX, path, "-n", *effects, "stats"], capture_output=True, text=True, check=True)
    stats = {}
    for line in done.stderr.splitlines():
        words = line.split()
        for i, word in enumerate(words):
            try:
                value = float(word)
            except ValueError:
                continue
            stats[" ".join(words[:i])] = value
            break
    return stats


def loudness(path):
    """Integrated loudness (LUFS) and true peak (dBTP) of a file, as the build measures them."""
    from loudness import measure
    return measure(FFMPEG, path, path)
