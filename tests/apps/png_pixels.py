#!/usr/bin/env python3
"""Reads the 8-bit RGB PNG files the programs write (vantrel-cli --png and the
window's screenshots) for the tests in this folder.

As a module (the scripts run python3 with PYTHONPATH set to this folder):
    image = png_pixels.read(path)
    image.width, image.height, image.pixel(x, y) -> (r, g, b)
    image.count(test, x0, y0, x1, y1)   pixels of a region passing test
    runs(flags)                         (start, end) of each run of true flags
    COLOURS[name]                       the colour classes the tests look for

As a command:
    png_pixels.py size FILE                  prints "width height"
    png_pixels.py count FILE CLASS...        prints the pixels of each class
                                             (COLOURS), separated by spaces

A file that is not a whole 8-bit RGB PNG (bad signature, a chunk whose CRC
does not match, no IEND, another pixel format) fails with a message.
"""
import struct
import sys
import zlib

SIGNATURE = b"\x89PNG\r\n\x1a\n"

# The colours the programs draw with, as tests recognise them.
COLOURS = {
    # The curve or data colour of a single item (pure blue).
    "blue": lambda p: p[2] > 200 and p[0] < 60 and p[1] < 60,
    # Pure red (a fitted regression curve).
    "red": lambda p: p[0] > 200 and p[1] < 60 and p[2] < 60,
    # The highlight green of selected analysis labels.
    "green": lambda p: p[1] > 200 and p[0] < 60 and p[2] < 60,
    # The x axis of a 3D view (pure green, a stricter test than "green").
    "axis": lambda p: p[1] > 200 and p[0] < 40 and p[2] < 40,
    # A 3D surface: the two ends of its default gradient (blue and red),
    # shaded, with little green.
    "surface": lambda p: p[1] < 40 and max(p[0], p[2]) > 90,
    # Anything that is not the white (or near white) background.
    "drawn": lambda p: min(p) < 200,
    # Text and lines.
    "dark": lambda p: max(p) < 80,
    "black": lambda p: p == (0, 0, 0),
}


class PngError(Exception):
    pass


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def _unfilter(kind, line, prev):
    """Undoes one row's filter in place (3 bytes per pixel)."""
    n = len(line)
    if kind == 0:
        return
    if kind == 1:
        for i in range(3, n):
            line[i] = (line[i] + line[i - 3]) & 255
    elif kind == 2:
        for i in range(n):
            line[i] = (line[i] + prev[i]) & 255
    elif kind == 3:
        for i in range(n):
            a = line[i - 3] if i >= 3 else 0
            line[i] = (line[i] + (a + prev[i]) // 2) & 255
    elif kind == 4:
        for i in range(n):
            a = line[i - 3] if i >= 3 else 0
            c = prev[i - 3] if i >= 3 else 0
            line[i] = (line[i] + _paeth(a, prev[i], c)) & 255
    else:
        raise PngError(f"unknown row filter {kind}")


class Image:
    def __init__(self, width, height, rows):
        self.width = width
        self.height = height
        self.rows = rows  # one bytearray of r, g, b triples per row

    def pixel(self, x, y):
        return tuple(self.rows[y][3 * x:3 * x + 3])

    def count(self, test, x0=0, y0=0, x1=None, y1=None):
        """Pixels of the region [x0, x1) x [y0, y1) (clipped) passing test."""
        x1 = self.width if x1 is None else min(x1, self.width)
        y1 = self.height if y1 is None else min(y1, self.height)
        return sum(1 for y in range(y0, y1) for x in range(x0, x1) if test(self.pixel(x, y)))


def read(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != SIGNATURE:
        raise PngError(f"{path}: not a PNG")
    pos, header, idat, ended = 8, None, b"", False
    while pos + 12 <= len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if len(body) != length or pos + 12 + length > len(data):
            raise PngError(f"{path}: chunk {kind!r} cut short")
        (crc,) = struct.unpack(">I", data[pos + 8 + length:pos + 12 + length])
        if zlib.crc32(kind + body) != crc:
            raise PngError(f"{path}: bad CRC in chunk {kind!r}")
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            ended = True
            break
        pos += 12 + length
    if header is None or not ended:
        raise PngError(f"{path}: no IHDR or no IEND")
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour != 2 or interlace != 0:
        raise PngError(f"{path}: not 8-bit RGB without interlacing")
    raw = zlib.decompress(idat)
    stride = width * 3
    if len(raw) != height * (stride + 1):
        raise PngError(f"{path}: {len(raw)} bytes of pixels for {width} x {height}")
    rows, prev = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        line = bytearray(raw[start + 1:start + 1 + stride])
        _unfilter(raw[start], line, prev)
        rows.append(line)
        prev = line
    return Image(width, height, rows)


def runs(flags):
    """(start, end) of each run of true values in flags, end exclusive."""
    out, start = [], None
    for i, flag in enumerate(list(flags) + [False]):
        if flag and start is None:
            start = i
        elif not flag and start is not None:
            out.append((start, i))
            start = None
    return out


def main(argv):
    if len(argv) >= 3 and argv[1] == "size":
        image = read(argv[2])
        print(image.width, image.height)
        return 0
    if len(argv) >= 4 and argv[1] == "count" and all(c in COLOURS for c in argv[3:]):
        image = read(argv[2])
        print(*(image.count(COLOURS[c]) for c in argv[3:]))
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv))
    except (OSError, PngError, zlib.error) as e:
        print(f"png_pixels: {e}", file=sys.stderr)
        sys.exit(1)
