#!/usr/bin/env python3
"""Draws the images of the character-format library (_Modules/KvCharFmt100/images):
the button strip of the formatting toolbar, the font-type glyphs of the
typeface picker, and the column pictures of the Font and Fonts dialogs and
of the symbol dialog.

    python3 tools/art/KvCharFmt100/draw.py --jpegenc build/bin/jpegenc

The theme is the image library's (tools/art/vt10ui01): navy and blue line
glyphs with a teal accent.  The button strip is drawn on magenta, which the
toolbar leaves out (it takes the strip's top-left pixel as its mask colour);
the font-type glyphs are drawn on white, which the picker leaves out.
"""
import argparse
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "vt10ui01"))
from raster import Canvas, art_script, write_bmp24, write_jpeg  # noqa: E402

THEME = art_script("vt10ui01")  # the image library's colours
NAVY, BLUE, SKY, PALE, TEAL, INK, WHITE, MAGENTA = (
    THEME.NAVY, THEME.BLUE, THEME.SKY, THEME.PALE, THEME.TEAL, THEME.INK, THEME.WHITE, THEME.MAGENTA)

ROOT = pathlib.Path(__file__).resolve().parents[3]
OUT = ROOT / "_Modules" / "KvCharFmt100" / "images"

CELL = 16


def page(c, x0, y0, x1, y1):
    c.rounded_rect(x0, y0, x1, y1, 1.0, PALE)
    c.rounded_frame(x0, y0, x1, y1, 1.0, 1.0, BLUE)


def text_lines(c, ox, x0, x1, ys, colour=INK, width=1.2):
    for y in ys:
        c.line(ox + x0, y, ox + x1, y, width, colour)


def cut(c, ox):
    c.line(ox + 5, 2, ox + 10.5, 10, 1.4, INK)
    c.line(ox + 11, 2, ox + 5.5, 10, 1.4, INK)
    c.ring(ox + 4.5, 12.5, 2.2, 1.3, BLUE)
    c.ring(ox + 11.5, 12.5, 2.2, 1.3, BLUE)


def copy(c, ox):
    page(c, ox + 1.5, 1.5, ox + 9.5, 11)
    page(c, ox + 6.5, 5, ox + 14.5, 14.5)
    text_lines(c, ox, 8.5, 12.5, (8, 10.5, 13))


def paste(c, ox):
    c.rounded_rect(ox + 2, 2.5, ox + 12, 14.5, 1.2, BLUE)
    c.rounded_rect(ox + 5, 1.5, ox + 9, 4, 0.8, TEAL)
    page(c, ox + 7, 6.5, ox + 14.5, 14.5)
    text_lines(c, ox, 8.8, 12.8, (9.5, 12))


def arrow(c, ox, mirror):
    def x(v):
        return ox + (CELL - v if mirror else v)
    c.ring(ox + 8, 10, 4.5, 1.6, BLUE, arc=(0, 180))
    c.line(x(12.5), 10, x(12.5), 13, 1.6, BLUE)
    c.polygon([(x(0.8), 9.5), (x(6.2), 9.5), (x(3.5), 13.5)], BLUE)


def undo(c, ox):
    arrow(c, ox, False)


def redo(c, ox):
    arrow(c, ox, True)


def find(c, ox):
    c.ring(ox + 6.5, 6.5, 4.2, 1.6, BLUE)
    c.circle(ox + 6.5, 6.5, 2.6, PALE)
    c.line(ox + 9.6, 9.6, ox + 14, 14, 2.2, NAVY)


def bold(c, ox):
    c.line(ox + 5, 2.5, ox + 5, 13.5, 2.6, NAVY)
    c.ring(ox + 8.3, 5.3, 2.6, 2.1, NAVY, arc=(270, 90))
    c.ring(ox + 8.8, 10.6, 2.9, 2.3, NAVY, arc=(270, 90))
    c.line(ox + 4, 2.6, ox + 8.4, 2.6, 2.1, NAVY)
    c.line(ox + 4, 7.9, ox + 8.6, 7.9, 2.0, NAVY)
    c.line(ox + 4, 13.5, ox + 8.9, 13.5, 2.2, NAVY)


