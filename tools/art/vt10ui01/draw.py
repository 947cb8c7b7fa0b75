#!/usr/bin/env python3
"""Draws the pictures of the image library (_Modules/vt10ui01/images) and
writes the resource script that compiles them in (images.rc2).

    python3 tools/art/vt10ui01/draw.py --jpegenc build/bin/jpegenc

Bitmaps and PNG images are written here; JPEG images are drawn as PNG drafts
and encoded by the jpegenc tool of tools/art (the platform layer's encoder).

One theme runs through every picture: deep navy to blue gradients with soft
light circles, pale blue-grey panels, white line emblems, a teal accent.
Glyphs, arrows and the grip are drawn on magenta (0xFF00FF), the colour their
users leave out; the title-bar pictures carry a real alpha channel (a soft
shadow under the bar).
"""
import argparse
import math
import pathlib
import random
import subprocess
import sys
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).parent))
from raster import Canvas, mix, ramp, write_bmp24, write_bmp8, write_png  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parents[3]
OUT = ROOT / "_Modules" / "vt10ui01" / "images"

NAVY = (24, 46, 82)
BLUE = (40, 86, 146)
SKY = (98, 146, 200)
PALE = (234, 240, 247)
MIST = (206, 219, 234)
TEAL = (36, 138, 148)
INK = (52, 62, 80)
SLATE = (70, 92, 120)
WHITE = (255, 255, 255)
MAGENTA = (255, 0, 255)
SHADOW = (10, 20, 40)


# ---- emblems: white line drawings centred on (cx, cy) with size s ----------

def emblem_document(c, cx, cy, s, col, w, detail):
    x0, y0, x1, y1 = cx - s * 0.36, cy - s * 0.48, cx + s * 0.36, cy + s * 0.48
    c.rounded_frame(x0, y0, x1, y1, s * 0.06, w, col)
    for i, length in enumerate((0.5, 0.42, 0.5, 0.3, 0.46)):
        y = y0 + s * (0.2 + i * 0.15)
        c.line(x0 + s * 0.12, y, x0 + s * (0.12 + length * 0.9), y, w * 0.8, col)


def emblem_envelope(c, cx, cy, s, col, w, detail):
    x0, y0, x1, y1 = cx - s * 0.5, cy - s * 0.32, cx + s * 0.5, cy + s * 0.32
    c.rounded_frame(x0, y0, x1, y1, s * 0.05, w, col)
    c.polyline([(x0 + w, y0 + w), (cx, cy + s * 0.05), (x1 - w, y0 + w)], w, col)


def emblem_lock(c, cx, cy, s, col, w, detail):
    c.ring(cx, cy - s * 0.12, s * 0.24, w, col, arc=(0, 180))
    c.line(cx - s * 0.24, cy - s * 0.12, cx - s * 0.24, cy - s * 0.02, w, col)
    c.line(cx + s * 0.24, cy - s * 0.12, cx + s * 0.24, cy - s * 0.02, w, col)
    c.rounded_rect(cx - s * 0.38, cy - s * 0.02, cx + s * 0.38, cy + s * 0.48, s * 0.07, col)
    c.circle(cx, cy + s * 0.2, s * 0.07, detail)


def emblem_cap(c, cx, cy, s, col, w, detail):
    c.polygon([(cx - s * 0.55, cy - s * 0.12), (cx, cy + s * 0.1), (cx + s * 0.55, cy - s * 0.12),
               (cx, cy - s * 0.34)], col)
    c.rounded_rect(cx - s * 0.3, cy - s * 0.02, cx + s * 0.3, cy + s * 0.28, s * 0.12, col)
    c.line(cx + s * 0.42, cy - s * 0.06, cx + s * 0.42, cy + s * 0.3, w * 0.8, col)
    c.circle(cx + s * 0.42, cy + s * 0.33, w * 1.2, col)


def emblem_person(c, cx, cy, s, col, w, detail):
    c.circle(cx, cy - s * 0.2, s * 0.2, col)
    # The shoulders: the top of an ellipse, cut level at the bottom.
    base = cy + s * 0.48
    c.shape(lambda x, y: max(math.hypot(x - cx, (y - base) / 0.9) - s * 0.42, y - base),
            (cx - s * 0.45, cy + s * 0.05, cx + s * 0.45, base), col)


def emblem_briefcase(c, cx, cy, s, col, w, detail):
    c.rounded_frame(cx - s * 0.16, cy - s * 0.38, cx + s * 0.16, cy - s * 0.16, s * 0.06, w, col)
    c.rounded_rect(cx - s * 0.5, cy - s * 0.22, cx + s * 0.5, cy + s * 0.38, s * 0.08, col)
    c.line(cx - s * 0.5, cy + s * 0.02, cx + s * 0.5, cy + s * 0.02, w * 0.7, detail)
    c.rounded_rect(cx - s * 0.07, cy - s * 0.04, cx + s * 0.07, cy + s * 0.08, s * 0.02, detail)


