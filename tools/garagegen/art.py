"""The garage's pictures: liveries, plate backgrounds, windscreen decals, the body-kit
category pictures and the rooms' textures. Every picture is drawn here from shapes."""
import math

from kcgen.pictures import Canvas, hexcolor

from .common import TEX

WHITE = (1, 1, 1, 1)
BLACK = (0, 0, 0, 1)
DARK = (0.08, 0.08, 0.09, 1)
ORANGE = hexcolor("ff8a1c")

# ---- liveries -----------------------------------------------------------------------------
# The body's texture wraps round it: u runs from the tail (0) to the nose (1); v from the
# bottom centre up the right side (0.25 the flank) over the roof line (0.5) and down the
# left side (0.75) back to the bottom (1). The picture multiplies the paint, so white keeps
# the paint and dark shapes draw on it. PNG rows run from the top: row = (1 - v) * size.

LIVERY_SIZE = 256


def _vrow(v, size=LIVERY_SIZE):
    return (1.0 - v) * size


def _both_sides(cv, draw):
    """draw(u_to_x, v_to_y, left) once for the right flank and once mirrored for the left.
    The left flank sees the picture turned half round (its u runs backwards and its v
    downwards), so letters drawn there are turned too."""
    s = cv.w
    draw(lambda u: u * s, lambda v: _vrow(v, s), False)
    draw(lambda u: u * s, lambda v: _vrow(1.0 - v, s), True)


def livery_clean():
    return Canvas(LIVERY_SIZE, LIVERY_SIZE, WHITE)


def livery_stripes():
    cv = Canvas(LIVERY_SIZE, LIVERY_SIZE, WHITE)
    s = LIVERY_SIZE
    for v0, v1 in ((0.445, 0.478), (0.522, 0.555)):
        cv.rect(0, _vrow(v1), s, _vrow(v0), DARK)
    return cv


def livery_side_flash():
    cv = Canvas(LIVERY_SIZE, LIVERY_SIZE, WHITE)

    def draw(X, Y, left):
        # A swoosh that widens from the nose towards the tail along the flank.
        pts = [(X(0.98), Y(0.205)), (X(0.55), Y(0.235)), (X(0.02), Y(0.275)), (X(0.02), Y(0.15)),
               (X(0.55), Y(0.185)), (X(0.98), Y(0.195))]
        cv.poly(pts, DARK)
        pts = [(X(0.9), Y(0.17)), (X(0.5), Y(0.16)), (X(0.02), Y(0.13)), (X(0.02), Y(0.115)),
               (X(0.5), Y(0.147)), (X(0.9), Y(0.163))]
        cv.poly(pts, (0.85, 0.1, 0.08, 1))

    _both_sides(cv, draw)
    return cv


def livery_race_number():
    cv = Canvas(LIVERY_SIZE, LIVERY_SIZE, WHITE)
    s = LIVERY_SIZE

    def draw(X, Y, left):
        # A checkered band near the tail and a roundel with a number on the doors.
        sq = s * 0.03
        v_lo, v_hi = 0.13, 0.3
        rows = int((Y(v_lo) - Y(v_hi)) / sq) if Y(v_lo) > Y(v_hi) else int((Y(v_hi) - Y(v_lo)) / sq)
        y_top = min(Y(v_lo), Y(v_hi))
        for r in range(rows):
            for c in range(4):
                if (r + c) % 2 == 0:
                    x = X(0.12) + c * sq
                    cv.rect(x, y_top + r * sq, x + sq, y_top + (r + 1) * sq, DARK)
        cx, cy = X(0.52), Y(0.245)
        cv.circle(cx, cy, s * 0.066, DARK)
        cv.circle(cx, cy, s * 0.054, WHITE)
        label = Canvas(Canvas.text_width("27", 3) + 2, 7 * 3 + 2, (0, 0, 0, 0))
        label.text(1, 1, "27", 3, DARK)
        cv.blit(label, cx - label.w / 2, cy - label.h / 2, turn=left)

    _both_sides(cv, draw)
    cv.rect(0, _vrow(0.515), s, _vrow(0.485), DARK)
    return cv


