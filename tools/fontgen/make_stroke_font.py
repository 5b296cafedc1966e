#!/usr/bin/env python3
"""Writes the stroke font: python3 tools/fontgen/make_stroke_font.py > content/glyphs/stroke_font.json

Edit the glyphs here rather than in the JSON, then check them on the proof sheet (pennypen-glyphs).

Coordinates: em 1000, y up, baseline 0. Each glyph is designed from x = 0 and shifted so that its
leftmost centreline point sits at the side bearing S."""
import json
import math
import sys

S = 90.0
T = 700.0   # cap height / ascender
X = 470.0   # x-height
D = -210.0  # descender
METRICS = {
    "unitsPerEm": 1000, "emBottom": -250, "descender": D, "xHeight": X,
    "capHeight": T, "ascender": T, "strokeWidth": 80, "sideBearing": S,
}
LINE_MAX = 255.0  # longest straight section between two stars
ARC_MIN, ARC_MAX = 130.0, 285.0  # shortest and longest arc section


def lerp(a, b, t):
    return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)


def dist(a, b):
    return math.hypot(b[0] - a[0], b[1] - a[1])


class Stroke:
    def __init__(self, start):
        self.pts = [[tuple(start), tuple(start), tuple(start)]]

    def cur(self):
        return self.pts[-1][0]

    def _section(self, h1, h2, p):
        self.pts[-1][2] = tuple(h1)
        self.pts.append([tuple(p), tuple(h2), tuple(p)])

    def line(self, p, n=None):
        p0 = self.cur()
        L = dist(p0, p)
        if n is None:
            n = max(1, math.ceil(L / LINE_MAX))
        for i in range(1, n + 1):
            a = lerp(p0, p, (i - 1) / n)
            b = lerp(p0, p, i / n)
            self._section(lerp(a, b, 1 / 3), lerp(a, b, 2 / 3), b)
        return self

    def cubic(self, h1, h2, p):
        self._section(h1, h2, p)
        return self

    def arc(self, c, r, a0, a1, ry=None, step=None):
        """Circle (or axis-aligned ellipse) arc from angle a0 to a1 in degrees; a1 > a0 turns
        counter-clockwise. Split at multiples of `step` so that stars stay ~STAR apart."""
        rx = r
        ry = r if ry is None else ry
        if step is None:
            step = 90.0 if math.pi * max(rx, ry) / 2 <= 280 else 45.0
        sgn = 1 if a1 > a0 else -1
        lo, hi = min(a0, a1), max(a0, a1)
        cuts = []
        m = math.floor(lo / step) + 1
        while m * step < hi - 1e-9:
            cuts.append(m * step)
            m += 1
        angles = [a0] + (cuts if sgn > 0 else cuts[::-1]) + [a1]
        length = lambda t0, t1: math.radians(abs(t1 - t0)) * (rx + ry) / 2
        # no stub at either end
        while len(angles) > 2 and length(angles[0], angles[1]) < ARC_MIN:
            del angles[1]
        while len(angles) > 2 and length(angles[-2], angles[-1]) < ARC_MIN:
            del angles[-2]
        # and nothing too long between two stars
        split = [angles[0]]
        for t0, t1 in zip(angles, angles[1:]):
            n = max(1, math.ceil(length(t0, t1) / ARC_MAX), math.ceil(abs(t1 - t0) / 90.0 - 1e-9))
            split += [t0 + (t1 - t0) * q / n for q in range(1, n + 1)]
        angles = split
        start = (c[0] + rx * math.cos(math.radians(a0)), c[1] + ry * math.sin(math.radians(a0)))
        if dist(start, self.cur()) > 0.5:
            raise ValueError(f"arc does not start at the pen: {start} vs {self.cur()}")
        for t0, t1 in zip(angles, angles[1:]):
            r0, r1 = math.radians(t0), math.radians(t1)
            k = 4.0 / 3.0 * math.tan((r1 - r0) / 4)
            p0 = (c[0] + rx * math.cos(r0), c[1] + ry * math.sin(r0))
            p1 = (c[0] + rx * math.cos(r1), c[1] + ry * math.sin(r1))
            d0 = (-rx * math.sin(r0), ry * math.cos(r0))
            d1 = (-rx * math.sin(r1), ry * math.cos(r1))
            h1 = (p0[0] + k * d0[0], p0[1] + k * d0[1])
            h2 = (p1[0] - k * d1[0], p1[1] - k * d1[1])
            self._section(h1, h2, p1)
        return self


