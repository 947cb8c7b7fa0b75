#!/usr/bin/env python3
"""Draws the pictures of the shared-services library's dialogs
(_Modules/KvResData100/ui_images) and writes the resource script that
compiles them in (ui_images.rc2).

    python3 tools/art/KvResData100/draw.py --jpegenc build/bin/jpegenc

The welcome screen's backgrounds are drawn at the screen's fixed size (its
template of 310 x 240 dialog units at 2 pixels per unit): a header band
with the emblem, pale panels behind the rows of links and a footer band.
The reduced edition's picture has a teal header band.  The
page set-up dialog's picture column follows the image library's columns.
The splash pictures, one for each edition and brand, show the emblem
over the header colours, the co-published brand with a second disc.
The colours are those of the image library's script.
"""
import argparse
import pathlib
import subprocess
import sys
import tempfile

HERE = pathlib.Path(__file__).resolve()
sys.path.insert(0, str(HERE.parents[1] / "vt10ui01"))
from raster import Canvas, art_script, mix, write_png  # noqa: E402

LIB = art_script("vt10ui01")  # the image library's colours and picture styles
ROOT = HERE.parents[3]
OUT = ROOT / "_Modules" / "KvResData100" / "ui_images"

# The welcome screen in pixels: 2 per dialog unit.
WELCOME_W, WELCOME_H = 620, 480
# Panels behind the rows of links, in dialog units (x0, y0, x1, y1).
WELCOME_PANELS = {
    "documents": (12, 54, 298, 98),
    "practice": (12, 104, 298, 130),
    "more": (12, 136, 298, 162),
}


def welcome(lite):
    c = Canvas(WELCOME_W, WELCOME_H)
    c.vgradient([(0, LIB.WHITE), (1, LIB.PALE)])
    LIB.soft_circles(c, 6080, LIB.MIST, 0.3, 3)
    # Header band with the emblem at its right end.
    if lite:
        band = LIB.bar(WELCOME_W, 88, dark=(22, 62, 80), light=LIB.TEAL, seed=6086, emblem_name="document")
    else:
        band = LIB.bar(WELCOME_W, 88, seed=6080, emblem_name="document")
    c.paste(band, 0, 0)
    # A row of four light dots under the band, a quiet ornament.
    for k in range(4):
        c.circle(40 + k * 22, 100, 5, LIB.SKY if k else LIB.TEAL, 0.8)
    for name, (x0, y0, x1, y1) in WELCOME_PANELS.items():
        c.rounded_rect(x0 * 2, y0 * 2 + 2, x1 * 2, y1 * 2 + 2, 10, LIB.SHADOW, 0.08)
        c.rounded_rect(x0 * 2, y0 * 2, x1 * 2, y1 * 2, 10, LIB.WHITE)
        c.rounded_frame(x0 * 2, y0 * 2, x1 * 2, y1 * 2, 10, 1.2, LIB.MIST)
        c.fill(lambda x, y: LIB.TEAL, (x0 * 2 + 10, y0 * 2 + 8, x0 * 2 + 14, y1 * 2 - 8))
    # Footer band behind the check box and the buttons.
    foot = LIB.footer(WELCOME_W, 64)
    c.paste(foot, 0, WELCOME_H - 64)
    c.fill(lambda x, y: mix(LIB.BLUE, LIB.SKY, x / WELCOME_W), (0, WELCOME_H - 66, WELCOME_W, WELCOME_H - 64))
    return c


def splash(w, h, reduced, own):
    c = Canvas(w, h)
    dark, light = ((22, 62, 80), LIB.TEAL) if reduced else (LIB.NAVY, LIB.BLUE)
    c.vgradient([(0, mix(light, LIB.SKY, 0.3)), (0.6, light), (1, dark)])
    LIB.soft_circles(c, 6035 + reduced * 2 + own, LIB.SKY, 0.12)
    c.circle(h * 0.55, h * 0.5, h * 0.34, LIB.WHITE, 0.14)
    c.ring(h * 0.55, h * 0.5, h * 0.34, 2.0, LIB.WHITE, 0.5)
    LIB.emblem(c, "document", h * 0.55, h * 0.5, h * 0.36)
    if not own:
        c.circle(w - h * 0.45, h * 0.5, h * 0.2, LIB.WHITE, 0.14)
        LIB.emblem(c, "globe", w - h * 0.45, h * 0.5, h * 0.22)
    for k in range(5):
        c.line(h * 1.05, h * (0.38 + k * 0.07), w * (0.62 - k * 0.04), h * (0.38 + k * 0.07), 2.0, LIB.WHITE, 0.5)
    c.fill(lambda x, y: mix(light, LIB.WHITE, 0.4), (0, 0, w, 1))
    return c


def page_setup_column(w, h):
    return LIB.left_column(w, h, "checklist", 6089)


# (id, kind, width, height, drawing)
PICTURES = [
    (6080, "png", WELCOME_W, WELCOME_H, lambda w, h: welcome(False)),
    (6086, "png", WELCOME_W, WELCOME_H, lambda w, h: welcome(True)),
    (6089, "jpg", 120, 250, page_setup_column),
    (6035, "png", 452, 192, lambda w, h: splash(w, h, False, True)),
    (6036, "png", 452, 192, lambda w, h: splash(w, h, False, False)),
    (6083, "png", 452, 192, lambda w, h: splash(w, h, True, False)),
    (6084, "png", 452, 192, lambda w, h: splash(w, h, True, True)),
]

RC_TYPES = {"jpg": "JPEG", "png": "PNG"}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--jpegenc", required=True, help="the jpegenc tool of tools/art")
    parser.add_argument("--quality", type=int, default=90)
    args = parser.parse_args()
    OUT.mkdir(parents=True, exist_ok=True)
    rc = ["// Written by tools/art/KvResData100/draw.py with the pictures it names.", ""]
    jobs = []
    with tempfile.TemporaryDirectory() as drafts:
        for rid, kind, w, h, draw in PICTURES:
            c = draw(w, h)
            assert (c.width, c.height) == (w, h), rid
            name = "%d.%s" % (rid, kind)
            if kind == "png":
                write_png(c, OUT / name, alpha=False)
            else:
                draft = pathlib.Path(drafts) / ("%d.png" % rid)
                write_png(c, draft, alpha=False)
                jobs += [str(draft), str(OUT / name)]
            rc.append('%-5d %-5s "ui_images/%s"' % (rid, RC_TYPES[kind], name))
        if jobs:
            subprocess.run([args.jpegenc, str(args.quality)] + jobs, check=True)
    (OUT.parent / "ui_images.rc2").write_text("\n".join(rc) + "\n")


if __name__ == "__main__":
    main()
