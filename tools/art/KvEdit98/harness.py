#!/usr/bin/env python3
"""Draws the picture of the editor library's diagnostics harness
(_Modules/KvEdit98/images/harness/):

  palette.bmp   bitmap 4483, the colours of the test host's palette: a
                16 x 16 swatch, 8 bits a pixel, whose colour table holds the
                16 standard colours, a 6 x 6 x 6 colour cube and 24 greys;
                pixel i shows entry i

    python3 tools/art/KvEdit98/harness.py
"""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "vt10ui01"))
from raster import write_bmp  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parents[3]
OUT = ROOT / "_Modules" / "KvEdit98" / "images" / "harness"

STANDARD = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128),
            (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255),
            (255, 0, 255), (0, 255, 255), (255, 255, 255)]


def palette():
    levels = (0, 51, 102, 153, 204, 255)
    cube = [(r, g, b) for r in levels for g in levels for b in levels]
    greys = [(v, v, v) for v in (8 + 10 * i for i in range(24))]
    colours = STANDARD + cube + greys
    assert len(colours) == 256
    return colours


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    table = b"".join(bytes((b, g, r, 0)) for r, g, b in palette())
    # Bottom-up rows of 16 indices: the top row shows entries 0-15.
    bits = b"".join(bytes(range(16 * y, 16 * y + 16)) for y in reversed(range(16)))
    write_bmp(OUT / "palette.bmp", 16, 16, 8, table, bits, 256)


if __name__ == "__main__":
    main()
