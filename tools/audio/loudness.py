"""Loudness of the app's clips: each kind of clip has its own integrated loudness (EBU R128,
measured by ffmpeg's ebur128 filter), and no clip's true peak goes above -1 dBTP. The voice is
the loudest thing the app plays; effects, music and loops sit under it by fixed steps.

The build normalises every clip it makes with `normalise`, the content check measures them again
with `measure`. A clip shorter than one 400 ms gating block is measured padded with silence to
one block, which is how loud it is heard against the other clips (its momentary loudness)."""
import os
import re
from dataclasses import dataclass

from build_steps import StepError, run

TARGET_LUFS = {"voice": -16.0, "effect": -22.0, "loop": -28.0, "music": -24.0}
KIND_NAMES = {"voice": "voice lines", "effect": "one-shot effects", "loop": "loops", "music": "music"}
TRUE_PEAK_MAX = -1.0
TOLERANCE_LU = 2.0
# What the build aims for, closer than the check allows: the encoder moves loudness and peaks a
# little, and the check must not fail on a clip the build called good.
BUILD_TOLERANCE_LU = 0.5
BLOCK_SECONDS = 0.4
# The limiter's ceiling below TRUE_PEAK_MAX, for the peaks the encoder adds back; lowered further
# on a clip whose encoded peaks still overshoot.
CEILING_MARGIN_DB = 0.5
ATTEMPTS = 6

_VALUE = r"(-?(?:\d+(?:\.\d+)?|inf))"


@dataclass(frozen=True)
class Loudness:
    integrated: float  # LUFS
    true_peak: float   # dBTP


def kind_of_effect(recipe):
    """A recipe that loops is a loop; every other effect is a one-shot."""
    return "loop" if isinstance(recipe, dict) and recipe.get("loop") else "effect"


def measure(ffmpeg, path, what):
    """Integrated loudness and true peak of an audio file; StepError naming `what` otherwise."""
    done = run([ffmpeg, "-nostdin", "-hide_banner", "-nostats", "-i", path, "-af",
                f"apad=whole_dur={BLOCK_SECONDS},ebur128=peak=true", "-f", "null", "-"], what)
    # The summary comes last; the frame log before it has its own "I:" on every line.
    summary = done.stderr[done.stderr.rfind("Summary:"):]
    integrated = re.search(r"\bI:\s+" + _VALUE + r" LUFS", summary)
    peak = re.search(r"\bPeak:\s+" + _VALUE + r" dBFS", summary)
    if not integrated or not peak:
        raise StepError(f"{what}: ffmpeg gave no loudness summary")
    return Loudness(float(integrated.group(1)), float(peak.group(1)))


def is_silent(loudness):
    # ebur128 reports -70 LUFS when every block is below its absolute gate.
    return loudness.integrated <= -69.9


def normalise(ffmpeg, sox, src, out, kind, encode, what, work):
    """Writes `src` (any file sox reads) to `out` through `encode` (sox output options, such as
    ["-C", "4"]) at its kind's loudness, with true peaks limited below TRUE_PEAK_MAX. Measures the
    encoded clip and corrects until it is within BUILD_TOLERANCE_LU; StepError when it cannot be."""
    target = TARGET_LUFS[kind]
    first = measure(ffmpeg, src, what)
    if is_silent(first):
        raise StepError(f"{what}: the clip is silent, it has no loudness to set")
    gain = target - first.integrated
    ceiling = TRUE_PEAK_MAX - CEILING_MARGIN_DB
    rate = run([sox, "--info", "-r", src], what).stdout.strip()
    gained = os.path.join(work, "loudness_gained.wav")
    limited = os.path.join(work, "loudness_limited.wav")
    got = first
    last = None
    for _ in range(ATTEMPTS):
        run([sox, src, "-b", "32", "-e", "floating-point", gained, "gain", f"{gain:.3f}"], what)
        source = gained
        if measure(ffmpeg, gained, what).true_peak > ceiling:
            # Limited at four times the rate, so that the peaks between samples are caught too.
            limit = 10 ** (ceiling / 20)
            run([ffmpeg, "-nostdin", "-hide_banner", "-y", "-i", gained, "-af",
                 f"aresample={4 * int(float(rate))},"
                 f"alimiter=limit={limit:.5f}:attack=1:release=40:level=disabled,aresample={rate}",
                 "-c:a", "pcm_f32le", limited], what)
            source = limited
        run([sox, source, *encode, out], what)
        got = measure(ffmpeg, out, what)
        off = target - got.integrated
        if abs(off) <= BUILD_TOLERANCE_LU and got.true_peak <= TRUE_PEAK_MAX:
            return got
        # Under the limiter a dB of gain brings less than a dB of loudness: the secant through
        # the last two tries says how much less.
        slope = 1.0
        if last is not None and abs(gain - last[0]) > 0.05:
            slope = min(1.0, max(0.1, (got.integrated - last[1]) / (gain - last[0])))
        last = (gain, got.integrated)
        gain += off / slope
        if got.true_peak > TRUE_PEAK_MAX:
            ceiling -= got.true_peak - TRUE_PEAK_MAX + 0.2
    raise StepError(f"{what}: cannot reach {target:.0f} LUFS under {TRUE_PEAK_MAX:.0f} dBTP "
                    f"(got {got.integrated:.1f} LUFS, {got.true_peak:.1f} dBTP)")