def emblem_coins(c, cx, cy, s, col, w, detail):
    for i in range(4):
        y = cy + s * 0.32 - i * s * 0.17
        c.shape(lambda x, yy, y=y: math.hypot((x - cx) / 1.0, (yy - y) / 0.38) - s * 0.38,
                (cx - s * 0.4, y - s * 0.16, cx + s * 0.4, y + s * 0.16), col)
        c.shape(lambda x, yy, y=y: abs(math.hypot((x - cx) / 1.0, (yy - y) / 0.38) - s * 0.3) - w * 0.3,
                (cx - s * 0.4, y - s * 0.16, cx + s * 0.4, y + s * 0.16), detail, 0.6)


def emblem_globe(c, cx, cy, s, col, w, detail):
    r = s * 0.45
    c.ring(cx, cy, r, w, col)
    c.line(cx - r, cy, cx + r, cy, w * 0.8, col)
    c.line(cx, cy - r, cx, cy + r, w * 0.8, col)
    c.shape(lambda x, y: abs(math.hypot((x - cx) / 0.45, y - cy) - r) - w * 0.4,
            (cx - r, cy - r, cx + r, cy + r), col)
    for dy in (-0.5, 0.5):
        yy = cy + r * dy
        half = math.sqrt(r * r - (r * dy) ** 2)
        c.line(cx - half, yy, cx + half, yy, w * 0.7, col)


def emblem_checklist(c, cx, cy, s, col, w, detail):
    for i in range(3):
        y = cy - s * 0.32 + i * s * 0.32
        c.polyline([(cx - s * 0.48, y), (cx - s * 0.38, y + s * 0.1), (cx - s * 0.2, y - s * 0.12)], w, col)
        c.line(cx - s * 0.05, y, cx + s * 0.48, y, w, col)


def emblem_chart(c, cx, cy, s, col, w, detail):
    base = cy + s * 0.42
    for i, height in enumerate((0.35, 0.6, 0.45, 0.85)):
        x = cx - s * 0.42 + i * s * 0.25
        c.rounded_rect(x, base - s * height, x + s * 0.17, base, s * 0.03, col)
    c.line(cx - s * 0.5, base + w, cx + s * 0.5, base + w, w * 0.8, col)


def emblem_play(c, cx, cy, s, col, w, detail):
    c.ring(cx, cy, s * 0.45, w, col)
    c.polygon([(cx - s * 0.14, cy - s * 0.22), (cx - s * 0.14, cy + s * 0.22), (cx + s * 0.24, cy)], col)


EMBLEMS = {
    "document": emblem_document, "envelope": emblem_envelope, "lock": emblem_lock, "cap": emblem_cap,
    "person": emblem_person, "briefcase": emblem_briefcase, "coins": emblem_coins, "globe": emblem_globe,
    "checklist": emblem_checklist, "chart": emblem_chart, "play": emblem_play,
}


def emblem(c, name, cx, cy, s, col=WHITE, detail=BLUE):
    """Draws an emblem in col; detail is the colour of the parts cut into
    its solid shapes (the clasp of the briefcase, the keyhole)."""
    EMBLEMS[name](c, cx, cy, s, col, max(1.2, s * 0.07), detail)


# ---- picture styles ----------------------------------------------------------

def soft_circles(c, seed, colour, opacity, count=4):
    rng = random.Random(seed)
    size = max(c.width, c.height)
    for _ in range(count):
        r = size * rng.uniform(0.25, 0.6)
        c.circle(rng.uniform(0, c.width), rng.uniform(0, c.height), r, colour, opacity)


def left_column(w, h, name, seed):
    """The picture column of a dialog: a navy-to-blue gradient, soft light
    circles, the dialog's emblem on a disc, a light arc at the foot."""
    c = Canvas(w, h)
    c.vgradient([(0, NAVY), (0.6, BLUE), (1, mix(BLUE, SKY, 0.35))])
    soft_circles(c, seed, SKY, 0.09)
    c.circle(w * 0.5, h * 1.55, h * 0.85, SKY, 0.16)
    c.circle(w * 0.5, h * 1.62, h * 0.85, WHITE, 0.06)
    r = min(w * 0.3, h * 0.2)
    cy = min(h * 0.3, h * 0.5 - r * 0.2) if h > w else h * 0.5
    c.circle(w * 0.5, cy, r, WHITE, 0.13)
    c.ring(w * 0.5, cy, r, max(1.0, r * 0.04), WHITE, 0.4)
    emblem(c, name, w * 0.5, cy, r * 1.05)
    c.fill(lambda x, y: mix((c.r[y * w + x], c.g[y * w + x], c.b[y * w + x]), SKY, 0.5), (w - 1, 0, w, h))
    return c