def on_circle(c, r, a, ry=None):
    ry = r if ry is None else ry
    return (c[0] + r * math.cos(math.radians(a)), c[1] + ry * math.sin(math.radians(a)))


def tangent_angles(c, r, p):
    """Angles (deg) of the two points where lines from p touch the circle."""
    dx, dy = p[0] - c[0], p[1] - c[1]
    L = math.hypot(dx, dy)
    phi = math.degrees(math.atan2(dy, dx))
    off = math.degrees(math.acos(r / L))
    return phi - off, phi + off


def launch(stem, top, turn):
    """Arc leaving a stick at `stem` and arriving at `top` moving horizontally, as part of the
    circle tangent to the horizontal at `top`; turn=-1 clockwise (n, h, b top), +1 ccw."""
    (x0, y0), (xt, yt) = stem, top
    dy = yt - y0  # positive: top above
    rho = ((xt - x0) ** 2 + dy ** 2) / (2 * abs(dy))
    cy = yt - rho if dy > 0 else yt + rho
    c = (xt, cy)
    a0 = math.degrees(math.atan2(y0 - cy, x0 - xt))
    a1 = 90.0 if dy > 0 else -90.0
    return c, rho, a0, a1


GLYPHS = {}


def glyph(ch, *strokes):
    GLYPHS[ch] = list(strokes)


def dot(p):
    return ("dot", tuple(p))


def circle_back(c, r, start, ry=None):
    s = Stroke(on_circle(c, r, start, ry))
    return s.arc(c, r, start, start + 360, ry=ry)


# ---------------------------------------------------------------- capitals
def A():
    w, bar = 580, 300
    apex = (w / 2, T)
    xl = (w / 2) * bar / T
    glyph("A", Stroke(apex).line((0, 0)), Stroke(apex).line((w, 0)),
          Stroke((xl, bar)).line((w - xl, bar)))


def B():
    s2 = Stroke((0, T)).line((160, T))
    r1 = (T - 355) / 2
    s2.arc((160, T - r1), r1, 90, -90).line((0, 355)).line((190, 355))
    r2 = 355 / 2
    s2.arc((190, r2), r2, 90, -90).line((0, 0))
    glyph("B", Stroke((0, T)).line((0, 0)), s2)


def C():
    c, r = (350, 350), 350
    glyph("C", Stroke(on_circle(c, r, 45)).arc(c, r, 45, 315))


def Dd():
    s2 = Stroke((0, T)).line((210, T)).arc((210, 350), 350, 90, -90).line((0, 0))
    glyph("D", Stroke((0, T)).line((0, 0)), s2)


def E():
    w = 420
    glyph("E", Stroke((0, T)).line((0, 0)), Stroke((0, T)).line((w, T)),
          Stroke((0, 350)).line((w - 60, 350)), Stroke((0, 0)).line((w, 0)))


def F():
    w = 420
    glyph("F", Stroke((0, T)).line((0, 0)), Stroke((0, T)).line((w, T)),
          Stroke((0, 350)).line((w - 60, 350)))


def G():
    c, r = (350, 350), 350
    s = Stroke(on_circle(c, r, 45)).arc(c, r, 45, 360).line((400, 350))
    glyph("G", s)


def H():
    w = 500
    glyph("H", Stroke((0, T)).line((0, 0)), Stroke((w, T)).line((w, 0)),
          Stroke((0, 350)).line((w, 350)))


