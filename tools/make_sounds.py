#!/usr/bin/env python3
"""Synthesises Ridgeway's sound effects into content/sounds/ as 16-bit mono WAVs.

Every sound is built from sines and seeded noise with envelopes, so the script
writes the same bytes on every run and the WAVs can be committed as content.
Each one-shot starts and ends on silence; the loops (engine_loop.wav,
engine_load.wav, tyre_squeal.wav) hold whole cycles of every component, so
their last sample runs straight back into their first.

Usage: make_sounds.py [--out DIR]   (default: content/sounds next to tools/)
"""

import argparse
import math
import os
import random
import struct
import sys
import wave

RATE = 44100
TWO_PI = 2.0 * math.pi


# --- building blocks -------------------------------------------------------

def frames(seconds):
    return int(round(seconds * RATE))


def silence(seconds):
    return [0.0] * frames(seconds)


def mix_into(dest, src, at_seconds=0.0, gain=1.0):
    start = frames(at_seconds)
    for i, value in enumerate(src):
        j = start + i
        if j >= len(dest):
            break
        dest[j] += value * gain


def envelope(t, attack, tau):
    """Smooth (sine-squared) rise over `attack` seconds, then exponential decay."""
    rise = 1.0 if t >= attack else math.sin(0.5 * math.pi * t / attack) ** 2
    return rise * math.exp(-t / tau)


def partial_tone(freq, seconds, partials, attack, tau):
    """Sum of partials (ratio, amplitude, decay scale); higher ones may die sooner."""
    out = [0.0] * frames(seconds)
    for ratio, amp, tau_scale in partials:
        f = freq * ratio
        if f >= 0.45 * RATE:
            continue
        w = TWO_PI * f / RATE
        partial_tau = tau * tau_scale
        for i in range(len(out)):
            out[i] += amp * envelope(i / RATE, attack, partial_tau) * math.sin(w * i)
    return out


def swept_sine(seconds, freq_at, attack, tau):
    """Sine whose frequency follows freq_at(t), with phase accumulated sample by sample."""
    out = [0.0] * frames(seconds)
    phase = 0.0
    for i in range(len(out)):
        t = i / RATE
        out[i] = envelope(t, attack, tau) * math.sin(phase)
        phase += TWO_PI * freq_at(t) / RATE
    return out


def white_noise(rng, count):
    return [rng.uniform(-1.0, 1.0) for _ in range(count)]


def one_pole_coeff(cutoff_hz):
    return 1.0 - math.exp(-TWO_PI * cutoff_hz / RATE)


def lowpass(samples, cutoff_hz):
    a = one_pole_coeff(cutoff_hz)
    state = 0.0
    out = []
    for x in samples:
        state += a * (x - state)
        out.append(state)
    return out


def highpass(samples, cutoff_hz):
    low = lowpass(samples, cutoff_hz)
    return [x - l for x, l in zip(samples, low)]


def shaped_noise(rng, seconds, attack, tau, low_cut=None, high_cut=None):
    noise = white_noise(rng, frames(seconds))
    if high_cut is not None:
        noise = lowpass(noise, high_cut)
    if low_cut is not None:
        noise = highpass(noise, low_cut)
    return [x * envelope(i / RATE, attack, tau) for i, x in enumerate(noise)]


def finish(samples, peak, fade_in=0.001, fade_out=0.01):
    """Raised-cosine fades at both ends (no click), then scale to the given peak."""
    out = list(samples)
    n_in = max(1, frames(fade_in))
    n_out = max(1, frames(fade_out))
    for i in range(min(n_in, len(out))):
        out[i] *= 0.5 - 0.5 * math.cos(math.pi * i / n_in)
    for i in range(min(n_out, len(out))):
        out[len(out) - 1 - i] *= 0.5 - 0.5 * math.cos(math.pi * i / n_out)
    return normalise(out, peak)


def normalise(samples, peak):
    top = max(abs(x) for x in samples)
    if top == 0.0:
        return samples
    return [x * peak / top for x in samples]


