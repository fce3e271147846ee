#!/usr/bin/env python3
"""Writes the bundled example series into examples/hexgrid/.

Three orientation maps of a hexagonal grid (60 points per even row, 61 per odd row,
52 rows, step 0.5 um), each a tessellation of 45 grains around seeds that drift a little
from map to map, as in a series of sections or of annealing steps. Every grain keeps its
orientation through the series. The maps follow the layout of instrument .ang files:
"#" header lines, then per point phi1 Phi phi2 (radians) x y IQ CI phase detector fit.
A small patch of map 2 and 3 is not indexed (angles 0 0 0), so those points are not drawn.

Each map gets a segment file: the triple-junction segments along the grain boundaries,
one per boundary between two junctions that lie inside the map, ten numbers per line, as
many as fill whole groups of six (the grouped mode draws only whole groups).

With --raw DIR it writes instead the same maps as an instrument would give them, into DIR
as hexraw_NNN.ang, for tjmap-grains to find their grains: every point's angles carry a
small noise, and a few points are misindexed (an orientation of their own).

Run from anywhere: python3 examples/make_example.py [--raw DIR]. Output is the same on
every run.
"""

import math
import os
import random
import sys

NCOLS_ODD, NCOLS_EVEN, NROWS = 61, 60, 52
XSTEP = 0.5
YSTEP = 0.433013  # XSTEP * sqrt(3) / 2
NGRAINS = 45
MAPS = (1, 2, 3)
WIDTH = (NCOLS_ODD - 1) * XSTEP
HEIGHT = (NROWS - 1) * YSTEP

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "hexgrid")

ANG_HEADER = """# TEM_PIXperUM          1.000000
# x-star                0.505200
# y-star                0.712300
# z-star                0.689400
# WorkingDistance       15.000000
#
# Phase 1
# MaterialName  \tNickel
# Formula     \tNi
# Info
# Symmetry              43
# LatticeConstants      3.524 3.524 3.524  90.000  90.000  90.000
# NumberFamilies        4
# hklFamilies   \t 1  1  1 1 0.000000
# hklFamilies   \t 2  0  0 1 0.000000
# hklFamilies   \t 2  2  0 1 0.000000
# hklFamilies   \t 3  1  1 1 0.000000
# Categories 0 0 0 0 0
#
# GRID: HexGrid
# XSTEP: {xstep:.6f}
# YSTEP: {ystep:.6f}
# NCOLS_ODD: {odd}
# NCOLS_EVEN: {even}
# NROWS: {rows}
#
# OPERATOR: \texample
# SAMPLEID: \tsynthetic nickel, section {n}
# SCANID: \t
#
"""

INPUT_TXT = """hex        angname: map files are hex_NNN.ang
1          segmode: 0 = every segment green, otherwise groups of six with a legend
tj         segname: segment files are tj_NNN.txt
1          nfirst: first map number
3          nlast: last map number
0          grid: 0 = HEX, 1 = SQR
{xstep}        xstep: step along a row (um)
{ystep}   ystep: step between rows (um)
{rows}         nrows
{odd}         ncolsodd
{even}         ncolseven
20         xoffset: page x offset (points)
20         yoffset: page y offset (points)
2.0        xscale: points per um
2.0        yscale: points per um
1          angunits: 0 = degrees, otherwise radians
"""


def random_orientation(rng):
    """Euler angles (radians) of an orientation drawn uniformly."""
    return (rng.uniform(0, 2 * math.pi), math.acos(rng.uniform(-1, 1)), rng.uniform(0, 2 * math.pi))


def seeds_of_map(base, drift, n):
    """Seed positions of map n: the base seeds moved along their drift, kept inside."""
    out = []
    for (x, y), (dx, dy) in zip(base, drift):
        out.append((min(max(x + dx * (n - 1), 0.0), WIDTH), min(max(y + dy * (n - 1), 0.0), HEIGHT)))
    return out


def nearest(seeds, x, y):
    return min(range(len(seeds)), key=lambda i: (seeds[i][0] - x) ** 2 + (seeds[i][1] - y) ** 2)


def grid_points():
    """Row by row: odd rows (1st, 3rd, ...) at x = 0, 0.5, ...; even rows shifted by half a step."""
    for r in range(NROWS):
        if r % 2 == 0:
            xs = [c * XSTEP for c in range(NCOLS_ODD)]
        else:
            xs = [XSTEP / 2 + c * XSTEP for c in range(NCOLS_EVEN)]
        for x in xs:
            yield x, r * YSTEP


def noisy(angles, raw):
    """The angles of a raw point: a noise of about 0.3 degrees on each, or, for a few
    misindexed points, an orientation of their own."""
    if raw.random() < 0.003:
        return random_orientation(raw)
    phi1, Phi, phi2 = (a + raw.gauss(0.0, 0.005) for a in angles)
    return phi1 % (2 * math.pi), min(max(Phi, 0.0), math.pi), phi2 % (2 * math.pi)


