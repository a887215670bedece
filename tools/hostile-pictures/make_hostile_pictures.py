#!/usr/bin/env python3
"""Writes the downloaded-picture files that once passed every limit, and their harmless twins,
into the seed folder of the web picture fuzz target (tests/fuzz/corpus/web_picture/).
Python's standard library only; the files are committed, this only remakes them."""

import os
import struct
import sys
import zlib

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(__file__), "..", "..", "tests", "fuzz", "corpus", "web_picture")
MAX_DOWNLOAD = 2 * 1024 * 1024


def png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def png(extra_chunks):
    """A 16x16 opaque RGB picture, with extra chunks between its header and its pixels."""
    header = png_chunk(b"IHDR", struct.pack(">IIBBBBB", 16, 16, 8, 2, 0, 0, 0))
    rows = b"".join(b"\x00" + b"\x30\xa0\x5a" * 16 for _ in range(16))
    return (b"\x89PNG\r\n\x1a\n" + header + b"".join(extra_chunks) + png_chunk(b"IDAT", zlib.compress(rows)) +
            png_chunk(b"IEND", b""))


def text_bomb_png():
    """271 compressed text chunks, each unpacking to about 7.9 MB, in at most 2 MiB."""
    packed = zlib.compress(b"\x00" * 7_900_000, 9)
    chunk = png_chunk(b"zTXt", b"Comment\x00\x00" + packed)
    return png([chunk] * 271)


def many_text_png(count):
    return png([png_chunk(b"tEXt", b"Comment\x00note %d" % i) for i in range(count)])


def segment(marker, payload):
    return b"\xff" + bytes([marker]) + struct.pack(">H", len(payload) + 2) + payload


def frame(marker, width, height):
    return segment(marker, struct.pack(">BHHB", 8, height, width, 1) + b"\x01\x11\x00")


QUANT = segment(0xDB, b"\x00" + b"\x01" * 64)
# One code each, of one bit: the DC difference 0 and the end of block; a block is then "00".
DC_TABLE = segment(0xC4, b"\x00" + b"\x01" + b"\x00" * 15 + b"\x00")
AC_TABLE = segment(0xC4, b"\x10" + b"\x01" + b"\x00" * 15 + b"\x00")


def scan(first, last):
    return segment(0xDA, b"\x01\x01\x00" + bytes([first, last, 0]))


def baseline_jpeg():
    # Four grey blocks of two bits each: one byte.
    return (b"\xff\xd8" + QUANT + frame(0xC0, 16, 16) + DC_TABLE + AC_TABLE + scan(0, 63) + b"\x00" + b"\xff\xd9")


def stuffed_zero_jpeg():
    """A naive reader takes FF 00 for a segment whose length jumps over the real frame
    (16000x16000) to a decoy frame of 16x16; libjpeg skips FF 00 and reads the real one."""
    real = QUANT + frame(0xC0, 16000, 16000) + DC_TABLE + AC_TABLE + scan(0, 63) + b"\x00"
    decoy = frame(0xC0, 16, 16)
    # The naive jump goes from the FF at 2 over its two bytes and the length: to 4 + length.
    body = b"\xff\xd8" + b"\xff\x00" + struct.pack(">H", len(real) + 2) + real
    assert len(body) == 4 + struct.unpack(">H", body[4:6])[0], "the decoy must sit where the jump lands"
    body = body + decoy
    return body + b"\x00" * (377 - 2 - len(body)) + b"\xff\xd9"


def progressive_jpeg(scans):
    """A 16x16 progressive JPEG whose DC scan comes again and again: each is valid on its own."""
    one = scan(0, 0) + b"\x00"
    return b"\xff\xd8" + QUANT + frame(0xC2, 16, 16) + DC_TABLE + one * scans + b"\xff\xd9"


def main():
    os.makedirs(OUT, exist_ok=True)
    files = {
        "text-bomb.png": text_bomb_png(),
        "text-chunks-33.png": many_text_png(33),
        "text-chunks-32.png": many_text_png(32),
        "stuffed-zero-hides-frame.jpg": stuffed_zero_jpeg(),
        "baseline.jpg": baseline_jpeg(),
        "progressive-many-scans.jpg": progressive_jpeg(174_323),
        "progressive-five-scans.jpg": progressive_jpeg(5),
    }
    for name, data in files.items():
        assert len(data) <= MAX_DOWNLOAD, name + " is larger than a download may be"
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)
        print("%-32s %9d bytes" % (name, len(data)))


if __name__ == "__main__":
    main()