def to_pcm16(samples):
    ints = [max(-32767, min(32767, int(round(x * 32767.0)))) for x in samples]
    return struct.pack('<%dh' % len(ints), *ints)


def write_wav(path, samples):
    with wave.open(path, 'wb') as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(to_pcm16(samples))


# --- interface sounds -------------------------------------------------------

def click():
    rng = random.Random(101)
    body = partial_tone(2000.0, 0.05, [(1.0, 1.0, 1.0), (1.55, 0.5, 0.7)], 0.0005, 0.006)
    mix_into(body, shaped_noise(rng, 0.02, 0.0003, 0.002, low_cut=2500.0), gain=0.6)
    return finish(body, 0.55, fade_in=0.0005)


def settings_click():
    rng = random.Random(102)
    body = partial_tone(1400.0, 0.04, [(1.0, 1.0, 1.0), (2.0, 0.2, 0.5)], 0.0008, 0.004)
    mix_into(body, shaped_noise(rng, 0.015, 0.0004, 0.0015, high_cut=3000.0), gain=0.4)
    return finish(body, 0.35, fade_in=0.0008)


def level_click():
    blip = [(1.0, 1.0, 1.0), (2.0, 0.3, 0.6), (3.0, 0.08, 0.4)]
    out = silence(0.16)
    mix_into(out, partial_tone(1318.51, 0.06, blip, 0.001, 0.018))
    mix_into(out, partial_tone(1975.53, 0.11, blip, 0.001, 0.03), at_seconds=0.045, gain=0.9)
    return finish(out, 0.55)


# --- level sounds -----------------------------------------------------------

BELL = [(1.0, 1.0, 1.0), (2.0, 0.35, 0.6), (3.0, 0.12, 0.4), (4.2, 0.05, 0.25)]


def checkpoint():
    out = silence(0.9)
    for k, freq in enumerate([1046.50, 1318.51, 1567.98]):  # C6 E6 G6
        mix_into(out, partial_tone(freq, 0.9 - 0.07 * k, BELL, 0.003, 0.3),
                 at_seconds=0.07 * k, gain=0.8 + 0.1 * k)
    return finish(out, 0.75, fade_out=0.05)


def ball_hit():
    rng = random.Random(202)
    out = silence(0.45)
    # the thump: a quick downward sweep
    mix_into(out, swept_sine(0.45, lambda t: 85.0 + 150.0 * math.exp(-t / 0.03), 0.001, 0.09))
    # the boing: a rubbery wobble that settles
    boing = swept_sine(
        0.45, lambda t: 170.0 * (1.0 + 0.2 * math.exp(-t / 0.12) * math.sin(TWO_PI * 13.0 * t)),
        0.005, 0.16)
    mix_into(out, boing, gain=0.5)
    mix_into(out, shaped_noise(rng, 0.08, 0.0005, 0.012, high_cut=1200.0), gain=0.6)
    return finish(out, 0.85, fade_out=0.03)


def crash():
    rng = random.Random(303)
    seconds = 1.0
    out = silence(seconds)
    # a noise burst that darkens as it dies, with a second smaller impact
    noise = white_noise(rng, frames(seconds))
    state = 0.0
    burst = []
    for i, x in enumerate(noise):
        t = i / RATE
        state += one_pole_coeff(800.0 + 5200.0 * math.exp(-t / 0.15)) * (x - state)
        late = t - 0.12
        amp = envelope(t, 0.001, 0.22)
        if late > 0.0:
            amp += 0.5 * envelope(late, 0.001, 0.15)
        burst.append(state * amp)
    mix_into(out, burst, gain=1.2)
    # the low thud of the body
    mix_into(out, swept_sine(seconds, lambda t: 38.0 + 32.0 * math.exp(-t / 0.05), 0.002, 0.18))
    # metal clank: inharmonic partials
    for freq, amp, tau in [(410.0, 0.3, 0.2), (1033.0, 0.25, 0.14), (1587.0, 0.2, 0.1),
                           (2291.0, 0.12, 0.07)]:
        mix_into(out, partial_tone(freq, 0.6, [(1.0, 1.0, 1.0)], 0.001, tau), gain=amp)
    # bits of debris settling
    for _ in range(25):
        at = rng.uniform(0.1, 0.7)
        grain = shaped_noise(rng, 0.012, 0.0005, 0.003, low_cut=1500.0)
        mix_into(out, grain, at_seconds=at, gain=rng.uniform(0.05, 0.2) * (1.0 - at))
    return finish(out, 0.9, fade_out=0.04)


