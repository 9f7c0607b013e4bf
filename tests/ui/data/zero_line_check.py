#!/usr/bin/env python3
"""Checks the line of zero declination on a screenshot of the dialog's chart.

Every pixel of the zero line's green (the coloured line, not its darker label) must lie within
a pixel of where the model's declination is zero: over the pixel and its eight neighbours the
declination, computed by reference_declination.py (double precision, textbook formulas, apart
from the program), takes both signs or zero. Pixels map to places as the dialog converts a
click: longitude -180 + 360 x / width, Mercator ordinates +-100 degrees from top to bottom.

usage: zero_line_check.py CHART.ppm WMM.COF YEAR
CHART.ppm: the chart's pixels alone (binary PPM), its top-left pixel the chart's.
"""
import math
import sys

from reference_declination import declination

# The zero line's colour is a bright green; antialiased pixels paler than these are not counted.
def is_zero_line(r, g, b):
    return g >= 140 and r <= 80 and b <= 100

# Fewer would mean no line at all, or the wrong chart.
LEAST_LINE_PIXELS = 300


def read_ppm(path):
    data = open(path, 'rb').read()
    fields, position = [], 0
    while len(fields) < 4:
        while data[position:position + 1].isspace():
            position += 1
        if data[position:position + 1] == b'#':
            position = data.index(b'\n', position)
            continue
        end = position
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[position:end])
        position = end
    assert fields[0] == b'P6' and fields[3] == b'255', 'a binary PPM of 8-bit channels'
    width, height = int(fields[1]), int(fields[2])
    pixels = data[position + 1:]
    return width, height, lambda x, y: tuple(pixels[3 * (y * width + x):3 * (y * width + x) + 3])


def main():
    chart, coefficients, year = sys.argv[1], sys.argv[2], float(sys.argv[3])
    width, height, pixel = read_ppm(chart)

    def place(x, y):
        longitude = x * 360.0 / width - 180.0
        ordinate = (height / 2.0 - y) * 200.0 / height
        latitude = math.degrees(2 * math.atan(math.exp(math.radians(ordinate))) - math.pi / 2)
        return latitude, longitude

    cache = {}

    def declination_at(x, y):
        if (x, y) not in cache:
            latitude, longitude = place(x, y)
            cache[x, y] = declination(coefficients, latitude, longitude, year, 0.0)
        return cache[x, y]

    line, misplaced = 0, []
    for y in range(height):
        for x in range(width):
            if not is_zero_line(*pixel(x, y)):
                continue
            line += 1
            values = [declination_at(x + dx, y + dy) for dy in (-1, 0, 1) for dx in (-1, 0, 1)]
            if not min(values) <= 0 <= max(values):
                misplaced.append('(%d, %d): %.3f to %.3f' % (x, y, min(values), max(values)))
    print('zero line: %d pixels, %d misplaced, %d places evaluated' % (line, len(misplaced), len(cache)))
    if misplaced:
        print('misplaced: ' + '; '.join(misplaced[:10]))
    return 0 if line >= LEAST_LINE_PIXELS and not misplaced else 1


if __name__ == '__main__':
    sys.exit(main())
