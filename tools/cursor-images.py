#!/usr/bin/env python3
"""Draws the layer's built-in cursor images into vlmac/cursors (run from the source root).

Each picture is drawn here from simple shapes: a busy clock, a four-way move, the two
diagonal resize arrows, a question mark, and an empty picture for the hidden cursor.
"""
import math
import struct
import zlib

BLACK = (0, 0, 0, 255)
WHITE = (255, 255, 255, 255)
CLEAR = (0, 0, 0, 0)


def png(path, pixels):
    height, width = len(pixels), len(pixels[0])
    raw = b"".join(b"\0" + bytes(c for p in row for c in p) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def canvas(size):
    return [[CLEAR] * size for _ in range(size)]


def outlined(size, inside):
    """Black shape with a white rim: `inside(x, y)` says what is black."""
    img = canvas(size)
    for y in range(size):
        for x in range(size):
            if inside(x, y):
                img[y][x] = BLACK
            elif any(inside(x + dx, y + dy) for dx in (-1, 0, 1) for dy in (-1, 0, 1)):
                img[y][x] = WHITE
    return img


def wait():
    c = 7.5
    def inside(x, y):
        d = math.hypot(x - c, y - c)
        if 5.5 <= d <= 7:                       # the dial
            return True
        if x == 7 and 3 <= y <= 7:              # minute hand
            return True
        return y == 7 and 7 <= x <= 10          # hour hand
    return outlined(16, lambda x, y: 0 <= x < 16 and 0 <= y < 16 and inside(x, y))


def arrows(size, directions):
    c = size // 2
    def inside(x, y):
        if not (0 <= x < size and 0 <= y < size):
            return False
        for dx, dy in directions:
            for t in range(0, c - 1):            # shaft from the centre outwards
                if (x, y) == (c + dx * t, c + dy * t):
                    return True
            tip = (c + dx * (c - 2), c + dy * (c - 2))
            for s in range(1, 4):                # two barbs at the tip
                if (x, y) in ((tip[0] - dx * s, tip[1]), (tip[0], tip[1] - dy * s)) and (dx and dy):
                    return True
                if not (dx and dy) and (x, y) in ((tip[0] - dx * s + dy * s, tip[1] - dy * s + dx * s),
                                                  (tip[0] - dx * s - dy * s, tip[1] - dy * s - dx * s)):
                    return True
        return False
    return outlined(size, inside)


def help_cursor():
    def inside(x, y):
        if not (0 <= x < 18 and 0 <= y < 18):
            return False
        d = math.hypot(x - 9, y - 6)
        if 3 <= d <= 4.5 and not (y > 6 and x < 9):   # the hook
            return True
        if x in (9, 10) and 9 <= y <= 12:             # the stem
            return True
        return x in (9, 10) and y in (14, 15)         # the dot
    return outlined(18, inside)


def gif_empty(path, size):
    """A fully transparent GIF of size x size."""
    header = b"GIF89a" + struct.pack("<HH", size, size) + bytes([0x80, 0, 0])
    palette = bytes([0, 0, 0, 255, 255, 255])
    gce = bytes([0x21, 0xF9, 4, 1, 0, 0, 0, 0])          # colour 0 transparent
    image = b"\x2C" + struct.pack("<HHHH", 0, 0, size, size) + b"\0"
    # LZW with code size 2: clear, then one index-0 code per pixel, resetting often
    # enough that the code width stays 3 bits, then end.
    codes, bits, nbits = [], 0, 0
    out = bytearray()
    def put(code):
        nonlocal bits, nbits
        bits |= code << nbits
        nbits += 3
        while nbits >= 8:
            out.append(bits & 0xFF)
            bits >>= 8
            nbits -= 8
    put(4)
    for i in range(size * size):
        put(0)
        if i % 2 == 1:
            put(4)
    put(5)
    if nbits:
        out.append(bits & 0xFF)
    blocks = b"".join(bytes([len(out[i:i + 255])]) + bytes(out[i:i + 255]) for i in range(0, len(out), 255))
    with open(path, "wb") as f:
        f.write(header + palette + gce + image + bytes([2]) + blocks + b"\0;")


if __name__ == "__main__":
    png("vlmac/cursors/Wait.png", wait())
    png("vlmac/cursors/SizeAll.png", arrows(16, [(1, 0), (-1, 0), (0, 1), (0, -1)]))
    png("vlmac/cursors/SizeNWSE.png", arrows(16, [(1, 1), (-1, -1)]))
    png("vlmac/cursors/SizeNESW.png", arrows(16, [(1, -1), (-1, 1)]))
    png("vlmac/cursors/Help.png", help_cursor())
    gif_empty("vlmac/cursors/None.gif", 16)
