#!/usr/bin/env python3
"""Draws the page's home-screen icons: a paw print on the game's grass green, as PNG files.
Usage: make-icons.py OUTDIR"""
import os
import struct
import sys
import zlib

GRASS = (76, 174, 79)
PAW = (255, 255, 255)
SHADE = (52, 130, 56)


def png(path, size, pixels):
    rows = b"".join(b"\0" + bytes(pixels[y * size * 3:(y + 1) * size * 3]) for y in range(size))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(rows, 9)))
        f.write(chunk(b"IEND", b""))


def draw(size):
    # pad and four toes as ellipses in unit coordinates (centre x, centre y, radius x, radius y)
    shapes = [(0.50, 0.64, 0.20, 0.16), (0.29, 0.43, 0.075, 0.10), (0.42, 0.32, 0.075, 0.10),
              (0.58, 0.32, 0.075, 0.10), (0.71, 0.43, 0.075, 0.10)]
    px = bytearray(size * size * 3)
    ss = 3  # samples per pixel side, for smooth edges
    for y in range(size):
        for x in range(size):
            cover = 0
            shade = 0
            for sy in range(ss):
                for sx in range(ss):
                    u = (x + (sx + 0.5) / ss) / size
                    v = (y + (sy + 0.5) / ss) / size
                    inside = any(((u - cx) / rx) ** 2 + ((v - cy) / ry) ** 2 <= 1 for cx, cy, rx, ry in shapes)
                    below = any(((u - cx) / rx) ** 2 + ((v - cy - 0.02) / ry) ** 2 <= 1 for cx, cy, rx, ry in shapes)
                    cover += inside
                    shade += below and not inside
            n = ss * ss
            a, s = cover / n, shade / n
            base = [GRASS[i] * (1 - s) + SHADE[i] * s for i in range(3)]
            i = (y * size + x) * 3
            px[i:i + 3] = bytes(int(round(base[c] * (1 - a) + PAW[c] * a)) for c in range(3))
    return px


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for size in (192, 512):
        png(os.path.join(out, "icon-%d.png" % size), size, draw(size))


if __name__ == "__main__":
    main()
