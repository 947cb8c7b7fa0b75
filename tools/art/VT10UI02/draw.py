#!/usr/bin/env python3
"""Draws the pictures of the dialog library (_Modules/VT10UI02/images) and
writes the resource script part that compiles them in (images.rc2).

    python3 tools/art/VT10UI02/draw.py --jpegenc build/bin/jpegenc

The dialog library shares the image library's theme and drawing code: the
painting primitives, the colours, the emblems and the picture styles come
from tools/art/vt10ui01.  Glyphs, arrows, button faces and the grip are drawn
on magenta (0xFF00FF), the colour their users leave out; the PNG images are
opaque RGBA.
"""
import argparse
import pathlib
import sys

ART = pathlib.Path(__file__).resolve().parents[1]
sys.path.insert(0, str(ART / "vt10ui01"))
import draw as base  # noqa: E402
from raster import Canvas, mix  # noqa: E402
from draw import (BLUE, INK, MIST, NAVY, PALE, SHADOW, SKY, SLATE, TEAL,  # noqa: E402
                  WHITE)

ROOT = pathlib.Path(__file__).resolve().parents[3]
OUT = ROOT / "_Modules" / "VT10UI02" / "images"

# The push buttons' face: a deep muted red that sits with the navy theme.
RED = (172, 44, 52)
GREY = (150, 158, 170)
# The highlighted strip buttons: a soft mustard gold under black text.
MUSTARD = (226, 184, 74)


def faces(w, h, states, light=False):
    """Button faces side by side in square cells, drawn on magenta so that
    their rounded corners are left out; states are (colour, pressed)."""
    cell = w // len(states)

    def draw(c):
        for i, (colour, pressed) in enumerate(states):
            face = base.button(cell, h, colour, pressed=pressed, light=light)
            # The face's own background goes; its rounded corners stay out.
            r = min(h * 0.28, 6)
            for y in range(h):
                for x in range(cell):
                    if base_inside(x + 0.5, y + 0.5, cell, h, r):
                        j = y * cell + x
                        k = y * w + i * cell + x
                        c.r[k], c.g[k], c.b[k], c.a[k] = face.r[j], face.g[j], face.b[j], 1.0
    return base.keyed(w, h, draw)


def base_inside(x, y, w, h, r):
    """Whether (x, y) lies inside the rounded rectangle (0, 0, w, h - 1)."""
    x0, y0, x1, y1 = 0.5, 0.5, w - 0.5, h - 1.0
    dx = max(x0 + r - x, 0, x - (x1 - r))
    dy = max(y0 + r - y, 0, y - (y1 - r))
    return dx * dx + dy * dy <= r * r and x0 <= x <= x1 and y0 <= y <= y1


def push_faces(w, h):
    """Normal, hovered, pushed and disabled push-button faces."""
    return faces(w, h, [(RED, False), (mix(RED, (220, 80, 84), 0.5), False), (mix(RED, NAVY, 0.25), True),
                        (GREY, False)])


def mustard_faces(w, h):
    """The highlighted strip buttons: light gold faces for black text."""
    gold = mix(MUSTARD, WHITE, 0.15)
    return faces(w, h, [(gold, False), (mix(gold, WHITE, 0.35), False), (mix(MUSTARD, SLATE, 0.2), True),
                        (mix(MIST, GREY, 0.5), False)])


