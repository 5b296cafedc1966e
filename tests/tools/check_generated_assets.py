#!/usr/bin/env python3
"""Checks the generated folder against the content: every voice line, effect, the theme tune and
every picture is there and sound (a real Ogg Vorbis clip with samples, in the format the app
expects; an SVG that is not empty), and every clip is within 2 LU of its kind's loudness with its
true peak at most -1 dBTP (measured with ffmpeg). Prints one line per problem and exits 1 when
there is any; else the loudness spread of each kind.

usage: check_generated_assets.py --content CONTENT_DIR --generated GENERATED_DIR --ffmpeg FFMPEG"""
import argparse
import json
import os
import sys
from concurrent.futures import ThreadPoolExecutor

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "audio"))
from build_steps import StepError  # noqa: E402
from loudness import KIND_NAMES, TARGET_LUFS, TOLERANCE_LU, TRUE_PEAK_MAX, kind_of_effect, measure  # noqa: E402
from ogg_info import read_ogg_info  # noqa: E402

# The clips the pages play by name; a recipe dropped from effects.json must not pass unseen.
PLAYED_EFFECTS = (
    "star_collect", "slot_pop_idle", "slot_pop_correct", "slot_pop_error", "chime", "take", "release",
    "rail_click", "balloon_inflate", "balloon_pop", "cheering", "fireworks_launch", "fireworks_bangs",
    "memory_open", "memory_correct", "memory_wrong", "puzzle_throw", "puzzle_lock", "puzzle_rotate",
    "tool_click", "scribble",
)
SHORT_EFFECT_SECONDS = 0.6
THEME_SECONDS = (30.0, 60.0)
VOICE_FORMAT = (1, 22050)


def load_json(path, problems):
    try:
        with open(path, encoding="utf-8") as f:
            return json.load(f)
    except (OSError, ValueError) as e:
        problems.append(f"{path}: cannot read: {e}")
        return None


def check_clip(generated, relative, why, problems, fmt=None, seconds=None):
    """Appends a problem unless `relative` is a sound clip; returns its OggInfo or None."""
    path = os.path.join(generated, relative)
    if not os.path.isfile(path):
        problems.append(f"{relative}: missing ({why})")
        return None
    try:
        info = read_ogg_info(path)
    except ValueError as e:
        problems.append(f"{relative}: not a sound clip: {e} ({why})")
        return None
    if info.samples <= 0:
        problems.append(f"{relative}: no samples ({why})")
    elif fmt is not None and (info.channels, info.rate) != fmt:
        problems.append(f"{relative}: {info.channels} channels at {info.rate} Hz, "
                        f"want {fmt[0]} at {fmt[1]} Hz ({why})")
    elif seconds is not None and not seconds[0] <= info.seconds <= seconds[1]:
        problems.append(f"{relative}: {info.seconds:.2f} s, want {seconds[0]}-{seconds[1]} s ({why})")
    return info


def check_voices(content, generated, problems, clips):
    voice = load_json(os.path.join(content, "audio", "voice.json"), problems)
    lines = voice.get("lines", []) if isinstance(voice, dict) else []
    if voice is not None and not lines:
        problems.append("audio/voice.json: no lines")
    for line in lines:
        line_id = line.get("id") if isinstance(line, dict) else None
        if not isinstance(line_id, str) or not line_id:
            problems.append(f"audio/voice.json: a line without an id: {line!r}")
            continue
        relative = f"audio/voice/{line_id}.ogg"
        if check_clip(generated, relative, f"voice line {line_id}", problems, fmt=VOICE_FORMAT):
            clips.append((relative, "voice"))
    return len(lines)


def check_effects(content, generated, problems, clips):
    recipes = load_json(os.path.join(content, "audio", "effects.json"), problems)
    recipes = recipes.get("effects", {}) if isinstance(recipes, dict) else {}
    for name in PLAYED_EFFECTS:
        if name not in recipes:
            problems.append(f"audio/effects.json: no recipe for {name}, which the pages play")
    for name, recipe in recipes.items():
        recipe = recipe if isinstance(recipe, dict) else {}
        short = not recipe.get("loop") and not recipe.get("long")
        limit = (0.0, SHORT_EFFECT_SECONDS) if short else None
        relative = f"audio/fx/{name}.ogg"
        if check_clip(generated, relative, f"effect {name}", problems, seconds=limit):
            clips.append((relative, kind_of_effect(recipe)))
    return len(recipes)


