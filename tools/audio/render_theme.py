#!/usr/bin/env python3
"""Renders the theme tune from ABC text to a seamless OGG loop: abc2midi, fluidsynth with a General
MIDI soundfont, then sox folds the ringing after the last bar back onto the start (where it sounds
when the loop comes round) and the tune is set to the music's loudness (loudness.py).

usage: render_theme.py --abc TUNE.abc --out OUT.ogg --abc2midi TOOL --fluidsynth TOOL
                       --soundfont SF2 --sox SOX --ffmpeg FFMPEG"""
import argparse
import os
import tempfile

from build_steps import StepError, audio_samples, clip_output, main_guard, publish_clip, require_audio, run
from loudness import normalise
from midi_file import read_midi_timing

MUSIC_RATE = 44100
# Low enough that the tail folded onto the start cannot clip.
SYNTH_GAIN = "0.3"


def abc_to_midi(abc2midi, abc, midi, what):
    done = run([abc2midi, abc, "-o", midi], what)
    # abc2midi reports errors in the tune on stdout and still exits 0.
    errors = [line for line in done.stdout.splitlines() if line.startswith("Error")]
    if errors:
        raise StepError(f"{what}: {' | '.join(errors[:3])}")
    if not os.path.isfile(midi) or os.path.getsize(midi) == 0:
        raise StepError(f"{what}: abc2midi wrote no MIDI file")


def fold_onto_loop(sox, full, loop, work, what):
    """Mixes every loop-long stretch of `full` onto the first: what a listener hears once the loop
    has come round a few times, ringing of the last bars over the first ones included."""
    loop_samples = round(loop * MUSIC_RATE)
    total = audio_samples(sox, full, what)
    parts = []
    for i, start in enumerate(range(0, total, loop_samples)):
        part = os.path.join(work, f"pass{i}.wav")
        run([sox, full, part, "trim", f"{start}s", f"{loop_samples}s", "pad", "0",
             f"{max(0, loop_samples - (total - start))}s"], what)
        parts.append(part)
    if len(parts) == 1:
        return parts[0]
    looped = os.path.join(work, "looped.wav")
    mixed = run([sox, "-m", *[arg for part in parts for arg in ("-v", "1", part)], looped], what)
    if "clipped" in mixed.stderr:
        raise StepError(f"{what}: folding the ringing onto the start clipped; lower SYNTH_GAIN")
    return looped


def render(abc, out, abc2midi, fluidsynth, soundfont, sox, ffmpeg):
    what = f"theme tune {os.path.basename(abc)}"
    with tempfile.TemporaryDirectory() as work, clip_output(out) as tmp:
        midi = os.path.join(work, "theme.mid")
        abc_to_midi(abc2midi, abc, midi, what)
        try:
            loop = read_midi_timing(midi).loop_seconds()
        except ValueError as e:
            raise StepError(f"{what}: {e}") from None
        full = os.path.join(work, "full.wav")
        run([fluidsynth, "-ni", "-q", "-g", SYNTH_GAIN, "-r", str(MUSIC_RATE), "-F", full, soundfont, midi],
            what)
        require_audio(sox, full, what)
        looped = fold_onto_loop(sox, full, loop, work, what)
        normalise(ffmpeg, sox, looped, tmp, "music", ["-C", "4"], what, work)
        info = publish_clip(tmp, out, what, rate=MUSIC_RATE)
        print(f"{what}: {info.seconds:.2f} s loop")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    for name in ("abc", "out", "abc2midi", "fluidsynth", "soundfont", "sox", "ffmpeg"):
        parser.add_argument(f"--{name}", required=True)
    args = parser.parse_args()
    main_guard(lambda: render(args.abc, args.out, args.abc2midi, args.fluidsynth, args.soundfont, args.sox,
                              args.ffmpeg))


if __name__ == "__main__":
    main()
