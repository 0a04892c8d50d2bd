"""Pictures drawn from shapes: an RGBA canvas with anti-aliased polygons, circles, rings,
lines and rounded rectangles, gradients, a blocky 5x7 letter set, and PNG output (zlib +
struct). Colours are (r, g, b, a) floats from 0 to 1; pixel coordinates run from the
top-left corner, y down, as PNG rows do.
"""
import itertools
import math
import struct
import zlib

# 5x7 letters, one string of five '#'/'.' per row, top row first.
_FONT = {
    "A": [".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "B": ["####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."],
    "C": [".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."],
    "D": ["####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."],
    "E": ["#####", "#....", "#....", "####.", "#....", "#....", "#####"],
    "F": ["#####", "#....", "#....", "####.", "#....", "#....", "#...."],
    "G": [".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"],
    "H": ["#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "I": [".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."],
    "J": ["..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."],
    "K": ["#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"],
    "L": ["#....", "#....", "#....", "#....", "#....", "#....", "#####"],
    "M": ["#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"],
    "N": ["#...#", "#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#"],
    "O": [".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "P": ["####.", "#...#", "#...#", "####.", "#....", "#....", "#...."],
    "Q": [".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"],
    "R": ["####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"],
    "S": [".####", "#....", "#....", ".###.", "....#", "....#", "####."],
    "T": ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."],
    "U": ["#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "V": ["#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."],
    "W": ["#...#", "#...#", "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#."],
    "X": ["#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"],
    "Y": ["#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."],
    "Z": ["#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"],
    "0": [".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."],
    "1": ["..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."],
    "2": [".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"],
    "3": ["#####", "...#.", "..#..", "...#.", "....#", "#...#", ".###."],
    "4": ["...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."],
    "5": ["#####", "#....", "####.", "....#", "....#", "#...#", ".###."],
    "6": ["..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."],
    "7": ["#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."],
    "8": [".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."],
    "9": [".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."],
    " ": [".....", ".....", ".....", ".....", ".....", ".....", "....."],
    "-": [".....", ".....", ".....", "#####", ".....", ".....", "....."],
    ".": [".....", ".....", ".....", ".....", ".....", ".##..", ".##.."],
    ":": [".....", ".##..", ".##..", ".....", ".##..", ".##..", "....."],
    "!": ["..#..", "..#..", "..#..", "..#..", "..#..", ".....", "..#.."],
    "/": ["....#", "....#", "...#.", "..#..", ".#...", "#....", "#...."],
    "+": [".....", "..#..", "..#..", "#####", "..#..", "..#..", "....."],
    "'": ["..#..", "..#..", ".#...", ".....", ".....", ".....", "....."],
    "&": [".##..", "#..#.", "#.#..", ".#...", "#.#.#", "#..#.", ".##.#"],
}


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(4))


def hexcolor(h, a=1.0):
    h = h.lstrip("#")
    return (int(h[0:2], 16) / 255.0, int(h[2:4], 16) / 255.0, int(h[4:6], 16) / 255.0, a)


class Canvas:
    SUB = 4  # sub-rows per pixel row for anti-aliased edges

    def __init__(self, width, height, fill=(0, 0, 0, 0)):
        self.w = width
        self.h = height
        self.px = list(map(list, itertools.repeat(fill, width * height)))

    # ---- pixels --------------------------------------------------------------------------
    def blend(self, x, y, c, cover=1.0):
        if x < 0 or y < 0 or x >= self.w or y >= self.h:
            return
        a = c[3] * cover
        if a <= 0:
            return
        d = self.px[y * self.w + x]
        da = d[3]
        rest = 1 - a
        out_a = a + da * rest
        if out_a <= 0:
            return
        d[0] = (c[0] * a + d[0] * da * rest) / out_a
        d[1] = (c[1] * a + d[1] * da * rest) / out_a
        d[2] = (c[2] * a + d[2] * da * rest) / out_a
        d[3] = out_a

    def get(self, x, y):
        return tuple(self.px[y * self.w + x])

    def fill(self, c):
        for p in self.px:
            p[:] = list(c)

    # ---- shapes --------------------------------------------------------------------------
    def rect(self, x0, y0, x1, y1, c):
        self.poly([(x0, y0), (x1, y0), (x1, y1), (x0, y1)], c)

    def poly(self, pts, c, shade=None):
        """Fills a polygon (pixel units, y down) with even-odd rule and soft edges.
        shade(x, y) -> colour, when given, colours each pixel instead of c."""
        if len(pts) < 3:
            return
        ys = [p[1] for p in pts]
        y_min = max(0, int(math.floor(min(ys))))
        y_max = min(self.h - 1, int(math.ceil(max(ys))))
        edges = []
        n = len(pts)
        for i in range(n):
            (xa, ya), (xb, yb) = pts[i], pts[(i + 1) % n]
            if ya != yb:
                edges.append((xa, ya, xb, yb))
        sub = self.SUB
        for y in range(y_min, y_max + 1):
            cover = {}
            for s in range(sub):
                sy = y + (s + 0.5) / sub
                xs = []
                for xa, ya, xb, yb in edges:
                    if (ya <= sy < yb) or (yb <= sy < ya):
                        xs.append(xa + (sy - ya) * (xb - xa) / (yb - ya))
                xs.sort()
                for k in range(0, len(xs) - 1, 2):
                    a, b = max(0.0, xs[k]), min(float(self.w), xs[k + 1])
                    if b <= a:
                        continue
                    ia, ib = int(a), int(b)
                    if ia == ib:
                        cover[ia] = cover.get(ia, 0) + (b - a) / sub
                        continue
                    cover[ia] = cover.get(ia, 0) + (ia + 1 - a) / sub
                    for x in range(ia + 1, ib):
                        cover[x] = cover.get(x, 0) + 1.0 / sub
                    if ib < self.w:
                        cover[ib] = cover.get(ib, 0) + (b - ib) / sub
            for x, cv in cover.items():
                self.blend(x, y, shade(x, y) if shade else c, min(1.0, cv))

    def circle(self, cx, cy, r, c, segments=None):
        n = segments or max(16, int(r * 1.5))
        self.poly([(cx + r * math.cos(2 * math.pi * i / n), cy + r * math.sin(2 * math.pi * i / n))
                   for i in range(n)], c)

    def ring(self, cx, cy, r0, r1, c, segments=None):
        n = segments or max(24, int(r1 * 1.5))
        outer = [(cx + r1 * math.cos(2 * math.pi * i / n), cy + r1 * math.sin(2 * math.pi * i / n))
                 for i in range(n + 1)]
        inner = [(cx + r0 * math.cos(2 * math.pi * i / n), cy + r0 * math.sin(2 * math.pi * i / n))
                 for i in range(n, -1, -1)]
        self.poly(outer + inner, c)

    def line(self, x0, y0, x1, y1, width, c):
        dx, dy = x1 - x0, y1 - y0
        ln = math.hypot(dx, dy) or 1.0
        nx, ny = -dy / ln * width / 2, dx / ln * width / 2
        self.poly([(x0 + nx, y0 + ny), (x1 + nx, y1 + ny), (x1 - nx, y1 - ny), (x0 - nx, y0 - ny)], c)

    def round_rect(self, x0, y0, x1, y1, r, c):
        r = min(r, (x1 - x0) / 2, (y1 - y0) / 2)
        pts = []
        for cx, cy, a0 in ((x1 - r, y0 + r, -90), (x1 - r, y1 - r, 0), (x0 + r, y1 - r, 90), (x0 + r, y0 + r, 180)):
            for k in range(7):
                a = math.radians(a0 + 15 * k)
                pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
        self.poly(pts, c)

    def vgradient(self, x0, y0, x1, y1, top, bottom):
        for y in range(max(0, int(y0)), min(self.h, int(y1))):
            t = (y - y0) / max(1.0, (y1 - y0 - 1))
            c = mix(top, bottom, t)
            for x in range(max(0, int(x0)), min(self.w, int(x1))):
                self.blend(x, y, c)

    # ---- letters -------------------------------------------------------------------------
    @staticmethod
    def text_width(s, scale, spacing=1):
        return len(s) * (5 + spacing) * scale - spacing * scale if s else 0

    def text(self, x, y, s, scale, c, spacing=1, align="left"):
        """Blocky letters, each dot scale pixels; (x, y) is the top-left (or top-centre)."""
        if align == "center":
            x -= self.text_width(s, scale, spacing) / 2
        elif align == "right":
            x -= self.text_width(s, scale, spacing)
        for ch in s.upper():
            g = _FONT.get(ch, _FONT[" "])
            for row, bits in enumerate(g):
                for col, b in enumerate(bits):
                    if b == "#":
                        self.rect(x + col * scale, y + row * scale, x + (col + 1) * scale, y + (row + 1) * scale, c)
            x += (5 + spacing) * scale

    def blit(self, other, x0, y0, turn=False):
        """Draws another canvas with its top-left at (x0, y0); turn turns it half round."""
        for y in range(other.h):
            for x in range(other.w):
                p = other.px[y * other.w + x]
                if p[3] <= 0:
                    continue
                sx, sy = (other.w - 1 - x, other.h - 1 - y) if turn else (x, y)
                self.blend(int(x0) + sx, int(y0) + sy, tuple(p))

    # ---- output --------------------------------------------------------------------------
    def png_bytes(self, alpha=True):
        # A channel's byte is round(value * 255), clamped; most pictures use few distinct
        # values, so each is worked out once.
        byte = _ByteOf()
        w = self.w
        raw = bytearray()
        for y in range(self.h):
            row = self.px[y * w:(y + 1) * w]
            raw.append(0)
            values = itertools.chain.from_iterable(row if alpha else (p[:3] for p in row))
            raw += bytes(map(byte.__getitem__, values))
        return png(self.w, self.h, bytes(raw), alpha)

    def save(self, path, alpha=True):
        with open(path, "wb") as f:
            f.write(self.png_bytes(alpha))


class _ByteOf(dict):
    def __missing__(self, v):
        b = max(0, min(255, int(round(v * 255))))
        self[v] = b
        return b


def png(width, height, raw_rows, alpha=True):
    """PNG bytes from filtered rows (each row: filter byte 0 and its pixels)."""
    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    ihdr = struct.pack(">IIBBBBB", width, height, 8, 6 if alpha else 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(raw_rows, 9))
            + chunk(b"IEND", b""))