def livery_flames():
    cv = Canvas(LIVERY_SIZE, LIVERY_SIZE, WHITE)
    flame = (0.95, 0.42, 0.05, 1)
    core = (1.0, 0.85, 0.2, 1)

    def tongues(X, Y, colour, scale):
        pts = [(X(1.0), Y(0.12))]
        for k in range(6):
            u_tip = 1.0 - (0.22 + 0.07 * (k % 3) + 0.03 * k) * scale
            v_mid = 0.13 + 0.028 * k
            pts.append((X(u_tip), Y(v_mid)))
            pts.append((X(1.0 - 0.12 * scale), Y(v_mid + 0.014)))
        pts.append((X(1.0), Y(0.32)))
        cv.poly(pts, colour)

    def draw(X, Y, left):
        tongues(X, Y, DARK, 1.25)
        tongues(X, Y, flame, 1.0)
        tongues(X, Y, core, 0.55)

    _both_sides(cv, draw)
    # The bonnet too: three tongues from the nose.
    s = LIVERY_SIZE
    for k, (v, ln) in enumerate(((0.47, 0.2), (0.5, 0.27), (0.53, 0.2))):
        cv.poly([(s, _vrow(v - 0.03)), (s * (1 - ln), _vrow(v)), (s, _vrow(v + 0.03))], flame)
    return cv


def livery_camo():
    cv = Canvas(LIVERY_SIZE, LIVERY_SIZE, WHITE)
    s = LIVERY_SIZE
    blotch = [(0.55, 0.55, 0.5, 1), (0.3, 0.32, 0.28, 1), (0.78, 0.77, 0.7, 1)]
    k = 0
    for gy in range(9):
        for gx in range(9):
            k += 1
            cx = (gx + 0.5 + 0.35 * math.sin(k * 1.7)) * s / 9
            cy = (gy + 0.5 + 0.35 * math.cos(k * 2.3)) * s / 9
            r = s / 9 * (0.45 + 0.25 * abs(math.sin(k * 0.9)))
            pts = [(cx + r * (1 + 0.35 * math.sin(3 * a + k)) * math.cos(a),
                    cy + r * (1 + 0.35 * math.sin(3 * a + k)) * math.sin(a) * 0.7)
                   for a in [i * 2 * math.pi / 14 for i in range(14)]]
            cv.poly(pts, blotch[k % 3])
    return cv


LIVERIES = [("livery_clean", livery_clean), ("livery_stripes", livery_stripes),
            ("livery_side_flash", livery_side_flash), ("livery_race27", livery_race_number),
            ("livery_flames", livery_flames), ("livery_camo", livery_camo)]

# ---- licence plates -----------------------------------------------------------------------


def plate_eu():
    cv = Canvas(256, 64, (0.96, 0.96, 0.94, 1))
    cv.rect(0, 0, 256, 3, DARK)
    cv.rect(0, 61, 256, 64, DARK)
    cv.rect(0, 0, 3, 64, DARK)
    cv.rect(253, 0, 256, 64, DARK)
    cv.rect(3, 3, 30, 61, (0.1, 0.25, 0.7, 1))
    for k in range(8):
        a = 2 * math.pi * k / 8
        cv.circle(16.5 + 7 * math.cos(a), 22 + 7 * math.sin(a), 1.3, (1, 0.85, 0.1, 1))
    cv.text(16.5, 42, "KC", 1.5, WHITE, align="center")
    return cv


def plate_yellow():
    cv = Canvas(256, 64, (0.98, 0.8, 0.1, 1))
    cv.rect(0, 0, 256, 4, DARK)
    cv.rect(0, 60, 256, 64, DARK)
    cv.rect(0, 0, 4, 64, DARK)
    cv.rect(252, 0, 256, 64, DARK)
    return cv


def plate_state():
    cv = Canvas(256, 64, (0.9, 0.92, 0.95, 1))
    cv.vgradient(0, 0, 256, 64, (0.98, 0.98, 1, 1), (0.78, 0.82, 0.9, 1))
    cv.text(128, 4, "KITCAR STATE", 1, (0.75, 0.1, 0.1, 1), align="center")
    cv.rect(8, 55, 248, 57, (0.2, 0.25, 0.55, 1))
    cv.rect(0, 0, 256, 2, (0.3, 0.3, 0.35, 1))
    cv.rect(0, 62, 256, 64, (0.3, 0.3, 0.35, 1))
    return cv


