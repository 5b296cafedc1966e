"""Reads the facts of an Ogg Vorbis file (channels, rate, length) from its pages, without decoding.

The build checks every clip it writes with this, and the content check reads the whole generated
folder with it, so neither trusts an encoder's exit code alone."""
import struct
from dataclasses import dataclass

_PAGE_HEADER = struct.Struct("<4sBBqIIIB")


@dataclass(frozen=True)
class OggInfo:
    channels: int
    rate: int
    samples: int

    @property
    def seconds(self):
        return self.samples / self.rate


def read_ogg_info(path):
    """The OggInfo of a Vorbis file; ValueError saying what is wrong with a file that is not one."""
    with open(path, "rb") as f:
        data = f.read()
    if not data:
        raise ValueError("empty file")
    pos = 0
    channels = rate = None
    last_granule = 0
    while pos < len(data):
        if len(data) - pos < _PAGE_HEADER.size:
            raise ValueError(f"truncated page header at byte {pos}")
        magic, version, _flags, granule, _serial, _seq, _crc, segments = _PAGE_HEADER.unpack_from(data, pos)
        if magic != b"OggS" or version != 0:
            raise ValueError(f"not an Ogg page at byte {pos}")
        table_start = pos + _PAGE_HEADER.size
        if table_start + segments > len(data):
            raise ValueError(f"truncated segment table at byte {pos}")
        body_size = sum(data[table_start:table_start + segments])
        body_start = table_start + segments
        if body_start + body_size > len(data):
            raise ValueError(f"truncated page at byte {pos}")
        if channels is None:
            body = data[body_start:body_start + body_size]
            if len(body) < 16 or body[:7] != b"\x01vorbis":
                raise ValueError("first packet is not a Vorbis identification header")
            channels = body[11]
            rate = struct.unpack_from("<I", body, 12)[0]
            if channels == 0 or rate == 0:
                raise ValueError("Vorbis header says 0 channels or 0 Hz")
        # -1 marks a page on which no packet ends; it carries no position.
        if granule != -1:
            last_granule = max(last_granule, granule)
        pos = body_start + body_size
    return OggInfo(channels, rate, last_granule)
