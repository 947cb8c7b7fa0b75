#!/usr/bin/env python3
"""Draws the pictures and model documents of the theme libraries that the
theme catalogue's tests load (_Modules/KvResData100/tests/theme/images).

    python3 tools/art/KvResData100/theme.py --jpegenc build/bin/jpegenc

Each theme of each library gets a small page picture in four variants (the
resource types 27 to 30): a header band in the theme's colour over lines
of text, the variants told apart by the band's height and the layout of
the lines, so that a picture shows which theme and variant it is.  The
model documents are short text files naming their theme.
"""
import argparse
import importlib.util
import pathlib
import subprocess
import sys
import tempfile

HERE = pathlib.Path(__file__).resolve()
sys.path.insert(0, str(HERE.parents[1] / "vt10ui01"))
from raster import Canvas, mix, write_png  # noqa: E402

ROOT = HERE.parents[3]
OUT = ROOT / "_Modules" / "KvResData100" / "tests" / "theme"

# The libraries: their themes' colours, in id order from 3100.
LIBRARIES = {
    "A": [(40, 86, 146), (36, 138, 148)],
    "b": [(146, 52, 60), (96, 120, 40), (120, 70, 140)],
}
EXTRA_MODELS = {"b": [3104]}  # a model past a gap in the ids, never counted
VARIANTS = (27, 28, 29, 30)
WIDTH, HEIGHT = 80, 104


def page(colour, variant):
    c = Canvas(WIDTH, HEIGHT, (255, 255, 255))
    band = 18 + (variant - 27) * 6
    c.fill(lambda x, y: mix(colour, (255, 255, 255), y / (band * 2.5)), (0, 0, WIDTH, band))
    indent = 8 if variant in (27, 29) else 20
    y = band + 8
    while y < HEIGHT - 8:
        c.line(indent, y, WIDTH - 8, y, 1.6, mix(colour, (60, 60, 60), 0.6))
        y += 7
    c.rounded_frame(0.5, 0.5, WIDTH - 0.5, HEIGHT - 0.5, 1, 1, mix(colour, (0, 0, 0), 0.3))
    return c


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--jpegenc", required=True, help="the jpegenc tool of tools/art")
    args = parser.parse_args()
    images = OUT / "images"
    models = OUT / "models"
    images.mkdir(parents=True, exist_ok=True)
    models.mkdir(parents=True, exist_ok=True)
    jobs = []
    with tempfile.TemporaryDirectory() as drafts:
        for library, colours in LIBRARIES.items():
            for k, colour in enumerate(colours):
                rid = 3100 + k
                (models / ("%s_%d.txt" % (library, rid))).write_text("Model document of theme %d of %s.dll\n" % (rid, library))
                for variant in VARIANTS:
                    draft = pathlib.Path(drafts) / ("%s_%d_%d.png" % (library, rid, variant))
                    write_png(page(colour, variant), draft, alpha=False)
                    jobs += [str(draft), str(images / ("%s_%d_%d.jpg" % (library, rid, variant)))]
            for rid in EXTRA_MODELS.get(library, []):
                (models / ("%s_%d.txt" % (library, rid))).write_text("Model document %d of %s.dll\n" % (rid, library))
        subprocess.run([args.jpegenc, "85"] + jobs, check=True)


if __name__ == "__main__":
    main()
