#!/usr/bin/env python3
"""Reference declinations for the dialog's tests, computed apart from the program.

Double precision throughout: WGS 84 geodetic to geocentric coordinates, Schmidt
semi-normalised associated Legendre functions from their textbook recurrence, their
derivatives by central differences, field components rotated back to the geodetic frame.

usage: reference_declination.py WMM.COF LATITUDE LONGITUDE YEAR ALTITUDE_M
"""
import math
import sys

WGS84_A_KM = 6378.137
WGS84_F = 1 / 298.257223563
REFERENCE_RADIUS_KM = 6371.2
MAX_DEGREE = 12


def load(path):
    lines = open(path).read().splitlines()
    epoch = float(lines[0].split()[0])
    g, h, gdot, hdot = {}, {}, {}, {}
    for line in lines[1:]:
        if line.startswith('9999'):
            break
        f = line.split()
        n, m = int(f[0]), int(f[1])
        g[n, m], h[n, m], gdot[n, m], hdot[n, m] = map(float, f[2:6])
    return epoch, g, h, gdot, hdot


def schmidt_legendre(n, m, x):
    s = math.sqrt(max(0.0, 1 - x * x))
    pmm = 1.0
    for i in range(1, m + 1):
        pmm *= (2 * i - 1) * s
    if n == m:
        p = pmm
    else:
        a, b = pmm, x * (2 * m + 1) * pmm
        for k in range(m + 2, n + 1):
            a, b = b, ((2 * k - 1) * x * b - (k + m - 1) * a) / (k - m)
        p = b
    if m > 0:
        p *= math.sqrt(2.0 * math.factorial(n - m) / math.factorial(n + m))
    return p


def declination(path, lat, lon, year, alt_m):
    epoch, g, h, gdot, hdot = load(path)
    e2 = WGS84_F * (2 - WGS84_F)
    phi, lam, alt = math.radians(lat), math.radians(lon), alt_m / 1000
    n_radius = WGS84_A_KM / math.sqrt(1 - e2 * math.sin(phi) ** 2)
    p = (n_radius + alt) * math.cos(phi)
    z = (n_radius * (1 - e2) + alt) * math.sin(phi)
    r, phic = math.hypot(p, z), math.atan2(z, p)
    dt = year - epoch
    north = east = down = 0.0
    step = 1e-7
    for n in range(1, MAX_DEGREE + 1):
        for m in range(0, n + 1):
            gnm = g[n, m] + dt * gdot[n, m]
            hnm = h[n, m] + dt * hdot[n, m] if m else 0.0
            pnm = schmidt_legendre(n, m, math.sin(phic))
            dpnm = (schmidt_legendre(n, m, math.sin(phic + step))
                    - schmidt_legendre(n, m, math.sin(phic - step))) / (2 * step)
            f = (REFERENCE_RADIUS_KM / r) ** (n + 2)
            c, s = math.cos(m * lam), math.sin(m * lam)
            north += -f * (gnm * c + hnm * s) * dpnm
            east += f * m * (gnm * s - hnm * c) * pnm / math.cos(phic)
            down += -(n + 1) * f * (gnm * c + hnm * s) * pnm
    psi = phic - phi
    north_geodetic = north * math.cos(psi) - down * math.sin(psi)
    return math.degrees(math.atan2(east, north_geodetic))


if __name__ == '__main__':
    path, *numbers = sys.argv[1:]
    print('%.4f' % declination(path, *map(float, numbers)))
