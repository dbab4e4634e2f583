#!/usr/bin/env python3
"""Draws the Zorvanel padlock icon and writes it as PNG files for the Linux
desktop program and as one .ico for the Windows one: 32-bit images of 16, 20,
24, 32, 40, 48 and 64 px (the small and large icon at 100, 125, 150 and 200 %
display scaling) and a 256 px image stored as PNG, as Windows expects for
that size (the shell's largest views).
Also draws the icon of an encrypted file (a page carrying the padlock), which
Linux file managers show for the file type application/x-zorvanel-encrypted.

Only the standard library is used, and the drawing is pure arithmetic, so the
same bytes come out on every machine:

    python3 scripts/make-icons.py        # run from anywhere
"""
import math
import struct
import zlib
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
PNG_SIZES = (16, 32, 48, 256)
ICO_SIZES = (16, 20, 24, 32, 40, 48, 64, 256)
ICO_PNG_FROM = 256  # sizes from here on are stored as PNG inside the .ico
SAMPLES = 4  # sub-samples per pixel side, for smooth edges


def rounded_rect_distance(x, y, left, top, right, bottom, radius):
    """Signed distance to a rounded rectangle (negative inside)."""
    cx, cy = (left + right) / 2, (top + bottom) / 2
    hx, hy = (right - left) / 2 - radius, (bottom - top) / 2 - radius
    dx, dy = abs(x - cx) - hx, abs(y - cy) - hy
    outside = math.hypot(max(dx, 0.0), max(dy, 0.0))
    return outside + min(max(dx, dy), 0.0) - radius


def shackle_distance(x, y):
    """Distance to the centre line of the padlock's U-shaped shackle."""
    cx, cy, r, leg_end = 0.5, 0.40, 0.155, 0.52
    if y <= cy:
        return abs(math.hypot(x - cx, y - cy) - r)
    along = min(y, leg_end)
    return min(math.hypot(x - (cx - r), y - along), math.hypot(x - (cx + r), y - along))


def lerp(a, b, t):
    return tuple(p + (q - p) * t for p, q in zip(a, b))


def padlock(x, y, shackle_colour=(0.90, 0.93, 0.96, 1.0)):
    """Colour of the padlock at (x, y) of the unit square, or None off it."""
    keyhole = math.hypot(x - 0.5, y - 0.61) < 0.06 or (abs(x - 0.5) < 0.028 and 0.61 <= y <= 0.75)
    body = rounded_rect_distance(x, y, 0.25, 0.47, 0.75, 0.85, 0.07) <= 0
    if body and keyhole:
        return (0.33, 0.22, 0.02, 1.0)
    if body:
        return lerp((0.99, 0.82, 0.33), (0.91, 0.62, 0.10), (y - 0.47) / 0.38) + (1.0,)
    if shackle_distance(x, y) <= 0.045:
        return shackle_colour
    return None


def shade(x, y):
    """Colour (r, g, b, a) in 0..1 of the point (x, y) of the unit square."""
    if rounded_rect_distance(x, y, 0.04, 0.04, 0.96, 0.96, 0.2) > 0:
        return (0.0, 0.0, 0.0, 0.0)
    lock = padlock(x, y)
    if lock is not None:
        return lock
    return lerp((0.20, 0.50, 0.80), (0.07, 0.23, 0.47), y) + (1.0,)


def shade_encrypted_file(x, y):
    """A sheet of paper with a dog-eared corner and the padlock on it: the
    shape file managers use for documents, so it reads as a file, not a program."""
    left, top, right, bottom, fold, edge = 0.14, 0.03, 0.86, 0.97, 0.24, 0.035
    if not (left <= x <= right and top <= y <= bottom):
        return (0.0, 0.0, 0.0, 0.0)
    # Distance past the diagonal that cuts the top right corner off the sheet.
    corner = (x - (right - fold)) - (y - top)
    if corner > 0:
        return (0.0, 0.0, 0.0, 0.0)
    if x > right - fold and y < top + fold:
        return (0.78, 0.82, 0.88, 1.0)  # the folded-over flap
    scale, centre_x, centre_y = 0.78, 0.5, 0.6
    lock = padlock((x - centre_x) / scale + 0.5, (y - centre_y) / scale + 0.55,
                   shackle_colour=(0.27, 0.33, 0.42, 1.0))
    if lock is not None:
        return lock
    near_edge = min(x - left, right - x, y - top, bottom - y, -corner / math.sqrt(2)) < edge
    flap_side = right - fold - edge < x < right - fold + edge / 2 and y < top + fold + edge
    flap_foot = top + fold - edge / 2 < y < top + fold + edge and x > right - fold - edge
    if near_edge or flap_side or flap_foot:
        return (0.38, 0.44, 0.52, 1.0)
    return (0.98, 0.98, 0.99, 1.0)


def render(size, shade_at=shade):
    """Rows of RGBA bytes, top row first, premultiplied while averaging."""
    rows = []
    for py in range(size):
        row = bytearray()
        for px in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    r, g, b, a = shade_at((px + (sx + 0.5) / SAMPLES) / size,
                                          (py + (sy + 0.5) / SAMPLES) / size)
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            alpha = acc[3] / SAMPLES ** 2
            if alpha == 0:
                row += bytes(4)
                continue
            colour = [round(255 * c / acc[3]) for c in acc[:3]]
            row += bytes(colour + [round(255 * alpha)])
        rows.append(bytes(row))
    return rows


def png_bytes(size, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    raw = b"".join(b"\x00" + row for row in rows)
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def dib_bytes(size, rows):
    """A 32-bit BGRA icon image: header, bottom-up pixels, then the AND mask."""
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = bytearray()
    mask = bytearray()
    mask_stride = ((size + 31) // 32) * 4
    for row in reversed(rows):
        bits = bytearray(mask_stride)
        for px in range(size):
            r, g, b, a = row[4 * px:4 * px + 4]
            pixels += bytes((b, g, r, a))
            if a == 0:
                bits[px // 8] |= 0x80 >> (px % 8)
        mask += bits
    return header + bytes(pixels) + bytes(mask)


def ico_bytes(images):
    directory = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    entries, blobs = b"", b""
    for size, blob in images:
        entries += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(blob), offset)
        offset += len(blob)
        blobs += blob
    return directory + entries + blobs


def main():
    rendered = {size: render(size) for size in sorted(set(PNG_SIZES) | set(ICO_SIZES))}
    icons = ROOT / "resources" / "icons"
    icons.mkdir(parents=True, exist_ok=True)
    for size in PNG_SIZES:
        (icons / f"zorvanel-{size}.png").write_bytes(png_bytes(size, rendered[size]))
    ico = ico_bytes([(size, png_bytes(size, rendered[size]) if size >= ICO_PNG_FROM else dib_bytes(size, rendered[size]))
                     for size in ICO_SIZES])
    (ROOT / "resources" / "windows" / "zorvanel.ico").write_bytes(ico)
    for size in PNG_SIZES:
        rows = render(size, shade_encrypted_file)
        (icons / f"application-x-zorvanel-encrypted-{size}.png").write_bytes(png_bytes(size, rows))


if __name__ == "__main__":
    main()
