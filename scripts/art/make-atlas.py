#!/usr/bin/env python3
"""Draws the game's 2D sprites from signed distances and packs them into one atlas.

Every sprite is a few shapes (circles, rounded boxes, capsules, polygons) whose distance to the
pixel centre gives an anti-aliased edge, so the pictures stay smooth without supersampling. The
output is assets/ui/atlas.png and assets/ui/Atlas.asset.json (each sprite's rectangle in pixels
from the lower left, as textures count, and the nine-slice borders of the panels and buttons).

Panels and buttons are drawn white and grey so the UI tints them with the palette; icons carry
their own colours. Usage: scripts/art/make-atlas.py [assets-folder]
"""

import json
import math
import os
import struct
import sys
import zlib

# ---- colours (sRGB, 0..1) ---------------------------------------------------------------------


def hexcolor(h, a=1.0):
    h = h.lstrip("#")
    return (int(h[0:2], 16) / 255.0, int(h[2:4], 16) / 255.0, int(h[4:6], 16) / 255.0, a)


INK = hexcolor("#1F2430")
WHITE = (1.0, 1.0, 1.0, 1.0)
SHADOW = (0.0, 0.0, 0.0, 0.28)
GOLD = hexcolor("#FFC83D")
GOLD_DARK = hexcolor("#E09A12")
RED = hexcolor("#EB5757")
GREEN = hexcolor("#27AE60")
SKY = hexcolor("#6FA8DC")
STEEL = hexcolor("#5B6475")
STEEL_LIGHT = hexcolor("#8A94A8")
WOOD = hexcolor("#B7773A")
MOON = hexcolor("#DCE6FF")
MOON_DARK = hexcolor("#AAB8E6")
SKIN = hexcolor("#FFE2C6")

# ---- signed distances (pixels; negative inside) -----------------------------------------------


def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def box(cx, cy, hw, hh, radius=0.0, angle=0.0):
    """A rounded box centred at (cx, cy), turned by `angle` degrees."""
    c, s = math.cos(math.radians(angle)), math.sin(math.radians(angle))

    def d(x, y):
        px, py = x - cx, y - cy
        px, py = c * px + s * py, -s * px + c * py
        qx, qy = abs(px) - hw + radius, abs(py) - hh + radius
        outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
        return outside + min(max(qx, qy), 0.0) - radius
    return d


def capsule(ax, ay, bx, by, r):
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy or 1e-9

    def d(x, y):
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / length2))
        return math.hypot(x - ax - t * dx, y - ay - t * dy) - r
    return d


def polygon(points):
    """A convex or concave polygon from its corners."""
    n = len(points)

    def d(x, y):
        best = float("inf")
        inside = False
        j = n - 1
        for i in range(n):
            (xi, yi), (xj, yj) = points[i], points[j]
            ex, ey = xj - xi, yj - yi
            t = max(0.0, min(1.0, ((x - xi) * ex + (y - yi) * ey) / (ex * ex + ey * ey or 1e-9)))
            best = min(best, math.hypot(x - xi - t * ex, y - yi - t * ey))
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi or 1e-9) + xi:
                inside = not inside
            j = i
        return -best if inside else best
    return d


def union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def subtract(a, b):
    return lambda x, y: max(a(x, y), -b(x, y))


def intersect(a, b):
    return lambda x, y: max(a(x, y), b(x, y))


def grow(shape, amount):
    return lambda x, y: shape(x, y) - amount


def ring(cx, cy, r, width):
    inner = circle(cx, cy, r)
    return lambda x, y: abs(inner(x, y)) - width * 0.5


def moved(shape, dx, dy):
    return lambda x, y: shape(x - dx, y - dy)


# ---- a sprite being drawn ---------------------------------------------------------------------


