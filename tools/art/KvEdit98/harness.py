#!/usr/bin/env python3
"""Draws the picture of the editor library's diagnostics harness
(_Modules/KvEdit98/images/harness/):

  palette.bmp   bitmap 4483, the colours of the test host's palette: the
                rich-text control's own palette as a 16 x 16 swatch, 8 bits
                a pixel, whose colour table holds the 16 fixed colours, a
                6 x 6 x 6 colour cube and 24 greys; pixel i shows entry i

    python3 tools/art/KvEdit98/harness.py
"""
import pathlib
import runpy

ART = pathlib.Path(__file__).resolve().parents[1]
ROOT = ART.parents[1]
OUT = ROOT / "_Modules" / "KvEdit98" / "images" / "harness"


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    # The control's artwork script draws the swatch of its palette.
    control_art = runpy.run_path(str(ART / "Quillet" / "draw.py"))
    control_art["write_palette_swatch"](OUT / "palette.bmp")


if __name__ == "__main__":
    main()