def I():
    w = 300
    glyph("I", Stroke((w / 2, T)).line((w / 2, 0)), Stroke((0, T)).line((w, T)),
          Stroke((0, 0)).line((w, 0)))


def J():
    r = 170
    x = 2 * r
    s = Stroke((x, T)).line((x, r)).arc((r, r), r, 0, -165)
    glyph("J", s)


def K():
    w = 420
    glyph("K", Stroke((0, T)).line((0, 0)), Stroke((w, T)).line((0, 350)),
          Stroke((0, 350)).line((w, 0)))


def L():
    glyph("L", Stroke((0, T)).line((0, 0)), Stroke((0, 0)).line((380, 0)))


def M():
    w = 620
    glyph("M", Stroke((0, T)).line((0, 0)), Stroke((0, T)).line((w / 2, 0)).line((w, T)),
          Stroke((w, T)).line((w, 0)))


def N():
    w = 500
    glyph("N", Stroke((0, T)).line((0, 0)), Stroke((0, T)).line((w, 0)), Stroke((w, 0)).line((w, T)))


def O():
    glyph("O", circle_back((350, 350), 350, 90))


def P():
    r = (T - 350) / 2
    s2 = Stroke((0, T)).line((200, T)).arc((200, T - r), r, 90, -90).line((0, 350))
    glyph("P", Stroke((0, T)).line((0, 0)), s2)


def Q():
    glyph("Q", circle_back((350, 350), 350, 90), Stroke((450, 230)).line((700, -30)))


def R():
    r = (T - 350) / 2
    s2 = Stroke((0, T)).line((200, T)).arc((200, T - r), r, 90, -90).line((0, 350))
    glyph("R", Stroke((0, T)).line((0, 0)), s2, Stroke((170, 350)).line((430, 0)))


def Ss():
    r1, r2 = 165, 185
    cx = r2
    c1, c2 = (cx, T - r1), (cx, r2)
    s = Stroke(on_circle(c1, r1, 30)).arc(c1, r1, 30, 270).arc(c2, r2, 90, -150)
    glyph("S", s)


def Tt():
    w = 500
    glyph("T", Stroke((w / 2, T)).line((w / 2, 0)), Stroke((0, T)).line((w, T)))


def U():
    r = 250
    s = Stroke((0, T)).line((0, r)).arc((r, r), r, 180, 360).line((2 * r, T))
    glyph("U", s)


def V():
    w = 580
    glyph("V", Stroke((0, T)).line((w / 2, 0)).line((w, T)))


def W():
    w = 820
    glyph("W", Stroke((0, T)).line((w / 4, 0)).line((w / 2, T)).line((3 * w / 4, 0)).line((w, T)))


def Xx():
    w = 520
    glyph("X", Stroke((0, T)).line((w, 0)), Stroke((w, T)).line((0, 0)))


def Y():
    w = 540
    glyph("Y", Stroke((0, T)).line((w / 2, 350)), Stroke((w, T)).line((w / 2, 350)).line((w / 2, 0)))


def Z():
    w = 480
    glyph("Z", Stroke((0, T)).line((w, T)).line((0, 0)).line((w, 0)))


# ---------------------------------------------------------------- digits
def d0():
    c = (240, 350)
    glyph("0", circle_back(c, 240, 90, ry=350))


def d1():
    glyph("1", Stroke((0, T)).line((0, 0)))


def d2():
    r = 190
    c = (r, T - r)
    base = (0, 0)
    a_lo, a_hi = tangent_angles(c, r, base)
    # the touching point on the lower right, reached going clockwise over the top
    at = a_lo if on_circle(c, r, a_lo)[0] > c[0] else a_hi
    s = Stroke(on_circle(c, r, 160)).arc(c, r, 160, at).line(base).line((400, 0))
    glyph("2", s)


def d3():
    r1, r2 = 170, 180
    cx = 180
    c1, c2 = (cx, T - r1), (cx, r2)
    s = Stroke(on_circle(c1, r1, 150)).arc(c1, r1, 150, -90).arc(c2, r2, 90, -150)
    glyph("3", s)


