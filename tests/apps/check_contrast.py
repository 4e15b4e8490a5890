"""The coastline of a heat map against its cells, in two renderings of one map.

check_contrast.py WITH.png WITHOUT.png: the map rendered with its land and without it. The
pixels that differ are the coastline's (its halo and its line); each is grouped by the colour
of the cell under it (the pixel without the land); greys (the frame, the patterns of cells
without a value or never covered) are not the scale's and are left out. Over every cell colour with enough
coastline pixels to judge, some coastline pixels must stand far from that colour (RGB
distance at least 150 of 441), so that the coastline reads over each colour of the scale.
Exit 0 when it does, 1 with the colours where it does not. Reads 8-bit RGB or RGBA PNGs,
non-interlaced, with the standard library only.
"""
import math
import struct
import sys
import zlib


def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit("%s: not a PNG" % path)
    pos, idat, width, height, channels = 8, b"", 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 6) or interlace:
                raise SystemExit("%s: not 8-bit RGB(A) non-interlaced" % path)
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return width, height, channels, rows


def main():
    w1, h1, c1, with_land = read_png(sys.argv[1])
    w2, h2, c2, without = read_png(sys.argv[2])
    if (w1, h1) != (w2, h2):
        raise SystemExit("the renderings differ in size")
    farthest = {}  # cell colour: [coastline pixels, largest distance]
    for y in range(h1):
        for x in range(w1):
            a = tuple(with_land[y][x * c1:x * c1 + 3])
            b = tuple(without[y][x * c2:x * c2 + 3])
            if a == b or b[0] == b[1] == b[2]:
                continue  # no coastline, or over the greys of the furniture and patterns
            entry = farthest.setdefault(b, [0, 0.0])
            entry[0] += 1
            entry[1] = max(entry[1], math.dist(a, b))
    judged = {k: v for k, v in farthest.items() if v[0] >= 20}
    weak = {k: v for k, v in judged.items() if v[1] < 150}
    if not judged:
        print("no coastline found")
        return 1
    if weak:
        print("coastline hard to see over %r" % sorted(weak.items())[:10])
        return 1
    print("coastline stands out over %d cell colours" % len(judged))
    return 0


if __name__ == "__main__":
    sys.exit(main())