def check_pictures(content, generated, problems):
    pictures = {}
    for name, array, field, label in (("alphabet.json", "Letters", "Image", "letter"),
                                      ("words.json", "Words1", "image", "Word"),
                                      ("pictures.json", "Pictures", "Image", "name")):
        path = os.path.join(content, name)
        if name == "pictures.json" and not os.path.exists(path):
            continue  # only pages that show pictures beyond the letters and words list them
        records = load_json(path, problems)
        for record in (records or {}).get(array, []):
            picture = record.get(field)
            if not isinstance(picture, str) or not picture:
                problems.append(f"{name}: {label} {record.get(label)!r} has no picture")
                continue
            pictures.setdefault(picture, f"{name}: {record.get(label)}")
    for picture, where in sorted(pictures.items()):
        relative = f"pictures/{picture}.svg"
        path = os.path.join(generated, relative)
        if not os.path.isfile(path):
            problems.append(f"{relative}: missing ({where})")
            continue
        with open(path, "rb") as f:
            head = f.read(4096)
        if b"<svg" not in head:
            problems.append(f"{relative}: empty or not an SVG ({where})")
    return len(pictures)


def check_loudness(ffmpeg, generated, clips, problems):
    """Measures every clip; appends a problem naming each one off its kind's target. Returns the
    loudness measured, by kind: [(relative, Loudness)]."""
    def one(entry):
        relative, _ = entry
        try:
            return measure(ffmpeg, os.path.join(generated, relative), relative)
        except StepError as e:
            return e

    by_kind = {}
    with ThreadPoolExecutor(max_workers=min(8, os.cpu_count() or 1)) as pool:
        for (relative, kind), got in zip(clips, pool.map(one, clips)):
            if isinstance(got, StepError):
                problems.append(f"{got}")
                continue
            target = TARGET_LUFS[kind]
            if abs(got.integrated - target) > TOLERANCE_LU:
                problems.append(f"{relative}: {got.integrated:.1f} LUFS, want {target:.0f} ± {TOLERANCE_LU:.0f} "
                                f"({KIND_NAMES[kind]})")
            if got.true_peak > TRUE_PEAK_MAX:
                problems.append(f"{relative}: true peak {got.true_peak:.1f} dBTP, want at most "
                                f"{TRUE_PEAK_MAX:.0f} ({KIND_NAMES[kind]})")
            by_kind.setdefault(kind, []).append((relative, got))
    return by_kind


def spread(by_kind):
    """One line per kind: the loudness spread and the highest true peak."""
    lines = []
    for kind in TARGET_LUFS:
        measured = by_kind.get(kind)
        if not measured:
            continue
        values = [got.integrated for _, got in measured]
        peak = max(got.true_peak for _, got in measured)
        lines.append(f"{KIND_NAMES[kind]} ({len(measured)}): {min(values):.1f} to {max(values):.1f} LUFS "
                     f"(target {TARGET_LUFS[kind]:.0f}), true peak at most {peak:.1f} dBTP")
    return lines


def check(content, generated, ffmpeg):
    """All problems found, one line each, the counts and the loudness by kind."""
    problems = []
    clips = []
    voices = check_voices(content, generated, problems, clips)
    effects = check_effects(content, generated, problems, clips)
    if check_clip(generated, "audio/music/theme.ogg", "theme tune, content/audio/theme.abc", problems,
                  seconds=THEME_SECONDS):
        clips.append(("audio/music/theme.ogg", "music"))
    pictures = check_pictures(content, generated, problems)
    by_kind = check_loudness(ffmpeg, generated, clips, problems)
    return problems, (voices, effects, pictures), by_kind


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--content", required=True)
    parser.add_argument("--generated", required=True)
    parser.add_argument("--ffmpeg", required=True)
    args = parser.parse_args()
    problems, (voices, effects, pictures), by_kind = check(args.content, args.generated, args.ffmpeg)
    if problems:
        print(f"generated assets in {args.generated} (content in {args.content}):")
        for problem in problems:
            print(f"  {problem}")
        print(f"generated assets: {len(problems)} problem{'' if len(problems) == 1 else 's'}")
        sys.exit(1)
    print(f"generated assets: {voices} voice lines, {effects} effects, the theme tune and {pictures} "
          "pictures are sound")
    for line in spread(by_kind):
        print(f"  {line}")


if __name__ == "__main__":
    main()