def d4():
    bar, xs = 280, 300
    glyph("4", Stroke((0, T)).line((0, bar)).line((420, bar)), Stroke((xs, T)).line((xs, 0)))


def d5():
    c, r = (200, 205), 205
    a0 = 140
    p = on_circle(c, r, a0)
    s1 = Stroke((p[0], T)).line(p).arc(c, r, a0, -145)
    glyph("5", s1, Stroke((p[0], T)).line((380, T)))


def d6():
    r = 210
    c = (r, r)
    a0 = 95
    R = (T - r) / math.sin(math.radians(a0))  # the start touches the cap line
    cb = (R, r)
    s = Stroke(on_circle(cb, R, a0)).arc(cb, R, a0, 180).arc(c, r, 180, 540)
    glyph("6", s)


def d7():
    glyph("7", Stroke((0, T)).line((420, T)).line((130, 0)))


def d8():
    r1, r2 = 135, 165
    cx = r2
    c1, c2 = (cx, T - r1), (cx, r2)
    # the waist: inner tangents of the two circles cross on the line between the centres
    p = lerp(c1, c2, r1 / (r1 + r2))
    t1 = tangent_angles(c1, r1, p)  # on the upper circle
    t2 = tangent_angles(c2, r2, p)  # on the lower circle
    # upper circle: leave at the lower left touching point, come back at the lower right one
    up_left = min(t1, key=lambda a: on_circle(c1, r1, a)[0])
    up_right = max(t1, key=lambda a: on_circle(c1, r1, a)[0])
    lo_right = max(t2, key=lambda a: on_circle(c2, r2, a)[0])
    lo_left = min(t2, key=lambda a: on_circle(c2, r2, a)[0])
    start = 60.0
    ul = up_left % 360
    if ul < start:
        ul += 360
    lr = lo_right % 360
    ll = lo_left % 360
    while ll > lr:
        ll -= 360
    ur = up_right % 360
    while ur > start:
        ur -= 360
    s = Stroke(on_circle(c1, r1, start)).arc(c1, r1, start, ul)
    # one section each: a star halfway would sit on the crossing, where the other pass runs too
    s.line(on_circle(c2, r2, lr), n=1).arc(c2, r2, lr, ll)
    s.line(on_circle(c1, r1, ur), n=1).arc(c1, r1, ur, start)
    glyph("8", s)


def d9():
    r = 190
    c = (r, T - r)
    glyph("9", circle_back(c, r, 55), Stroke((2 * r, T)).line((2 * r, 0)))


# ---------------------------------------------------------------- small letters
RB = X / 2  # bowl radius
CB = (RB, RB)


def bowl_back():
    return circle_back(CB, RB, 55)


def bowl_forward(y_top, base_y=0):
    """b and p: from the stick near x round clockwise back to the stick near the base."""
    c, rho, a0, a1 = launch((0, y_top), (RB, X), -1)
    s = Stroke((0, y_top)).arc(c, rho, a0, a1).arc(CB, RB, 90, -90)
    c2, rho2, b0, b1 = launch((0, X - y_top), (RB, 0), -1)
    # launch() runs from the stick to the bowl; here the pen runs the other way
    s.arc(c2, rho2, b1, b0)
    return s


def hump(x0, y0, xt, rq, end_angle=0.0, down_to=0.0):
    c, rho, a0, a1 = launch((x0, y0), (xt, X), -1)
    s = Stroke((x0, y0)).arc(c, rho, a0, a1).arc((xt, X - rq), rq, 90, end_angle)
    if end_angle == 0.0:
        s.line((xt + rq, down_to))
    return s


def a():
    glyph("a", bowl_back(), Stroke((X, X)).line((X, 0)))


def b():
    glyph("b", Stroke((0, T)).line((0, 0)), bowl_forward(380))


def c():
    glyph("c", Stroke(on_circle(CB, RB, 45)).arc(CB, RB, 45, 315))