def pluck(freq, seconds, tau):
    # plucked-string-ish timbre, with a second voice 3 cents up for warmth
    harmonics = [(float(n), 1.0 / n ** 1.3, 1.0 / n ** 0.7) for n in range(1, 7)]
    a = partial_tone(freq, seconds, harmonics, 0.004, tau)
    b = partial_tone(freq * 2.0 ** (3.0 / 1200.0), seconds, harmonics, 0.004, tau)
    return [x + 0.6 * y for x, y in zip(a, b)]


def level_complete():
    c5, e5, g5, c6 = 523.25, 659.26, 783.99, 1046.50
    out = silence(1.5)
    for k, freq in enumerate([c5, e5, g5]):
        mix_into(out, pluck(freq, 0.4, 0.12), at_seconds=0.12 * k, gain=0.8)
    for freq, gain in [(c5, 0.5), (e5, 0.45), (g5, 0.45), (c6, 0.8)]:
        mix_into(out, pluck(freq, 1.5 - 0.4, 0.4), at_seconds=0.4, gain=gain)
    return finish(out, 0.8, fade_out=0.08)


BEEP = [(1.0, 1.0, 1.0), (2.0, 0.15, 1.0), (3.0, 0.25, 1.0), (5.0, 0.08, 1.0)]


def held_tone(freq, seconds, attack, release, decay_tau):
    out = partial_tone(freq, seconds, BEEP, attack, decay_tau)
    n_release = frames(release)
    for i in range(n_release):
        out[len(out) - 1 - i] *= 0.5 - 0.5 * math.cos(math.pi * i / n_release)
    return out


def countdown_beep():
    return finish(held_tone(880.0, 0.22, 0.004, 0.04, 0.6), 0.6)


def countdown_go():
    return finish(held_tone(1760.0, 0.5, 0.004, 0.15, 0.8), 0.65)


def balloon_pop():
    rng = random.Random(404)
    out = silence(0.3)
    mix_into(out, shaped_noise(rng, 0.3, 0.0003, 0.018, low_cut=800.0))
    mix_into(out, shaped_noise(rng, 0.3, 0.0005, 0.05, high_cut=2000.0), gain=0.3)
    mix_into(out, swept_sine(0.3, lambda t: 90.0 + 50.0 * math.exp(-t / 0.02), 0.0005, 0.03),
             gain=0.35)
    return finish(out, 0.85, fade_in=0.0003, fade_out=0.03)


def coins():
    rng = random.Random(505)
    out = silence(0.8)
    metal = [(1.0, 1.0, 1.0), (2.76, 0.5, 0.55), (5.4, 0.25, 0.35), (8.93, 0.12, 0.2)]
    for at, gain in [(0.0, 1.0), (0.06, 0.8), (0.11, 0.9), (0.19, 0.7), (0.26, 0.6),
                     (0.36, 0.5)]:
        freq = rng.uniform(2200.0, 3400.0)
        mix_into(out, partial_tone(freq, 0.8 - at, metal, 0.0005, rng.uniform(0.09, 0.15)),
                 at_seconds=at, gain=gain)
        mix_into(out, shaped_noise(rng, 0.01, 0.0003, 0.001, low_cut=4000.0), at_seconds=at,
                 gain=0.3 * gain)
    return finish(out, 0.7, fade_out=0.05)


# --- the engine loop --------------------------------------------------------

