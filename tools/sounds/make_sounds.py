#!/usr/bin/env python3
"""Synthesises every sound of the game into data/sounds/ from nothing but this script.

Effects are written as 16-bit mono WAV; the music is rendered to WAV and encoded to Ogg
Vorbis with oggenc (Debian package vorbis-tools). Loudness is measured as K-weighted
loudness (the ITU-R BS.1770 weighting: a +4 dB shelf above about 1.5 kHz and a high-pass
at 38 Hz, mean square over the sounding part of the clip, gated blocks for the music),
and every clip is scaled to its target before it is written. Run:

    python3 tools/sounds/make_sounds.py [--out data/sounds] [--report]

The output is the same on every run: the only randomness comes from a fixed seed.
"""
import argparse
import math
import os
import random
import struct
import subprocess
import sys
import tempfile
import wave

RATE = 44100
MUSIC_RATE = 32000
TAU = 2 * math.pi

# Targets in LUFS (K-weighted dB below full scale). All one-shot effects sit at one level;
# the rubbing loop is meant to be soft under the finger, the music sits under the effects.
EFFECT_LUFS = -20.0
RUB_LUFS = -27.0
MUSIC_LUFS = -26.0
PEAK_LIMIT = 0.89  # about -1 dBFS


# ---------------------------------------------------------------- loudness
def biquad(x, b, a):
    b0, b1, b2 = b
    _, a1, a2 = a
    y = [0.0] * len(x)
    x1 = x2 = y1 = y2 = 0.0
    for i, v in enumerate(x):
        out = b0 * v + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1, y2, y1 = x1, v, y1, out
        y[i] = out
    return y


def k_weight(x, rate):
    # High shelf (+4 dB at 1681 Hz) and high-pass (38 Hz), RBJ cookbook forms.
    g, f0, q = 3.99984385397, 1681.97445, 0.7071752369554193
    big_a = 10 ** (g / 40)
    w0 = TAU * f0 / rate
    alpha = math.sin(w0) / (2 * q)
    cw = math.cos(w0)
    sa = 2 * math.sqrt(big_a) * alpha
    b = [big_a * ((big_a + 1) + (big_a - 1) * cw + sa), -2 * big_a * ((big_a - 1) + (big_a + 1) * cw),
         big_a * ((big_a + 1) + (big_a - 1) * cw - sa)]
    a = [(big_a + 1) - (big_a - 1) * cw + sa, 2 * ((big_a - 1) - (big_a + 1) * cw), (big_a + 1) - (big_a - 1) * cw - sa]
    x = biquad(x, [v / a[0] for v in b], [1.0] + [v / a[0] for v in a[1:]])
    f0, q = 38.13547087602444, 0.5003270373238773
    w0 = TAU * f0 / rate
    alpha = math.sin(w0) / (2 * q)
    cw = math.cos(w0)
    b = [(1 + cw) / 2, -(1 + cw), (1 + cw) / 2]
    a = [1 + alpha, -2 * cw, 1 - alpha]
    return biquad(x, [v / a[0] for v in b], [1.0] + [v / a[0] for v in a[1:]])


def sounding_span(x, floor_db=-40.0):
    peak = max(abs(v) for v in x) or 1.0
    limit = peak * 10 ** (floor_db / 20)
    idx = [i for i, v in enumerate(x) if abs(v) >= limit]
    return idx[0], idx[-1] + 1


def loudness(x, rate, gated=False):
    k = k_weight(x, rate)
    if not gated:
        lo, hi = sounding_span(x)
        ms = sum(v * v for v in k[lo:hi]) / max(1, hi - lo)
        return -0.691 + 10 * math.log10(ms + 1e-12)
    # Integrated loudness: 400 ms blocks, 75 % overlap, absolute and relative gates.
    block, step = int(0.4 * rate), int(0.1 * rate)
    powers = []
    for s in range(0, len(k) - block + 1, step):
        powers.append(sum(v * v for v in k[s:s + block]) / block)
    lk = [-0.691 + 10 * math.log10(p + 1e-12) for p in powers]
    kept = [p for p, l in zip(powers, lk) if l > -70]
    rel = -0.691 + 10 * math.log10(sum(kept) / len(kept)) - 10
    kept = [p for p, l in zip(powers, lk) if l > -70 and l > rel]
    return -0.691 + 10 * math.log10(sum(kept) / len(kept))


