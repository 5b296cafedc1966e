"""Reads the timing of a standard MIDI file: enough to know how long one pass of a tune is.

abc2midi ends its tracks a few ticks after the last bar line, so the length of a pass is the end
of the longest track rounded to whole bars; a tune that is not whole bars cannot loop."""
import struct
from dataclasses import dataclass

# Up to this far (in beats) from a bar line, a track end still counts as ending on the bar line.
BAR_SLACK_BEATS = 0.25


@dataclass(frozen=True)
class MidiTiming:
    division: int  # ticks per quarter note
    tempos: tuple  # (tick, microseconds per quarter note), sorted, first at tick 0
    meters: tuple  # (tick, numerator, denominator), sorted
    end_tick: int

    def seconds_at(self, tick):
        seconds = 0.0
        for i, (start, usec) in enumerate(self.tempos):
            stop = self.tempos[i + 1][0] if i + 1 < len(self.tempos) else None
            if stop is not None and tick > stop:
                seconds += (stop - start) * usec / 1e6 / self.division
            else:
                return seconds + (tick - start) * usec / 1e6 / self.division
        return seconds

    def loop_ticks(self):
        """The end of the tune on a whole bar; ValueError when the tune is not whole bars."""
        if len(self.meters) > 1:
            raise ValueError("the meter changes; a loop needs one meter")
        _, num, den = self.meters[0] if self.meters else (0, 4, 4)
        beat = self.division * 4 // den
        bar = beat * num
        bars = round(self.end_tick / bar)
        if bars == 0 or abs(self.end_tick - bars * bar) > BAR_SLACK_BEATS * beat:
            raise ValueError(f"the tune is {self.end_tick / bar:.2f} bars long; a loop must be whole bars")
        return bars * bar

    def loop_seconds(self):
        return self.seconds_at(self.loop_ticks())


def _varlen(data, pos):
    value = 0
    for _ in range(4):
        if pos >= len(data):
            raise ValueError("truncated variable-length number")
        byte = data[pos]
        pos += 1
        value = (value << 7) | (byte & 0x7F)
        if not byte & 0x80:
            return value, pos
    raise ValueError("variable-length number longer than 4 bytes")


def _channel_data_bytes(status):
    return 1 if status & 0xF0 in (0xC0, 0xD0) else 2


def _read_track(data, tempos, meters):
    """Walks one track's events; returns the tick of its end, collecting tempo and meter changes."""
    pos = tick = 0
    status = None
    while pos < len(data):
        delta, pos = _varlen(data, pos)
        tick += delta
        if pos >= len(data):
            raise ValueError("truncated event")
        if data[pos] & 0x80:
            status = data[pos]
            pos += 1
        elif status is None:
            raise ValueError("running status before any status byte")
        if status == 0xFF:
            kind = data[pos]
            length, pos = _varlen(data, pos + 1)
            body = data[pos:pos + length]
            pos += length
            if kind == 0x51 and length == 3:
                tempos.append((tick, int.from_bytes(body, "big")))
            elif kind == 0x58 and length >= 2:
                meters.append((tick, body[0], 1 << body[1]))
            elif kind == 0x2F:
                return tick
            status = None
        elif status in (0xF0, 0xF7):
            length, pos = _varlen(data, pos)
            pos += length
            status = None
        else:
            pos += _channel_data_bytes(status)
    raise ValueError("track has no end-of-track event")


def read_midi_timing(path):
    with open(path, "rb") as f:
        data = f.read()
    if len(data) < 14 or data[:4] != b"MThd":
        raise ValueError("not a MIDI file")
    header_len = struct.unpack_from(">I", data, 4)[0]
    _format, tracks, division = struct.unpack_from(">HHH", data, 8)
    if division & 0x8000:
        raise ValueError("SMPTE time division is not supported")
    pos = 8 + header_len
    tempos, meters, ends = [], [], []
    for _ in range(tracks):
        if data[pos:pos + 4] != b"MTrk":
            raise ValueError(f"missing track chunk at byte {pos}")
        length = struct.unpack_from(">I", data, pos + 4)[0]
        ends.append(_read_track(data[pos + 8:pos + 8 + length], tempos, meters))
        pos += 8 + length
    if not ends:
        raise ValueError("no tracks")
    tempos = sorted(set(tempos))
    if not tempos or tempos[0][0] != 0:
        tempos.insert(0, (0, 500000))  # the MIDI default, 120 beats a minute
    return MidiTiming(division, tuple(tempos), tuple(sorted(set(meters))), max(ends))
