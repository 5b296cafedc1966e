#!/usr/bin/env python3
"""Makes one sound effect from its sox recipe: each layer is synthesised on its own, the layers are
mixed, the mix gets its finishing effects, a loop has its end crossfaded into its start, and the
result is set to the loudness of its kind, one-shot or loop (loudness.py).

usage: make_effect.py --recipe RECIPE.json --name NAME --out OUT.ogg --sox SOX --ffmpeg FFMPEG
RECIPE.json is one entry of content/audio/effects.json:
  {"about": "...", "layers": ["synth 0.2 sine 600-900 fade q 0.005 0.2 0.15", ...],
   "mix": "reverb 20", "loop": 0.1, "long": true}
A layer is a chain of sox effects run on silence; it must start with "synth <seconds>". "loop" is
the crossfade in seconds (the loop is that much shorter than the layers). "long" exempts a clip
from the 0.6 s limit of short effects."""
import argparse
import json
import os
import shlex
import tempfile

from build_steps import StepError, clip_output, main_guard, publish_clip, require_audio, run
from loudness import kind_of_effect, normalise

EFFECT_RATE = 44100
KNOWN_KEYS = {"about", "layers", "mix", "loop", "long"}
# Float samples between steps: the mix and the crossfade sum layers and must not clip.
WORK_FORMAT = ["-r", str(EFFECT_RATE), "-c", "1", "-b", "32", "-e", "floating-point"]


def _positive_seconds(token):
    try:
        return float(token) > 0
    except ValueError:
        return False


def parse_recipe(name, recipe):
    """The recipe's layers (token lists), mix tokens and crossfade; StepError naming what is wrong."""
    what = f"effect {name}"
    if not isinstance(recipe, dict):
        raise StepError(f"{what}: the recipe is not an object")
    unknown = sorted(set(recipe) - KNOWN_KEYS)
    if unknown:
        known = ", ".join(sorted(KNOWN_KEYS))
        raise StepError(f"{what}: unknown recipe key {', '.join(unknown)} (known: {known})")
    layers = recipe.get("layers")
    if not isinstance(layers, list) or not layers or not all(isinstance(x, str) for x in layers):
        raise StepError(f"{what}: \"layers\" must be a non-empty list of sox effect chains")
    chains = []
    for i, layer in enumerate(layers):
        try:
            tokens = shlex.split(layer)
        except ValueError as e:
            raise StepError(f"{what}: layer {i + 1}: {e}") from None
        # Without a length sox synth never stops.
        if len(tokens) < 2 or tokens[0] != "synth" or not _positive_seconds(tokens[1]):
            raise StepError(f"{what}: layer {i + 1} must start with \"synth <seconds>\": {layer!r}")
        chains.append(tokens)
    mix = recipe.get("mix", "")
    if not isinstance(mix, str):
        raise StepError(f"{what}: \"mix\" must be a string of sox effects")
    loop = recipe.get("loop")
    if loop is not None and (isinstance(loop, bool) or not isinstance(loop, (int, float)) or loop <= 0):
        raise StepError(f"{what}: \"loop\" must be the crossfade in seconds (> 0)")
    if not isinstance(recipe.get("long", False), bool):
        raise StepError(f"{what}: \"long\" must be true or false")
    return chains, shlex.split(mix), loop


def wav_seconds(sox, path, what):
    done = run([sox, "--info", "-D", path], what)
    return float(done.stdout.strip())


def crossfade_loop(sox, src, dst, crossfade, what):
    """Makes src loop seamlessly: its last `crossfade` seconds fade out over its first ones, which
    fade in (equal power, as the two parts are unrelated), and the loop is that much shorter."""
    total = wav_seconds(sox, src, what)
    loop = total - crossfade
    if loop < crossfade:
        raise StepError(f"{what}: {total:.3f} s of sound is too short for a {crossfade} s loop crossfade")
    work = os.path.dirname(dst)
    head = os.path.join(work, "head.wav")
    tail = os.path.join(work, "tail.wav")
    run([sox, src, *WORK_FORMAT, head, "trim", "0", f"{loop:.6f}", "fade", "q", f"{crossfade}"], what)
    run([sox, src, *WORK_FORMAT, tail, "trim", f"{loop:.6f}", "fade", "q", "0", f"{crossfade}",
         f"{crossfade}", "pad", "0", f"{loop - crossfade:.6f}"], what)
    run([sox, "-m", "-v", "0.5", head, "-v", "0.5", tail, *WORK_FORMAT, dst], what)


def make_effect(recipe_file, name, out, sox, ffmpeg):
    what = f"effect {name}"
    with open(recipe_file, encoding="utf-8") as f:
        recipe = json.load(f)
    chains, mix, loop = parse_recipe(name, recipe)
    with tempfile.TemporaryDirectory() as work, clip_output(out) as tmp:
        layers = []
        for i, chain in enumerate(chains):
            layer = os.path.join(work, f"layer{i}.wav")
            run([sox, "-n", *WORK_FORMAT, layer, *chain], f"{what}: layer {i + 1}")
            require_audio(sox, layer, f"{what}: layer {i + 1}")
            layers.append(layer)
        mixed = os.path.join(work, "mixed.wav")
        # sox -m scales each input by 1/n, so the sum of the layers cannot clip.
        run([sox, *(["-m"] if len(layers) > 1 else []), *layers, *WORK_FORMAT, mixed, *mix], f"{what}: mix")
        if loop is not None:
            looped = os.path.join(work, "looped.wav")
            crossfade_loop(sox, mixed, looped, loop, what)
            mixed = looped
        normalise(ffmpeg, sox, mixed, tmp, kind_of_effect(recipe), ["-C", "5", "-c", "1"], what, work)
        publish_clip(tmp, out, what, channels=1, rate=EFFECT_RATE)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    for option in ("recipe", "name", "out", "sox", "ffmpeg"):
        parser.add_argument(f"--{option}", required=True)
    args = parser.parse_args()
    main_guard(lambda: make_effect(args.recipe, args.name, args.out, args.sox, args.ffmpeg))


if __name__ == "__main__":
    main()
