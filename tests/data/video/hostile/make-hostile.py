#!/usr/bin/env python3
"""Writes the crafted hostile AVI and MOV files of this folder (see README.md).

Each file is small and names its fault. Run from anywhere: python3 make-hostile.py
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


# ---------------------------------------------------------------- QuickTime
def box(kind, *parts, size=None):
    body = b"".join(parts)
    return struct.pack(">I", len(body) + 8 if size is None else size) + kind + body


def full(kind, version, flags, *parts):
    return box(kind, struct.pack(">I", version << 24 | flags), *parts)


def mov(samples=10, sample_size=None, sizes=None, edits=None, timescale=600, delta=60, mdat_bytes=None,
        width=16, height=16, extra_top=b"", moov_size=None):
    """A QuickTime file with one raw 8-bit grey video track ('raw ' at depth 40).

    samples: count in the sample tables; sample_size: one size for all (None: a table of sizes);
    edits: list of (segment duration, media time) for an edit list; mdat_bytes: sample data held.
    """
    if sample_size is None and sizes is None:
        sizes = [width * height] * samples
    data_len = mdat_bytes if mdat_bytes is not None else (sum(sizes) if sizes else samples * sample_size)
    ftyp = box(b"ftyp", b"qt  ", struct.pack(">I", 0x200), b"qt  ")
    mdat_offset = len(ftyp) + 8
    entry = (struct.pack(">6xH", 1) + struct.pack(">HHI", 0, 0, 0) + struct.pack(">II", 0, 0)
             + struct.pack(">HH", width, height) + struct.pack(">II", 72 << 16, 72 << 16) + struct.pack(">I", 0)
             + struct.pack(">H", 1) + bytes(32) + struct.pack(">Hh", 40, -1))
    stsd = full(b"stsd", 0, 0, struct.pack(">I", 1), box(b"raw ", entry))
    stts = full(b"stts", 0, 0, struct.pack(">III", 1, samples, delta))
    stsc = full(b"stsc", 0, 0, struct.pack(">IIII", 1, 1, samples, 1))
    if sizes is not None:
        stsz = full(b"stsz", 0, 0, struct.pack(">II", 0, len(sizes)), b"".join(struct.pack(">I", s) for s in sizes))
    else:
        stsz = full(b"stsz", 0, 0, struct.pack(">II", sample_size, samples))
    stco = full(b"stco", 0, 0, struct.pack(">II", 1, mdat_offset))
    stbl = box(b"stbl", stsd, stts, stsc, stsz, stco)
    minf = box(b"minf", full(b"vmhd", 0, 1, bytes(8)), stbl)
    hdlr = full(b"hdlr", 0, 0, b"mhlr", b"vide", bytes(12), b"\0")
    duration = samples * delta
    mdhd = full(b"mdhd", 0, 0, struct.pack(">IIIIHH", 0, 0, timescale, duration & 0xFFFFFFFF, 0, 0))
    mdia = box(b"mdia", mdhd, hdlr, minf)
    matrix = struct.pack(">9I", 1 << 16, 0, 0, 0, 1 << 16, 0, 0, 0, 1 << 30)
    tkhd = full(b"tkhd", 0, 3, struct.pack(">IIIII", 0, 0, 1, 0, duration & 0xFFFFFFFF), bytes(8),
                struct.pack(">hhhH", 0, 0, 0, 0), matrix, struct.pack(">II", width << 16, height << 16))
    parts = [tkhd]
    if edits is not None:
        parts.append(box(b"edts", full(b"elst", 0, 0, struct.pack(">I", len(edits)),
                                      b"".join(struct.pack(">IiI", d & 0xFFFFFFFF, t, 1 << 16) for d, t in edits))))
    trak = box(b"trak", *parts, mdia)
    mvhd = full(b"mvhd", 0, 0, struct.pack(">IIII", 0, 0, timescale, duration & 0xFFFFFFFF),
                struct.pack(">IH", 1 << 16, 1 << 8), bytes(10), matrix, bytes(24), struct.pack(">I", 2))
    moov = box(b"moov", mvhd, trak, size=moov_size)
    pattern = bytes(i & 0xFF for i in range(256))
    mdat = box(b"mdat", (pattern * (data_len // 256 + 1))[:data_len])
    return ftyp + mdat + moov + extra_top


# ---------------------------------------------------------------- AVI
def chunk(fourcc, data):
    return fourcc + struct.pack("<I", len(data)) + data + (b"\0" if len(data) % 2 else b"")


def riff_list(kind, *parts):
    body = kind + b"".join(parts)
    return b"LIST" + struct.pack("<I", len(body)) + body


def avi(width=16, height=16, frames=None, rate=10, scale=1, index=None, compression=0, bit_count=24,
        palette=b"", extra_strl=b"", nb_frames=None, usec=100000):
    """An AVI with one video stream. frames: chunk payloads; index: list of (flags, offset, size)
    for idx1, offsets counted from the 'movi' fourcc as AVI does (None: a true index)."""
    if frames is None:
        frames = [bytes(width * height * 3)] * 3
    count = len(frames) if nb_frames is None else nb_frames
    avih = chunk(b"avih", struct.pack("<10I4I", usec, 0, 0, 0x10, count, 0, 1, 0, width, height, 0, 0, 0, 0))
    strh = chunk(b"strh", b"vids" + b"\0\0\0\0" + struct.pack("<IHHI", 0, 0, 0, 0)
                 + struct.pack("<IIIIIII", scale, rate, 0, count, 0, 0xFFFFFFFF, 0) + struct.pack("<4h", 0, 0, 0, 0))
    strf = chunk(b"strf", struct.pack("<IiiHHIIiiII", 40, width, height, 1, bit_count, compression, 0, 0, 0,
                                      len(palette) // 4, 0) + palette)
    hdrl = riff_list(b"hdrl", avih, riff_list(b"strl", strh, strf, extra_strl))
    movi_chunks = b""
    true_index = []
    for payload in frames:
        true_index.append((0x10, 4 + len(movi_chunks), len(payload)))
        movi_chunks += chunk(b"00dc", payload)
    movi = riff_list(b"movi", movi_chunks)
    entries = true_index if index is None else index
    idx1 = chunk(b"idx1", b"".join(b"00dc" + struct.pack("<III", f, o & 0xFFFFFFFF, s & 0xFFFFFFFF)
                                   for f, o, s in entries))
    body = b"AVI " + hdrl + movi + idx1
    return b"RIFF" + struct.pack("<I", len(body)) + body


def write(name, data):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)


GREY = b"".join(struct.pack("<4B", i, i, i, 0) for i in range(256))

# Sample tables far larger than the file: one size for all 40 million samples.
write("mov_stsz_40M_samples.mov", mov(samples=40_000_000, sample_size=1, mdat_bytes=64))
# An edit list of 40 entries, each laying the whole track out again.
write("mov_elst_40_entries.mov", mov(samples=1000, sample_size=1, edits=[(100, 0)] * 40))
# Edit list entries with a negative media time (other than -1, the empty edit) and a huge duration.
write("mov_elst_negative_huge.mov", mov(edits=[(0xFFFFFFFF, -1), (0xFFFFFFF0, -500), (60, 0x7FFFFFFF)]))
# Zero time scale and zero sample durations: no frame rate at all.
write("mov_zero_timescale.mov", mov(timescale=0, delta=0))
write("mov_zero_durations.mov", mov(delta=0))
# Atom sizes 0 (to the end of the file), 1 (a 64-bit size follows, here huge) and huge 32-bit.
write("mov_atom_size_0.mov", mov(moov_size=0))
write("mov_atom_size_1_huge.mov", mov(extra_top=struct.pack(">I4sQ", 1, b"free", 1 << 62) + bytes(8)))
write("mov_atom_size_huge.mov", mov(moov_size=0xFFFFFFF0))
# A picture far larger than any shown: 16000x16000 declared for a few bytes of samples.
write("mov_picture_16000x16000.mov", mov(samples=2, sample_size=4, width=16000, height=16000))

# AVI index entries past the end of the file, and entries all pointing at one chunk or at the index.
write("avi_idx1_past_end.avi", avi(index=[(0x10, 4, 768), (0x10, 0x7FFFFFF0, 768), (0x10, 0xFFFFFFF0, 0xFFFFFFF0)]))
write("avi_idx1_same_chunk.avi", avi(index=[(0x10, 4, 768)] * 2000))
write("avi_idx1_points_at_index.avi", avi(index=[(0x10, 4 + 3 * (768 + 8), 64)] * 3))
# An OpenDML super index whose one entry points back at itself.
def odml_loop():
    # strl gets an 'indx' chunk: a super index (bIndexType 0) with one entry whose offset is patched
    # to the position of this very chunk.
    indx = chunk(b"indx", struct.pack("<HBBI4s3I", 4, 0, 0, 1, b"00dc", 0, 0, 0) + struct.pack("<QII", 0, 32, 3))
    data = bytearray(avi(extra_strl=indx))
    where = data.find(b"indx")
    struct.pack_into("<Q", data, where + 8 + 24, where)
    return bytes(data)
write("avi_odml_superindex_loop.avi", odml_loop())
# No frame rate: rate and scale 0, no microseconds per frame.
write("avi_zero_rate.avi", avi(rate=0, scale=0, usec=0))
# Run-length 8-bit frames declaring 16000x16000: each frame is one end-of-picture code.
write("avi_rle_16000x16000.avi", avi(width=16000, height=16000, compression=1, bit_count=8, palette=GREY,
                                     frames=[b"\0\1"] * 3))
# Frame count in the header far beyond the index.
write("avi_header_40M_frames.avi", avi(nb_frames=40_000_000))