def d():
    glyph("d", bowl_back(), Stroke((X, T)).line((X, 0)))


def e():
    s = Stroke((0, RB)).line((X, RB)).arc(CB, RB, 0, 320)
    glyph("e", s)


def f():
    r = 130
    xs = 0
    c = (xs + r, T - r)
    s1 = Stroke(on_circle(c, r, 25)).arc(c, r, 25, 180).line((xs, 0))
    glyph("f", s1, Stroke((xs - 130, X)).line((xs + 150, X)))


def g():
    r = 180
    c = (X - r, D + r)
    s2 = Stroke((X, X)).line((X, D + r)).arc(c, r, 0, -165)
    glyph("g", bowl_back(), s2)


def h():
    glyph("h", Stroke((0, T)).line((0, 0)), hump(0, 350, 250, 170))


def i():
    glyph("i", Stroke((0, X)).line((0, 0)), dot((0, 640)))


def j():
    r = 130
    xs = 0
    s = Stroke((xs, X)).line((xs, D + r)).arc((xs - r, D + r), r, 0, -165)
    glyph("j", s, dot((xs, 640)))


def k():
    w, y = 380, 235
    glyph("k", Stroke((0, T)).line((0, 0)), Stroke((w, X)).line((0, y)), Stroke((0, y)).line((w, 0)))


def l():
    glyph("l", Stroke((0, T)).line((0, 0)))


def m():
    glyph("m", Stroke((0, X)).line((0, 0)), hump(0, 340, 170, 130), hump(300, 340, 470, 130))


def n():
    glyph("n", Stroke((0, X)).line((0, 0)), hump(0, 350, 250, 170))


def o():
    glyph("o", circle_back(CB, RB, 90))


def p():
    glyph("p", Stroke((0, X)).line((0, D)), bowl_forward(380))


def q():
    glyph("q", bowl_back(), Stroke((X, X)).line((X, D)))


def r():
    glyph("r", Stroke((0, X)).line((0, 0)), hump(0, 350, 160, 140, end_angle=35.0))


def s():
    r1, r2 = 110, 125
    rx1, rx2 = 135, 150
    cx = rx2
    c1, c2 = (cx, X - r1), (cx, r2)
    st = Stroke(on_circle(c1, rx1, 30, r1)).arc(c1, rx1, 30, 270, ry=r1).arc(c2, rx2, 90, -150, ry=r2)
    glyph("s", st)


def t():
    xs = 0
    glyph("t", Stroke((xs, 620)).line((xs, 0)), Stroke((xs - 140, X)).line((xs + 140, X)))


def u():
    r = 210
    s1 = Stroke((0, X)).line((0, r)).arc((r, r), r, 180, 360).line((2 * r, X))
    glyph("u", s1, Stroke((2 * r, X)).line((2 * r, 0)))


def v():
    w = 420
    glyph("v", Stroke((0, X)).line((w / 2, 0)).line((w, X)))


def w():
    w = 640
    glyph("w", Stroke((0, X)).line((w / 4, 0)).line((w / 2, X)).line((3 * w / 4, 0)).line((w, X)))


def x():
    w = 400
    glyph("x", Stroke((0, X)).line((w, 0)), Stroke((w, X)).line((0, 0)))


def y():
    w = 440
    mid = (w / 2, 0)
    end_x = w / 2 - (w / 2) * (-D / X)
    glyph("y", Stroke((0, X)).line(mid), Stroke((w, X)).line(mid).line((end_x, D)))


def z():
    w = 380
    glyph("z", Stroke((0, X)).line((w, X)).line((0, 0)).line((w, 0)))


# ---------------------------------------------------------------- signs
# The arithmetic pages write their signs with the same pen as the digits, centred on the digits'
# middle (half the cap height). Nobody traces them. "*" is the times cross and "/" the division
# sign with its two dots, as children learn them.
SIGN_W = 440
MID = T / 2


def plus():
    h = SIGN_W / 2
    glyph("+", Stroke((0, MID)).line((SIGN_W, MID)), Stroke((h, MID + h)).line((h, MID - h)))


