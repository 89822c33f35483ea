#!/usr/bin/env python3
"""Compares a web capture (PNG, from web_drive) with a Linux one (BMP or PNG,
from the headless harness), both 1000 x 800: prints how many pixels differ
by more than the tolerance in any channel, and fails when more than the
allowed number do.

Usage: web_compare.py <linux capture> <web capture> <tolerance> <allowed pixels>
"""
import struct
import sys
import zlib


def read_png(path):
    data = open(path, 'rb').read()
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        raise ValueError(f'{path}: not a PNG file')
    at, idat = 8, b''
    while at < len(data):
        length, = struct.unpack('>I', data[at:at + 4])
        kind, body = data[at + 4:at + 8], data[at + 8:at + 8 + length]
        if kind == b'IHDR':
            width, height, depth, colour = struct.unpack('>IIBB', body[:10])
            if depth != 8 or colour not in (2, 6):
                raise ValueError(f'{path}: only 8-bit RGB and RGBA files are read')
        elif kind == b'IDAT':
            idat += body
        at += 12 + length
    raw = zlib.decompress(idat)
    size = 3 if colour == 2 else 4
    stride = width * size
    rows, previous, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for x in range(stride):
            left = line[x - size] if x >= size else 0
            up, corner = previous[x], previous[x - size] if x >= size else 0
            if kind == 1:
                line[x] = (line[x] + left) & 255
            elif kind == 2:
                line[x] = (line[x] + up) & 255
            elif kind == 3:
                line[x] = (line[x] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[x] = (line[x] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append([tuple(line[x * size:x * size + 3]) for x in range(width)])
        previous = line
    return width, height, rows


def read_bmp(path):
    data = open(path, 'rb').read()
    offset, = struct.unpack('<I', data[10:14])
    width, height = struct.unpack('<ii', data[18:26])
    stride = (width * 3 + 3) // 4 * 4
    rows = []
    for y in range(abs(height)):
        row = data[offset + y * stride:offset + y * stride + width * 3]
        rows.append([(row[x * 3 + 2], row[x * 3 + 1], row[x * 3]) for x in range(width)])
    if height > 0:
        rows.reverse()
    return width, abs(height), rows


def read(path):
    return read_bmp(path) if path.lower().endswith('.bmp') else read_png(path)


def main():
    linux, web, tolerance, allowed = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
    w1, h1, a = read(linux)
    w2, h2, b = read(web)
    if (w1, h1) != (w2, h2):
        print(f'web_compare: {linux} is {w1} x {h1}, {web} is {w2} x {h2}')
        return 1
    off = sum(1 for y in range(h1) for x in range(w1)
              if max(abs(a[y][x][c] - b[y][x][c]) for c in range(3)) > tolerance)
    print(f'web_compare: {web}: {off} pixels differ from {linux} by more than {tolerance}')
    return 0 if off <= allowed else 1


if __name__ == '__main__':
    sys.exit(main())
