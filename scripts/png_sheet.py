#!/usr/bin/env python3
"""Lays PNG pictures (8-bit RGB or RGBA, as Chromium and the game write them)
out on one sheet, each shrunk by a whole factor (the mean of each square),
row by row with a dark gap between them.
Usage: png_sheet.py <out.png> <columns> <shrink> <in.png>..."""
import struct
import sys
import zlib

from web_compare import read_png  # rows of (r, g, b)


def shrink(picture, k):
    width, height, rows = picture
    w, h = width // k, height // k
    out = []
    for y in range(h):
        line = bytearray()
        for x in range(w):
            for ch in range(3):
                total = sum(rows[y * k + dy][x * k + dx][ch] for dy in range(k) for dx in range(k))
                line.append(total // (k * k))
        out.append(bytes(line))
    return w, h, out


def write_png(path, width, height, rows):
    def chunk(kind, body):
        return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body) & 0xffffffff)
    raw = b''.join(b'\0' + r for r in rows)
    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0)) +
                chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


def main():
    out, columns, k, files = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4:]
    pictures = [shrink(read_png(f), k) for f in files]
    w = max(p[0] for p in pictures)
    h = max(p[1] for p in pictures)
    gap = 4
    lines = (len(pictures) + columns - 1) // columns
    width, height = columns * w + (columns + 1) * gap, lines * h + (lines + 1) * gap
    sheet = [bytearray(b'\x20\x20\x20' * width) for _ in range(height)]
    for i, (pw, ph, rows) in enumerate(pictures):
        x0 = gap + (i % columns) * (w + gap)
        y0 = gap + (i // columns) * (h + gap)
        for y in range(ph):
            sheet[y0 + y][3 * x0:3 * (x0 + pw)] = rows[y]
    write_png(out, width, height, [bytes(r) for r in sheet])


main()