def normalise(x, rate, target, gated=False):
    gain = 10 ** ((target - loudness(x, rate, gated)) / 20)
    peak = max(abs(v) for v in x) * gain
    if peak > PEAK_LIMIT:
        gain *= PEAK_LIMIT / peak
    return [v * gain for v in x]


# ---------------------------------------------------------------- building blocks
def silence(seconds, rate=RATE):
    return [0.0] * int(seconds * rate)


def add(dst, src, at):
    for i, v in enumerate(src):
        j = at + i
        if j < len(dst):
            dst[j] += v


def add_wrapped(dst, src, at):
    n = len(dst)
    for i, v in enumerate(src):
        dst[(at + i) % n] += v


def note_hz(name):
    names = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    semis = names[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        semis, rest = semis + 1, rest[1:]
    elif rest.startswith("b"):
        semis, rest = semis - 1, rest[1:]
    return 440.0 * 2 ** ((semis + (int(rest) - 4) * 12) / 12)


def bell(freq, seconds, rate=RATE, decay=3.0, partials=((1, 1.0), (2.0, 0.35), (3.01, 0.12), (4.2, 0.06))):
    n = int(seconds * rate)
    out = [0.0] * n
    attack = int(0.004 * rate)
    for ratio, amp in partials:
        f = freq * ratio
        if f >= rate / 2:
            continue
        d = decay * (1 + ratio * 0.6)
        w = TAU * f / rate
        for i in range(n):
            env = math.exp(-d * i / rate)
            out[i] += amp * env * math.sin(w * i)
    for i in range(min(attack, n)):
        out[i] *= i / attack
    return out


def pluck(freq, seconds, rate, decay=4.0, bright=0.3):
    n = int(seconds * rate)
    w = TAU * freq / rate
    attack = int(0.006 * rate)
    out = []
    for i in range(n):
        env = math.exp(-decay * i / rate) * (min(1.0, i / attack) if attack else 1.0)
        out.append(env * (math.sin(w * i) + bright * math.exp(-8 * i / rate) * math.sin(2 * w * i)
                          + 0.08 * math.sin(3 * w * i)))
    return out


def pad(freqs, seconds, rate, attack=0.6, release=0.8):
    n = int(seconds * rate)
    out = [0.0] * n
    for f in freqs:
        for det in (-0.0025, 0.0025):
            w = TAU * f * (1 + det) / rate
            for i in range(n):
                out[i] += math.sin(w * i) + 0.18 * math.sin(2 * w * i)
    a, r = int(attack * rate), int(release * rate)
    for i in range(n):
        env = min(1.0, i / a) if a else 1.0
        if i > n - r:
            env *= max(0.0, (n - i) / r)
        out[i] *= env / (2 * len(freqs))
    return out


def fade_out(x, seconds, rate=RATE):
    m = min(len(x), int(seconds * rate))
    for k in range(m):
        x[len(x) - m + k] *= 1 - k / m
    return x


# ---------------------------------------------------------------- effects
def tap():
    n = int(0.07 * RATE)
    out = []
    phase = 0.0
    rnd = random.Random(1)
    for i in range(n):
        t = i / RATE
        f = 1500 * math.exp(-t * 18) + 650
        phase += TAU * f / RATE
        env = math.exp(-t * 70) * min(1.0, i / 40)
        click = rnd.uniform(-1, 1) * math.exp(-t * 900) * 0.25
        out.append(env * math.sin(phase) + click)
    return out


def arpeggio(notes, gap, tail, decay=3.2):
    out = silence(gap * len(notes) + tail)
    for k, name in enumerate(notes):
        add(out, bell(note_hz(name), tail, decay=decay), int(k * gap * RATE))
    return fade_out(out, 0.1)


def win_1():
    return arpeggio(["C5", "E5", "G5", "C6"], 0.09, 0.9)


def win_2():
    out = silence(1.2)
    for name in ("G4", "B4", "D5"):
        add(out, bell(note_hz(name), 0.3, decay=9), 0)
    for name in ("C5", "E5", "G5", "C6"):
        add(out, bell(note_hz(name), 1.0, decay=3), int(0.16 * RATE))
    return fade_out(out, 0.1)


def win_3():
    out = silence(1.2)
    scale = ["C5", "D5", "E5", "G5", "A5", "C6", "D6", "E6"]
    for k, name in enumerate(scale):
        add(out, bell(note_hz(name), 0.6, decay=5), int(k * 0.045 * RATE))
    add(out, bell(note_hz("G6"), 0.8, decay=3.5), int(0.4 * RATE))
    return fade_out(out, 0.1)


def win_common():
    # A soft shimmer under every win: two detuned high bells and a sparkle of tiny ones.
    out = silence(1.4)
    add(out, bell(note_hz("C6"), 1.4, decay=2.2), 0)
    add(out, bell(note_hz("C6") * 1.004, 1.4, decay=2.2), 0)
    rnd = random.Random(7)
    for _ in range(14):
        f = note_hz(rnd.choice(["E6", "G6", "C7", "E7"]))
        add(out, [v * 0.25 for v in bell(f, 0.25, decay=14)], int(rnd.uniform(0.02, 0.9) * RATE))
    return fade_out(out, 0.2)


def fail():
    # Two falling soft triangle notes: "uh-oh".
    out = []
    phase = 0.0
    for k, (f0, f1, dur) in enumerate(((392, 370, 0.16), (311, 262, 0.3))):
        n = int(dur * RATE)
        for i in range(n):
            t = i / RATE
            f = f0 + (f1 - f0) * (i / n)
            phase += f / RATE
            tri = 4 * abs((phase % 1.0) - 0.5) - 1
            env = min(1.0, i / (0.01 * RATE)) * math.exp(-t * (5 if k else 3))
            out.append(env * tri)
        out.extend([0.0] * int(0.02 * RATE))
    return fade_out(out, 0.05)


def phase():
    # A quick rising sparkle: the next part of the picture is here.
    out = silence(0.75)
    for k, name in enumerate(("G5", "C6", "E6", "G6", "C7")):
        add(out, bell(note_hz(name), 0.45, decay=7), int(k * 0.05 * RATE))
    return fade_out(out, 0.1)


def rub_loop():
    # Band-passed noise with a gentle, periodic swell; the last 0.4 s are crossfaded into
    # the start so the loop has no seam.
    loop, fade = 1.2, 0.4
    n, m = int(loop * RATE), int(fade * RATE)
    rnd = random.Random(3)
    noise = [rnd.uniform(-1, 1) for _ in range(n + m)]
    f0, q = 1800.0, 0.9
    w0 = TAU * f0 / RATE
    alpha = math.sin(w0) / (2 * q)
    b = [alpha, 0.0, -alpha]
    a = [1 + alpha, -2 * math.cos(w0), 1 - alpha]
    band = biquad(noise, [v / a[0] for v in b], [1.0] + [v / a[0] for v in a[1:]])
    low = biquad(band, [0.2, 0.2, 0.0], [1.0, -0.6, 0.0])
    out = []
    for i in range(n):
        v = low[i]
        if i < m:
            k = i / m
            v = v * math.sqrt(k) + low[n + i] * math.sqrt(1 - k)
        swell = 0.75 + 0.25 * math.sin(TAU * 3 * i / n)
        out.append(v * swell)
    return out


# ---------------------------------------------------------------- music
def render_track(bpm, bars, progression, melody_notes, seed, rate=MUSIC_RATE):
    beat = 60.0 / bpm
    bar = 4 * beat
    total = bars * bar
    out = [0.0] * int(round(total * rate))
    rnd = random.Random(seed)
    for b in range(bars):
        chord = progression[b % len(progression)]
        start = int(round(b * bar * rate))
        add_wrapped(out, [v * 0.55 for v in pad([note_hz(n) for n in chord[1:]], bar + 0.6, rate)], start)
        # Bass on beats 1 and 3.
        for beat_k in (0, 2):
            add_wrapped(out, [v * 0.5 for v in pluck(note_hz(chord[0]), beat * 1.8, rate, decay=3.0, bright=0.1)],
                        start + int(round(beat_k * beat * rate)))
        # A broken-chord pluck in eighths.
        pattern = [1, 2, 3, 2, 1, 2, 3, 2]
        for e, k in enumerate(pattern):
            name = chord[k]
            f = note_hz(name) * 2
            add_wrapped(out, [v * 0.22 for v in pluck(f, beat * 1.5, rate, decay=5.0)],
                        start + int(round(e * beat / 2 * rate)))
        # A melody on every other bar pair, from the key's pentatonic notes.
        if (b // 2) % 2 == 1:
            pos = 0.0
            while pos < 4:
                length = rnd.choice([0.5, 1.0, 1.0, 1.5])
                if rnd.random() < 0.8:
                    f = note_hz(rnd.choice(melody_notes))
                    add_wrapped(out, [v * 0.3 for v in bell(f, beat * length + 0.6, rate, decay=2.5,
                                                             partials=((1, 1.0), (2.0, 0.2), (3.0, 0.05)))],
                                start + int(round(pos * beat * rate)))
                pos += length
    return out


def music_1():
    prog = [["C3", "C4", "E4", "G4"], ["A2", "A3", "C4", "E4"], ["F2", "F3", "A3", "C4"], ["G2", "G3", "B3", "D4"]]
    return render_track(96, 26, prog, ["C5", "D5", "E5", "G5", "A5"], seed=11)


def music_2():
    prog = [["F2", "F3", "A3", "C4"], ["D3", "D4", "F4", "A4"], ["A#2", "A#3", "D4", "F4"], ["C3", "C4", "E4", "G4"]]
    return render_track(84, 22, prog, ["F5", "G5", "A5", "C6", "D6"], seed=23)


# ---------------------------------------------------------------- output
def write_wav(path, x, rate):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(b"".join(struct.pack("<h", max(-32767, min(32767, int(round(v * 32767))))) for v in x))


def read_wav(path):
    with wave.open(path, "rb") as w:
        rate, n = w.getframerate(), w.getnframes()
        data = struct.unpack("<%dh" % n, w.readframes(n))
    return [v / 32767 for v in data], rate


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", default=os.path.join(here, "..", "..", "data", "sounds"))
    parser.add_argument("--report", action="store_true", help="only measure the files already in --out")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    effects = {"tap": (tap, EFFECT_LUFS), "win_1": (win_1, EFFECT_LUFS), "win_2": (win_2, EFFECT_LUFS),
               "win_3": (win_3, EFFECT_LUFS), "win_common": (win_common, EFFECT_LUFS), "fail": (fail, EFFECT_LUFS),
               "phase": (phase, EFFECT_LUFS), "rub_loop": (rub_loop, RUB_LUFS)}
    if not args.report:
        for name, (make, target) in effects.items():
            write_wav(os.path.join(args.out, name + ".wav"), normalise(make(), RATE, target), RATE)
            print("made", name + ".wav", file=sys.stderr)
        for name, make in (("music_1", music_1), ("music_2", music_2)):
            x = normalise(make(), MUSIC_RATE, MUSIC_LUFS, gated=True)
            with tempfile.TemporaryDirectory() as tmp:
                wav = os.path.join(tmp, name + ".wav")
                write_wav(wav, x, MUSIC_RATE)
                subprocess.run(["oggenc", "-Q", "-q", "3", "-o", os.path.join(args.out, name + ".ogg"), wav],
                               check=True)
            print("made", name + ".ogg", file=sys.stderr)
    for name in effects:
        x, rate = read_wav(os.path.join(args.out, name + ".wav"))
        print("%-14s %6.2f s  %6.1f LUFS  peak %6.1f dBFS" % (name + ".wav", len(x) / rate, loudness(x, rate),
                                                            20 * math.log10(max(abs(v) for v in x))))
    for name in ("music_1", "music_2"):
        path = os.path.join(args.out, name + ".ogg")
        with tempfile.TemporaryDirectory() as tmp:
            wav = os.path.join(tmp, "d.wav")
            subprocess.run(["oggdec", "-Q", "-o", wav, path], check=True)
            x, rate = read_wav(wav) if _mono(wav) else (None, None)
        if x is not None:
            print("%-14s %6.2f s  %6.1f LUFS  peak %6.1f dBFS" % (name + ".ogg", len(x) / rate,
                                                                loudness(x, rate, gated=True),
                                                                20 * math.log10(max(abs(v) for v in x))))


def _mono(path):
    with wave.open(path, "rb") as w:
        return w.getnchannels() == 1 and w.getsampwidth() == 2


if __name__ == "__main__":
    main()