def minus():
    glyph("-", Stroke((0, MID)).line((SIGN_W, MID)))


def equals():
    gap = 100
    glyph("=", Stroke((0, MID + gap)).line((SIGN_W, MID + gap)), Stroke((0, MID - gap)).line((SIGN_W, MID - gap)))


def less():
    h = 230
    glyph("<", Stroke((SIGN_W - 40, MID + h)).line((0, MID)).line((SIGN_W - 40, MID - h)))


def greater():
    h = 230
    glyph(">", Stroke((0, MID + h)).line((SIGN_W - 40, MID)).line((0, MID - h)))


def times():
    h = 170
    glyph("*", Stroke((0, MID + h)).line((2 * h, MID - h)), Stroke((2 * h, MID + h)).line((0, MID - h)))


def divide():
    h = SIGN_W / 2
    glyph("/", Stroke((0, MID)).line((SIGN_W, MID)), dot((h, MID + 190)), dot((h, MID - 190)))


for fn in [A, B, C, Dd, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, Ss, Tt, U, V, W, Xx, Y, Z,
           d0, d1, d2, d3, d4, d5, d6, d7, d8, d9,
           a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q, r, s, t, u, v, w, x, y, z,
           plus, minus, equals, less, greater, times, divide]:
    fn()


# ---------------------------------------------------------------- output
def bezier(p0, p1, p2, p3, t):
    u = 1 - t
    return (u ** 3 * p0[0] + 3 * u * u * t * p1[0] + 3 * u * t * t * p2[0] + t ** 3 * p3[0],
            u ** 3 * p0[1] + 3 * u * u * t * p1[1] + 3 * u * t * t * p2[1] + t ** 3 * p3[1])


def extent_x(strokes):
    xs = []
    for st in strokes:
        if isinstance(st, tuple):
            xs.append(st[1][0])
            continue
        pts = st.pts
        for a_, b_ in zip(pts, pts[1:]):
            for kk in range(33):
                xs.append(bezier(a_[0], a_[2], b_[1], b_[0], kk / 32)[0])
    return min(xs), max(xs)


def num(v):
    v = round(v, 1)
    if v == int(v):
        return str(int(v))
    return f"{v:.1f}"


def vec(p, dx):
    return f"[{num(p[0] + dx)}, {num(p[1])}]"


out = ['{', '  "metrics": {' + ", ".join(f'"{k}": {num(v)}' for k, v in METRICS.items()) + '},',
       '  "glyphs": {']
order = [chr(cc) for cc in range(ord("A"), ord("Z") + 1)] + \
        [chr(cc) for cc in range(ord("a"), ord("z") + 1)] + [str(dd) for dd in range(10)] + \
        list("+-=<>*/")
for gi, ch in enumerate(order):
    strokes = GLYPHS[ch]
    lo, hi = extent_x(strokes)
    dx = S - lo
    adv = (hi - lo) + 2 * S
    out.append(f'    "{ch}": {{"advance": {num(adv)}, "strokes": [')
    for si, st in enumerate(strokes):
        tail = "," if si + 1 < len(strokes) else ""
        if isinstance(st, tuple):
            out.append(f'      {{"Index": {si}, "isDot": true, "position": {vec(st[1], dx)}}}{tail}')
            continue
        out.append(f'      {{"Index": {si}, "isDot": false, "ControlPoints": [')
        for pi, (pos, hl, hr) in enumerate(st.pts):
            ptail = "," if pi + 1 < len(st.pts) else ""
            out.append(f'        {{"position": {vec(pos, dx)}, "handleLeft": {vec(hl, dx)}, '
                       f'"handleRight": {vec(hr, dx)}}}{ptail}')
        out.append(f'      ]}}{tail}')
    out.append('    ]}' + ("," if gi + 1 < len(order) else ""))
out.append('  }')
out.append('}')
text = "\n".join(out) + "\n"
json.loads(text)
sys.stdout.write(text)