def italic(c, ox):
    c.line(ox + 9.5, 2.5, ox + 6.5, 13.5, 1.6, NAVY)
    c.line(ox + 7.5, 2.5, ox + 12, 2.5, 1.4, NAVY)
    c.line(ox + 4, 13.5, ox + 8.5, 13.5, 1.4, NAVY)


def underline(c, ox):
    c.line(ox + 4.5, 2, ox + 4.5, 8.5, 1.6, NAVY)
    c.line(ox + 11.5, 2, ox + 11.5, 8.5, 1.6, NAVY)
    c.ring(ox + 8, 8.5, 3.5, 1.6, NAVY, arc=(180, 360))
    c.line(ox + 3, 14, ox + 13, 14, 1.4, TEAL)


def align(c, ox, kind):
    lengths = (12, 8, 12, 6, 10)
    for i, n in enumerate(lengths):
        y = 2.5 + i * 3
        if kind == "justify":
            x0, x1 = 2, 14
        elif kind == "left":
            x0, x1 = 2, 2 + n
        elif kind == "right":
            x0, x1 = 14 - n, 14
        else:
            x0, x1 = 8 - n / 2, 8 + n / 2
        c.line(ox + x0, y, ox + x1, y, 1.0, INK)


def bullets(c, ox, numbered):
    for i in range(3):
        y = 3.5 + i * 4.5
        if numbered:
            # A small figure: a flag and a stem.
            c.line(ox + 2.5, y - 1.0, ox + 3.8, y - 1.6, 1.0, TEAL)
            c.line(ox + 3.8, y - 1.6, ox + 3.8, y + 1.4, 1.2, TEAL)
        else:
            c.circle(ox + 3.5, y, 1.6, TEAL)
        c.line(ox + 7, y, ox + 14, y, 1.3, INK)


def table(c, ox):
    c.rounded_rect(ox + 1.5, 2.5, ox + 14.5, 13.5, 0.8, WHITE)
    c.rounded_rect(ox + 1.5, 2.5, ox + 14.5, 5.2, 0.8, BLUE)
    c.rounded_frame(ox + 1.5, 2.5, ox + 14.5, 13.5, 0.8, 1.0, BLUE)
    c.line(ox + 1.5, 9.3, ox + 14.5, 9.3, 1.0, BLUE)
    c.line(ox + 6, 2.5, ox + 6, 13.5, 1.0, BLUE)
    c.line(ox + 10.2, 2.5, ox + 10.2, 13.5, 1.0, BLUE)


def colour(c, ox):
    # The letter sits high: the toolbar paints the current colour as a bar
    # along the bottom of the button.
    c.line(ox + 8, 1.5, ox + 3.5, 11, 1.7, NAVY)
    c.line(ox + 8, 1.5, ox + 12.5, 11, 1.7, NAVY)
    c.line(ox + 5.5, 7.5, ox + 10.5, 7.5, 1.4, NAVY)


BUTTONS = [
    cut, copy, paste, undo, redo, find, bold, italic, underline,
    lambda c, ox: align(c, ox, "left"), lambda c, ox: align(c, ox, "center"),
    lambda c, ox: align(c, ox, "right"), lambda c, ox: align(c, ox, "justify"),
    lambda c, ox: bullets(c, ox, False), lambda c, ox: bullets(c, ox, True),
    table, colour,
]


def button_strip():
    c = Canvas(CELL * len(BUTTONS), CELL, alpha=0.0)
    for i, draw in enumerate(BUTTONS):
        draw(c, i * CELL)
    c.key_out(MAGENTA)
    assert (c.r[0], c.g[0], c.b[0]) == tuple(float(v) for v in MAGENTA), "the mask colour is the top-left pixel"
    return c


def printer(c, ox):
    c.rounded_rect(ox + 4, 1.5, ox + 12, 6, 0.5, WHITE)
    c.rounded_frame(ox + 4, 1.5, ox + 12, 6, 0.5, 1.0, INK)
    c.rounded_rect(ox + 1.5, 5.5, ox + 14.5, 11, 1.2, BLUE)
    c.circle(ox + 12, 7.5, 0.9, TEAL)
    c.rounded_rect(ox + 4, 9.5, ox + 12, 14, 0.5, PALE)
    c.rounded_frame(ox + 4, 9.5, ox + 12, 14, 0.5, 1.0, INK)


