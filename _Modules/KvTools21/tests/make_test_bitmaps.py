#!/usr/bin/env python3
"""Writes the small bitmap files the DIB tests load as resources."""
import struct
from pathlib import Path

HERE = Path(__file__).resolve().parent


def bmp(width, height, bits, table, pixels, clr_used=0):
    """A bottom-up bitmap file; pixels[y][x] is row y from the top (an index,
    or a (r, g, b) triple at 24 bits)."""
    stride = (bits * width + 31) // 32 * 4
    rows = b""
    for y in reversed(range(height)):
        row = bytearray()
        for x in range(width):
            p = pixels[y][x]
            row += bytes([p]) if bits == 8 else bytes([p[2], p[1], p[0]])
        rows += bytes(row) + b"\0" * (stride - len(row))
    colors = b"".join(bytes([b, g, r, 0]) for (r, g, b) in table)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, len(rows), 2835, 2835, clr_used, 0)
    offset = 14 + len(info) + len(colors)
    header = struct.pack("<HIHHI", 0x4D42, offset + len(rows), 0, 0, offset)
    return header + info + colors + rows


def cell_color(i):
    return (10 * i, 200 - 10 * i, 5 * i)


def main():
    # 96 x 32, six columns and two rows of 16 x 16 cells; each cell is
    # filled with its own index.
    table = [cell_color(i) if i < 12 else (0, 0, 0) for i in range(256)]
    strip = [[(y // 16) * 6 + x // 16 for x in range(96)] for y in range(32)]
    (HERE / "strip8.bmp").write_bytes(bmp(96, 32, 8, table, strip))

    small = [[y * 4 + x for x in range(4)] for y in range(2)]
    (HERE / "clr20.bmp").write_bytes(bmp(4, 2, 8, [cell_color(i) for i in range(20)], small, clr_used=20))
    (HERE / "clr300.bmp").write_bytes(bmp(4, 2, 8, table, small, clr_used=300))

    rgb = [[(x * 60, y * 100, 7) for x in range(4)] for y in range(2)]
    (HERE / "rgb24.bmp").write_bytes(bmp(4, 2, 24, [], rgb))
    (HERE / "rgb24t16.bmp").write_bytes(bmp(4, 2, 24, [cell_color(i) for i in range(16)], rgb, clr_used=16))


if __name__ == "__main__":
    main()