def engine_loop():
    """One second of engine hum. Every frequency is a whole number of hertz, so
    each component completes whole cycles and the loop joins without a seam."""
    rng = random.Random(606)
    count = RATE
    firing_hz = 60
    out = [0.0] * count
    for n in range(1, 17):
        amp = 1.0 / n ** 1.2
        if n in (2, 4):
            amp *= 1.6  # even orders give the four-cylinder growl
        offset = rng.uniform(0.0, TWO_PI)
        w = TWO_PI * firing_hz * n / RATE
        for i in range(count):
            t = i / RATE
            wobble = 0.15 * n * math.sin(TWO_PI * 5.0 * t + 1.3)
            out[i] += amp * math.sin(w * i + offset + wobble)
    for i in range(count):
        t = i / RATE
        out[i] *= 1.0 + 0.15 * math.sin(TWO_PI * 15.0 * t)
    # mechanical rumble: looping noise, filtered around the buffer so the filter
    # state at the end matches the start, pulsed at the firing rate
    noise = white_noise(rng, count)
    state = 0.0
    a = one_pole_coeff(400.0)
    rumble = [0.0] * count
    for _ in range(2):
        for i, x in enumerate(noise):
            state += a * (x - state)
            rumble[i] = state
    for i in range(count):
        pulse = abs(math.sin(math.pi * firing_hz * i / RATE)) ** 4
        out[i] += 1.2 * rumble[i] * (0.4 + pulse)
    return normalise(out, 0.7)


# --- driving sounds ----------------------------------------------------------

def circular_noise(rng, count, low_cut=None, high_cut=None):
    """Noise filtered twice round the buffer, so the filters' state at its end meets its start
    and the noise loops without a seam."""
    noise = white_noise(rng, count)

    def run(samples, cutoff):
        a = one_pole_coeff(cutoff)
        state = 0.0
        out = [0.0] * count
        for _ in range(2):
            for i, x in enumerate(samples):
                state += a * (x - state)
                out[i] = state
        return out

    if high_cut is not None:
        noise = run(noise, high_cut)
    if low_cut is not None:
        low = run(noise, low_cut)
        noise = [x - l for x, l in zip(noise, low)]
    return noise


def tyre_squeal():
    """One second of rubber screeching on asphalt, to loop. A few close tones beat against each
    other and waver; every rate is a whole number of hertz, so the loop joins without a seam."""
    rng = random.Random(707)
    count = RATE
    out = [0.0] * count
    for freq, amp, vibrato_hz, depth in [(1180, 1.0, 7, 14.0), (1243, 0.7, 5, 18.0), (2361, 0.3, 7, 28.0),
                                         (1570, 0.25, 3, 22.0), (3540, 0.08, 9, 40.0)]:
        offset = rng.uniform(0.0, TWO_PI)
        w = TWO_PI * freq / RATE
        for i in range(count):
            t = i / RATE
            # frequency wobble of `depth` Hz: the phase swings by depth / rate
            out[i] += amp * math.sin(w * i + offset + (depth / vibrato_hz) * math.sin(TWO_PI * vibrato_hz * t))
    for i in range(count):
        t = i / RATE
        out[i] *= 0.75 + 0.15 * math.sin(TWO_PI * 11 * t) + 0.1 * math.sin(TWO_PI * 17 * t + 0.4)
    hiss = circular_noise(rng, count, low_cut=900.0, high_cut=4000.0)
    for i in range(count):
        out[i] += 2.2 * hiss[i]
    return normalise(out, 0.6)


def engine_load():
    """The engine_loop's engine pulling hard: the same 60 Hz firing, with more and brighter
    harmonics and a rasp of exhaust noise on every firing. Whole-hertz components, as the idle loop."""
    rng = random.Random(808)
    count = RATE
    firing_hz = 60
    out = [0.0] * count
    for n in range(1, 25):
        amp = 1.0 / n ** 0.85
        if n in (2, 4, 6):
            amp *= 1.5
        offset = rng.uniform(0.0, TWO_PI)
        w = TWO_PI * firing_hz * n / RATE
        for i in range(count):
            t = i / RATE
            wobble = 0.1 * n * math.sin(TWO_PI * 7.0 * t + 0.6)
            out[i] += amp * math.sin(w * i + offset + wobble)
    rasp = circular_noise(rng, count, low_cut=300.0, high_cut=2500.0)
    for i in range(count):
        pulse = abs(math.sin(math.pi * firing_hz * i / RATE)) ** 8
        out[i] += 2.5 * rasp[i] * (0.3 + 1.5 * pulse)
    # soft clipping, as an exhaust driven hard
    out = [math.tanh(1.6 * x / 4.0) for x in out]
    return normalise(out, 0.75)


