#!/usr/bin/env python3
"""Makes the game's sounds from oscillators, noise and envelopes, so anyone can remake them.

Writes 16-bit mono WAV files (22050 Hz) into assets/Resources/Audio/. The noise is seeded, so
every run writes the same bytes. Usage: scripts/make-sounds.py [output-folder]
"""

import math
import os
import random
import struct
import sys
import wave

RATE = 22050
rng = random.Random(20261223)


def seconds(n):
    return int(n * RATE)


def envelope(n, attack, decay, curve=4.0):
    """Linear attack, then an exponential-looking fall to silence over the rest."""
    a = max(1, seconds(attack))
    out = []
    for i in range(n):
        if i < a:
            out.append(i / a)
        else:
            t = (i - a) / max(1, n - a)
            out.append((1.0 - t) ** curve)
    return out


def tone(freq_start, freq_end, length, shape="sine"):
    """An oscillator gliding from one frequency to another."""
    n = seconds(length)
    phase = 0.0
    out = []
    for i in range(n):
        f = freq_start + (freq_end - freq_start) * i / max(1, n - 1)
        phase += 2 * math.pi * f / RATE
        if shape == "sine":
            out.append(math.sin(phase))
        elif shape == "square":
            out.append(1.0 if math.sin(phase) >= 0 else -1.0)
        elif shape == "saw":
            out.append(2.0 * ((phase / (2 * math.pi)) % 1.0) - 1.0)
        else:  # triangle
            out.append(2.0 * abs(2.0 * ((phase / (2 * math.pi)) % 1.0) - 1.0) - 1.0)
    return out


def noise(length, smooth=0.0):
    """White noise; `smooth` in [0, 1) low-passes it (darker blasts)."""
    n = seconds(length)
    out, last = [], 0.0
    for _ in range(n):
        last = last * smooth + rng.uniform(-1.0, 1.0) * (1.0 - smooth)
        out.append(last)
    if smooth > 0:
        peak = max(abs(s) for s in out) or 1.0
        out = [s / peak for s in out]
    return out


def mix(*layers):
    n = max(len(layer) for _, layer in layers)
    out = [0.0] * n
    for gain, layer in layers:
        for i, s in enumerate(layer):
            out[i] += gain * s
    return out


def shaped(samples, env):
    return [s * e for s, e in zip(samples, env)]


def silence(length):
    return [0.0] * seconds(length)


def sequence(*parts):
    out = []
    for part in parts:
        out.extend(part)
    return out


def note(freq, length, shape="triangle", attack=0.01, curve=2.0):
    samples = tone(freq, freq, length, shape)
    return shaped(samples, envelope(len(samples), attack, length, curve))


def gunshot(body_freq, length, noise_smooth, crack=0.6):
    n = seconds(length)
    body = shaped(tone(body_freq, body_freq * 0.4, length, "square"), envelope(n, 0.002, length, 6))
    burst = shaped(noise(length, noise_smooth), envelope(n, 0.001, length, 5))
    return mix((crack, burst), (1.0 - crack, body))


def sounds():
    c5, e5, g5, c6 = 523.25, 659.25, 783.99, 1046.5
    yield "ShotPistol", gunshot(420, 0.18, 0.2)
    yield "ShotShotgun", gunshot(160, 0.45, 0.55, crack=0.75)
    yield "ShotRifle", gunshot(600, 0.10, 0.1, crack=0.5)
    yield "ShotGrenadeLauncher", mix((0.7, shaped(tone(300, 90, 0.25, "sine"), envelope(seconds(0.25), 0.005, 0.25, 3))),
                                     (0.3, shaped(noise(0.25, 0.6), envelope(seconds(0.25), 0.002, 0.25, 4))))
    yield "GrenadeBlast", mix((0.8, shaped(noise(1.1, 0.93), envelope(seconds(1.1), 0.004, 1.1, 3))),
                              (0.4, shaped(tone(90, 30, 1.1, "sine"), envelope(seconds(1.1), 0.004, 1.1, 2))))
    yield "PickUp", sequence(note(e5, 0.07, "square"), note(c6, 0.16, "square"))
    yield "Boost", shaped(tone(220, 880, 0.45, "saw"), envelope(seconds(0.45), 0.05, 0.45, 1.5))
    yield "Hit", mix((0.6, shaped(noise(0.12, 0.4), envelope(seconds(0.12), 0.001, 0.12, 4))),
                     (0.4, shaped(tone(180, 90, 0.12, "square"), envelope(seconds(0.12), 0.001, 0.12, 3))))
    yield "Death", shaped(tone(440, 70, 0.8, "saw"), envelope(seconds(0.8), 0.01, 0.8, 1.5))
    yield "DayStinger", sequence(note(c5, 0.15), note(e5, 0.15), note(g5, 0.15), note(c6, 0.45, curve=1.5))
    yield "NightStinger", sequence(note(c6 / 2, 0.2, "saw"), note(311.13, 0.2, "saw"), note(196.0, 0.6, "saw", curve=1.5))
    yield "Win", sequence(note(c5, 0.12, "square"), note(e5, 0.12, "square"), note(g5, 0.12, "square"),
                          note(c6, 0.12, "square"), silence(0.05), note(g5, 0.1, "square"), note(c6, 0.6, "square", curve=1.2))
    yield "Loss", sequence(note(392.0, 0.25, "triangle"), note(369.99, 0.25, "triangle"), note(349.23, 0.25, "triangle"),
                           note(329.63, 0.8, "triangle", curve=1.2))
    yield "ButtonClick", shaped(tone(1800, 1200, 0.035, "square"), envelope(seconds(0.035), 0.001, 0.035, 3))
    yield "Counter", shaped(tone(880, 880, 0.05, "sine"), envelope(seconds(0.05), 0.002, 0.05, 2))
    yield "Music", music_loop()


def music_loop():
    """Eight bars of bass and arpeggio at 120 beats a minute; the last sample meets the first."""
    beat = 0.5
    bars = [(110.0, [220.0, 261.63, 329.63]), (87.31, [174.61, 220.0, 261.63]),
            (98.0, [196.0, 246.94, 293.66]), (82.41, [164.81, 207.65, 246.94])] * 2
    out = []
    for bass, chord in bars:
        bar = [0.0] * seconds(4 * beat)
        for b in range(4):
            hit = note(bass, beat * 0.9, "triangle", curve=1.5)
            start = seconds(b * beat)
            for i, s in enumerate(hit):
                bar[start + i] += 0.5 * s
            for k in range(2):
                arp = note(chord[(b * 2 + k) % 3] * 2, beat * 0.45, "square", curve=3.0)
                start = seconds(b * beat + k * beat / 2)
                for i, s in enumerate(arp):
                    if start + i < len(bar):
                        bar[start + i] += 0.12 * s
        out.extend(bar)
    return out


def write(folder, name, samples, level):
    peak = max(abs(s) for s in samples) or 1.0
    scale = level / peak
    data = b"".join(struct.pack("<h", int(round(max(-1.0, min(1.0, s * scale)) * 32767))) for s in samples)
    path = os.path.join(folder, name + ".wav")
    with wave.open(path, "wb") as f:
        f.setnchannels(1)
        f.setsampwidth(2)
        f.setframerate(RATE)
        f.writeframes(data)
    return path


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "assets", "Resources", "Audio")
    os.makedirs(folder, exist_ok=True)
    for name, samples in sounds():
        # The mixer raises the master by 10 dB, so files peak well below full scale.
        level = 0.2 if name == "Music" else 0.28
        print(write(folder, name, samples, level))


if __name__ == "__main__":
    main()