PLATES = [("plate_eu", plate_eu), ("plate_yellow", plate_yellow), ("plate_state", plate_state)]
PLATE_NAMES = {"plate_eu": "EURO", "plate_yellow": "YELLOW", "plate_state": "STATE"}

# ---- windscreen decals --------------------------------------------------------------------
# The windscreen's uv spans the glass: (0, 0) at the bottom left, (1, 1) at the top right.
# Decals are banners along the top; the rest stays transparent.

DECAL_W, DECAL_H = 512, 256


def decal_clear():
    return Canvas(8, 8, (0, 0, 0, 0))


def _banner(text, band, ink, scale=5):
    cv = Canvas(DECAL_W, DECAL_H, (0, 0, 0, 0))
    y0, y1 = DECAL_H * 0.03, DECAL_H * 0.2
    cv.rect(DECAL_W * 0.02, y0, DECAL_W * 0.98, y1, band)
    cv.text(DECAL_W / 2, (y0 + y1) / 2 - 3.5 * scale, text, scale, ink, align="center")
    return cv


def decal_kitcar():
    return _banner("KITCAR RACING", (0.05, 0.05, 0.06, 0.92), ORANGE)


def decal_turbo():
    cv = _banner("TURBO", (0.9, 0.12, 0.1, 0.9), WHITE, 6)
    return cv


def decal_jdm():
    cv = Canvas(DECAL_W, DECAL_H, (0, 0, 0, 0))
    y0, y1 = DECAL_H * 0.03, DECAL_H * 0.21
    cv.vgradient(DECAL_W * 0.02, y0, DECAL_W * 0.98, y1, (0.1, 0.3, 0.85, 0.95), (0.5, 0.1, 0.7, 0.9))
    cv.text(DECAL_W / 2, (y0 + y1) / 2 - 17, "JDM SPIRIT", 5, WHITE, align="center")
    return cv


DECALS = [("decal_none", decal_clear), ("decal_kitcar", decal_kitcar), ("decal_turbo", decal_turbo),
          ("decal_jdm", decal_jdm)]
DECAL_NAMES = {"decal_none": "NONE", "decal_kitcar": "KITCAR RACING", "decal_turbo": "TURBO",
               "decal_jdm": "JDM SPIRIT"}

# ---- body-kit category pictures -------------------------------------------------------------

CATEGORY_NAMES = ["FRONT BUMPER", "REAR BUMPER", "SIDE SKIRTS", "HOOD", "ROOF", "SPOILER", "WHEELS",
                  "STEERING", "TRUNK", "CALIPERS", "DASHBOARD", "FLAMES", "PLATE"]


def _car_side(cv, col, x0=22, y0=40, w=84, h=26):
    """A small car seen from the side, for the pictures."""
    cv.poly([(x0, y0 + h * 0.75), (x0 + w * 0.05, y0 + h * 0.35), (x0 + w * 0.3, y0 + h * 0.3),
             (x0 + w * 0.42, y0), (x0 + w * 0.72, y0), (x0 + w * 0.85, y0 + h * 0.3), (x0 + w, y0 + h * 0.38),
             (x0 + w, y0 + h * 0.75)], col)
    for cx in (x0 + w * 0.22, x0 + w * 0.8):
        cv.circle(cx, y0 + h * 0.78, h * 0.24, (0.1, 0.1, 0.12, 1))
        cv.circle(cx, y0 + h * 0.78, h * 0.12, (0.6, 0.6, 0.65, 1))


