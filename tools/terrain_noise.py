"""Smooth pseudo-random fields for the land: value noise on a hashed lattice and sums of its octaves.

Pure integer hashing, so every run (and every machine) draws the same hills.
"""

import math


def _lattice(ix, iz, seed):
    """A value in [-1, 1] fixed for each lattice point and seed."""
    h = (ix * 374761393 + iz * 668265263 + seed * 982451653) & 0xFFFFFFFF
    h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
    h ^= h >> 16
    return (h & 0xFFFF) / 32767.5 - 1.0


def value_noise(x, z, seed):
    """Value noise with one lattice step per unit: smooth, in [-1, 1]."""
    ix, iz = math.floor(x), math.floor(z)
    fx, fz = x - ix, z - iz
    ux, uz = fx * fx * (3 - 2 * fx), fz * fz * (3 - 2 * fz)
    a = _lattice(ix, iz, seed)
    b = _lattice(ix + 1, iz, seed)
    c = _lattice(ix, iz + 1, seed)
    d = _lattice(ix + 1, iz + 1, seed)
    return a + (b - a) * ux + (c - a) * uz + (a - b - c + d) * ux * uz


def fbm(x, z, wavelength, octaves, seed, gain=0.5):
    """Octaves of value noise, the first `wavelength` metres across; about [-1, 1]."""
    total, amplitude, norm = 0.0, 1.0, 0.0
    f = 1.0 / wavelength
    for o in range(octaves):
        total += amplitude * value_noise(x * f, z * f, seed + 31 * o)
        norm += amplitude
        amplitude *= gain
        f *= 2.03
    return total / norm


def smoothstep(e0, e1, x):
    if x <= e0:
        return 0.0
    if x >= e1:
        return 1.0
    t = (x - e0) / (e1 - e0)
    return t * t * (3 - 2 * t)
