#!/usr/bin/env python3
"""Writes the small images and data that uisupport_test.rc compiles in.

strip.bmp   80 x 16, 24-bit: five 16 x 16 glyphs in five colours.
key.png     4 x 4 RGB: magenta where the image is to be transparent.
tiny.jpg    16 x 8 greyscale baseline JPEG: a dark and a light 8 x 8 block.
text.bin    bytes of a text resource with a zero byte inside.
wide.png    200 x 100 and tall.png 100 x 200: blue with a red top-left
            pixel, for the layouts of the owner-drawn static.
"""
import pathlib
import struct
import zlib

HERE = pathlib.Path(__file__).parent

GLYPH_COLOURS = [(255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 0), (0, 255, 255)]
MAGENTA = (255, 0, 255)
KEY_PIXELS = [
    [MAGENTA, MAGENTA, MAGENTA, MAGENTA],
    [MAGENTA, (0, 0, 128), (0, 0, 128), MAGENTA],
    [MAGENTA, (0, 0, 128), (0, 128, 0), MAGENTA],
    [MAGENTA, MAGENTA, MAGENTA, MAGENTA],
]


def bmp(width, height, pixel):
    """A bottom-up 24-bit BMP file; pixel(x, y) gives (r, g, b)."""
    stride = (width * 3 + 3) & ~3
    rows = b""
    for y in reversed(range(height)):
        row = b"".join(bytes((b, g, r)) for r, g, b in (pixel(x, y) for x in range(width)))
        rows += row + b"\0" * (stride - len(row))
    header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    return b"BM" + struct.pack("<IHHI", 14 + len(header) + len(rows), 0, 0, 14 + len(header)) + header + rows


def png(pixels):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    height, width = len(pixels), len(pixels[0])
    rows = b"".join(b"\0" + b"".join(bytes(p) for p in row) for row in pixels)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def jpeg_flat_blocks(levels, height=8):
    """A greyscale baseline JPEG of 8 x 8 blocks in one row, each block one
    flat grey level: only the DC coefficient of each block is coded."""
    width = 8 * len(levels)

    def segment(marker, payload):
        return b"\xff" + bytes([marker]) + struct.pack(">H", len(payload) + 2) + payload

    dqt = segment(0xDB, b"\x00" + bytes([8] * 64))  # with 8 the quantised DC is level - 128
    sof = segment(0xC0, struct.pack(">BHHB", 8, height, width, 1) + bytes([1, 0x11, 0]))
    # DC table: categories 0-11, all 4-bit codes 0000..1011.
    dc_bits = [0, 0, 0, 12] + [0] * 12
    dht_dc = segment(0xC4, b"\x00" + bytes(dc_bits) + bytes(range(12)))
    # AC table: only end-of-block, coded as the single bit 0.
    dht_ac = segment(0xC4, b"\x10" + bytes([1] + [0] * 15) + b"\x00")
    sos = segment(0xDA, bytes([1, 1, 0x00, 0, 63, 0]))

    bits = []
    previous = 0
    for level in levels:
        dc = level - 128
        diff = dc - previous
        previous = dc
        size = abs(diff).bit_length()
        bits += [int(b) for b in format(size, "04b")]
        if size:
            value = diff if diff > 0 else diff + (1 << size) - 1
            bits += [int(b) for b in format(value, "0%db" % size)]
        bits.append(0)  # end of block
    bits += [1] * (-len(bits) % 8)
    data = bytearray()
    for i in range(0, len(bits), 8):
        byte = int("".join(map(str, bits[i:i + 8])), 2)
        data.append(byte)
        if byte == 0xFF:
            data.append(0)
    return b"\xff\xd8" + dqt + sof + dht_dc + dht_ac + sos + bytes(data) + b"\xff\xd9"


def main():
    (HERE / "strip.bmp").write_bytes(bmp(80, 16, lambda x, y: GLYPH_COLOURS[x // 16]))
    (HERE / "key.png").write_bytes(png(KEY_PIXELS))
    (HERE / "tiny.jpg").write_bytes(jpeg_flat_blocks([32, 224]))
    for name, (width, height) in (("wide.png", (200, 100)), ("tall.png", (100, 200))):
        pixels = [[(255, 0, 0) if (x, y) == (0, 0) else (0, 0, 255) for x in range(width)] for y in range(height)]
        (HERE / name).write_bytes(png(pixels))
    (HERE / "text.bin").write_bytes(b"Hello, resource\0not part of the text")


if __name__ == "__main__":
    main()