def category_picture(index):
    tile = Canvas(128, 128, (0, 0, 0, 0))
    tile.round_rect(2, 2, 126, 126, 14, (0.1, 0.11, 0.13, 0.95))
    tile.round_rect(2, 2, 126, 8, 4, ORANGE)
    cv = Canvas(128, 128, (0, 0, 0, 0))  # the icon, set in the tile's middle below
    grey = (0.45, 0.47, 0.5, 1)
    hi = ORANGE
    if index in (0, 1, 2, 3, 4, 5):
        _car_side(cv, grey)
        x0, y0, w, h = 22, 40, 84, 26
        if index == 0:
            cv.poly([(x0 + w - 6, y0 + h * 0.4), (x0 + w + 4, y0 + h * 0.45), (x0 + w + 4, y0 + h * 0.85),
                     (x0 + w - 6, y0 + h * 0.85)], hi)
        elif index == 1:
            cv.poly([(x0 - 4, y0 + h * 0.45), (x0 + 6, y0 + h * 0.4), (x0 + 6, y0 + h * 0.85),
                     (x0 - 4, y0 + h * 0.85)], hi)
        elif index == 2:
            cv.rect(x0 + w * 0.32, y0 + h * 0.78, x0 + w * 0.7, y0 + h * 0.95, hi)
        elif index == 3:
            cv.poly([(x0 + w * 0.72, y0 + h * 0.02), (x0 + w * 0.85, y0 + h * 0.28), (x0 + w, y0 + h * 0.36),
                     (x0 + w * 0.98, y0 + h * 0.22)], hi)
        elif index == 4:
            cv.rect(x0 + w * 0.42, y0 - 3, x0 + w * 0.72, y0 + 2, hi)
        elif index == 5:
            cv.rect(x0 - 2, y0 - 2, x0 + 14, y0 + 1, hi)
            cv.rect(x0 + 2, y0 + 1, x0 + 5, y0 + h * 0.32, hi)
    elif index == 6:
        cv.circle(64, 56, 30, (0.12, 0.12, 0.14, 1))
        cv.ring(64, 56, 17, 24, (0.75, 0.77, 0.8, 1))
        for k in range(5):
            a = 2 * math.pi * k / 5 - math.pi / 2
            cv.line(64, 56, 64 + 18 * math.cos(a), 56 + 18 * math.sin(a), 5, hi)
        cv.circle(64, 56, 5, (0.75, 0.77, 0.8, 1))
    elif index == 7:
        cv.ring(64, 56, 22, 28, grey)
        cv.line(40, 58, 88, 58, 6, grey)
        cv.line(64, 58, 64, 82, 6, grey)
        cv.circle(64, 58, 8, hi)
    elif index == 8:
        cv.rect(30, 40, 98, 80, grey)
        cv.rect(30, 30, 98, 40, (0.3, 0.31, 0.33, 1))
        cv.circle(50, 60, 12, (0.1, 0.1, 0.12, 1))
        cv.circle(78, 60, 12, (0.1, 0.1, 0.12, 1))
        cv.circle(50, 60, 5, hi)
        cv.circle(78, 60, 5, hi)
    elif index == 9:
        cv.ring(64, 58, 12, 30, (0.55, 0.56, 0.6, 1))
        cv.poly([(86, 34), (98, 48), (98, 70), (86, 84), (80, 78), (88, 64), (88, 52), (80, 40)], hi)
    elif index == 10:
        cv.rect(20, 64, 108, 84, grey)
        cv.line(56, 64, 56, 48, 4, (0.8, 0.8, 0.85, 1))
        cv.circle(56, 40, 10, hi)
        cv.circle(86, 58, 7, (0.2, 0.9, 0.5, 1))
    elif index == 11:
        cv.rect(18, 50, 48, 66, grey)
        cv.poly([(48, 46), (110, 58), (48, 70)], hi)
        cv.poly([(48, 52), (86, 58), (48, 64)], (1, 0.9, 0.4, 1))
    elif index == 12:
        cv.round_rect(20, 40, 108, 76, 5, (0.95, 0.95, 0.92, 1))
        cv.rect(20, 40, 30, 76, (0.1, 0.25, 0.7, 1))
        cv.text(70, 52, "KRVT", 2, DARK, align="center")
    # The name is a text of the body shop's own, under the picture, at a readable size; the
    # icon moves down into the middle of the tile, where the name used to leave room.
    drop = 9
    for y in range(cv.h - drop):
        for x in range(cv.w):
            r, g, b, a = cv.px[y * cv.w + x]
            if a > 0:
                tile.blend(x, y + drop, (r, g, b, 1.0), a)
    return tile


# ---- rooms ----------------------------------------------------------------------------------


def tiles(size, n, a, b, grout):
    cv = Canvas(size, size, grout)
    cell = size / n
    for y in range(n):
        for x in range(n):
            c = a if (x + y) % 2 == 0 else b
            cv.rect(x * cell + 1, y * cell + 1, (x + 1) * cell - 1, (y + 1) * cell - 1, c)
    return cv


