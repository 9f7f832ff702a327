#!/usr/bin/env python3
"""Writes PaintIcon.ico, the 16 x 16 icon of the menu item that opens a board: a framed
drawing board with a red stroke and a pencil across it. Run it again after changing the
picture; the output is the same bytes every time."""
import os
import struct

PICTURE = [
    "................",
    ".kkkkkkkkkkkk...",
    ".kwwwwwwwwwwk...",
    ".kwwwwwwwwwwk.yy",
    ".kwrrwwwwwwwkyyo",
    ".kwwrrwwwwwkyyo.",
    ".kwwwrrwwwkyyo..",
    ".kwwwwrrwkyyo...",
    ".kwwbwwrkyyo....",
    ".kwbbbwkyyo.....",
    ".kwwbwwgyo......",
    ".kwwwwwgg.......",
    ".kkkkkkkkkk.....",
    ".....kk.........",
    "....k..k........",
    "...k....k.......",
]
COLOURS = {  # B, G, R
    "k": (0x40, 0x40, 0x40),
    "w": (0xFF, 0xFF, 0xFF),
    "r": (0x20, 0x20, 0xE0),
    "b": (0xE0, 0x70, 0x20),
    "y": (0x30, 0xC8, 0xF0),
    "o": (0x20, 0x60, 0xA0),
    "g": (0x60, 0x60, 0x60),
}


def icon_bytes():
    size = 16
    pixels = b""
    for row in reversed(PICTURE):  # bottom-up rows
        for c in row:
            pixels += bytes(COLOURS[c]) + b"\xff" if c in COLOURS else b"\0\0\0\0"
    mask = b""
    for row in reversed(PICTURE):  # 1 = transparent; rows padded to 32 bits
        bits = 0
        for x, c in enumerate(row):
            if c not in COLOURS:
                bits |= 0x8000 >> x
        mask += struct.pack(">H", bits) + b"\0\0"
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, len(pixels) + len(mask), 0, 0, 0, 0)
    image = header + pixels + mask
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(image), 6 + 16)
    return directory + entry + image


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "PaintIcon.ico"), "wb") as f:
        f.write(icon_bytes())