def truetype(c, ox):
    # Two overlapping capitals, the back one light.
    c.line(ox + 1.5, 2.5, ox + 9.5, 2.5, 2.0, SKY)
    c.line(ox + 5.5, 2.5, ox + 5.5, 11, 2.0, SKY)
    c.line(ox + 6.5, 6, ox + 14.5, 6, 2.0, NAVY)
    c.line(ox + 10.5, 6, ox + 10.5, 14, 2.0, NAVY)


def font_type_glyphs():
    c = Canvas(32, 15, alpha=0.0)
    printer(c, 0)
    truetype(c, 16)
    c.key_out(WHITE)
    return c


# --- Font and Fonts dialogs ---

def emblem_letters(c, cx, cy, s, col, w, detail):
    """A capital A over a line of text, with a small raised a beside it:
    the look of type."""
    top, foot = cy - s * 0.42, cy + s * 0.22
    left, right, apex = cx - s * 0.46, cx + s * 0.14, cx - s * 0.16
    c.line(apex, top, left, foot, w * 1.4, col)
    c.line(apex, top, right, foot, w * 1.4, col)
    c.line(apex - s * 0.18, cy - s * 0.02, apex + s * 0.18, cy - s * 0.02, w * 1.1, col)
    c.ring(cx + s * 0.34, cy - s * 0.04, s * 0.11, w, col)
    c.line(cx + s * 0.45, cy - s * 0.16, cx + s * 0.45, cy + s * 0.08, w, col)
    c.line(cx - s * 0.5, cy + s * 0.42, cx + s * 0.5, cy + s * 0.42, w * 0.9, detail)


# The column of the Font and Fonts dialogs: the dialog library's column
# style (navy to blue, soft circles, the emblem on a light disc) at the
# size of its own column picture, 188 x 325.
COLUMN_ID, COLUMN_SIZE = 6161, (188, 325)


def font_dialog_column():
    THEME.EMBLEMS["letters"] = emblem_letters
    return THEME.left_column(COLUMN_SIZE[0], COLUMN_SIZE[1], "letters", COLUMN_ID)



# --- end of Font and Fonts dialogs ---


# --- Symbol dialog ---

def emblem_symbols(c, cx, cy, s, col, w, detail):
    """A grid of character cells, one of them chosen and showing a bullet."""
    cell = s * 0.28
    gap = s * 0.07
    for row in range(3):
        for column in range(3):
            x0 = cx - 1.5 * cell - gap + column * (cell + gap)
            y0 = cy - 1.5 * cell - gap + row * (cell + gap)
            if (row, column) == (1, 1):
                c.rounded_rect(x0, y0, x0 + cell, y0 + cell, cell * 0.18, col)
                c.circle(x0 + cell / 2, y0 + cell / 2, cell * 0.2, detail)
            else:
                c.rounded_frame(x0, y0, x0 + cell, y0 + cell, cell * 0.18, w * 0.7, col)


# The symbol dialog's column picture, at the size the dialog shows it (its
# column is as high as the dialog below the title bar's top edge and the
# strip; the width follows the aspect ratio).
SYMBOL_COLUMN = (1009, 106, 189)


def symbol_column():
    THEME.EMBLEMS["symbols"] = emblem_symbols
    rid, w, h = SYMBOL_COLUMN
    return THEME.left_column(w, h, "symbols", rid)

# --- end of symbol dialog ---


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--jpegenc", required=True, help="the jpegenc tool of tools/art")
    parser.add_argument("--quality", type=int, default=90)
    args = parser.parse_args()
    OUT.mkdir(parents=True, exist_ok=True)
    for name, draw in (("toolbar_buttons.bmp", button_strip), ("font_type_glyphs.bmp", font_type_glyphs)):
        write_bmp24(draw(), OUT / name)
        print(name, file=sys.stderr)
    for rid, canvas in ((COLUMN_ID, font_dialog_column()), (SYMBOL_COLUMN[0], symbol_column())):
        write_jpeg(canvas, OUT / ("%d.jpg" % rid), args.jpegenc, args.quality, WHITE)
        print("%d.jpg" % rid, file=sys.stderr)


if __name__ == "__main__":
    main()