class Canvas:
    def __init__(self, width, height):
        self.width, self.height = width, height
        self.pixels = [(0.0, 0.0, 0.0, 0.0)] * (width * height)

    def fill(self, shape, rgba, blur=1.0):
        """Paints `shape` over what is there; `blur` widens the edge (soft shadows)."""
        r, g, b, a = rgba
        for y in range(self.height):
            row = y * self.width
            for x in range(self.width):
                coverage = 0.5 - shape(x + 0.5, y + 0.5) / blur
                if coverage <= 0.0:
                    continue
                alpha = a * min(coverage, 1.0)
                pr, pg, pb, pa = self.pixels[row + x]
                out = alpha + pa * (1.0 - alpha)
                keep = pa * (1.0 - alpha)
                self.pixels[row + x] = ((r * alpha + pr * keep) / out, (g * alpha + pg * keep) / out,
                                        (b * alpha + pb * keep) / out, out)

    def outlined(self, shape, rgba, outline=6.0, ink=INK):
        """A shape with a dark rim, the way every icon reads on grass and on panels alike."""
        self.fill(grow(shape, outline), ink)
        self.fill(shape, rgba)


# ---- the sprites ------------------------------------------------------------------------------
# Each returns (canvas, nine-slice border or None). Sizes are pixels at the 1080-wide reference.


def panel():
    """A white rounded card (radius 40) with a soft shadow below it."""
    c = Canvas(160, 160)
    c.fill(box(80, 86, 64, 64, 40), SHADOW, blur=14.0)
    c.fill(box(80, 78, 64, 64, 40), WHITE)
    return c, (60, 60, 60, 60)


def button():
    """A raised button: a white face over a grey lip; the UI tints both."""
    c = Canvas(160, 160)
    c.fill(box(80, 88, 68, 64, 40), (0.0, 0.0, 0.0, 0.22), blur=8.0)
    c.fill(box(80, 84, 68, 64, 40), (0.74, 0.74, 0.74, 1.0))
    c.fill(box(80, 74, 68, 62, 40), WHITE)
    # A light sheen on the upper half of the face.
    c.fill(intersect(box(80, 74, 60, 54, 34), box(80, 40, 60, 28)), (1.0, 1.0, 1.0, 0.35))
    return c, (56, 64, 56, 56)


def pill():
    """A flat rounded bar (bars, banners, switch tracks)."""
    c = Canvas(96, 96)
    c.fill(box(48, 48, 44, 44, 44), WHITE)
    return c, (46, 46, 46, 46)


def joystick_ring():
    c = Canvas(272, 272)
    c.fill(circle(136, 136, 124), (1.0, 1.0, 1.0, 0.18))
    c.fill(ring(136, 136, 124, 12), WHITE)
    return c, None


def joystick_knob():
    c = Canvas(128, 128)
    c.fill(circle(64, 68, 55), SHADOW, blur=8.0)
    c.fill(circle(64, 64, 55), WHITE)
    c.fill(circle(64, 64, 42), (0.88, 0.9, 0.95, 1.0))
    return c, None


def hand():
    """A pointing hand, the fingertip at the top centre (the point that follows the path)."""
    c = Canvas(176, 176)
    index = capsule(80, 26, 80, 92, 17)
    fingers = union(capsule(104, 84, 104, 112, 16), capsule(126, 92, 126, 116, 15), capsule(146, 102, 146, 122, 13))
    palm = box(112, 128, 42, 34, 26)
    thumb = capsule(70, 118, 52, 92, 15)
    shape = union(index, fingers, palm, thumb)
    c.fill(moved(grow(shape, 7), 4, 8), SHADOW, blur=8.0)
    c.outlined(shape, SKIN, 7)
    c.fill(box(80, 38, 9, 9, 6), (1.0, 1.0, 1.0, 0.8))  # nail
    return c, None


def arrow():
    """A rounded arrowhead pointing right (the ends of the tutorial hand's path)."""
    c = Canvas(64, 64)
    head = grow(polygon([(20, 16), (46, 32), (20, 48)]), 5)
    c.fill(moved(grow(head, 5), 2, 4), SHADOW, blur=6.0)
    c.outlined(head, WHITE, 5)
    return c, None


