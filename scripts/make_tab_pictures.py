#!/usr/bin/env python3
"""Draws the pictures of the main window's page tabs into res/tab_pictures_<size>.bmp.

One strip per size (16, 24 and 32 pixels for 96, 144 and 192 DPI), one
picture per page in tab order: Simple back, Simple sync, Manual, Batch,
Options, Report, Help, Test. 32 bits per pixel, premultiplied alpha, as an
image list draws them. Run it again after changing a picture; the strips are
committed, so a build needs no Python.
"""
import math
import os
import struct

SS = 4  # samples per pixel and axis

BLUE = (0, 102, 204)
GREEN = (40, 150, 60)
GRAY = (110, 110, 110)
LIGHT = (235, 235, 235)
PAPER = (255, 255, 255)
ORANGE = (230, 120, 30)
DARK = (60, 60, 60)


def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r0, r1, a0=0.0, a1=360.0):
    def inside(x, y):
        d = math.hypot(x - cx, y - cy)
        if not r0 <= d <= r1:
            return False
        a = math.degrees(math.atan2(y - cy, x - cx)) % 360
        return a0 <= a <= a1 if a0 <= a1 else a >= a0 or a <= a1
    return inside


def polygon(points):
    def inside(x, y):
        hit = False
        n = len(points)
        for i in range(n):
            (xa, ya), (xb, yb) = points[i], points[(i + 1) % n]
            if (ya > y) != (yb > y) and x < (xb - xa) * (y - ya) / (yb - ya) + xa:
                hit = not hit
        return hit
    return inside


def line(xa, ya, xb, yb, w):
    def inside(x, y):
        dx, dy = xb - xa, yb - ya
        t = max(0.0, min(1.0, ((x - xa) * dx + (y - ya) * dy) / (dx * dx + dy * dy)))
        return math.hypot(x - (xa + t * dx), y - (ya + t * dy)) <= w / 2
    return inside


def sheet(x0, y0, x1, y1):
    """A page: outline and paper."""
    return [(rect(x0, y0, x1, y1), DARK), (rect(x0 + 0.06, y0 + 0.06, x1 - 0.06, y1 - 0.06), PAPER)]


def arrow_right(x0, x1, y, colour):
    return [(rect(x0, y - 0.07, x1 - 0.2, y + 0.07), colour),
            (polygon([(x1 - 0.25, y - 0.2), (x1, y), (x1 - 0.25, y + 0.2)]), colour)]


def arrow_left(x0, x1, y, colour):
    return [(rect(x0 + 0.2, y - 0.07, x1, y + 0.07), colour),
            (polygon([(x0 + 0.25, y - 0.2), (x0, y), (x0 + 0.25, y + 0.2)]), colour)]


PICTURES = [
    # Simple back: an arrow down into a tray.
    [(rect(0.1, 0.62, 0.9, 0.9), GRAY), (rect(0.2, 0.62, 0.8, 0.78), LIGHT),
     (rect(0.41, 0.08, 0.59, 0.45), BLUE), (polygon([(0.22, 0.42), (0.5, 0.72), (0.78, 0.42)]), BLUE)],
    # Simple sync: arrows both ways.
    arrow_right(0.08, 0.92, 0.3, GREEN) + arrow_left(0.08, 0.92, 0.7, BLUE),
    # Manual: two panes and the way between them.
    [(rect(0.05, 0.15, 0.42, 0.85), DARK), (rect(0.1, 0.28, 0.37, 0.8), PAPER),
     (rect(0.58, 0.15, 0.95, 0.85), DARK), (rect(0.63, 0.28, 0.9, 0.8), PAPER)]
    + arrow_right(0.14, 0.86, 0.55, ORANGE),
    # Batch: a list of lines with a start mark.
    sheet(0.12, 0.05, 0.78, 0.95)
    + [(rect(0.25, y, 0.65, y + 0.07), GRAY) for y in (0.2, 0.35, 0.5, 0.65)]
    + [(polygon([(0.55, 0.55), (0.95, 0.77), (0.55, 0.99)]), GREEN)],
    # Options: a cog wheel.
    [(ring(0.5, 0.5, 0.18, 0.36), GRAY)]
    + [(line(0.5 + 0.3 * math.cos(a), 0.5 + 0.3 * math.sin(a), 0.5 + 0.46 * math.cos(a), 0.5 + 0.46 * math.sin(a), 0.16), GRAY)
       for a in [i * math.pi / 4 for i in range(8)]],
    # Report: a page with lines and a folded corner.
    [(polygon([(0.15, 0.05), (0.62, 0.05), (0.85, 0.28), (0.85, 0.95), (0.15, 0.95)]), DARK),
     (polygon([(0.21, 0.11), (0.58, 0.11), (0.79, 0.32), (0.79, 0.89), (0.21, 0.89)]), PAPER),
     (polygon([(0.58, 0.05), (0.58, 0.32), (0.85, 0.32)]), GRAY)]
    + [(rect(0.3, y, 0.7, y + 0.06), BLUE) for y in (0.45, 0.6, 0.75)],
    # Help: a question mark in a circle.
    [(circle(0.5, 0.5, 0.47), BLUE), (ring(0.5, 0.36, 0.1, 0.22, 170, 90), PAPER),
     (rect(0.43, 0.5, 0.57, 0.66), PAPER), (circle(0.5, 0.8, 0.085), PAPER)],
    # Test: a tick.
    [(line(0.12, 0.55, 0.4, 0.85, 0.2), GREEN), (line(0.4, 0.85, 0.9, 0.18, 0.2), GREEN)],
]


def render(shapes, size):
    pixels = []
    for py in range(size):
        row = []
        for px in range(size):
            r = g = b = a = 0.0
            for sy in range(SS):
                for sx in range(SS):
                    x = (px + (sx + 0.5) / SS) / size
                    y = (py + (sy + 0.5) / SS) / size
                    colour = None
                    for inside, c in shapes:
                        if inside(x, y):
                            colour = c
                    if colour:
                        r += colour[0]
                        g += colour[1]
                        b += colour[2]
                        a += 255
            n = SS * SS
            # Premultiplied: each colour sample already counts with its coverage.
            row.append((round(b / n), round(g / n), round(r / n), round(a / n)))
        pixels.append(row)
    return pixels


def write_strip(path, size):
    pictures = [render(shapes, size) for shapes in PICTURES]
    width, height = size * len(pictures), size
    data = bytearray()
    for py in reversed(range(height)):  # bottom-up rows
        for picture in pictures:
            for b, g, r, a in picture[py]:
                data += bytes((b, g, r, a))
    header = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 32, 0, len(data), 2835, 2835, 0, 0)
    with open(path, 'wb') as f:
        f.write(b'BM' + struct.pack('<IHHI', 14 + len(header) + len(data), 0, 0, 14 + len(header)))
        f.write(header)
        f.write(data)


if __name__ == '__main__':
    res = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'res')
    for size in (16, 24, 32):
        write_strip(os.path.join(res, 'tab_pictures_%d.bmp' % size), size)