def concrete(size):
    cv = Canvas(size, size, (0.5, 0.5, 0.5, 1))
    k = 0
    for y in range(0, size, 8):
        for x in range(0, size, 8):
            k += 1
            g = 0.46 + 0.08 * math.sin(k * 12.9898) * math.sin(k * 4.1414)
            cv.rect(x, y, x + 8, y + 8, (g, g, g * 0.98, 1))
    return cv


def grating(size):
    cv = Canvas(size, size, (0.12, 0.12, 0.13, 1))
    step = size / 16
    for i in range(16):
        cv.rect(i * step + 1.5, 0, i * step + step - 1.5, size, (0.62, 0.63, 0.66, 1))
    return cv


def sign(text, sub, w=512, h=128, bg=(0.06, 0.06, 0.07, 1)):
    cv = Canvas(w, h, bg)
    cv.rect(0, h - 10, w, h, ORANGE)
    scale = 9
    while Canvas.text_width(text, scale) > w - 40 and scale > 2:
        scale -= 1
    cv.text(w / 2, 18, text, scale, WHITE, align="center")
    if sub:
        cv.text(w / 2, 18 + 7 * scale + 10, sub, 3, ORANGE, align="center")
    return cv


def poster(title, colour, w=128, h=192):
    cv = Canvas(w, h, (0.95, 0.94, 0.9, 1))
    cv.rect(6, 6, w - 6, h - 46, colour)
    _car_side(cv, (0.1, 0.1, 0.12, 1), 14, 70, w - 28, 36)
    cv.text(w / 2, h - 38, title, 2, DARK, align="center")
    return cv


def glow_cookie(w=64, h=64):
    """A soft rounded rectangle of light for the neon projector."""
    cv = Canvas(w, h, (0, 0, 0, 0))
    for y in range(h):
        for x in range(w):
            dx = max(0.0, abs(x + 0.5 - w / 2) / (w / 2) - 0.45) / 0.55
            dy = max(0.0, abs(y + 0.5 - h / 2) / (h / 2) - 0.2) / 0.8
            d = min(1.0, math.sqrt(dx * dx + dy * dy))
            a = (1 - d) ** 2
            cv.px[y * w + x] = [1, 1, 1, a]
    return cv


def soft_dot(size=64):
    cv = Canvas(size, size, (0, 0, 0, 0))
    for y in range(size):
        for x in range(size):
            d = math.hypot(x + 0.5 - size / 2, y + 0.5 - size / 2) / (size / 2)
            a = max(0.0, 1 - d) ** 1.5
            cv.px[y * size + x] = [1, 1, 1, a]
    return cv


def write_all(out):
    """Writes every picture under TEX (textures/garage); returns their file names."""
    names = {}

    def save(name, cv, alpha=True):
        out.picture("%s/%s.png" % (TEX, name), cv, alpha)
        names[name] = name + ".png"

    for name, fn in LIVERIES:
        save(name, fn(), alpha=False)
    for name, fn in PLATES:
        save(name, fn(), alpha=False)
    for name, fn in DECALS:
        save(name, fn())
    save("complete_alpha", decal_clear())
    for i in range(13):
        save("category_%02d" % i, category_picture(i))
    save("floor_showroom", tiles(128, 4, (0.82, 0.82, 0.84, 1), (0.74, 0.74, 0.77, 1), (0.6, 0.6, 0.62, 1)), False)
    save("floor_bodyshop", concrete(128), False)
    save("floor_paint", grating(128), False)
    save("sign_showroom", sign("KITCAR MOTORS", "SHOWROOM"))
    save("sign_bodyshop", sign("BODY SHOP", "PARTS AND TUNING"))
    save("sign_paint", sign("PAINT SHOP", "COLOUR AND STYLE"))
    save("poster_a", poster("TURBO", (0.9, 0.4, 0.1, 1)), False)
    save("poster_b", poster("DRIFT", (0.15, 0.45, 0.85, 1)), False)
    save("poster_c", poster("CLASSIC", (0.8, 0.15, 0.2, 1)), False)
    save("neon_cookie", glow_cookie())
    save("soft_dot", soft_dot())
    return names
