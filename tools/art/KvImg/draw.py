#!/usr/bin/env python3
"""Draws the toolbox picture of the image compressor's control
(_Modules/KvImg/images/toolbox.bmp): a 16 x 15 tile of a small photograph,
two hills under the sun, on the image library's colours.

    python3 tools/art/KvImg/draw.py
"""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "vt10ui01"))
from raster import Canvas, art_script, write_bmp24  # noqa: E402

THEME = art_script("vt10ui01")  # the image library's colours
ROOT = pathlib.Path(__file__).resolve().parents[3]
OUT = ROOT / "_Modules" / "KvImg" / "images"


def toolbox():
    c = Canvas(16, 15, THEME.MAGENTA)
    c.rounded_rect(1.0, 1.0, 15.0, 14.0, 1.0, THEME.PALE)
    c.polygon([(2.0, 13.0), (2.0, 11.0), (6.0, 7.0), (10.0, 11.0), (10.0, 13.0)], THEME.TEAL)
    c.polygon([(7.0, 13.0), (11.0, 8.0), (14.0, 11.0), (14.0, 13.0)], THEME.BLUE)
    c.circle(11.0, 4.5, 1.8, THEME.SKY)
    c.rounded_frame(1.0, 1.0, 15.0, 14.0, 1.0, 1.0, THEME.NAVY)
    return c


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    write_bmp24(toolbox(), OUT / "toolbox.bmp")


if __name__ == "__main__":
    main()
