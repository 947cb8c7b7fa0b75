#!/usr/bin/env python3
"""Draws the ruler's pictures of the editor host library
(_Modules/KvEdit98/images/ruler/):

  marker icons (16 x 16, 32 bits a pixel with alpha), each drawn so that
  the pixel the ruler places it by lies where the ruler expects it:
    left_indent, first_indent, right_indent   the indent markers (column 4)
    tab_left (column 1), tab_center (column 4), tab_right (column 6)
    each also as *_mixed (the selection's paragraphs differ) and the tabs
    as *_hilite (the tab shown in the Tabs dialog)
  cursors (32 x 32, monochrome):
    move_indent.cur   over the right marker or the lower part of the left one
    move_tab.cur      over the upper part of the left marker or a tab stop
    move_first.cur    over the first-line marker
    scroll_left_0..5.cur, scroll_right_0..5.cur
                      the frames of the auto-scroll animations

    python3 tools/art/KvEdit98/ruler.py

The markers keep the classic look of the ruler: button-face grey bodies
with a black edge; the mixed forms are hatched with a grey edge; the
highlighted tab stops are navy.
"""
import pathlib
import struct
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "vt10ui01"))
from raster import Canvas, art_script  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parents[3]
OUT = ROOT / "_Modules" / "KvEdit98" / "images" / "ruler"


# The control module's script, whose monochrome cursor writer the ruler's
# cursors share.
CONTROL = art_script("Quillet")

BLACK = (0, 0, 0)
GREY = (128, 128, 128)
FACE = (192, 192, 192)
WHITE = (255, 255, 255)
NAVY = (0, 0, 160)

SIZE = 16


# ---- marker icons --------------------------------------------------------

