#!/usr/bin/env python3
"""make_fixtures.py FOLDER [SPRITE]: writes the PNG files the reader's tests use: one
of every standard kind (kind-*.png), on sizes that leave the interlaced
passes partly empty and rows that end inside a byte, every row filter in
turn; the hostile files (bad-*.png) the reader must refuse; and a picture
that is large in memory from a small file (big-*.png). Written with
Python's zlib alone, so that none of them comes from the library under test.
With SPRITE, also writes the sprite example's 4-bit palette picture there.
Run it again to regenerate them; the output is the same each time."""
import os
import random
import struct
import sys
import zlib

# The decoder of the tests' other hand has the format's tables and its predictor.
from png_pixels import ADAM7, CHANNELS, paeth

SIGNATURE = b"\x89PNG\r\n\x1a\n"


def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))


def ihdr(w, h, depth, colour, interlace=0):
    return chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, depth, colour, 0, 0, interlace))


def pack_row(samples, depth):
    """Samples of one row, packed at depth bits, big-endian, padded to a byte."""
    if depth == 16:
        return b"".join(struct.pack(">H", s) for s in samples)
    if depth == 8:
        return bytes(samples)
    out, acc, bits = bytearray(), 0, 0
    for s in samples:
        acc = (acc << depth) | s
        bits += depth
        if bits == 8:
            out.append(acc)
            acc, bits = 0, 0
    if bits:
        out.append(acc << (8 - bits))
    return bytes(out)


