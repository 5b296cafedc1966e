"""What every asset generator shares: running a tool, failing with one clear line, and putting a
clip in place only once it has been checked, so a failed step never leaves an empty clip behind."""
import contextlib
import os
import subprocess
import sys
import tempfile

from ogg_info import read_ogg_info

# No single step of ours takes long; one that does is stuck (sox synth without a length runs forever).
STEP_TIMEOUT_SECONDS = 120


class StepError(Exception):
    pass


def run(cmd, what):
    """Runs cmd (a list, never through a shell); StepError naming `what` and the tool's own last words."""
    tool = os.path.basename(cmd[0])
    try:
        done = subprocess.run(cmd, stdin=subprocess.DEVNULL, capture_output=True, text=True,
                              timeout=STEP_TIMEOUT_SECONDS, check=False)
    except FileNotFoundError:
        raise StepError(f"{what}: {cmd[0]} not found") from None
    except subprocess.TimeoutExpired:
        raise StepError(f"{what}: {tool} still running after {STEP_TIMEOUT_SECONDS} s") from None
    if done.returncode != 0:
        said = (done.stderr or done.stdout).strip().splitlines()[-3:]
        raise StepError(f"{what}: {tool} failed (exit {done.returncode}): {' | '.join(said)}")
    return done


def audio_samples(sox, path, what):
    """The number of samples (per channel) in an audio file sox can read; 0 for a missing file."""
    if not os.path.isfile(path) or os.path.getsize(path) == 0:
        return 0
    return int(run([sox, "--info", "-s", path], what).stdout.strip() or 0)


def require_audio(sox, path, what):
    """StepError unless path is an audio file with at least one sample: a tool that fails quietly
    leaves no file or one of only a header."""
    if audio_samples(sox, path, what) == 0:
        raise StepError(f"{what}: no audio was written")


def publish_clip(tmp_ogg, out, what, channels=None, rate=None):
    """Checks the encoded clip and moves it to `out`; StepError (and no `out`) when it is not sound."""
    if not os.path.isfile(tmp_ogg) or os.path.getsize(tmp_ogg) == 0:
        raise StepError(f"{what}: the encoder wrote nothing")
    try:
        info = read_ogg_info(tmp_ogg)
    except ValueError as e:
        raise StepError(f"{what}: the encoder wrote a broken file ({e})") from None
    if info.samples <= 0:
        raise StepError(f"{what}: the clip has no samples")
    if channels is not None and info.channels != channels:
        raise StepError(f"{what}: {info.channels} channels, want {channels}")
    if rate is not None and info.rate != rate:
        raise StepError(f"{what}: {info.rate} Hz, want {rate}")
    # mkstemp makes the file private; a clip is an ordinary build output.
    os.chmod(tmp_ogg, 0o644)
    os.replace(tmp_ogg, out)
    return info


@contextlib.contextmanager
def clip_output(out):
    """Yields a temporary .ogg path beside `out` (so the final move is atomic) and removes whatever
    is left of it afterwards. The old `out` goes first: a failed run must not leave a stale clip
    that looks current."""
    folder = os.path.dirname(os.path.abspath(out))
    os.makedirs(folder, exist_ok=True)
    if os.path.exists(out):
        os.remove(out)
    fd, tmp = tempfile.mkstemp(prefix=".tmp-", suffix=".ogg", dir=folder)
    os.close(fd)
    try:
        yield tmp
    finally:
        if os.path.exists(tmp):
            os.remove(tmp)


def main_guard(body):
    """Runs body(); turns a StepError into one line on stderr and exit code 1."""
    try:
        body()
    except StepError as e:
        print(f"error: {e}", file=sys.stderr)
        sys.exit(1)
