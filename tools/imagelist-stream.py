#!/usr/bin/env python3
"""Writes an image-list stream ("IL" header, a 32-bit image BMP in rows of tiles, a 1-bit
mask BMP taken from alpha) from PNG images of one size.

    imagelist-stream.py OUT.il IMAGE.png [IMAGE.png ...] [--columns N] [--grow N]
        [--flags 0x10FF] [--overlays 0xFFFF,0xFFFF,0xFFFF,0xFFFF] [--no-mask]
        [--count N] [--places N] [--layout old]

Each PNG (8-bit RGB or RGBA, not interlaced) is one image; all must have the same size.
With --layout old the older form is written instead: the byte size of the image BMP and
the image count (32 bits each), the image BMP, then the mask BMP. The mask bitmap follows when the flags word has ILC_MASK (0x0001), unless --no-mask
leaves it out. A mask bit is 1 (transparent) where the image's alpha is below 128.
Only the Python standard library is used.
"""

import argparse
import struct
import sys
import zlib


def read_png(path):
    """The width, height and rows of RGBA tuples of an 8-bit, non-interlaced PNG."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG file")
    pos = 8
    width = height = depth = colour = interlace = None
    idat = b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    if depth != 8 or colour not in (2, 6) or interlace != 0:
        raise ValueError(f"{path}: only 8-bit RGB or RGBA PNGs without interlacing")
    channels = 4 if colour == 6 else 3
    raw = zlib.decompress(idat)
    stride = width * channels
    rows = []
    previous = bytearray(stride)
    at = 0
    for _ in range(height):
        kind = raw[at]
        line = bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                pred = left if pa <= pb and pa <= pc else (up if pb <= pc else corner)
                line[i] = (line[i] + pred) & 0xFF
        previous = line
        row = []
        for x in range(width):
            pixel = line[x * channels:(x + 1) * channels]
            row.append(tuple(pixel) if channels == 4 else tuple(pixel) + (255,))
        rows.append(row)
    return width, height, rows


def bmp(width, height, bits, palette, pixel_rows):
    """A BMP file: bottom-up rows; pixel_rows are the packed bytes of each row, top first."""
    stride = ((width * bits + 31) // 32) * 4
    body = b"".join(row.ljust(stride, b"\0") for row in reversed(pixel_rows))
    off_bits = 14 + 40 + len(palette)
    header = b"BM" + struct.pack("<IHHI", off_bits + len(body), 0, 0, off_bits)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, len(body), 2835, 2835,
                       len(palette) // 4, 0)
    return header + info + palette + body


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("output")
    parser.add_argument("images", nargs="+")
    parser.add_argument("--columns", type=int, default=4, help="tiles per row of the bitmaps")
    parser.add_argument("--grow", type=int, default=4, help="growth step of the list")
    parser.add_argument("--flags", type=lambda v: int(v, 0), default=0x10FF,
                        help="the flags word at offset 18 (ILC_MASK 0x0001 adds the mask)")
    parser.add_argument("--overlays", default="0xFFFF,0xFFFF,0xFFFF,0xFFFF",
                        help="the four overlay words at offset 20")
    parser.add_argument("--count", type=int, help="image count in the header (default: the images)")
    parser.add_argument("--places", type=int, help="tiles the bitmaps hold (default: the images)")
    parser.add_argument("--layout", choices=["new", "old"], default="new")
    parser.add_argument("--no-mask", action="store_true", help="leave the mask bitmap out")
    args = parser.parse_args()

    pictures = [read_png(path) for path in args.images]
    cx, cy = pictures[0][0], pictures[0][1]
    if any((w, h) != (cx, cy) for w, h, _ in pictures):
        sys.exit("all images must have the same size")
    places = max(len(pictures), args.places or 0)
    columns = max(1, min(args.columns, places))
    tile_rows = (places + columns - 1) // columns
    width, height = columns * cx, tile_rows * cy

    transparent = (0, 0, 0, 0)
    canvas = [[transparent] * width for _ in range(height)]
    for index, (_, _, rows) in enumerate(pictures):
        left, top = (index % columns) * cx, (index // columns) * cy
        for y in range(cy):
            canvas[top + y][left:left + cx] = rows[y]

    image_rows = [b"".join(struct.pack("BBBB", b, g, r, a) for r, g, b, a in row) for row in canvas]
    image = bmp(width, height, 32, b"", image_rows)
    mask_rows = []
    for row in canvas:
        bits = bytearray((width + 7) // 8)
        for x, (_, _, _, a) in enumerate(row):
            if a < 128:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask_rows.append(bytes(bits))
    # Palette: 0 black (the image shows), 1 white (transparent).
    mask = bmp(width, height, 1, b"\0\0\0\0\xff\xff\xff\0", mask_rows)

    if args.layout == "old":
        count = len(pictures) if args.count is None else args.count
        with open(args.output, "wb") as f:
            f.write(struct.pack("<ii", len(image), count) + image + mask)
        return

    overlays = [int(v, 0) for v in args.overlays.split(",")]
    count = len(pictures) if args.count is None else args.count
    header = struct.pack("<HHHHHHHIH4H", 0x4C49, 0x0101, count, count, args.grow, cx, cy, 0xFFFFFFFF,
                         args.flags, *overlays)
    assert len(header) == 28
    stream = header + image
    if args.flags & 0x0001 and not args.no_mask:
        stream += mask
    with open(args.output, "wb") as f:
        f.write(stream)


if __name__ == "__main__":
    main()