def sun():
    c = Canvas(144, 144)
    rays = []
    for i in range(12):
        a = math.radians(i * 30)
        rays.append(capsule(72 + math.cos(a) * 44, 72 + math.sin(a) * 44, 72 + math.cos(a) * 62,
                            72 + math.sin(a) * 62, 6))
    c.fill(union(*rays), GOLD_DARK)
    c.fill(circle(72, 72, 38), GOLD_DARK)
    c.fill(circle(72, 72, 33), GOLD)
    c.fill(circle(62, 62, 12), (1.0, 1.0, 1.0, 0.45))
    return c, None


def moon():
    c = Canvas(144, 144)
    crescent = subtract(circle(72, 72, 52), circle(96, 58, 44))
    c.fill(grow(crescent, 5), MOON_DARK)
    c.fill(crescent, MOON)
    for x, y, r in ((40, 82, 7), (58, 108, 5), (34, 58, 4)):
        c.fill(circle(x, y, r), MOON_DARK)
    # Two small stars.
    for x, y, r in ((110, 106, 8), (126, 80, 5)):
        c.fill(polygon([(x, y - r * 1.6), (x + r * 0.45, y - r * 0.45), (x + r * 1.6, y), (x + r * 0.45, y + r * 0.45),
                        (x, y + r * 1.6), (x - r * 0.45, y + r * 0.45), (x - r * 1.6, y),
                        (x - r * 0.45, y - r * 0.45)]), WHITE)
    return c, None


def timer_ring():
    """The phase timer: a thick ring that fills radially around the sun or the moon."""
    c = Canvas(176, 176)
    c.fill(ring(88, 88, 78, 16), WHITE)
    return c, None


def disc():
    c = Canvas(176, 176)
    c.fill(circle(88, 88, 86), WHITE)
    return c, None


def heart_shape(cx, cy, s):
    lobes = union(circle(cx - 0.5 * s, cy - 0.25 * s, 0.55 * s), circle(cx + 0.5 * s, cy - 0.25 * s, 0.55 * s))
    point = polygon([(cx - 1.02 * s, cy - 0.05 * s), (cx + 1.02 * s, cy - 0.05 * s), (cx, cy + 1.05 * s)])
    return union(lobes, point)


def heart():
    c = Canvas(112, 112)
    c.outlined(heart_shape(56, 54, 38), RED, 6)
    c.fill(circle(38, 38, 8), (1.0, 1.0, 1.0, 0.55))
    return c, None


def skull():
    c = Canvas(112, 112)
    head = union(circle(56, 48, 36), box(56, 78, 22, 18, 6))
    holes = union(circle(42, 50, 10), circle(70, 50, 10), polygon([(56, 62), (50, 74), (62, 74)]))
    teeth = union(box(47, 90, 1.5, 8), box(56, 90, 1.5, 8), box(65, 90, 1.5, 8))
    c.outlined(head, WHITE, 6)
    c.fill(union(holes, teeth), INK)
    return c, None


def trophy():
    c = Canvas(112, 112)
    cup = intersect(circle(56, 30, 34), box(56, 46, 34, 26))
    cup = union(cup, box(56, 22, 34, 8))
    handles = union(ring(24, 36, 12, 7), ring(88, 36, 12, 7))
    stem = union(box(56, 76, 7, 12), box(56, 94, 26, 8, 4))
    shape = union(cup, handles, stem)
    c.outlined(shape, GOLD, 6)
    c.fill(box(56, 94, 26, 2), GOLD_DARK)
    c.fill(box(44, 30, 5, 14, 5), (1.0, 1.0, 1.0, 0.5))
    return c, None


def players():
    c = Canvas(112, 112)
    back = union(circle(76, 40, 15), intersect(circle(76, 90, 30), box(76, 78, 32, 18)))
    front = union(circle(48, 42, 18), intersect(circle(48, 98, 34), box(48, 86, 36, 20)))
    c.outlined(back, SKY, 5)
    c.outlined(front, WHITE, 5)
    return c, None