def filter_rows(rows, bpp, first_filter):
    """Filters each packed row with the filter types in turn from first_filter."""
    out, previous = bytearray(), None
    for n, row in enumerate(rows):
        kind = (first_filter + n) % 5
        above = previous if previous is not None else bytes(len(row))
        filtered = bytearray()
        for i, x in enumerate(row):
            a = row[i - bpp] if i >= bpp else 0
            b = above[i]
            c = above[i - bpp] if i >= bpp else 0
            predictor = [0, a, b, (a + b) // 2, paeth(a, b, c)][kind]
            filtered.append((x - predictor) & 0xFF)
        out.append(kind)
        out += filtered
        previous = row
    return bytes(out)


def image_data(pixels, w, h, depth, colour, interlace):
    """pixels[y][x] is a tuple of samples; returns the zlib stream of the filtered rows."""
    bpp = max(1, CHANNELS[colour] * depth // 8)
    raw = b""
    passes = ADAM7 if interlace else [(0, 0, 1, 1)]
    for number, (x0, y0, dx, dy) in enumerate(passes):
        rows = []
        for y in range(y0, h, dy):
            xs = range(x0, w, dx)
            if not xs:
                continue
            rows.append(pack_row([s for x in xs for s in pixels[y][x]], depth))
        raw += filter_rows(rows, bpp, number)
    return zlib.compress(raw, 9)


def write(folder, name, data):
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def kind_file(rng, w, h, depth, colour, interlace=False, trns=False):
    top = (1 << depth) - 1
    extra = b""
    if colour == 3:
        entries = 1 << depth
        palette = [(rng.randrange(256), rng.randrange(256), rng.randrange(256)) for _ in range(entries)]
        extra += chunk(b"PLTE", bytes(v for entry in palette for v in entry))
        if trns:
            # Fewer alphas than entries: the rest stay opaque.
            extra += chunk(b"tRNS", bytes(rng.randrange(256) for _ in range(max(1, entries // 2 + 1) - 1)) + b"\x00")
        pixels = [[(rng.randrange(entries),) for _ in range(w)] for _ in range(h)]
    else:
        pixels = [[tuple(rng.randrange(top + 1) for _ in range(CHANNELS[colour])) for _ in range(w)] for _ in range(h)]
        if trns:
            key = pixels[1][2]
            # The key colour appears a few more times, and a near miss too.
            pixels[0][0] = key
            pixels[h - 1][w - 1] = key
            pixels[2][0] = tuple((v ^ 1) for v in key)
            extra += chunk(b"tRNS", b"".join(struct.pack(">H", v) for v in key))
    body = image_data(pixels, w, h, depth, colour, interlace)
    # The image data in two chunks, as large writers do.
    half = len(body) // 2
    return (SIGNATURE + ihdr(w, h, depth, colour, int(interlace)) + extra + chunk(b"IDAT", body[:half]) +
            chunk(b"IDAT", body[half:]) + chunk(b"IEND", b""))


def main(folder):
    rng = random.Random(2024)
    kinds = []
    for depth in (1, 2, 4, 8, 16):
        kinds.append(("grey%d" % depth, depth, 0, False, False))
    kinds += [("grey8-trns", 8, 0, False, True), ("grey16-trns", 16, 0, False, True), ("grey2-trns", 2, 0, False, True),
              ("greyalpha8", 8, 4, False, False), ("greyalpha16", 16, 4, False, False)]
    for depth in (1, 2, 4, 8):
        kinds.append(("palette%d" % depth, depth, 3, False, False))
        kinds.append(("palette%d-trns" % depth, depth, 3, False, True))
    kinds += [("rgb8", 8, 2, False, False), ("rgb8-trns", 8, 2, False, True), ("rgb16", 16, 2, False, False),
              ("rgb16-trns", 16, 2, False, True), ("rgba8", 8, 6, False, False), ("rgba16", 16, 6, False, False)]
    kinds += [(name + "-adam7", depth, colour, True, trns) for name, depth, colour, _, trns in list(kinds)]
    for name, depth, colour, interlace, trns in kinds:
        # 13 x 11: no multiple of 8, so the later passes have short or missing rows.
        write(folder, "kind-%s.png" % name, kind_file(rng, 13, 11, depth, colour, interlace, trns))
    # A 1 x 1 interlaced picture: six of the seven passes are empty.
    write(folder, "kind-rgba8-adam7-1x1.png", kind_file(rng, 1, 1, 8, 6, True))

    good = kind_file(rng, 4, 3, 8, 6)
    header = ihdr(4, 3, 8, 6)
    at = len(SIGNATURE) + len(header)
    idat = good[at:good.index(b"IEND") - 4]
    end = chunk(b"IEND", b"")
    one_idat = chunk(b"IDAT", zlib.compress(filter_rows([bytes(16)] * 3, 4, 0), 9))
    # A header that claims 16384 x 16384 RGBA pixels ahead of a few bytes of data.
    write(folder, "bad-huge-claim.png", SIGNATURE + ihdr(16384, 16384, 8, 6) + chunk(b"IDAT", zlib.compress(b"\0" * 4)) + end)
    write(folder, "bad-too-wide.png", SIGNATURE + ihdr(16385, 1, 8, 0) + one_idat + end)
    write(folder, "bad-ihdr-after-idat.png", SIGNATURE + one_idat + header + end)
    write(folder, "bad-two-ihdr.png", SIGNATURE + header + header + one_idat + end)
    split = zlib.compress(filter_rows([bytes(16)] * 3, 4, 0), 9)
    write(folder, "bad-idat-split.png", SIGNATURE + header + chunk(b"IDAT", split[:5]) + chunk(b"tEXt", b"a\0b") +
          chunk(b"IDAT", split[5:]) + end)
    write(folder, "bad-idat-after-text.png", SIGNATURE + header + one_idat + chunk(b"tEXt", b"a\0b") +
          chunk(b"IDAT", zlib.compress(b"more")[:6]) + end)
    write(folder, "bad-unknown-critical.png", SIGNATURE + header + chunk(b"QUUX", b"xyz") + one_idat + end)
    damaged = bytearray(good)
    damaged[at + 10] ^= 0x40
    write(folder, "bad-crc.png", bytes(damaged))
    write(folder, "bad-truncated.png", good[:at + len(idat) // 2])
    write(folder, "bad-not-png.png", b"GIF89a" + bytes(40))
    write(folder, "bad-unknown-critical-after-idat.png", SIGNATURE + header + one_idat + chunk(b"QUUX", b"xyz") + end)
    grey_header = ihdr(4, 3, 8, 0)
    grey_idat = chunk(b"IDAT", zlib.compress(filter_rows([bytes(4)] * 3, 1, 0), 9))
    write(folder, "bad-plte-after-idat.png", SIGNATURE + grey_header + grey_idat + chunk(b"PLTE", bytes(6)) + end)
    write(folder, "bad-trns-after-idat.png", SIGNATURE + grey_header + grey_idat + chunk(b"tRNS", b"\0\0") + end)
    trns = bytearray(chunk(b"tRNS", b"\0\0"))
    trns[-1] ^= 0x01
    write(folder, "bad-trns-crc.png", SIGNATURE + grey_header + bytes(trns) + grey_idat + end)
    # Two palette entries, and a pixel in each row that asks for entry 2 or 200.
    for depth, index in ((8, 200), (2, 2)):
        rows = [pack_row([0, 1, index, 1], depth)] * 3
        write(folder, "bad-palette-index%d.png" % depth, SIGNATURE + ihdr(4, 3, depth, 3) +
              chunk(b"PLTE", bytes([255, 0, 0, 0, 0, 255])) + chunk(b"IDAT", zlib.compress(filter_rows(rows, 1, 0), 9)) +
              end)
    # Damaged deflate streams: a wrong Adler-32 at the end, a block of type 3.
    body = bytearray(zlib.compress(filter_rows([bytes(16)] * 3, 4, 0), 9))
    body[-1] ^= 0x01
    write(folder, "bad-zlib-check.png", SIGNATURE + header + chunk(b"IDAT", bytes(body)) + end)
    write(folder, "bad-zlib-block.png", SIGNATURE + header + chunk(b"IDAT", b"\x78\x9c\x07\x00") + end)
    # More data than the picture holds.
    write(folder, "bad-too-much-data.png", SIGNATURE + header +
          chunk(b"IDAT", zlib.compress(filter_rows([bytes(16)] * 6, 4, 0), 9)) + end)
    # An interlaced 16384 x 16384 grey picture of one bit with its first pass
    # alone: 2048 x 2048 pixels, 1/64 of what the header claims.
    first = zlib.compress(filter_rows([bytes(256)] * 2048, 1, 0), 9)
    write(folder, "bad-interlaced-first-pass.png", SIGNATURE + ihdr(16384, 16384, 1, 0, 1) + chunk(b"IDAT", first) + end)
    # A whole 4096 x 4100 black picture, 4096 x 4100 x 4 bytes in memory, in
    # a small file: a height just past a power of two.
    whole = zlib.compress(filter_rows([bytes(512)] * 4100, 1, 0), 9)
    write(folder, "big-4096x4100.png", SIGNATURE + ihdr(4096, 4100, 1, 0) + chunk(b"IDAT", whole) + end)


# The sprite example's picture, one palette index a character: 0 is
# transparent, 4 half so; the example's test holds the same rows.
SPRITE = [
    "0000000000000000",
    "0000044444400000",
    "0004411111144000",
    "0041122222211400",
    "0041222222221400",
    "0412233223322140",
    "0412231223122140",
    "0412222222222140",
    "0412222222222140",
    "0412212222122140",
    "0412221111222140",
    "0041222222221400",
    "0041122222211400",
    "0004411111144000",
    "0000044444400000",
    "0000000000000000",
]
SPRITE_PALETTE = [(255, 0, 255), (16, 16, 16), (250, 200, 40), (255, 255, 255), (255, 120, 0)]
SPRITE_ALPHA = [0, 255, 255, 255, 128]


def sprite(path):
    pixels = [[(int(c),) for c in row] for row in SPRITE]
    palette = chunk(b"PLTE", bytes(v for entry in SPRITE_PALETTE for v in entry))
    trns = chunk(b"tRNS", bytes(SPRITE_ALPHA))
    body = image_data(pixels, 16, 16, 4, 3, False)
    write(os.path.dirname(path) or ".", os.path.basename(path),
          SIGNATURE + ihdr(16, 16, 4, 3) + palette + trns + chunk(b"IDAT", body) + chunk(b"IEND", b""))


if __name__ == "__main__":
    if len(sys.argv) not in (2, 3):
        sys.exit("usage: make_fixtures.py FOLDER [SPRITE]")
    main(sys.argv[1])
    if len(sys.argv) == 3:
        sprite(sys.argv[2])