def write_icon(canvas, path):
    """A one-image icon file: a 32-bit DIB with its alpha and an AND mask
    that leaves the transparent pixels out."""
    w, h = canvas.width, canvas.height
    rows = list(canvas.rgb_rows())
    xor = bytearray()
    mask = bytearray()
    stride = ((w + 31) // 32) * 4
    for y in reversed(range(h)):
        alpha = canvas.alpha_row(y)
        for x in range(w):
            r, g, b = rows[y][x]
            xor += bytes((b, g, r, alpha[x]))
        bits = bytearray(stride)
        for x in range(w):
            if alpha[x] < 128:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    header = struct.pack("<IiiHHIIiiII", 40, w, 2 * h, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
    image = header + bytes(xor) + bytes(mask)
    directory = struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", w, h, 0, 0, 1, 32, len(image), 6 + 16)
    path.write_bytes(directory + image)


def pixels(cells, body, edge):
    """A transparent canvas with the cells of a pixel map painted: '#' the
    edge colour, 'o' the body colour (a callable of x, y gives hatching)."""
    c = Canvas(SIZE, SIZE, WHITE, alpha=0.0)
    for y, row in enumerate(cells):
        for x, cell in enumerate(row):
            if cell == "#":
                c.fill(lambda px, py: edge, (x, y, x + 1, y + 1))
            elif cell == "o":
                colour = body(x, y) if callable(body) else body
                c.fill(lambda px, py, colour=colour: colour, (x, y, x + 1, y + 1))
    return c


# The pointer's column is 4 in the indent markers.
FIRST_INDENT = [
    "#########",
    "#ooooooo#",
    "#ooooooo#",
    ".#ooooo#.",
    "..#ooo#..",
    "...#o#...",
    "....#....",
]
UP_POINT = [
    "....#....",
    "...#o#...",
    "..#ooo#..",
    ".#ooooo#.",
    "#ooooooo#",
    "#ooooooo#",
    "#########",
]
LEFT_INDENT = UP_POINT + [
    "#########",
    "#ooooooo#",
    "#ooooooo#",
    "#ooooooo#",
    "#ooooooo#",
    "#########",
]
# Tab stops: the pointer's column is 1 (left), 4 (centre), 6 (right).
TAB_LEFT = [
    ".##",
    ".##",
    ".##",
    ".##",
    ".#######",
    ".#######",
]
TAB_CENTER = [
    "....##",
    "....##",
    "....##",
    "....##",
    "##########",
    "##########",
]
TAB_RIGHT = [
    ".....##",
    ".....##",
    ".....##",
    ".....##",
    "#######",
    "#######",
]


def hatch(x, y):
    return WHITE if (x + y) % 2 else FACE


def markers():
    indents = {"left_indent": LEFT_INDENT, "first_indent": FIRST_INDENT, "right_indent": UP_POINT}
    tabs = {"tab_left": TAB_LEFT, "tab_center": TAB_CENTER, "tab_right": TAB_RIGHT}
    out = {}
    for name, cells in indents.items():
        out[name] = pixels(cells, FACE, BLACK)
        out[name + "_mixed"] = pixels(cells, hatch, GREY)
    for name, cells in tabs.items():
        out[name] = pixels(cells, BLACK, BLACK)
        out[name + "_mixed"] = pixels([row.replace("#", "o") for row in cells], lambda x, y: GREY if (x + y) % 2 else WHITE, GREY)
        out[name + "_hilite"] = pixels(cells, NAVY, NAVY)
    return out


# ---- cursors -------------------------------------------------------------

def outlined(shape):
    """A cursor of a shape: the shape white, a one-pixel black edge around."""
    def edge(x, y):
        if shape(x, y):
            return False
        return any(shape(x + dx, y + dy) for dx in (-1, 0, 1) for dy in (-1, 0, 1))
    return shape, edge


def two_way_arrow(x, y):
    """A horizontal arrow with heads at both ends, centred on (15, 15)."""
    if 15 <= y <= 16 and 6 <= x <= 25:
        return True
    d = abs(y - 15.5)
    return (x <= 9 and x >= 2 + d and d <= 5) or (x >= 22 and x <= 29 - d and d <= 5)


def move_indent(x, y):
    # the arrow over an upward marker point
    return two_way_arrow(x, y) or (21 <= y <= 26 and abs(x - 15.5) <= (y - 20))


def move_tab(x, y):
    # the arrow over a small left-tab stop
    return two_way_arrow(x, y) or (14 <= x <= 15 and 20 <= y <= 26) or (14 <= x <= 20 and 25 <= y <= 26)


def move_first(x, y):
    # the arrow under a downward marker point
    return two_way_arrow(x, y) or (4 <= y <= 9 and abs(x - 15.5) <= (10 - y))


def scroll_frame(frame, leftwards):
    """An arrow pointing off the ruler's end with three chevrons that run
    towards its head as the frames advance."""
    def shape(x, y):
        xx = 31 - x if not leftwards else x
        d = abs(y - 15.5)
        if xx <= 9 and xx >= 2 + d and d <= 6:
            return True
        if 15 <= y <= 16 and 6 <= xx <= 27:
            return True
        for k in range(3):
            c = 12 + ((k * 5 + 15 - frame * 2) % 15)
            if d <= 4 and c + d <= xx <= c + d + 1:
                return True
        return False
    return shape


def cursors():
    hot = (15, 15)
    out = {}
    for name, shape in (("move_indent", move_indent), ("move_tab", move_tab), ("move_first", move_first)):
        inside, edge = outlined(shape)
        out[name] = CONTROL.cursor(32, hot, inside, edge)
    for frame in range(6):
        for side, leftwards in (("left", True), ("right", False)):
            inside, edge = outlined(scroll_frame(frame, leftwards))
            out["scroll_%s_%d" % (side, frame)] = CONTROL.cursor(32, hot, inside, edge)
    return out


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    for name, canvas in markers().items():
        write_icon(canvas, OUT / (name + ".ico"))
    for name, data in cursors().items():
        (OUT / (name + ".cur")).write_bytes(data)


if __name__ == "__main__":
    main()
