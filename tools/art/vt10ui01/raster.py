"""A small anti-aliased rasteriser and the image writers the artwork needs.

Shapes are given by signed distance functions (negative inside); a pixel's
coverage is its centre's distance clamped to one pixel, which gives smooth
edges without supersampling.  Colours are (r, g, b) tuples of 0..255.
"""
import importlib.util
import math
import pathlib
import struct
import subprocess
import tempfile
import zlib


def clamp(v, lo=0.0, hi=1.0):
    return lo if v < lo else hi if v > hi else v


def mix(c0, c1, t):
    return tuple(a + (b - a) * t for a, b in zip(c0, c1))


class Canvas:
    def __init__(self, width, height, colour=(255, 255, 255), alpha=1.0):
        self.width = width
        self.height = height
        n = width * height
        self.r = [float(colour[0])] * n
        self.g = [float(colour[1])] * n
        self.b = [float(colour[2])] * n
        self.a = [float(alpha)] * n

    # ---- whole-area fills ------------------------------------------------

    def fill(self, colour_at, box=None):
        """Paints colour_at(x, y) -> (r, g, b) opaquely over box."""
        x0, y0, x1, y1 = box or (0, 0, self.width, self.height)
        for y in range(max(0, y0), min(self.height, y1)):
            row = y * self.width
            for x in range(max(0, x0), min(self.width, x1)):
                c = colour_at(x, y)
                i = row + x
                self.r[i], self.g[i], self.b[i] = c
                self.a[i] = 1.0

    def vgradient(self, stops, box=None):
        """Top-to-bottom gradient through stops [(t, colour), ...]."""
        x0, y0, x1, y1 = box or (0, 0, self.width, self.height)
        h = max(1, y1 - y0 - 1)
        rows = {y: ramp(stops, (y - y0) / h) for y in range(y0, y1)}
        self.fill(lambda x, y: rows[y], box)

    def hgradient(self, stops, box=None):
        x0, y0, x1, y1 = box or (0, 0, self.width, self.height)
        w = max(1, x1 - x0 - 1)
        cols = {x: ramp(stops, (x - x0) / w) for x in range(x0, x1)}
        self.fill(lambda x, y: cols[x], box)

    # ---- shapes ----------------------------------------------------------

    def shape(self, sdf, box, colour, opacity=1.0, colour_at=None):
        """Blends colour (or colour_at(x, y)) where sdf(x, y) < 0, with an
        anti-aliased edge, limited to box (x0, y0, x1, y1)."""
        x0, y0, x1, y1 = (int(math.floor(box[0])) - 1, int(math.floor(box[1])) - 1,
                          int(math.ceil(box[2])) + 1, int(math.ceil(box[3])) + 1)
        for y in range(max(0, y0), min(self.height, y1)):
            row = y * self.width
            py = y + 0.5
            for x in range(max(0, x0), min(self.width, x1)):
                cov = clamp(0.5 - sdf(x + 0.5, py)) * opacity
                if cov <= 0.0:
                    continue
                c = colour_at(x, y) if colour_at else colour
                self.blend(row + x, c, cov)

    def blend(self, i, c, cov):
        """Source-over of colour c with coverage cov onto pixel i."""
        a = self.a[i]
        out_a = cov + a * (1.0 - cov)
        if out_a <= 0.0:
            return
        k = a * (1.0 - cov)
        self.r[i] = (c[0] * cov + self.r[i] * k) / out_a
        self.g[i] = (c[1] * cov + self.g[i] * k) / out_a
        self.b[i] = (c[2] * cov + self.b[i] * k) / out_a
        self.a[i] = out_a

    def rounded_rect(self, x0, y0, x1, y1, radius, colour, opacity=1.0, colour_at=None):
        self.shape(sdf_rounded_rect(x0, y0, x1, y1, radius), (x0, y0, x1, y1), colour, opacity, colour_at)

    def rounded_frame(self, x0, y0, x1, y1, radius, width, colour, opacity=1.0):
        inner = sdf_rounded_rect(x0, y0, x1, y1, radius)
        self.shape(lambda x, y: abs(inner(x, y) + width / 2) - width / 2, (x0, y0, x1, y1), colour, opacity)

    def circle(self, cx, cy, radius, colour, opacity=1.0, colour_at=None):
        self.shape(lambda x, y: math.hypot(x - cx, y - cy) - radius,
                   (cx - radius, cy - radius, cx + radius, cy + radius), colour, opacity, colour_at)

    def ring(self, cx, cy, radius, width, colour, opacity=1.0, arc=None):
        """A circle outline; arc (from, to) in degrees, 0 at the right,
        counter-clockwise with y up, limits it to a part."""
        def sdf(x, y):
            d = abs(math.hypot(x - cx, y - cy) - radius) - width / 2
            if arc is not None:
                angle = math.degrees(math.atan2(cy - y, x - cx)) % 360
                lo, hi = arc
                inside = lo <= angle <= hi if lo <= hi else angle >= lo or angle <= hi
                if not inside:
                    return 1.0
            return d
        r = radius + width
        self.shape(sdf, (cx - r, cy - r, cx + r, cy + r), colour, opacity)

    def line(self, x0, y0, x1, y1, width, colour, opacity=1.0):
        """A stroke with round caps."""
        sdf = sdf_segment(x0, y0, x1, y1, width / 2)
        pad = width
        self.shape(sdf, (min(x0, x1) - pad, min(y0, y1) - pad, max(x0, x1) + pad, max(y0, y1) + pad),
                   colour, opacity)

    def polyline(self, points, width, colour, opacity=1.0):
        segments = [sdf_segment(*points[i], *points[i + 1], width / 2) for i in range(len(points) - 1)]
        xs = [p[0] for p in points]
        ys = [p[1] for p in points]
        self.shape(lambda x, y: min(s(x, y) for s in segments),
                   (min(xs) - width, min(ys) - width, max(xs) + width, max(ys) + width), colour, opacity)

    def polygon(self, points, colour, opacity=1.0, colour_at=None):
        """A convex polygon, its points in either order."""
        edges = []
        n = len(points)
        area = sum(points[i][0] * points[(i + 1) % n][1] - points[(i + 1) % n][0] * points[i][1]
                   for i in range(n))
        if area < 0:
            # The outward normals below assume the other winding.
            points = list(reversed(points))
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[(i + 1) % n]
            length = math.hypot(bx - ax, by - ay) or 1.0
            edges.append((ax, ay, (by - ay) / length, -(bx - ax) / length))

        def sdf(x, y):
            return max((x - ax) * nx + (y - ay) * ny for ax, ay, nx, ny in edges)
        xs = [p[0] for p in points]
        ys = [p[1] for p in points]
        self.shape(sdf, (min(xs), min(ys), max(xs), max(ys)), colour, opacity, colour_at)

    # ---- composition -----------------------------------------------------

    def paste(self, other, ox, oy):
        """Draws another canvas over this one at (ox, oy), by its alpha."""
        for y in range(other.height):
            ty = oy + y
            if not 0 <= ty < self.height:
                continue
            for x in range(other.width):
                tx = ox + x
                if not 0 <= tx < self.width:
                    continue
                j = y * other.width + x
                if other.a[j] > 0:
                    self.blend(ty * self.width + tx, (other.r[j], other.g[j], other.b[j]), other.a[j])

    def key_out(self, key, threshold=0.5):
        """Makes every pixel whose alpha is below threshold the key colour
        and every other pixel opaque: the transparent-colour convention of
        bitmaps drawn with a colour left out."""
        for i in range(self.width * self.height):
            if self.a[i] < threshold:
                self.r[i], self.g[i], self.b[i] = key
            self.a[i] = 1.0

    def flatten(self, background):
        """Composes the canvas over an opaque background colour."""
        for i in range(self.width * self.height):
            a = self.a[i]
            self.r[i] = self.r[i] * a + background[0] * (1 - a)
            self.g[i] = self.g[i] * a + background[1] * (1 - a)
            self.b[i] = self.b[i] * a + background[2] * (1 - a)
            self.a[i] = 1.0

    def rgb_rows(self):
        """Rows of (r, g, b) byte triples, top row first."""
        def byte(v):
            return 0 if v < 0 else 255 if v > 255 else int(v + 0.5)
        for y in range(self.height):
            row = y * self.width
            yield [(byte(self.r[i]), byte(self.g[i]), byte(self.b[i])) for i in range(row, row + self.width)]

    def alpha_row(self, y):
        row = y * self.width
        return [int(clamp(self.a[i]) * 255 + 0.5) for i in range(row, row + self.width)]


