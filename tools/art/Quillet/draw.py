#!/usr/bin/env python3
"""Draws the pictures of the rich-text control's module
(_Modules/Quillet/module/images/):

  palette.bmp   "BITMAP_1": a 16 x 16 swatch, 8 bits a pixel, whose colour
                table is the control palette (the 16 fixed colours, a
                6 x 6 x 6 colour cube and 24 greys); pixel i shows entry i
  toolbox.bmp   bitmap 1, the toolbox picture: a page of text with a caret
  halo.cur, finger.cur, bigcross.cur
                cursors 12, 13 and 14, the hover pointers "Halo", "Finger"
                and "BigCross" (32 x 32, monochrome)
  printing.ico  icon 150, the picture of the print progress dialog: a
                printer with a sheet coming out of it (32 x 32, monochrome)

    python3 tools/art/Quillet/draw.py
"""
import pathlib
import struct
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "vt10ui01"))
from raster import Canvas, write_bmp, write_bmp24  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parents[3]
OUT = ROOT / "_Modules" / "Quillet" / "module" / "images"

# The engine's fixed 16-colour table, in its order.
FIXED = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128),
         (128, 128, 128), (192, 192, 192), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255), (255, 0, 255),
         (0, 255, 255), (255, 255, 255)]


def control_palette():
    levels = (0, 51, 102, 153, 204, 255)
    cube = [(r, g, b) for r in levels for g in levels for b in levels]
    greys = [(v, v, v) for v in (8 + 10 * i for i in range(24))]
    palette = FIXED + cube + greys
    assert len(palette) == 256
    return palette


def write_palette_swatch(path):
    palette = control_palette()
    table = b"".join(bytes((b, g, r, 0)) for r, g, b in palette)
    # Bottom-up rows of 16 indices: the top row shows entries 0-15.
    bits = b"".join(bytes(range(16 * y, 16 * y + 16)) for y in reversed(range(16)))
    write_bmp(path, 16, 16, 8, table, bits, 256)


def toolbox():
    paper, ink, rule, caret = (255, 255, 255), (40, 40, 48), (120, 128, 150), (0, 0, 200)
    c = Canvas(16, 15, (192, 192, 192))
    c.fill(lambda x, y: (80, 80, 96), (2, 0, 14, 15))
    c.fill(lambda x, y: paper, (3, 1, 13, 14))
    for y, length in ((3, 8), (5, 7), (7, 8), (9, 5), (11, 7)):
        c.fill(lambda x, y: ink if x < 3 + length - 2 else rule, (4, y, 4 + length, y + 1))
    c.fill(lambda x, y: caret, (10, 8, 11, 12))
    return c


def mono_image(size, hotspot, inside, edge):
    """A monochrome icon (hotspot None) or cursor file: edge(x, y) pixels
    black, inside(x, y) white, the rest transparent."""
    w = h = size
    stride = 4  # 32 pixels a row, one bit each
    xor = bytearray(stride * h)
    mask = bytearray(b"\xff" * (stride * h))
    for y in range(h):
        row = h - 1 - y  # bottom-up
        for x in range(w):
            bit = 0x80 >> (x % 8)
            i = row * stride + x // 8
            if edge(x, y):
                mask[i] &= ~bit
            elif inside(x, y):
                mask[i] &= ~bit
                xor[i] |= bit
    header = struct.pack("<IiiHHIIiiII", 40, w, 2 * h, 1, 1, 0, len(xor) + len(mask), 0, 0, 2, 0)
    colours = bytes((0, 0, 0, 0, 255, 255, 255, 0))
    image = header + colours + bytes(xor) + bytes(mask)
    # An icon's entry holds its planes and bit count where a cursor's holds
    # its hotspot.
    kind, fields = (1, (1, 1)) if hotspot is None else (2, hotspot)
    return (struct.pack("<HHH", 0, kind, 1) + struct.pack("<BBBBHHII", w, h, 0, 0, fields[0], fields[1],
                                                          len(image), 6 + 16) + image)


def cursor(size, hotspot, inside, edge):
    """A monochrome cursor file (the ruler's pointers are drawn with it too)."""
    return mono_image(size, hotspot, inside, edge)


def ring(cx, cy, r0, r1):
    return lambda x, y: r0 * r0 <= (x - cx) ** 2 + (y - cy) ** 2 <= r1 * r1


def halo():
    outer = ring(15.5, 15.5, 8.5, 13.0)
    inner = ring(15.5, 15.5, 9.5, 12.0)
    dot = ring(15.5, 15.5, 0.0, 1.6)
    return cursor(32, (15, 15), lambda x, y: inner(x, y), lambda x, y: (outer(x, y) and not inner(x, y)) or dot(x, y))


def finger():
    # A pointing hand: the index finger up from (8..11, 0..11), the fist
    # below it (5..20, 11..24).
    def body(x, y):
        return (8 <= x <= 11 and 1 <= y <= 12) or (5 <= x <= 20 and 11 <= y <= 24 and not (x >= 18 and y <= 12))

    def edge(x, y):
        if body(x, y):
            return False
        return any(body(x + dx, y + dy) for dx in (-1, 0, 1) for dy in (-1, 0, 1))
    return cursor(32, (9, 0), body, edge)


def bigcross():
    def line(x, y):
        return (x == 15 and 1 <= y <= 30) or (y == 15 and 1 <= x <= 30)

    def edge(x, y):
        return (not line(x, y)) and ((14 <= x <= 16 and 0 <= y <= 31) or (14 <= y <= 16 and 0 <= x <= 31))
    return cursor(32, (15, 15), line, edge)


def printing():
    # The printer's body (3..28, 12..23) with its paper slot, the sheet
    # going in at the top (8..23, 2..12) and the printed sheet out at the
    # front (8..23, 20..29) with two lines of text on it.
    def body(x, y):
        return 3 <= x <= 28 and 12 <= y <= 23

    def sheet_in(x, y):
        return 8 <= x <= 23 and 2 <= y <= 11

    def sheet_out(x, y):
        return 8 <= x <= 23 and 20 <= y <= 29

    def white(x, y):
        if sheet_out(x, y):
            return not (y in (23, 26) and 10 <= x <= 21)
        if sheet_in(x, y):
            return True
        # A lamp on the body's right.
        return body(x, y) and not (x == 25 and y == 15)

    def edge(x, y):
        if sheet_out(x, y):
            return x in (8, 23) or y == 29 or (y in (23, 26) and 10 <= x <= 21)
        if sheet_in(x, y):
            return x in (8, 23) or y == 2
        if body(x, y):
            return x in (3, 28) or y in (12, 23) or y == 19 or (x == 25 and y == 15)
        return False
    return mono_image(32, None, white, edge)


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    write_palette_swatch(OUT / "palette.bmp")
    write_bmp24(toolbox(), OUT / "toolbox.bmp")
    for name, data in (("halo.cur", halo()), ("finger.cur", finger()), ("bigcross.cur", bigcross())):
        (OUT / name).write_bytes(data)
    (OUT / "printing.ico").write_bytes(printing())


if __name__ == "__main__":
    main()