def landing_thump():
    """A car coming down on its springs: a deep thud, the clunk of the suspension at the end of its
    travel and a squash of tyres."""
    rng = random.Random(909)
    out = silence(0.55)
    mix_into(out, swept_sine(0.55, lambda t: 48.0 + 70.0 * math.exp(-t / 0.04), 0.002, 0.12))
    mix_into(out, swept_sine(0.55, lambda t: 95.0 + 40.0 * math.exp(-t / 0.02), 0.001, 0.05), gain=0.5)
    for freq, amp, tau in [(310.0, 0.25, 0.05), (587.0, 0.15, 0.035), (1210.0, 0.06, 0.02)]:
        mix_into(out, partial_tone(freq, 0.3, [(1.0, 1.0, 1.0)], 0.0005, tau), at_seconds=0.012, gain=amp)
    mix_into(out, shaped_noise(rng, 0.2, 0.001, 0.03, high_cut=900.0), gain=0.8)
    return finish(out, 0.9, fade_out=0.04)


def crash_impact():
    """The instant of a crash, heard over the switch to the result screen: a hard bang with a
    crunch of metal and a spray of glass."""
    rng = random.Random(1001)
    seconds = 0.7
    out = silence(seconds)
    mix_into(out, shaped_noise(rng, seconds, 0.0005, 0.05, high_cut=5000.0), gain=1.4)
    mix_into(out, swept_sine(seconds, lambda t: 42.0 + 60.0 * math.exp(-t / 0.03), 0.001, 0.14), gain=1.2)
    for freq, amp, tau in [(523.0, 0.3, 0.09), (877.0, 0.25, 0.07), (1391.0, 0.18, 0.05)]:
        mix_into(out, partial_tone(freq, 0.4, [(1.0, 1.0, 1.0)], 0.0005, tau), gain=amp)
    for _ in range(30):
        at = rng.uniform(0.03, 0.45)
        freq = rng.uniform(3200.0, 7200.0)
        mix_into(out, partial_tone(freq, 0.06, [(1.0, 1.0, 1.0), (1.47, 0.5, 0.6)], 0.0003, 0.012),
                 at_seconds=at, gain=rng.uniform(0.04, 0.12) * (1.0 - at))
    return finish(out, 0.9, fade_out=0.05)


SOUNDS = {
    'click.wav': click,
    'settings_click.wav': settings_click,
    'level_click.wav': level_click,
    'checkpoint.wav': checkpoint,
    'ball_hit.wav': ball_hit,
    'crash.wav': crash,
    'level_complete.wav': level_complete,
    'countdown_beep.wav': countdown_beep,
    'countdown_go.wav': countdown_go,
    'engine_loop.wav': engine_loop,
    'balloon_pop.wav': balloon_pop,
    'coins.wav': coins,
    'tyre_squeal.wav': tyre_squeal,
    'engine_load.wav': engine_load,
    'landing_thump.wav': landing_thump,
    'crash_impact.wav': crash_impact,
}


def main(argv):
    default_out = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'content',
                               'sounds')
    parser = argparse.ArgumentParser(description='Write the game sound effects as WAV files.')
    parser.add_argument('--out', default=default_out, help='folder to write into')
    args = parser.parse_args(argv)
    os.makedirs(args.out, exist_ok=True)
    for name, make in SOUNDS.items():
        samples = make()
        write_wav(os.path.join(args.out, name), samples)
        print('%-20s %.3f s' % (name, len(samples) / RATE))
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