def ramp(stops, t):
    """The colour at t of a gradient through stops [(t, colour), ...]."""
    t = clamp(t)
    for (t0, c0), (t1, c1) in zip(stops, stops[1:]):
        if t <= t1:
            return mix(c0, c1, 0 if t1 == t0 else (t - t0) / (t1 - t0))
    return stops[-1][1]


def sdf_rounded_rect(x0, y0, x1, y1, radius):
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    hx, hy = (x1 - x0) / 2 - radius, (y1 - y0) / 2 - radius

    def sdf(x, y):
        qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
        outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
        return outside + min(max(qx, qy), 0.0) - radius
    return sdf


def sdf_segment(x0, y0, x1, y1, half_width):
    dx, dy = x1 - x0, y1 - y0
    length2 = dx * dx + dy * dy or 1.0

    def sdf(x, y):
        t = clamp(((x - x0) * dx + (y - y0) * dy) / length2)
        return math.hypot(x - x0 - t * dx, y - y0 - t * dy) - half_width
    return sdf


# ---- writers ---------------------------------------------------------------

def write_bmp24(canvas, path):
    """A bottom-up 24-bit BMP file."""
    stride = (canvas.width * 3 + 3) & ~3
    rows = list(canvas.rgb_rows())
    bits = bytearray()
    for row in reversed(rows):
        line = bytearray()
        for r, g, b in row:
            line += bytes((b, g, r))
        bits += line + b"\0" * (stride - len(line))
    write_bmp(path, canvas.width, canvas.height, 24, b"", bytes(bits), 0)