def write_map(n, seeds, orientations, rng, raw=None, out=OUT, base="hex"):
    hole = (21.0, 6.5, 1.3)  # an unindexed patch (centre x, y, radius) in maps 2 and 3
    lines = [ANG_HEADER.format(xstep=XSTEP, ystep=YSTEP, odd=NCOLS_ODD, even=NCOLS_EVEN,
                               rows=NROWS, n=n)]
    for x, y in grid_points():
        g = nearest(seeds, x, y)
        # Points near a boundary diffract worse: lower image quality and confidence.
        d = sorted(math.hypot(sx - x, sy - y) for sx, sy in seeds)
        near_boundary = d[1] - d[0] < 0.6
        iq = rng.uniform(900, 1400) * (0.6 if near_boundary else 1.0)
        ci = rng.uniform(0.05, 0.3) if near_boundary else rng.uniform(0.5, 1.0)
        phi1, Phi, phi2 = orientations[g] if raw is None else noisy(orientations[g], raw)
        if n >= 2 and math.hypot(x - hole[0], y - hole[1]) < hole[2]:
            phi1 = Phi = phi2 = 0.0
            iq, ci = rng.uniform(50, 200), -1.0
        lines.append(f"  {phi1:8.5f} {Phi:8.5f} {phi2:8.5f} {x:12.5f} {y:12.5f} {iq:7.1f} "
                     f"{ci:6.3f}  1 {rng.randint(1500, 3500):6d} {rng.uniform(0.4, 1.6):6.3f}\n")
    with open(os.path.join(out, f"{base}_{n:03d}.ang"), "w") as f:
        f.write("".join(lines))


def triple_junctions(seeds):
    """Voronoi vertices inside the map: (x, y, (i, j, k)) for seeds i < j < k whose
    circumcentre is no nearer to any other seed."""
    out = []
    m = len(seeds)
    for i in range(m):
        for j in range(i + 1, m):
            for k in range(j + 1, m):
                (ax, ay), (bx, by), (cx, cy) = seeds[i], seeds[j], seeds[k]
                det = 2 * (ax * (by - cy) + bx * (cy - ay) + cx * (ay - by))
                if abs(det) < 1e-9:
                    continue
                a2, b2, c2 = ax * ax + ay * ay, bx * bx + by * by, cx * cx + cy * cy
                ux = (a2 * (by - cy) + b2 * (cy - ay) + c2 * (ay - by)) / det
                uy = (a2 * (cx - bx) + b2 * (ax - cx) + c2 * (bx - ax)) / det
                if not (0 <= ux <= WIDTH and 0 <= uy <= HEIGHT):
                    continue
                r2 = (ux - ax) ** 2 + (uy - ay) ** 2
                if all((ux - sx) ** 2 + (uy - sy) ** 2 >= r2 - 1e-9
                       for s, (sx, sy) in enumerate(seeds) if s not in (i, j, k)):
                    out.append((ux, uy, (i, j, k)))
    return out


def write_segments(n, seeds):
    junctions = triple_junctions(seeds)
    rows = []
    for a in range(len(junctions)):
        for b in range(a + 1, len(junctions)):
            shared = sorted(set(junctions[a][2]) & set(junctions[b][2]))
            if len(shared) != 2:
                continue
            (x1, y1, ga), (x2, y2, gb) = junctions[a], junctions[b]
            third_a = (set(ga) - set(shared)).pop()
            third_b = (set(gb) - set(shared)).pop()
            length = math.hypot(x2 - x1, y2 - y1)
            # grain on each side, the third grain at each end, map number, length, then the ends
            rows.append(f"{shared[0] + 1:4d} {shared[1] + 1:4d} {third_a + 1:4d} {third_b + 1:4d} "
                        f"{n:4d} {length:9.4f} {x1:10.4f} {y1:10.4f} {x2:10.4f} {y2:10.4f}\n")
    del rows[len(rows) // 6 * 6:]  # whole groups of six only
    header = (f"# triple-junction line segments of section {n}\n"
              "# grain1 grain2 end1grain end2grain section length x1 y1 x2 y2 (um)\n"
              f"# {len(rows)} segments\n")
    with open(os.path.join(OUT, f"tj_{n:03d}.txt"), "w") as f:
        f.write(header + "".join(rows))


def main():
    raw_dir = None
    if len(sys.argv) == 3 and sys.argv[1] == "--raw":
        raw_dir = sys.argv[2]
    elif len(sys.argv) != 1:
        sys.exit("usage: make_example.py [--raw DIR]")
    rng = random.Random(20221006)
    if raw_dir is not None:
        # The same maps as below (the same draws of rng), with noise from a generator of
        # their own, and nothing else.
        raw = random.Random(20261226)
        os.makedirs(raw_dir, exist_ok=True)
        base = [(rng.uniform(0, WIDTH), rng.uniform(0, HEIGHT)) for _ in range(NGRAINS)]
        drift = [(rng.uniform(-0.6, 0.6), rng.uniform(-0.6, 0.6)) for _ in range(NGRAINS)]
        orientations = [tuple(round(a, 5) for a in random_orientation(rng)) for _ in range(NGRAINS)]
        for n in MAPS:
            write_map(n, seeds_of_map(base, drift, n), orientations, rng, raw, raw_dir, "hexraw")
        return
    os.makedirs(OUT, exist_ok=True)
    base = [(rng.uniform(0, WIDTH), rng.uniform(0, HEIGHT)) for _ in range(NGRAINS)]
    drift = [(rng.uniform(-0.6, 0.6), rng.uniform(-0.6, 0.6)) for _ in range(NGRAINS)]
    orientations = [tuple(round(a, 5) for a in random_orientation(rng)) for _ in range(NGRAINS)]
    for n in MAPS:
        seeds = seeds_of_map(base, drift, n)
        write_map(n, seeds, orientations, rng)
        write_segments(n, seeds)
    with open(os.path.join(OUT, "input.txt"), "w") as f:
        f.write(INPUT_TXT.format(xstep=XSTEP, ystep=YSTEP, rows=NROWS, odd=NCOLS_ODD,
                                 even=NCOLS_EVEN))


if __name__ == "__main__":
    main()
