#!/usr/bin/env python3
"""Writes sample.png, the 2x2 RGB image that sample.rc compiles in."""
import pathlib
import struct
import zlib


def chunk(kind: bytes, data: bytes) -> bytes:
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def main() -> None:
    pixels = [(255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 255)]
    rows = b"".join(b"\x00" + bytes(sum(pixels[y * 2:y * 2 + 2], ())) for y in range(2))
    png = (b"\x89PNG\r\n\x1a\n"
           + chunk(b"IHDR", struct.pack(">IIBBBBB", 2, 2, 8, 2, 0, 0, 0))
           + chunk(b"IDAT", zlib.compress(rows))
           + chunk(b"IEND", b""))
    (pathlib.Path(__file__).parent / "sample.png").write_bytes(png)


if __name__ == "__main__":
    main()