def panel(w, h, name, seed):
    """A dialog background: a pale gradient with soft circles and the
    dialog's emblem, when it has one, as a faint watermark in the lower
    right."""
    c = Canvas(w, h)
    c.vgradient([(0, WHITE), (1, PALE)])
    soft_circles(c, seed, MIST, 0.35, 3)
    if name:
        s = min(w, h) * 0.38
        emblem(c, name, w - s * 0.75, h - s * 0.7, s, MIST, mix(MIST, WHITE, 0.6))
    c.fill(lambda x, y: mix(PALE, MIST, 0.6), (0, 0, w, 1))
    return c


def card(w, h, name, seed, background=PALE):
    """An emblem on a blue rounded card."""
    c = Canvas(w, h, background)
    m = max(2, min(w, h) // 14)
    c.rounded_rect(m, m + 1, w - m, h - m + 1, min(w, h) * 0.12, SHADOW, 0.18)
    grad = [(0, mix(BLUE, SKY, 0.3)), (1, NAVY)]
    c.rounded_rect(m, m, w - m, h - m - 1, min(w, h) * 0.12, None,
                   colour_at=lambda x, y: ramp(grad, y / h))
    emblem(c, name, w / 2, h / 2, min(w, h) * 0.48)
    return c


def bar(w, h, dark=NAVY, light=BLUE, seed=0, emblem_name=None):
    """A header strip: a light-to-dark gradient with a gloss, soft circles
    towards the right end and a highlight along the top."""
    c = Canvas(w, h)
    c.vgradient([(0, mix(light, SKY, 0.25)), (0.5, light), (1, dark)])
    rng = random.Random(seed)
    for _ in range(3):
        r = h * rng.uniform(0.8, 1.6)
        c.circle(w - rng.uniform(0, min(w, 4 * h)), rng.uniform(0, h), r, SKY, 0.12)
    c.shape(lambda x, y: y - h * 0.45, (0, 0, w, h * 0.5), WHITE, 0.07)
    c.fill(lambda x, y: mix(light, WHITE, 0.35), (0, 0, w, 1))
    if emblem_name:
        emblem(c, emblem_name, w - h * 0.9, h / 2, h * 0.55, mix(WHITE, light, 0.2), light)
    return c


def footer(w, h):
    """A bottom strip: a pale gradient under a separator line; the same in
    every column, so that it can be stretched sideways."""
    c = Canvas(w, h)
    c.vgradient([(0, PALE), (1, MIST)])
    c.fill(lambda x, y: mix(MIST, SLATE, 0.35), (0, 0, w, 1))
    c.fill(lambda x, y: WHITE, (0, 1, w, 2))
    return c


def button(w, h, colour=BLUE, glyph=None, background=PALE, pressed=False, light=False):
    """A rounded button face with a gradient and a bevel; light faces are
    for dark text, the others for white text."""
    c = Canvas(w, h, background)
    r = min(h * 0.28, 6)
    top, bottom = (mix(colour, WHITE, 0.35), colour) if not light else (WHITE, mix(MIST, colour, 0.15))
    if pressed:
        top, bottom = bottom, top
    c.rounded_rect(0.5, 1.5, w - 0.5, h - 0.5, r, SHADOW, 0.15)
    c.rounded_rect(0.5, 0.5, w - 0.5, h - 1.5, r, mix(colour, NAVY, 0.5))
    c.rounded_rect(1.5, 1.5, w - 1.5, h - 2.5, r - 1, None,
                   colour_at=lambda x, y: mix(top, bottom, y / max(1, h - 3)))
    c.shape(lambda x, y: y - (h * 0.45), (2, 2, w - 2, h * 0.5), WHITE, 0.12)
    if glyph:
        s = min(h * 0.55, 18)
        glyph_draw(c, glyph, min(18, w / 2), (h - 1) / 2, s, WHITE if not light else colour)
    return c


def glyph_draw(c, name, cx, cy, s, col):
    w = max(1.5, s * 0.16)
    if name == "plus":
        c.line(cx - s / 2, cy, cx + s / 2, cy, w, col)
        c.line(cx, cy - s / 2, cx, cy + s / 2, w, col)
    elif name == "cross":
        d = s * 0.36
        c.line(cx - d, cy - d, cx + d, cy + d, w, col)
        c.line(cx - d, cy + d, cx + d, cy - d, w, col)
    elif name == "pencil":
        d = s * 0.4
        c.line(cx - d, cy + d, cx + d, cy - d, w * 1.5, col)
        c.polygon([(cx - d - w * 0.2, cy + d + w * 0.2), (cx - d + w * 0.4, cy + d - w * 1.6),
                   (cx - d + w * 1.6, cy + d - w * 0.4)], col)
    elif name == "check":
        c.polyline([(cx - s * 0.42, cy), (cx - s * 0.12, cy + s * 0.3), (cx + s * 0.42, cy - s * 0.32)], w, col)
    elif name in ("up", "down", "left", "right"):
        d = s * 0.42
        pts = {"up": [(cx, cy - d), (cx - d, cy + d * 0.5), (cx + d, cy + d * 0.5)],
               "down": [(cx - d, cy - d * 0.5), (cx, cy + d), (cx + d, cy - d * 0.5)],
               "left": [(cx - d, cy), (cx + d * 0.5, cy + d), (cx + d * 0.5, cy - d)],
               "right": [(cx - d * 0.5, cy - d), (cx - d * 0.5, cy + d), (cx + d, cy)]}[name]
        c.polygon(pts, col)
    elif name == "dot":
        c.circle(cx, cy, s * 0.3, col)
    else:
        emblem(c, name, cx, cy, s, col, BLUE if col == WHITE else WHITE)


def keyed(w, h, draw):
    """A glyph drawn on transparency, then put on magenta, the colour its
    users leave out."""
    c = Canvas(w, h, alpha=0.0)
    draw(c)
    c.key_out(MAGENTA)
    return c


def glyph_strip(w, h, names, colour=BLUE):
    cell = w // len(names)

    def draw(c):
        for i, name in enumerate(names):
            glyph_draw(c, name, i * cell + cell / 2, h / 2, min(cell, h) * 0.8, colour)
    return keyed(w, h, draw)


def round_buttons(w, h, glyph):
    """Round buttons side by side, square cells: normal, hot and pressed."""
    cell = w // 3

    def draw(c):
        for i, (top, bottom) in enumerate([(SKY, BLUE), (mix(SKY, WHITE, 0.3), mix(BLUE, SKY, 0.4)),
                                            (NAVY, BLUE)]):
            cx, cy, r = i * cell + cell / 2, h / 2, cell / 2 - 1.5
            c.circle(cx, cy + 1, r, SHADOW, 0.35)
            c.circle(cx, cy, r, None, colour_at=lambda x, y, t=top, b=bottom: mix(t, b, y / h))
            c.ring(cx, cy, r - 0.5, 1.0, NAVY, 0.8)
            glyph_draw(c, glyph, cx, cy, r * 0.9, WHITE)
    return keyed(w, h, draw)


def grip(w, h):
    def draw(c):
        for i in range(3):
            for j in range(i + 1):
                x = w - 2 - (i - j) * 3.5
                y = h - 2 - j * 3.5
                c.circle(x + 0.8, y + 0.8, 1.2, WHITE)
                c.circle(x, y, 1.2, SLATE)
    return keyed(w, h, draw)


def progress(w, h, frames=20):
    """Frames stacked vertically, each a track filled one step further."""
    c = Canvas(w, h, PALE)
    fh = h // frames
    for i in range(frames):
        y0 = i * fh
        c.rounded_rect(4, y0 + 3, w - 4, y0 + fh - 3, (fh - 6) / 2, MIST)
        c.rounded_frame(4, y0 + 3, w - 4, y0 + fh - 3, (fh - 6) / 2, 1, mix(MIST, SLATE, 0.4))
        x1 = 4 + (w - 8) * (i + 1) / frames
        c.rounded_rect(4, y0 + 3, x1, y0 + fh - 3, (fh - 6) / 2, None,
                       colour_at=lambda x, y, y0=y0: mix(mix(TEAL, WHITE, 0.35), TEAL, (y - y0) / fh))
    return c


def theme_list(w, h):
    """Thumbnails of page themes on a pale panel."""
    c = panel(w, h, None, 38)
    accents = [NAVY, TEAL, SLATE, BLUE, INK]
    tw = (w - 20 * (len(accents) + 1)) / len(accents)
    for i, accent in enumerate(accents):
        x0 = 20 + i * (tw + 20)
        y0, y1 = 24, h - 24
        c.rounded_rect(x0 + 2, y0 + 3, x0 + tw + 2, y1 + 3, 4, SHADOW, 0.15)
        c.rounded_rect(x0, y0, x0 + tw, y1, 4, WHITE)
        c.rounded_rect(x0, y0, x0 + tw, y0 + 34, 4, accent)
        c.fill(lambda x, y, a=accent: a, (int(x0), y0 + 24, int(x0 + tw), y0 + 34))
        for k in range(8):
            y = y0 + 50 + k * 18
            length = tw * (0.8 if k % 3 else 0.5)
            c.line(x0 + 10, y, x0 + 10 + length - 20, y, 3, mix(accent, WHITE, 0.55))
    return c


def illustration(w, h, name, seed):
    """A larger picture: a page and an emblem card on a pale panel."""
    c = panel(w, h, None, seed)
    ph = h * 0.78
    pw = ph * 0.72
    x0, y0 = w * 0.12, (h - ph) / 2
    c.rounded_rect(x0 + 3, y0 + 4, x0 + pw + 3, y0 + ph + 4, 5, SHADOW, 0.15)
    c.rounded_rect(x0, y0, x0 + pw, y0 + ph, 5, WHITE)
    c.rounded_rect(x0, y0, x0 + pw, y0 + ph * 0.16, 5, BLUE)
    c.fill(lambda x, y: BLUE, (int(x0), int(y0 + ph * 0.1), int(x0 + pw), int(y0 + ph * 0.16)))
    for k in range(9):
        y = y0 + ph * 0.26 + k * ph * 0.075
        c.line(x0 + pw * 0.1, y, x0 + pw * (0.9 if k % 4 else 0.55), y, max(2, ph * 0.018), MIST)
    s = min(w * 0.3, h * 0.5)
    sub = card(int(s), int(s), name, seed, WHITE)
    sub_mask(c, sub, int(w * 0.6), int((h - s) / 2))
    return c


def sub_mask(c, sub, ox, oy):
    """Pastes a card, leaving out its white surroundings."""
    for i in range(sub.width * sub.height):
        if (sub.r[i], sub.g[i], sub.b[i]) == (255.0, 255.0, 255.0):
            sub.a[i] = 0.0
    c.paste(sub, ox, oy)


def video_side(w, h, part):
    """The video dialog's side panel: the middle part is a plain sideways
    gradient (it is stretched to the dialog's height); the top and bottom
    parts match it where they meet it."""
    c = Canvas(w, h)
    c.hgradient([(0, NAVY), (1, BLUE)])
    if part == "top":
        c.shape(lambda x, y: y - h * 0.7, (0, 0, w, h), WHITE, 0.06)
        c.circle(w - 40, 20, 60, SKY, 0.12)
        emblem(c, "play", w - 44, h * 0.42, h * 0.5, mix(WHITE, SKY, 0.2))
        c.line(12, h - 10, w - 12, h - 10, 1, SKY, 0.5)
    elif part == "bottom":
        c.circle(w * 0.5, h * 2.6, h * 2.2, SKY, 0.14)
        c.line(12, 10, w - 12, 10, 1, SKY, 0.5)
    return c


def screen(w, h):
    """The video dialog's picture: a screen with a play button."""
    c = Canvas(w, h)
    c.vgradient([(0, PALE), (1, MIST)])
    m = w * 0.08
    c.rounded_rect(m + 3, m + 4, w - m + 3, h - m * 2 + 4, 10, SHADOW, 0.2)
    c.rounded_rect(m, m, w - m, h - m * 2, 10, None, colour_at=lambda x, y: mix(NAVY, BLUE, y / h))
    soft_circles(c, 44, SKY, 0.06, 3)
    emblem(c, "play", w / 2, (h - m) / 2, min(w, h) * 0.35)
    c.rounded_rect(w * 0.38, h - m * 2, w * 0.62, h - m * 1.2, 3, SLATE)
    return c


def title_bar(variant):
    """A title bar of 64 pixels: the bar in its upper 58 rows, a soft shadow
    in the alpha channel below it.  Variant 2 is drawn at its own size,
    right-anchored, with its leftmost columns stretched: those columns are
    plain and the ornament sits at the right end."""
    w, h, body = 1024, 64, 58
    light, dark = {0: ((44, 112, 130), (22, 62, 80)), 1: (BLUE, NAVY), 2: (BLUE, NAVY)}[variant]
    c = Canvas(w, h, alpha=0.0)
    c.vgradient([(0, mix(light, SKY, 0.3)), (0.55, light), (1, dark)], (0, 0, w, body))
    c.shape(lambda x, y: y - body * 0.45, (0, 0, w, body * 0.5), WHITE, 0.07)
    if variant == 2:
        for k, (cx, r) in enumerate([(w - 120, 90), (w - 260, 60), (w - 40, 50)]):
            c.circle(cx, body * (0.2 + 0.3 * k), r, SKY, 0.14)
    elif variant == 0:
        c.shape(lambda x, y: (y - body * 0.5) - (x - w * 0.6) * 0.05, (0, 0, w, body), WHITE, 0.04)
    c.fill(lambda x, y: mix(light, WHITE, 0.4), (0, 0, w, 1))
    c.fill(lambda x, y: mix(dark, SHADOW, 0.5), (0, body - 1, w, body))
    for y in range(body, h):
        t = (y - body + 1) / (h - body + 1)
        a = 0.35 * (1 - t) ** 2
        for x in range(w):
            i = y * w + x
            c.r[i], c.g[i], c.b[i], c.a[i] = SHADOW[0], SHADOW[1], SHADOW[2], a
    return c


def rounded_panel(w, h):
    """A panel drawn as a nine-grid: white around the rounded corners (the
    colour its user leaves out), a pale fill and a soft border."""
    c = Canvas(w, h, WHITE)
    c.rounded_rect(0.5, 0.5, w - 0.5, h - 0.5, 10, mix(MIST, SLATE, 0.3))
    c.rounded_rect(1.5, 1.5, w - 1.5, h - 1.5, 9, None, colour_at=lambda x, y: mix(PALE, MIST, y / h))
    return c


def list_item(w, h):
    c = Canvas(w, h, WHITE)
    c.rounded_rect(0.5, 0.5, w - 0.5, h - 0.5, 4, SKY)
    c.rounded_rect(1.5, 1.5, w - 1.5, h - 1.5, 3, None, colour_at=lambda x, y: mix(WHITE, PALE, y / h))
    c.rounded_rect(4, 4, 8, h - 4, 2, TEAL)
    return c


def tile(w, h):
    """Tiled behind the left-column buttons: the column's colours sideways,
    plain downwards."""
    c = Canvas(w, h)
    c.hgradient([(0, NAVY), (0.85, BLUE), (1, mix(BLUE, SKY, 0.5))])
    return c


def end_cap(w, h, colour=BLUE):
    c = Canvas(w, h)
    c.vgradient([(0, mix(colour, WHITE, 0.35)), (1, colour)])
    c.fill(lambda x, y: mix(colour, NAVY, 0.5), (0, 0, 1, h))
    return c


def dots(w, h):
    c = Canvas(w, h, PALE)
    c.fill(lambda x, y: MIST, (w // 2, h // 2, w // 2 + 1, h // 2 + 1))
    return c


def check_glyph(w, h):
    """A check mark on white, shown without a transparent colour."""
    c = Canvas(w, h, WHITE)
    glyph_draw(c, "check", w / 2, h / 2, w * 0.85, TEAL)
    return c


def bullet(w, h):
    def draw(c):
        c.circle(w / 2, h / 2, w * 0.42, None, colour_at=lambda x, y: mix(mix(TEAL, WHITE, 0.4), TEAL, y / h))
        c.circle(w / 2 - 1, h / 2 - 1.2, w * 0.14, WHITE, 0.6)
    return keyed(w, h, draw)


def wizard_top(w, h):
    c = bar(w, h, seed=93, emblem_name="document")
    return c


def wizard_page(w, h):
    c = Canvas(w, h)
    c.vgradient([(0, WHITE), (1, PALE)])
    c.circle(w * 0.95, h * 1.1, h * 0.7, MIST, 0.35)
    c.circle(w * 0.05, -h * 0.2, h * 0.5, MIST, 0.25)
    return c


# ---- the catalogue's pictures -----------------------------------------------
# (resource id, kind, width, height, drawing); kind is bmp, bmp8, jpg or png.

def pictures():
    L = left_column
    # The wide buttons of the panels: white labels right of a glyph.
    wide_buttons = [
        (6045, "up"),
        (6046, "down"),
        (6047, "check"),
        (6048, "document"),
        (6050, "envelope"),
        (6095, "person"),
        (6163, "plus"),
        (6164, "left"),
        (6165, "right"),
        (6166, "pencil"),
        (6167, "cross"),
    ]
    listed = [
        (4, "jpg", 570, 369, lambda w, h: panel(w, h, "document", 4)),
        (6020, "bmp", 135, 45, lambda w, h: button(w, h, NAVY)),
        (6021, "bmp", 135, 45, lambda w, h: button(w, h, BLUE)),
        (6022, "bmp", 135, 45, lambda w, h: button(w, h, TEAL)),
        (6023, "bmp", 135, 45, lambda w, h: button(w, h, SLATE)),
        (6024, "jpg", 619, 353, lambda w, h: panel(w, h, "briefcase", 6024)),
        (6024, "bmp", 120, 30, lambda w, h: button(w, h, BLUE, light=True)),
        (6026, "jpg", 484, 242, lambda w, h: panel(w, h, "envelope", 6026)),
        (6027, "bmp", 214, 111, lambda w, h: bar(w, h, seed=6027, emblem_name="document")),
        (6028, "bmp", 112, 27, lambda w, h: button(w, h, BLUE)),
        (6029, "bmp", 6, 27, lambda w, h: end_cap(w, h)),
        (6031, "bmp", 112, 27, lambda w, h: button(w, h, BLUE, pressed=True)),
        (6033, "bmp", 3, 3, dots),
        (6034, "bmp", 273, 32, lambda w, h: bar(w, h, seed=6034)),
        (6035, "bmp", 140, 12, tile),
        (6038, "bmp", 87, 94, lambda w, h: card(w, h, "document", 6038)),
        (6040, "bmp", 144, 23, lambda w, h: button(w, h, SLATE, light=True)),
        (6051, "bmp", 135, 120, lambda w, h: card(w, h, "briefcase", 6051)),
        (6052, "bmp", 65, 20, lambda w, h: button(w, h, BLUE, light=True)),
        (6053, "bmp", 65, 20, lambda w, h: button(w, h, BLUE, light=True, pressed=True)),
        (6055, "bmp", 130, 23, lambda w, h: button(w, h, TEAL)),
        (6056, "bmp", 5, 21, lambda w, h: end_cap(w, h, TEAL)),
        (6059, "bmp", 138, 46, lambda w, h: round_buttons(w, h, "checklist")),
        (6061, "bmp", 172, 24, lambda w, h: bar(w, h, seed=6061)),
        (6063, "bmp", 69, 69, lambda w, h: card(w, h, "person", 6063)),
        (6068, "jpg", 500, 190, lambda w, h: panel(w, h, "globe", 6068)),
        (6071, "bmp", 90, 90, rounded_panel),
        (6072, "bmp", 69, 71, lambda w, h: card(w, h, "envelope", 6072)),
        (6073, "bmp", 200, 33, list_item),
        (6074, "bmp", 585, 247, theme_list),
        (6075, "bmp8", 108, 101, lambda w, h: card(w, h, "chart", 6075)),
        (6077, "bmp8", 108, 101, lambda w, h: card(w, h, "checklist", 6077)),
        (6080, "bmp", 120, 30, lambda w, h: button(w, h, TEAL, light=True)),
        (6084, "bmp", 224, 40, lambda w, h: bar(w, h, seed=6084, emblem_name="briefcase")),
        (6087, "jpg", 567, 369, lambda w, h: panel(w, h, "chart", 6087)),
        (6091, "jpg", 346, 338, screen),
        (6093, "jpg", 100, 100, lambda w, h: card(w, h, "document", 6093)),
        (6094, "bmp", 402, 30, lambda w, h: bar(w, h, seed=6094)),
        (6096, "bmp8", 594, 272, lambda w, h: illustration(w, h, "document", 6096)),
        (6098, "bmp", 120, 30, lambda w, h: button(w, h, SLATE, light=True)),
        (6099, "bmp", 404, 28, lambda w, h: bar(w, h, seed=6099)),
        (6100, "bmp", 57, 15, lambda w, h: glyph_strip(w, h, ["left", "down", "right"])),
        (6101, "bmp", 16, 15, lambda w, h: glyph_strip(w, h, ["up"])),
        (6102, "bmp", 16, 15, lambda w, h: glyph_strip(w, h, ["down"])),
        (6103, "bmp", 16, 15, lambda w, h: glyph_strip(w, h, ["left"])),
        (6104, "bmp", 16, 15, lambda w, h: glyph_strip(w, h, ["right"])),
        (6106, "bmp", 128, 32, lambda w, h: glyph_strip(w, h, ["document", "envelope", "checklist", "person"])),
        (6108, "jpg", 498, 407, lambda w, h: panel(w, h, "person", 6108)),
        (6110, "bmp", 120, 30, lambda w, h: button(w, h, NAVY, light=True)),
        (6112, "bmp", 10, 10, grip),
        (6118, "bmp", 47, 47, footer),
        (6119, "bmp", 630, 64, lambda w, h: bar(w, h, seed=6119, emblem_name="checklist")),
        (6120, "jpg", 630, 332, lambda w, h: panel(w, h, "checklist", 6120)),
        (6121, "jpg", 630, 332, lambda w, h: panel(w, h, "chart", 6121)),
        (6132, "jpg", 100, 100, lambda w, h: card(w, h, "person", 6132)),
        (6137, "jpg", 200, 300, lambda w, h: L(w, h, "document", 6137)),
        (6147, "jpg", 200, 300, lambda w, h: L(w, h, "coins", 6147)),
        (6148, "jpg", 200, 337, lambda w, h: L(w, h, "checklist", 6148)),
        (6149, "jpg", 158, 300, lambda w, h: L(w, h, "chart", 6149)),
        (6150, "jpg", 146, 300, lambda w, h: L(w, h, "globe", 6150)),
        (6151, "jpg", 157, 300, lambda w, h: L(w, h, "envelope", 6151)),
        (6152, "jpg", 200, 350, lambda w, h: L(w, h, "document", 6152)),
        (6153, "jpg", 200, 364, lambda w, h: L(w, h, "person", 6153)),
        (6154, "jpg", 200, 303, lambda w, h: L(w, h, "chart", 6154)),
        (6155, "jpg", 200, 363, lambda w, h: L(w, h, "cap", 6155)),
        (6156, "jpg", 200, 351, lambda w, h: L(w, h, "briefcase", 6156)),
        (6157, "jpg", 200, 359, lambda w, h: L(w, h, "document", 6157)),
        (6159, "jpg", 200, 300, lambda w, h: L(w, h, "envelope", 6159)),
        (6160, "jpg", 200, 303, lambda w, h: L(w, h, "checklist", 6160)),
        (6161, "jpg", 200, 392, lambda w, h: L(w, h, "globe", 6161)),
        (6162, "jpg", 176, 300, lambda w, h: L(w, h, "person", 6162)),
        (6168, "jpg", 200, 350, lambda w, h: L(w, h, "cap", 6168)),
        (6169, "jpg", 200, 327, lambda w, h: L(w, h, "briefcase", 6169)),
        (6170, "jpg", 200, 299, lambda w, h: L(w, h, "document", 6170)),
        (6171, "jpg", 200, 317, lambda w, h: L(w, h, "person", 6171)),
        (6181, "bmp", 12, 12, check_glyph),
        (6182, "jpg", 50, 91, lambda w, h: L(w, h, "document", 6182)),
        (6185, "jpg", 200, 89, lambda w, h: bar(w, h, seed=6185, emblem_name="briefcase")),
        (6189, "bmp", 13, 13, bullet),
        (6190, "jpg", 161, 320, progress),
        (6193, "jpg", 346, 84, lambda w, h: video_side(w, h, "top")),
        (6194, "jpg", 346, 65, lambda w, h: video_side(w, h, "middle")),
        (6195, "jpg", 346, 85, lambda w, h: video_side(w, h, "bottom")),
        (6198, "jpg", 250, 187, lambda w, h: L(w, h, "lock", 6198)),
        (6199, "bmp8", 500, 230, lambda w, h: illustration(w, h, "briefcase", 6199)),
        (6200, "png", 774, 363, wizard_page),
        (6201, "png", 774, 64, footer),
        (6202, "png", 774, 64, wizard_top),
        (6203, "png", 1024, 64, lambda w, h: title_bar(2)),
        (6204, "png", 1024, 64, lambda w, h: title_bar(0)),
        (6205, "png", 1024, 64, lambda w, h: title_bar(1)),
        (6206, "png", 214, 363, lambda w, h: L(w, h, "document", 6206)),
    ]
    listed += [(rid, "bmp", 330, 35, lambda w, h, g=glyph: button(w, h, BLUE, g)) for rid, glyph in wide_buttons]
    return sorted(listed, key=lambda p: p[0])


RC_TYPES = {"bmp": "BITMAP", "bmp8": "BITMAP", "jpg": "JPEG", "png": "PNG"}
EXTENSIONS = {"bmp": "bmp", "bmp8": "bmp", "jpg": "jpg", "png": "png"}


def write_pictures(listed, out, script, jpegenc, quality):
    """Draws each listed picture into out and writes images.rc2 beside it,
    naming script as the writer; JPEG drafts go through jpegenc."""
    out.mkdir(parents=True, exist_ok=True)
    rc = ["// Written by %s with the pictures it names." % script, ""]
    jpeg_jobs = []
    with tempfile.TemporaryDirectory() as drafts:
        for rid, kind, w, h, draw in listed:
            c = draw(w, h)
            assert (c.width, c.height) == (w, h), (rid, kind)
            name = "%d.%s" % (rid, EXTENSIONS[kind])
            if kind == "bmp":
                write_bmp24(c, out / name)
            elif kind == "bmp8":
                write_bmp8(c, out / name)
            elif kind == "png":
                write_png(c, out / name)
            else:
                draft = pathlib.Path(drafts) / ("%d.png" % rid)
                c.flatten(WHITE)
                write_png(c, draft, alpha=False)
                jpeg_jobs += [str(draft), str(out / name)]
            rc.append('%-5d %-6s "images/%s"' % (rid, RC_TYPES[kind], name))
            print(name, file=sys.stderr)
        subprocess.run([jpegenc, str(quality)] + jpeg_jobs, check=True)
    (out.parent / "images.rc2").write_text("\n".join(rc) + "\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--jpegenc", required=True, help="the jpegenc tool of tools/art")
    parser.add_argument("--quality", type=int, default=90)
    args = parser.parse_args()
    write_pictures(pictures(), OUT, "tools/art/vt10ui01/draw.py", args.jpegenc, args.quality)


if __name__ == "__main__":
    main()
