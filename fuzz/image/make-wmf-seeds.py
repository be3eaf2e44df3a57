#!/usr/bin/env python3
"""Writes metafile seeds of many records into fuzz/corpus/wmf (named by their SHA-1, as
libFuzzer names what it keeps): the costly paths of the player (clip regions, bitmaps,
objects, text, polygons) are reached only after thousands of records, which mutations of
small files never grow to. Run from anywhere; the files are committed."""
import hashlib
import os
import struct
import sys

sys.dont_write_bytecode = True  # nothing generated lands in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import wmfwriter  # noqa: E402
from wmfwriter import record  # noqa: E402

CORPUS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "corpus", "wmf")


def words(*values):
    return struct.pack("<%dh" % len(values), *values)


def placeable(records, size=1000, objects=64):
    return wmfwriter.placeable(records, size, size, objects, max_record=0)


def region(rects):
    scans = b"".join(words(2, top, bottom, left, right, 2) for left, top, right, bottom in rects)
    return words(0, 6, 0, 0, len(scans), len(rects), 4, 0, 0, 1000, 1000) + scans


def rle_bitmap(width, height):
    pixels = b"\x04\x01\x00\x00" * height + b"\x00\x01"
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 8, 1, len(pixels), 2835, 2835, 2, 2)
    return info + struct.pack("<II", 0x000000, 0x808080) + pixels


PEN, BRUSH, FONT = 0x02FA, 0x02FC, 0x02FB
SELECT, DELETE, SELECT_CLIP = 0x012D, 0x01F0, 0x012C
SAVE, RESTORE, EXCLUDE, INTERSECT = 0x001E, 0x0127, 0x0415, 0x0416
RECTANGLE, ELLIPSE, SET_PIXEL, LINE_TO, MOVE_TO = 0x041B, 0x0418, 0x041F, 0x0213, 0x0214
POLYGON, POLY_POLYGON, EXT_TEXT_OUT, TEXT_OUT = 0x0324, 0x0538, 0x0A32, 0x0521
STRETCH_DIB, PATTERN_BRUSH, CREATE_REGION = 0x0F43, 0x0142, 0x06FF


def font(height, charset):
    return words(height, 0, 0, 0, 400) + bytes([0, 0, 0, charset, 0, 0, 0, 0]) + b"Symbol\x00\x00"


def objects_and_shapes():
    records = []
    for i in range(1500):
        records.append(record(PEN, words(i % 6, i % 5, 0) + struct.pack("<I", i * 7919 & 0xFFFFFF)))
        records.append(record(BRUSH, words(i % 3) + struct.pack("<I", i * 104729 & 0xFFFFFF) + words(i % 6)))
        records.append(record(SELECT, words(i % 64)))
        records.append(record([RECTANGLE, ELLIPSE][i % 2], words(i % 900 + 50, i % 700 + 50, i % 900, i % 700)))
        records.append(record(DELETE, words((i * 13) % 64)))
    return placeable(records)


def clip_region_and_pixels():
    records = [record(CREATE_REGION, region([(i, i, i + 2, i + 1) for i in range(500)])),
               record(SELECT_CLIP, words(0))]
    records += [record(SET_PIXEL, struct.pack("<I", 0xFF) + words(i % 1000, (i * 7) % 1000)) for i in range(4000)]
    return placeable(records)


def clip_cuts_and_saved_states():
    records = []
    for i in range(1500):
        records.append(record(EXCLUDE if i % 3 else INTERSECT,
                              words((i * 91) % 1000 + 3, (i * 37) % 1000 + 3, (i * 91) % 1000, (i * 37) % 1000)))
        records.append(record(SAVE) if i % 2 else record(RESTORE, words(-1)))
        records.append(record(RECTANGLE, words(1000, 1000, 0, 0)))
    return placeable(records)


def bitmaps():
    records = [record(PATTERN_BRUSH, words(0, 0) + rle_bitmap(64, 64)), record(SELECT, words(0))]
    for i in range(300):
        records.append(record(STRETCH_DIB, struct.pack("<I", 0x00CC0020)
                              + words(0, 64, 64, 0, 0, 100, 100, (i * 7) % 900, (i * 13) % 900) + rle_bitmap(64, 64)))
        records.append(record(RECTANGLE, words(i + 20, i + 20, i, i)))
    return placeable(records)


def polygons():
    records = [record(MOVE_TO, words(0, 0))]
    for i in range(300):
        points = words(*[v for k in range(40) for v in ((k * 7919 + i) % 1000, (k * 104729 + i) % 1000)])
        records.append(record(POLYGON, words(40) + points))
        records.append(record(POLY_POLYGON, words(2, 20, 20) + points))
        records.append(record(LINE_TO, words(i % 1000, (i * 3) % 1000)))
    return placeable(records)


def text():
    records = [record(FONT, font(-40, 2)), record(FONT, font(30, 0))]
    for i in range(1500):
        string = bytes((i + k) % 94 + 33 for k in range(12))
        records.append(record(SELECT, words(i % 2)))
        if i % 2:
            records.append(record(EXT_TEXT_OUT, words(i % 1000, (i * 7) % 1000, len(string), 0) + string
                                  + words(*[20] * len(string))))
        else:
            records.append(record(TEXT_OUT, words(len(string)) + string + words(i % 1000, (i * 7) % 1000)))
    return placeable(records)


for make in (objects_and_shapes, clip_region_and_pixels, clip_cuts_and_saved_states, bitmaps, polygons, text):
    data = make()
    with open(os.path.join(CORPUS, hashlib.sha1(data).hexdigest()), "wb") as f:
        f.write(data)
    print(make.__name__, len(data))
