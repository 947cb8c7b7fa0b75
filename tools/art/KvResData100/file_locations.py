#!/usr/bin/env python3
"""Draws the picture column of the File Locations dialog of the
shared-services library (_Modules/KvResData100/images/6034.jpg).

    python3 tools/art/KvResData100/file_locations.py --jpegenc build/bin/jpegenc

The column is the image library's (tools/art/vt10ui01) with a folder
emblem: a folder with a document standing in it.
"""
import argparse
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "vt10ui01"))
from raster import art_script, write_jpeg  # noqa: E402

THEME = art_script("vt10ui01")  # the image library's colours and column
ROOT = pathlib.Path(__file__).resolve().parents[3]
OUT = ROOT / "_Modules" / "KvResData100" / "images"
COLUMN = (6034, 106, 189)


def emblem_folder(c, cx, cy, s, col, w, detail):
    """An open folder with a page standing in it."""
    left, right = cx - s * 0.42, cx + s * 0.42
    top, bottom = cy - s * 0.22, cy + s * 0.34
    # The back of the folder with its tab.
    c.polygon([(left, top), (left + s * 0.26, top), (left + s * 0.32, top - s * 0.1),
               (right, top - s * 0.1), (right, bottom), (left, bottom)], col)
    # A page standing in it.
    c.rounded_rect(cx - s * 0.22, top - s * 0.28, cx + s * 0.24, top + s * 0.2, s * 0.03, detail)
    for i in range(3):
        y = top - s * 0.18 + i * s * 0.1
        c.line(cx - s * 0.14, y, cx + s * 0.16, y, max(1.0, w * 0.5), col)
    # The front flap, tilted open.
    c.polygon([(left - s * 0.04, top + s * 0.12), (right + s * 0.04, top + s * 0.12),
               (right - s * 0.02, bottom), (left + s * 0.02, bottom)], col)
    c.line(left + s * 0.02, top + s * 0.2, right - s * 0.02, top + s * 0.2, max(1.0, w * 0.5), detail)




def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--jpegenc", required=True, help="the jpegenc tool of tools/art")
    parser.add_argument("--quality", type=int, default=90)
    args = parser.parse_args()
    OUT.mkdir(parents=True, exist_ok=True)
    THEME.EMBLEMS["folder"] = emblem_folder
    rid, w, h = COLUMN
    write_jpeg(THEME.left_column(w, h, "folder", rid), OUT / ("%d.jpg" % rid), args.jpegenc, args.quality, THEME.WHITE)
    print("%d.jpg" % rid, file=sys.stderr)


if __name__ == "__main__":
    main()