def plain_face(w, h):
    """A single face stretched as a nine-grid: blue-grey for dark text."""
    return faces(w, h, [(mix(MIST, SLATE, 0.25), False)] * (w // h), light=True)


def box_glyphs(w, h, radio):
    """Unchecked, checked and indeterminate glyphs of 12 x 12 on magenta."""
    cell = w // 3

    def draw(c):
        for i in range(3):
            x0 = i * cell
            cx, cy = x0 + cell / 2, h / 2
            if radio:
                c.circle(cx, cy, cell / 2 - 0.5, SLATE)
                c.circle(cx, cy, cell / 2 - 1.5, None, colour_at=lambda x, y: mix(PALE, WHITE, 1 - y / h))
            else:
                c.rounded_rect(x0 + 0.5, 0.5, x0 + cell - 0.5, h - 0.5, 2, SLATE)
                c.rounded_rect(x0 + 1.5, 1.5, x0 + cell - 1.5, h - 1.5, 1.2, None,
                               colour_at=lambda x, y: mix(PALE, WHITE, 1 - y / h))
            if i == 1:
                if radio:
                    c.circle(cx, cy, cell * 0.22, TEAL)
                else:
                    c.polyline([(x0 + 3, cy), (x0 + 5, cy + 2.5), (x0 + 9, cy - 2.5)], 1.6, TEAL)
            elif i == 2:
                if radio:
                    c.circle(cx, cy, cell * 0.22, mix(TEAL, WHITE, 0.55))
                else:
                    c.rounded_rect(x0 + 3.5, 3.5, x0 + cell - 3.5, h - 3.5, 1, mix(TEAL, WHITE, 0.45))
    return base.keyed(w, h, draw)


def arrow_glyph(w, h, direction, colour=INK):
    """A small arrowhead glyph for the wizard's Back and Next buttons."""
    def draw(c):
        base.glyph_draw(c, direction, w / 2, h / 2, min(w, h) * 1.05, colour)
    return base.keyed(w, h, draw)


def move_faces(w, h, direction):
    """A red triangle on a blue-grey square: normal, hovered, pushed and
    disabled, each 42 x 42."""
    cell = w // 4
    looks = [(mix(MIST, SLATE, 0.2), RED), (mix(MIST, WHITE, 0.4), mix(RED, (220, 80, 84), 0.5)),
             (mix(MIST, SLATE, 0.45), mix(RED, NAVY, 0.25)), (mix(PALE, MIST, 0.5), GREY)]

    def draw(c):
        for i, (square, triangle) in enumerate(looks):
            x0 = i * cell
            c.rounded_rect(x0 + 1.5, 2.5, x0 + cell - 1.5, h - 0.5, 5, SHADOW, 0.2)
            c.rounded_rect(x0 + 1.5, 1.5, x0 + cell - 1.5, h - 1.5, 5, mix(square, SLATE, 0.45))
            c.rounded_rect(x0 + 2.5, 2.5, x0 + cell - 2.5, h - 2.5, 4, None,
                           colour_at=lambda x, y, s=square: mix(mix(s, WHITE, 0.35), s, y / h))
            base.glyph_draw(c, direction, x0 + cell / 2, h / 2 + (1 if i == 2 else 0), cell * 0.5, triangle)
    return base.keyed(w, h, draw)


def click_arrow(w, h):
    """The hint's arrow: a teal arrow pointing right, on magenta."""
    def draw(c):
        mid = (h - 1) / 2
        c.line(1.5, mid, w - 7, mid, 3.2, TEAL)
        c.polygon([(w - 9.5, 0.5), (w - 0.5, mid), (w - 9.5, h - 1.5)], TEAL)
    return base.keyed(w, h, draw)


def separator(w, h):
    """A vertical end piece of a strip: the footer's colours with a rule at
    its left edge."""
    c = base.footer(w, h)
    c.fill(lambda x, y: mix(MIST, SLATE, 0.4), (0, 0, 1, h))
    return c


def nine_grid_panel(w, h):
    """A rounded panel drawn as a nine-grid: its corners within 10 pixels,
    plain everywhere else, so that it stretches without blur."""
    c = Canvas(w, h, PALE)
    c.rounded_rect(0.5, 0.5, w - 0.5, h - 0.5, 9, mix(MIST, SLATE, 0.3))
    c.rounded_rect(1.5, 1.5, w - 1.5, h - 1.5, 8, WHITE)
    c.rounded_rect(2.5, 2.5, w - 2.5, h - 2.5, 7, mix(WHITE, PALE, 0.5))
    return c


def window_background(w, h):
    """A plain, calm fill for painted lists and windows."""
    c = Canvas(w, h)
    c.vgradient([(0, WHITE), (1, mix(WHITE, PALE, 0.7))])
    return c


def backdrop(w, h):
    """Behind sheets, wizards and standard dialogs: blue-grey with soft light
    circles, darker towards the foot."""
    c = Canvas(w, h)
    c.vgradient([(0, mix(MIST, WHITE, 0.3)), (1, mix(MIST, SLATE, 0.25))])
    base.soft_circles(c, 8016, WHITE, 0.12, 4)
    return c


def tab_faces(w, h):
    """An idle and a selected tab: rounded at the top, open at the foot.  The
    idle tab is a deep blue that sits in the title bar under white text; the
    selected one is the pale face of the page below it, under navy text."""
    cell = w // 2
    looks = [
        (mix(SKY, BLUE, 0.55), mix(BLUE, NAVY, 0.4), mix(SKY, WHITE, 0.25)),
        (WHITE, PALE, mix(MIST, SLATE, 0.45)),
    ]

    def draw(c):
        for i, (top, bottom, edge) in enumerate(looks):
            x0 = i * cell
            c.rounded_rect(x0 + 0.5, 0.5, x0 + cell - 0.5, h + 8, 6, edge)
            c.rounded_rect(x0 + 1.5, 1.5, x0 + cell - 1.5, h + 8, 5, None,
                           colour_at=lambda x, y, t=top, b=bottom: mix(t, b, y / h))
            if i == 1:
                c.fill(lambda x, y: TEAL, (x0 + 6, 1, x0 + cell - 6, 3))
    return base.keyed(w, h, draw)


def round_tile(w, h):
    """A square picture of a round control face."""
    def draw(c):
        c.circle(w / 2, h / 2 + 1, w / 2 - 1, SHADOW, 0.3)
        c.circle(w / 2, h / 2, w / 2 - 1.5, None, colour_at=lambda x, y: mix(SKY, BLUE, y / h))
        c.ring(w / 2, h / 2, w / 2 - 2, 1.0, NAVY, 0.7)
    return base.keyed(w, h, draw)


def pictures():
    """(resource id, kind, width, height, drawing); kind is bmp, bmp8, jpg or
    png."""
    return [
        (8005, "bmp", 36, 12, lambda w, h: box_glyphs(w, h, radio=False)),
        (8007, "bmp", 36, 12, lambda w, h: box_glyphs(w, h, radio=True)),
        (8009, "png", 120, 30, mustard_faces),
        (8010, "bmp", 10, 14, lambda w, h: arrow_glyph(w, h, "left")),
        (8011, "bmp", 10, 14, lambda w, h: arrow_glyph(w, h, "right")),
        (8016, "png", 800, 300, backdrop),
        (8017, "png", 100, 100, nine_grid_panel),
        (8018, "bmp", 120, 30, plain_face),
        (8019, "bmp", 10, 14, lambda w, h: arrow_glyph(w, h, "up")),
        (8020, "bmp", 10, 14, lambda w, h: arrow_glyph(w, h, "down")),
        (8021, "bmp", 47, 39, base.footer),
        (8022, "bmp", 24, 39, base.footer),
        (8023, "bmp", 6, 39, separator),
        (8024, "bmp", 100, 100, nine_grid_panel),
        (8025, "bmp", 100, 100, window_background),
        (8026, "bmp", 120, 30, push_faces),
        (8027, "bmp", 140, 24, tab_faces),
        (8028, "bmp", 14, 39, separator),
        (8029, "jpg", 188, 325, lambda w, h: base.left_column(w, h, "checklist", 8029)),
        (8030, "bmp", 39, 39, round_tile),
        (8031, "bmp", 168, 42, lambda w, h: move_faces(w, h, "up")),
        (8032, "bmp", 168, 42, lambda w, h: move_faces(w, h, "down")),
        (8036, "bmp", 630, 36, lambda w, h: base.bar(w, h, seed=8036, emblem_name="document")),
        (8037, "bmp", 47, 47, base.footer),
        (8038, "jpg", 630, 332, lambda w, h: base.panel(w, h, "checklist", 8038)),
        (8039, "jpg", 630, 332, lambda w, h: base.panel(w, h, "document", 8039)),
        (8042, "bmp", 12, 12, base.grip),
        (8043, "bmp8", 20, 13, click_arrow),
    ]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--jpegenc", required=True, help="the jpegenc tool of tools/art")
    parser.add_argument("--quality", type=int, default=90)
    args = parser.parse_args()
    base.write_pictures(pictures(), OUT, "tools/art/VT10UI02/draw.py", args.jpegenc, args.quality)


if __name__ == "__main__":
    main()
