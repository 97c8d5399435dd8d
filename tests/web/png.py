"""Reads the PNG screenshots the browser takes (8-bit RGB or RGBA, not interlaced) into rows of
pixels, with the standard library alone."""
import struct
import zlib


def read_png(data):
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat, width, height, channels = 8, b"", 0, 0, 0
    while pos < len(data):
        n, kind = struct.unpack("!I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        pos += 12 + n
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack("!IIBBBBB", body)
            assert depth == 8 and interlace == 0 and colour in (2, 6), "unexpected PNG format"
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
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


def region_mean(image, x0, y0, x1, y1):
    """Mean (r, g, b) of the pixels in [x0, x1) x [y0, y1)."""
    width, height, channels, rows = image
    x0, y0 = max(0, int(x0)), max(0, int(y0))
    x1, y1 = min(width, int(x1)), min(height, int(y1))
    total, n = [0, 0, 0], 0
    for y in range(y0, y1):
        row = rows[y]
        for x in range(x0, x1):
            for k in range(3):
                total[k] += row[x * channels + k]
            n += 1
    return tuple(t / max(1, n) for t in total)


def region_difference(a, b, x0, y0, x1, y1):
    """Mean absolute difference of two pictures over a region (0 to 255)."""
    _, _, ca, ra = a
    _, _, cb, rb = b
    total, n = 0, 0
    for y in range(int(y0), int(y1)):
        for x in range(int(x0), int(x1)):
            for k in range(3):
                total += abs(ra[y][x * ca + k] - rb[y][x * cb + k])
            n += 3
    return total / max(1, n)
