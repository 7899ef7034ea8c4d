#!/usr/bin/env python3
"""png_pixels.py FILE...: prints each PNG's width and height, then each pixel
as 0xAARRGGBB, row by row, one file after another (one run for many files,
as an interpreter's start costs more than a small file's pixels): a decoder of its own, with Python's zlib, for
checking the framework's PNG reader and writer against something that shares
none of their code. Reads every standard kind: grey of 1 to 16 bits with or
without alpha, palette with tRNS, RGB and RGBA of 8 and 16 bits, interlaced or
not; every row filter; checks every chunk's CRC. Samples become 8 bits as the
framework documents: low depths scaled by 255 / (2^depth - 1), 16 bits
rounded from v * 255 / 65535; a tRNS colour, compared at the file's depth,
gives alpha 0. Exits 1 with a message for a file it cannot read."""
import struct
import sys
import zlib

CHANNELS = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}
ADAM7 = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)]


def fail(why):
    print(why, file=sys.stderr)
    sys.exit(1)


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def unfilter(raw, at, rows, stride, bpp):
    """Undoes the filters of rows rows of stride bytes from raw[at]; returns them and where they end."""
    out, previous = [], bytearray(stride)
    for _ in range(rows):
        if at + 1 + stride > len(raw):
            fail("the image data ends early")
        kind = raw[at]
        row = bytearray(raw[at + 1:at + 1 + stride])
        if kind > 4:
            fail("bad filter %d" % kind)
        for i in range(stride):
            a = row[i - bpp] if i >= bpp else 0
            b = previous[i]
            c = previous[i - bpp] if i >= bpp else 0
            row[i] = (row[i] + [0, a, b, (a + b) // 2, paeth(a, b, c)][kind]) & 0xFF
        out.append(row)
        previous = row
        at += 1 + stride
    return out, at


def samples(row, count, depth):
    if depth == 16:
        return [row[2 * i] << 8 | row[2 * i + 1] for i in range(count)]
    if depth == 8:
        return list(row[:count])
    per = 8 // depth
    return [(row[i // per] >> (8 - depth * (i % per + 1))) & ((1 << depth) - 1) for i in range(count)]


def to8(v, depth):
    if depth == 16:
        return (v * 255 + 32767) // 65535
    return v * 255 // ((1 << depth) - 1)


def main(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        fail("no PNG signature")
    at, idat, header, ended, palette, trns = 8, b"", None, False, None, None
    while at + 12 <= len(data) and not ended:
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        (crc,) = struct.unpack(">I", data[at + 8 + length:at + 12 + length])
        if zlib.crc32(kind + body) != crc:
            fail("bad CRC in " + kind.decode("latin-1"))
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"PLTE":
            palette = [tuple(body[i:i + 3]) for i in range(0, len(body), 3)]
        elif kind == b"tRNS":
            trns = body
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            ended = True
        at += 12 + length
    if header is None or not ended:
        fail("no IHDR or no IEND")
    width, height, depth, colour, method, filtering, interlace = header
    if colour not in CHANNELS or method or filtering or interlace > 1:
        fail("not a standard PNG")
    channels = CHANNELS[colour]
    bits = channels * depth
    bpp = max(1, bits // 8)
    raw = zlib.decompress(idat)
    image = [[None] * width for _ in range(height)]
    at = 0
    for x0, y0, dx, dy in ADAM7 if interlace else [(0, 0, 1, 1)]:
        xs = list(range(x0, width, dx))
        ys = list(range(y0, height, dy))
        if not xs or not ys:
            continue
        rows, at = unfilter(raw, at, len(ys), (len(xs) * bits + 7) // 8, bpp)
        for y, row in zip(ys, rows):
            values = samples(row, len(xs) * channels, depth)
            for n, x in enumerate(xs):
                image[y][x] = values[n * channels:(n + 1) * channels]
    if at != len(raw):
        fail("the image data holds %d bytes, not %d" % (len(raw), at))
    key = None
    if trns is not None and colour in (0, 2):
        key = list(struct.unpack(">%dH" % (len(trns) // 2), trns))
    print(width, height)
    for y in range(height):
        for x in range(width):
            s = image[y][x]
            if colour == 3:
                r, g, b = palette[s[0]]
                a = trns[s[0]] if trns is not None and s[0] < len(trns) else 255
            else:
                a = to8(s[-1], depth) if colour in (4, 6) else 255
                if key is not None and list(s) == key:
                    a = 0
                grey = colour in (0, 4)
                r, g, b = (to8(s[0], depth),) * 3 if grey else (to8(s[0], depth), to8(s[1], depth), to8(s[2], depth))
            print("0x%02X%02X%02X%02X" % (a, r, g, b))


if __name__ == "__main__":
    if len(sys.argv) < 2:
        fail("usage: png_pixels.py FILE...")
    for name in sys.argv[1:]:
        main(name)
