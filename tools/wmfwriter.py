"""The little of the Windows metafile format that the project's file generators write
(fuzz/image/make-wmf-seeds.py, tests/pixora-image/fixtures/make-fixtures.py)."""
import struct


def record(function, params=b""):
    """One record: its size in 16-bit words, its function number, its parameters padded to whole words."""
    if len(params) % 2:
        params += b"\x00"
    return struct.pack("<IH", (6 + len(params)) // 2, function) + params


def _header(body, objects, max_record):
    return struct.pack("<HHHIHIH", 1, 9, 0x300, (18 + len(body)) // 2, objects, max_record, 0)


def plain(records, objects, max_record=64):
    """A metafile without the placeable header: the records, then the end record."""
    body = b"".join(records) + record(0)
    return _header(body, objects, max_record) + body


def placeable(records, width, height, objects, max_record=64, units_per_inch=96):
    """A placeable metafile of width x height units, with its header's checksum."""
    body = b"".join(records) + record(0)
    head = struct.pack("<IHhhhhHI", 0x9AC6CDD7, 0, 0, 0, width, height, units_per_inch, 0)
    checksum = 0
    for (word,) in struct.iter_unpack("<H", head):
        checksum ^= word
    return head + struct.pack("<H", checksum) + _header(body, objects, max_record) + body