def pistol():
    c = Canvas(112, 112)
    slide = box(54, 42, 38, 12, 4)
    grip = box(38, 70, 12, 24, 5, angle=-14)
    guard = ring(58, 60, 10, 5)
    shape = union(slide, grip, intersect(guard, box(58, 66, 12, 8)))
    c.outlined(shape, STEEL, 5)
    c.fill(box(54, 36, 32, 3), STEEL_LIGHT)
    return c, None


def shotgun():
    c = Canvas(112, 112)
    barrel = box(62, 44, 42, 6, 3, angle=-20)
    pump = box(70, 42, 14, 8, 4, angle=-20)
    stock = polygon([(20, 70), (34, 58), (46, 68), (28, 92), (14, 86)])
    shape = union(barrel, stock, box(42, 60, 14, 9, 3, angle=-20))
    c.outlined(shape, STEEL, 5)
    c.outlined(union(pump, stock), WOOD, 0)
    return c, None


def rifle():
    c = Canvas(112, 112)
    body = box(52, 50, 28, 10, 3, angle=-20)
    barrel = box(86, 34, 16, 4, 2, angle=-20)
    mag = box(54, 72, 7, 14, 3, angle=-5)
    stock = polygon([(12, 72), (28, 58), (34, 68), (18, 86)])
    sight = box(52, 36, 10, 4, 2, angle=-20)
    shape = union(body, barrel, mag, stock, sight)
    c.outlined(shape, hexcolor("#3E6B48"), 5)
    return c, None


def launcher():
    c = Canvas(112, 112)
    tube = box(58, 46, 40, 15, 8, angle=-20)
    muzzle = box(94, 32, 8, 18, 4, angle=-20)
    grip = box(46, 76, 8, 16, 4, angle=-10)
    shape = union(tube, muzzle, grip)
    c.outlined(shape, hexcolor("#7A6A2E"), 5)
    c.fill(box(58, 40, 30, 3, 2, angle=-20), (1.0, 1.0, 1.0, 0.35))
    return c, None


def bolt_shape(cx, cy, s):
    return polygon([(cx + 0.15 * s, cy - s), (cx - 0.55 * s, cy + 0.1 * s), (cx - 0.05 * s, cy + 0.1 * s),
                    (cx - 0.2 * s, cy + s), (cx + 0.55 * s, cy - 0.15 * s), (cx + 0.05 * s, cy - 0.15 * s)])


def damage():
    c = Canvas(112, 112)
    c.outlined(bolt_shape(56, 56, 44), hexcolor("#FF8A3D"), 6)
    return c, None


def health():
    c = Canvas(112, 112)
    cross = union(box(56, 56, 14, 40, 6), box(56, 56, 40, 14, 6))
    c.outlined(cross, GREEN, 6)
    return c, None


def power():
    c = Canvas(112, 112)
    points = []
    for i in range(10):
        r = 46 if i % 2 == 0 else 20
        a = math.radians(-90 + i * 36)
        points.append((56 + math.cos(a) * r, 58 + math.sin(a) * r))
    c.outlined(polygon(points), GOLD, 6)
    return c, None


def sound():
    c = Canvas(112, 112)
    speaker = union(box(30, 56, 12, 14, 3), polygon([(32, 56), (58, 28), (58, 84)]))
    waves = intersect(union(ring(56, 56, 22, 7), ring(56, 56, 38, 7)), box(88, 56, 26, 40))
    c.fill(union(speaker, waves), WHITE)
    return c, None


def vibration():
    c = Canvas(112, 112)
    phone = subtract(box(56, 56, 20, 34, 7), box(56, 54, 13, 24, 2))
    waves = union(capsule(20, 40, 20, 72, 4), capsule(8, 46, 8, 66, 4), capsule(92, 40, 92, 72, 4),
                  capsule(104, 46, 104, 66, 4))
    c.fill(union(phone, waves), WHITE)
    return c, None


