#!/usr/bin/env python3
"""png_pixels.py FILE: prints a PNG's width and height, then each pixel as
0xAARRGGBB, row by row: a decoder of its own, with Python's zlib, for
checking the framework's PNG writer against something that shares none of
its code. Reads 8-bit RGB and RGBA, non-interlaced, every row filter; checks
every chunk's CRC. Exits 1 with a message for anything else."""
import struct
import sys
import zlib


def fail(why):
    print(why, file=sys.stderr)
    sys.exit(1)


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def main(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        fail("no PNG signature")
    at, idat, header, ended = 8, b"", None, False
    while at + 12 <= len(data) and not ended:
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        (crc,) = struct.unpack(">I", data[at + 8 + length:at + 12 + length])
        if zlib.crc32(kind + body) != crc:
            fail("bad CRC in " + kind.decode("latin-1"))
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            ended = True
        at += 12 + length
    if header is None or not ended:
        fail("no IHDR or no IEND")
    width, height, depth, colour, method, filtering, interlace = header
    if depth != 8 or colour not in (2, 6) or method or filtering or interlace:
        fail("not 8-bit RGB or RGBA, non-interlaced")
    bpp = 4 if colour == 6 else 3
    stride = width * bpp
    raw = zlib.decompress(idat)
    if len(raw) != height * (stride + 1):
        fail("the image data holds %d bytes, not %d" % (len(raw), height * (stride + 1)))
    print(width, height)
    previous = bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        row = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = row[i - bpp] if i >= bpp else 0
            b = previous[i]
            c = previous[i - bpp] if i >= bpp else 0
            add = [0, a, b, (a + b) // 2, paeth(a, b, c)][kind] if kind <= 4 else fail("bad filter")
            row[i] = (row[i] + add) & 0xFF
        for x in range(width):
            r, g, b = row[x * bpp:x * bpp + 3]
            alpha = row[x * bpp + 3] if bpp == 4 else 0xFF
            print("0x%02X%02X%02X%02X" % (alpha, r, g, b))
        previous = row


if __name__ == "__main__":
    if len(sys.argv) != 2:
        fail("usage: png_pixels.py FILE")
    main(sys.argv[1])
