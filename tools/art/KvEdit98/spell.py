#!/usr/bin/env python3
"""Draws the picture of the editor library's correction dialog
(_Modules/KvEdit98/images/spell): the left column of the "Spell Check"
dialog.

    python3 tools/art/KvEdit98/spell.py --jpegenc build/bin/jpegenc

The column is in the dialog library's style (tools/art/vt10ui01: navy to
blue, soft circles, the emblem on a light disc); its emblem is a line of
text with a wavy underline under one word and a check mark beside it.
"""
import argparse
import math
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "vt10ui01"))
import draw as THEME  # noqa: E402
from raster import write_jpeg  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parents[3]
OUT = ROOT / "_Modules" / "KvEdit98" / "images" / "spell"

# The column picture: its resource id and its size.  The dialog draws it
# stretched to the column's height, as wide as the aspect ratio allows.
COLUMN_ID, COLUMN_SIZE = 4414, (104, 262)


def emblem_spelling(c, cx, cy, s, col, w, detail):
    """Two lines of text, the word of the upper line underlined with a
    wave, and a check mark below them."""
    c.line(cx - s * 0.5, cy - s * 0.36, cx - s * 0.16, cy - s * 0.36, w * 1.2, col)
    c.line(cx - s * 0.04, cy - s * 0.36, cx + s * 0.5, cy - s * 0.36, w * 1.2, col)
    # The wave under the second word.
    steps = 24
    x0, x1, y = cx - s * 0.04, cx + s * 0.5, cy - s * 0.2
    points = [(x0 + (x1 - x0) * i / steps, y + math.sin(i / steps * math.pi * 4) * s * 0.04)
              for i in range(steps + 1)]
    for (ax, ay), (bx, by) in zip(points, points[1:]):
        c.line(ax, ay, bx, by, w * 0.8, detail)
    c.line(cx - s * 0.5, cy - s * 0.02, cx + s * 0.22, cy - s * 0.02, w * 1.2, col)
    # The check mark.
    c.line(cx - s * 0.3, cy + s * 0.26, cx - s * 0.1, cy + s * 0.46, w * 1.7, col)
    c.line(cx - s * 0.1, cy + s * 0.46, cx + s * 0.36, cy + s * 0.08, w * 1.7, col)


def spell_column():
    THEME.EMBLEMS["spelling"] = emblem_spelling
    return THEME.left_column(COLUMN_SIZE[0], COLUMN_SIZE[1], "spelling", COLUMN_ID)




def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--jpegenc", required=True, help="the jpegenc tool of tools/art")
    parser.add_argument("--quality", type=int, default=90)
    args = parser.parse_args()
    OUT.mkdir(parents=True, exist_ok=True)
    write_jpeg(spell_column(), OUT / ("%d.jpg" % COLUMN_ID), args.jpegenc, args.quality, THEME.WHITE)
    print("%d.jpg" % COLUMN_ID, file=sys.stderr)


if __name__ == "__main__":
    main()
