#!/usr/bin/env python3
"""The exact single-precision bounds of single-point boxes, from the float emulation of the
command-line tests' reference (tests/cli/reference/expected_report.py, spatial_bound), for
the rows of BNDspatialBound_test.cpp's kExact. With --single-precision-sides the edges'
sides 90 -/+ w/2 are formed in single precision instead, to show which rows tell the two
apart.

Usage: bound_bits.py [--single-precision-sides] WIDTH_KM LATITUDE [WIDTH_KM LATITUDE ...]
Prints, per box: ascLower ascUpper descLower descUpper as C hexadecimal float literals.
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), '..', '..', 'cli', 'reference'))
import expected_report as ref  # noqa: E402

f32 = ref.f32


def bounds(width, lat, single_sides):
    g = f32((1.0 - ref.FLAT) * (1.0 - ref.FLAT))
    geocentric = f32(math.atan(math.tan(ref.DEG * lat) * g) / ref.DEG)
    a = f32(ref.DEG * ref.INC)
    w = f32(width / ref.KMPD)
    north = w / -2.0 + 90.0
    south = w / 2.0 + 90.0
    if single_sides:
        north, south = f32(north), f32(south)
    b_north = f32(ref.DEG * north)
    b_south = f32(ref.DEG * south)
    c = f32(ref.DEG * f32(90.0 - geocentric))
    r1 = ref.bval(a, b_north, c)
    r2 = ref.bval(a, b_south, c)
    return [f32(r2 + 0.0), f32(r1 + 0.0), f32(0.0 - r1), f32(0.0 - r2)]


def c_hex(x):
    mantissa, exponent = float.hex(x).split('p')
    return mantissa.rstrip('0').rstrip('.') + 'p' + exponent + 'f'


def main(argv):
    single = '--single-precision-sides' in argv
    numbers = [float(v) for v in argv if not v.startswith('--')]
    for width, lat in zip(numbers[0::2], numbers[1::2]):
        print(width, lat, ' '.join(c_hex(x) for x in bounds(width, lat, single)))


if __name__ == '__main__':
    main(sys.argv[1:])
