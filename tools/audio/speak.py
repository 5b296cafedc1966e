#!/usr/bin/env python3
"""Speaks one voice line into a mono 22 050 Hz OGG: festival (or espeak-ng as a fallback), then sox
trims the silence at both ends and the clip is set to the voice's loudness (loudness.py).

usage: speak.py --line LINE.json --out OUT.ogg --synth TOOL --sox SOX --ffmpeg FFMPEG
LINE.json is {"engine": "festival"|"espeak-ng", "voice": "<festival voice>", "line": {"id": ...,
"text": ...}}: one line of content/audio/voice.json as the build split it, with the engine the build
chose, so that a change of engine remakes every line."""
import argparse
import json
import os
import tempfile

from build_steps import StepError, clip_output, main_guard, publish_clip, require_audio, run
from loudness import normalise

# Slower than festival's own pace: the listeners are learning the sounds.
FESTIVAL_RATE = 0.8
ESPEAK_WORDS_PER_MINUTE = 130
VOICE_RATE = 22050
# Below -55 dBFS at either end is silence: festival's floor sits near -65, and a gentler
# threshold clips the soft ends of words ("fish", "cat").
SILENCE = ["silence", "1", "0.01", "-55d"]


def read_line(path):
    with open(path, encoding="utf-8") as f:
        entry = json.load(f)
    line = entry["line"]
    text = line.get("text")
    if not isinstance(text, str) or not text.strip():
        raise StepError(f"voice line {line.get('id')}: no text")
    return entry["engine"], entry["voice"], line["id"], text


def synthesise(engine, synth, voice, text_file, wav):
    if engine == "festival":
        # The HTS engine takes its speed from -r; Duration_Stretch does not reach it.
        slower = f"(set! hts_engine_params (append hts_engine_params '((\"-r\" {FESTIVAL_RATE}))))"
        return [synth, "-eval", f"(voice_{voice})", "-eval", slower, text_file, "-o", wav]
    if engine == "espeak-ng":
        return [synth, "-v", "en-us", "-s", str(ESPEAK_WORDS_PER_MINUTE), "-f", text_file, "-w", wav]
    raise StepError(f"unknown speech engine {engine}")


def speak(line_file, out, synth, sox, ffmpeg):
    engine, voice, line_id, text = read_line(line_file)
    what = f"voice line {line_id} ({text!r})"
    with tempfile.TemporaryDirectory() as work, clip_output(out) as tmp:
        text_file = os.path.join(work, "line.txt")
        with open(text_file, "w", encoding="utf-8") as f:
            f.write(text + "\n")
        raw = os.path.join(work, "raw.wav")
        # text2wave exits 0 even when the voice is unknown; only the file tells.
        run(synthesise(engine, synth, voice, text_file, raw), what)
        require_audio(sox, raw, what)
        trimmed = os.path.join(work, "trimmed.wav")
        run([sox, raw, trimmed, *SILENCE, "reverse", *SILENCE, "reverse"], what)
        require_audio(sox, trimmed, what + ": nothing left after trimming silence")
        # sox misplaces an end-relative fade ("-0") after some effects, so the end is spelt out.
        seconds = run([sox, "--info", "-D", trimmed], what).stdout.strip()
        shaped = os.path.join(work, "shaped.wav")
        run([sox, trimmed, "-b", "32", "-e", "floating-point", shaped, "remix", "-", "rate", str(VOICE_RATE),
             "fade", "q", "0.005", seconds, "0.02"], what)
        normalise(ffmpeg, sox, shaped, tmp, "voice", ["-C", "4"], what, work)
        publish_clip(tmp, out, what, channels=1, rate=VOICE_RATE)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--line", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--synth", required=True)
    parser.add_argument("--sox", required=True)
    parser.add_argument("--ffmpeg", required=True)
    args = parser.parse_args()
    main_guard(lambda: speak(args.line, args.out, args.synth, args.sox, args.ffmpeg))


if __name__ == "__main__":
    main()