SPRITES = {
    "panel": panel, "button": button, "pill": pill,
    "joystick_ring": joystick_ring, "joystick_knob": joystick_knob, "hand": hand, "arrow": arrow,
    "sun": sun, "moon": moon, "timer_ring": timer_ring, "disc": disc,
    "heart": heart, "skull": skull, "trophy": trophy, "players": players,
    "gun_pistol": pistol, "gun_shotgun": shotgun, "gun_rifle": rifle, "gun_launcher": launcher,
    "boost_damage": damage, "boost_health": health, "boost_power": power,
    "sound": sound, "vibration": vibration,
}

# ---- packing and writing ----------------------------------------------------------------------

ATLAS_WIDTH = 1024
PADDING = 4


def pack(sizes):
    """Shelves from the top, tallest first; returns each name's top-left corner and the height."""
    order = sorted(sizes, key=lambda n: (-sizes[n][1], n))
    x = y = shelf = 0
    places = {}
    for name in order:
        w, h = sizes[name]
        if x + w + PADDING > ATLAS_WIDTH:
            x, y, shelf = 0, y + shelf, 0
        places[name] = (x + PADDING, y + PADDING)
        x += w + PADDING
        shelf = max(shelf, h + PADDING)
    height = 1
    while height < y + shelf + PADDING:
        height *= 2
    return places, height


def bleed(canvas):
    """Gives clear pixels their neighbours' colour, so filtering at the edges brings in no black."""
    w, h = canvas.width, canvas.height
    px = canvas.pixels
    for _ in range(2):
        out = list(px)
        for y in range(h):
            for x in range(w):
                if px[y * w + x][3] > 0.0:
                    continue
                for nx, ny in ((x - 1, y), (x + 1, y), (x, y - 1), (x, y + 1)):
                    if 0 <= nx < w and 0 <= ny < h and px[ny * w + nx][3] > 0.0:
                        r, g, b, _ = px[ny * w + nx]
                        out[y * w + x] = (r, g, b, 1e-6)
                        break
        px = out
    canvas.pixels = [(r, g, b, 0.0 if a <= 1e-6 else a) for r, g, b, a in px]


def write_png(path, width, height, rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    raw = b"".join(b"\x00" + bytes(row) for row in rows)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def main():
    assets = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "assets")
    drawn = {}
    for name, draw in SPRITES.items():
        canvas, border = draw()
        bleed(canvas)
        drawn[name] = (canvas, border)
    places, height = pack({n: (c.width, c.height) for n, (c, _) in drawn.items()})
    atlas = [[0] * (ATLAS_WIDTH * 4) for _ in range(height)]
    sprites = []
    for name, (canvas, border) in drawn.items():
        left, top = places[name]
        for y in range(canvas.height):
            row = atlas[top + y]
            for x in range(canvas.width):
                for k, v in enumerate(canvas.pixels[y * canvas.width + x]):
                    row[(left + x) * 4 + k] = max(0, min(255, int(round(v * 255.0))))
        entry = {"name": name, "rect": vec4(left, height - top - canvas.height, canvas.width, canvas.height)}
        if border:
            entry["border"] = vec4(*border)  # left, bottom, right, top
        sprites.append(entry)
    folder = os.path.join(assets, "ui")
    os.makedirs(folder, exist_ok=True)
    write_png(os.path.join(folder, "atlas.png"), ATLAS_WIDTH, height, atlas)
    with open(os.path.join(folder, "Atlas.asset.json"), "w") as f:
        lines = ["    " + json.dumps(entry) for entry in sorted(sprites, key=lambda e: e["name"])]
        f.write('{"type": "engine.SpriteAtlas", "fields": {"texture": "ui/atlas.png", "sprites": [\n%s\n]}}\n'
                % ",\n".join(lines))


def vec4(x, y, z, w):
    return {"x": x, "y": y, "z": z, "w": w}


if __name__ == "__main__":
    main()