def write_bmp8(canvas, path):
    """A bottom-up 8-bit BMP file with a palette of the image's own colours:
    the 256 most frequent colours at 5 bits per channel, each pixel mapped to
    the nearest entry."""
    rows = list(canvas.rgb_rows())
    counts = {}
    for row in rows:
        for r, g, b in row:
            key = (r >> 3, g >> 3, b >> 3)
            counts[key] = counts.get(key, 0) + 1
    chosen = sorted(counts, key=lambda k: -counts[k])[:256]
    palette = [((r << 3) | (r >> 2), (g << 3) | (g >> 2), (b << 3) | (b >> 2)) for r, g, b in chosen]
    nearest = {}

    def index(c):
        found = nearest.get(c)
        if found is None:
            found = min(range(len(palette)),
                        key=lambda i: (palette[i][0] - c[0]) ** 2 + (palette[i][1] - c[1]) ** 2
                        + (palette[i][2] - c[2]) ** 2)
            nearest[c] = found
        return found
    stride = (canvas.width + 3) & ~3
    bits = bytearray()
    for row in reversed(rows):
        line = bytes(index(c) for c in row)
        bits += line + b"\0" * (stride - len(line))
    table = b"".join(bytes((b, g, r, 0)) for r, g, b in palette)
    write_bmp(path, canvas.width, canvas.height, 8, table, bytes(bits), len(palette))


def write_bmp(path, width, height, bit_count, table, bits, colours_used):
    header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bit_count, 0, len(bits), 2835, 2835,
                         colours_used, 0)
    offset = 14 + len(header) + len(table)
    with open(path, "wb") as f:
        f.write(b"BM" + struct.pack("<IHHI", offset + len(bits), 0, 0, offset) + header + table + bits)


def write_png(canvas, path, alpha=True):
    """An 8-bit RGBA PNG (RGB when alpha is False)."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    raw = bytearray()
    for y, row in enumerate(canvas.rgb_rows()):
        raw.append(0)
        if alpha:
            for (r, g, b), a in zip(row, canvas.alpha_row(y)):
                raw += bytes((r, g, b, a))
        else:
            for r, g, b in row:
                raw += bytes((r, g, b))
    colour_type = 6 if alpha else 2
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n"
                + chunk(b"IHDR", struct.pack(">IIBBBBB", canvas.width, canvas.height, 8, colour_type, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def write_jpeg(canvas, path, jpegenc, quality, background=(255, 255, 255)):
    """A baseline JPEG: the canvas flattened on the background, drafted as a
    PNG and encoded by the jpegenc tool of tools/art."""
    with tempfile.TemporaryDirectory() as drafts:
        draft = pathlib.Path(drafts) / "draft.png"
        canvas.flatten(background)
        write_png(canvas, draft, alpha=False)
        subprocess.run([jpegenc, str(quality), str(draft), str(path)], check=True)


def art_script(folder):
    """The drawing script (draw.py) of another folder of tools/art, loaded
    as a module, for the colours, picture styles and writers it defines."""
    path = pathlib.Path(__file__).resolve().parents[1] / folder / "draw.py"
    found = importlib.util.spec_from_file_location(folder.lower() + "_draw", path)
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    return module
