"""Our own small synthesiser: every sound effect and the looping music track are built from oscillators,
noise and envelopes with numpy, normalised, written as WAV and encoded to OGG Vorbis with oggenc."""
import os
import subprocess
import tempfile
import wave
import zlib

import numpy as np

from . import paths

RATE = 44100
PEAK = 10 ** (-1.5 / 20)   # normalise to -1.5 dBFS, leaving room for the encoder's overshoot
rng = np.random.default_rng(20240611)


def t_axis(seconds):
    return np.arange(int(seconds * RATE)) / RATE


def note(name):
    """Frequency of a note name such as 'C5' or 'F#4'."""
    names = {"C": 0, "C#": 1, "D": 2, "D#": 3, "E": 4, "F": 5, "F#": 6, "G": 7, "G#": 8, "A": 9, "A#": 10, "B": 11}
    key, octave = name[:-1], int(name[-1])
    return 440.0 * 2 ** ((names[key] + 12 * (octave + 1) - 69) / 12)


def osc(freq, seconds, shape="sine", phase=0.0):
    """An oscillator; freq may be a number or an array (a sweep), integrated into phase."""
    n = int(seconds * RATE)
    f = np.broadcast_to(np.asarray(freq, dtype=np.float64), (n,))
    ph = phase + 2 * np.pi * np.cumsum(f) / RATE
    if shape == "sine":
        return np.sin(ph)
    if shape == "triangle":
        return 2 / np.pi * np.arcsin(np.sin(ph))
    if shape == "square":   # softened square: fewer harsh harmonics
        return np.tanh(3 * np.sin(ph))
    if shape == "saw":
        return 2 * ((ph / (2 * np.pi)) % 1.0) - 1
    raise ValueError(shape)


def env(seconds, attack=0.005, decay=0.1, sustain=0.0, release=0.05):
    n = int(seconds * RATE)
    t = np.arange(n) / RATE
    e = np.where(t < attack, t / max(attack, 1e-6), 1.0)
    d = np.clip((t - attack) / max(decay, 1e-6), 0, 1)
    e = e * (1 - d * (1 - sustain)) if sustain > 0 else e * np.exp(-np.maximum(t - attack, 0) / max(decay, 1e-6))
    r = np.clip((seconds - t) / max(release, 1e-6), 0, 1)
    return e * r


def lowpass(x, cutoff, order=1):
    """One-pole low-pass applied `order` times; cutoff may vary per sample."""
    for _ in range(order - 1):
        x = lowpass(x, cutoff)
    c = np.broadcast_to(np.asarray(cutoff, dtype=np.float64), x.shape)
    a = 1 - np.exp(-2 * np.pi * c / RATE)
    y = np.empty_like(x)
    acc = 0.0
    for i in range(len(x)):
        acc += a[i] * (x[i] - acc)
        y[i] = acc
    return y


def mix(length, *parts):
    """parts: (start seconds, signal, gain)"""
    out = np.zeros(int(length * RATE))
    for start, sig, gain in parts:
        i = int(start * RATE)
        j = min(len(out), i + len(sig))
        out[i:j] += gain * sig[:j - i]
    return out


def tone(freq, seconds, shape="sine", attack=0.005, decay=0.2, harmonics=(1.0,)):
    s = sum(h * osc(freq * (k + 1), seconds, shape) for k, h in enumerate(harmonics))
    return s * env(seconds, attack, decay)


def echo(x, delay=0.12, feedback=0.35, repeats=4):
    d = int(delay * RATE)
    out = np.concatenate([x, np.zeros(d * repeats)])
    for k in range(1, repeats + 1):
        out[k * d:k * d + len(x)] += x * feedback ** k
    return out


# -- the effects ------------------------------------------------------------------------------------------
def s_button():
    d = 0.11
    f = np.linspace(1100, 620, int(d * RATE))
    return osc(f, d) * env(d, 0.002, 0.035) + 0.3 * osc(f * 2, d) * env(d, 0.002, 0.015)


def s_button_alt():
    d = 0.13
    f = np.linspace(700, 420, int(d * RATE))
    return osc(f, d, "triangle") * env(d, 0.002, 0.045)


def s_whoosh():
    d = 0.5
    n = rng.standard_normal(int(d * RATE))
    t = t_axis(d)
    cutoff = 300 + 3500 * np.sin(np.pi * t / d) ** 2
    body = lowpass(n, cutoff) - lowpass(n, cutoff * 0.25)
    return body * np.sin(np.pi * t / d) ** 1.5


def s_win():
    notes = ["C5", "E5", "G5", "C6"]
    parts = [(i * 0.085, tone(note(n), 0.45, "triangle", 0.004, 0.16, (1, 0.3)), 0.8) for i, n in enumerate(notes)]
    return mix(0.75, *parts)


def s_lose():
    parts = []
    for i, (n, d) in enumerate([("G4", 0.28), ("F#4", 0.28), ("F4", 0.6)]):
        t = t_axis(d)
        vib = 1 + 0.012 * np.sin(2 * np.pi * 6 * t) * (t / d)
        sig = osc(note(n) * vib, d, "saw")
        sig = lowpass(sig, 1100, 3) * env(d, 0.01, 0.5, sustain=0.8, release=0.12)
        parts.append((i * 0.3, sig, 0.7))
    return mix(1.25, *parts)


def s_win_tournament():
    seq = [("C5", 0.0), ("E5", 0.12), ("G5", 0.24), ("C6", 0.36)]
    parts = [(t0, tone(note(n), 0.3, "square", 0.004, 0.12), 0.35) for n, t0 in seq]
    for n in ("C5", "E5", "G5", "C6"):
        chord = tone(note(n), 1.3, "triangle", 0.01, 0.6, (1, 0.4, 0.15))
        parts.append((0.5, chord, 0.3))
    for k in range(10):
        sparkle = tone(note("C7") * (1 + 0.12 * (k % 4)), 0.12, "sine", 0.002, 0.04)
        parts.append((0.55 + k * 0.09, sparkle, 0.15))
    return mix(1.9, *parts)


def s_splash():
    d = 0.7
    n = rng.standard_normal(int(d * RATE))
    t = t_axis(d)
    burst = lowpass(n, 2500 * np.exp(-t * 5) + 200) * np.exp(-t * 6)
    bubbles = []
    for k in range(7):
        bd = 0.07
        f = np.linspace(500 + 90 * k, 1300 + 120 * k, int(bd * RATE))
        bubbles.append((0.06 + k * 0.07 + 0.02 * (k % 2), osc(f, bd) * env(bd, 0.003, 0.03), 0.25))
    return mix(d, (0, burst, 1.0), *bubbles)


def s_squish():
    d = 0.5
    t = t_axis(d)
    f = 180 * np.exp(-t * 9) + 55
    thump = osc(f, d) * np.exp(-t * 9)
    n = rng.standard_normal(int(d * RATE))
    squelch = lowpass(n, 900 + 600 * np.sin(2 * np.pi * 14 * t)) * np.exp(-t * 7)
    return thump + 0.6 * squelch


def s_ufo():
    d = 1.8
    t = t_axis(d)
    f = (520 + 160 * t / d) * (1 + 0.08 * np.sin(2 * np.pi * 7 * t))
    body = osc(f, d, "sine") + 0.35 * osc(f * 1.5, d, "triangle")
    wob = 0.75 + 0.25 * np.sin(2 * np.pi * 3.5 * t)
    return body * wob * env(d, 0.15, 1.0, sustain=0.9, release=0.35)


def s_reward():
    parts = []
    for k, (a, b) in enumerate([("B5", "E6"), ("B5", "E6")]):
        t0 = k * 0.16
        parts.append((t0, tone(note(a), 0.08, "square", 0.002, 0.05), 0.35))
        parts.append((t0 + 0.07, tone(note(b), 0.35, "square", 0.002, 0.12), 0.35))
    return mix(0.7, *parts)


def s_unlock():
    d = 0.35
    f = np.geomspace(note("C5"), note("C6"), int(d * RATE))
    gliss = osc(f, d, "triangle") * env(d, 0.01, 0.3, sustain=0.6, release=0.05)
    ding = tone(note("G6"), 0.6, "sine", 0.002, 0.25, (1, 0.2, 0.1))
    ding2 = tone(note("C7"), 0.5, "sine", 0.002, 0.2)
    return mix(1.0, (0, gliss, 0.5), (0.33, ding, 0.6), (0.42, ding2, 0.3))


def s_chest_room():
    parts = []
    chord = ["C5", "E5", "G5", "B5", "D6", "G6"]
    for k, n in enumerate(chord * 2):
        parts.append((k * 0.1, tone(note(n) * (2 if k >= len(chord) else 1), 0.7, "sine", 0.003, 0.3, (1, 0.25)), 0.3))
    pad = sum(osc(note(n), 1.6, "triangle") for n in ("C4", "G4", "E5")) * env(1.6, 0.4, 1.0, 0.8, 0.6)
    return mix(1.9, (0, pad, 0.25), *parts)


def s_tada():
    parts = []
    for n in ("G4", "B4", "D5"):
        parts.append((0.0, lowpass(osc(note(n), 0.18, "saw"), 2200, 2) * env(0.18, 0.005, 0.1, 0.7, 0.04), 0.3))
    for n in ("C5", "E5", "G5", "C6"):
        sig = lowpass(osc(note(n) * (1 + 0.004 * np.sin(2 * np.pi * 5 * t_axis(1.2))), 1.2, "saw"), 2600, 2)
        parts.append((0.22, sig * env(1.2, 0.01, 0.8, 0.75, 0.45), 0.28))
    return mix(1.5, *parts)


# -- the music loop -----------------------------------------------------------------------------------------
def music():
    bpm = 120
    beat = 60 / bpm
    bars = 8
    length = bars * 4 * beat          # 16 s loop
    tail = 1.0
    total = length + tail
    out = np.zeros(int(total * RATE))

    def put(start, sig, gain):
        i = int(round(start * RATE))
        j = min(len(out), i + len(sig))
        out[i:j] += gain * sig[:j - i]

    progression = [("C", ["C4", "E4", "G4"]), ("A", ["A3", "C4", "E4"]), ("F", ["F3", "A3", "C4"]),
                   ("G", ["G3", "B3", "D4"])] * 2
    bass_notes = {"C": "C3", "A": "A2", "F": "F2", "G": "G2"}
    melody = ["E5", "G5", "A5", "G5", "E5", "D5", "C5", "D5", "E5", "E5", "D5", "C5", "A4", "C5", "D5", "E5",
              "F5", "A5", "G5", "F5", "E5", "D5", "C5", "D5", "D5", "G5", "F5", "E5", "D5", "B4", "C5", "D5",
              "E5", "G5", "A5", "C6", "A5", "G5", "E5", "G5", "E5", "D5", "C5", "D5", "E5", "C5", "A4", "C5",
              "F5", "E5", "F5", "A5", "G5", "E5", "D5", "C5", "B4", "D5", "G5", "F5", "E5", "D5", "C5", None]
    for bar, (root, chord) in enumerate(progression):
        t0 = bar * 4 * beat
        for b in range(4):   # bass on every beat, octave bounce
            f = note(bass_notes[root]) * (2 if b % 2 else 1)
            put(t0 + b * beat, lowpass(osc(f, beat * 0.9, "saw"), 600, 2) * env(beat * 0.9, 0.005, 0.25, 0.5, 0.05), 0.32)
        for b in (0.5, 1.5, 2.5, 3.5):   # off-beat chord stabs
            for n in chord:
                put(t0 + b * beat, lowpass(tone(note(n), beat * 0.45, "square", 0.004, 0.12), 2200), 0.08)
        for b in range(4):   # drums: kick on 1 and 3, snare on 2 and 4, hats on eighths
            tb = t0 + b * beat
            if b % 2 == 0:
                d = 0.25
                tt = t_axis(d)
                put(tb, osc(110 * np.exp(-tt * 18) + 45, d) * np.exp(-tt * 14), 0.55)
            else:
                d = 0.18
                n = rng.standard_normal(int(d * RATE))
                put(tb, (lowpass(n, 4000, 2) - lowpass(n, 700)) * np.exp(-t_axis(d) * 28), 0.3)
            for h in (0, 0.5):
                d = 0.05
                n = rng.standard_normal(int(d * RATE))
                put(tb + h * beat, (n - lowpass(n, 6000)) * np.exp(-t_axis(d) * 70), 0.12)
    for k, n in enumerate(melody):   # eighth-note melody
        if n is None:
            continue
        d = beat * 0.5
        sig = tone(note(n), d * 1.6, "triangle", 0.006, 0.22, (1, 0.25, 0.08))
        put(k * d, sig, 0.22)
    # Wrap the tail round to the start so the loop is seamless.
    n = int(length * RATE)
    loop = out[:n].copy()
    loop[:len(out) - n] += out[n:]
    return lowpass(loop, 8000, 2)


EFFECTS = {"Button": s_button, "ButtonAlt": s_button_alt, "Whoosh": s_whoosh, "Win": s_win, "Lose": s_lose,
           "WinTournament": s_win_tournament, "Splash": s_splash, "Squish": s_squish, "UFO": s_ufo,
           "Reward": s_reward, "Unlock": s_unlock, "ChestRoom": s_chest_room, "Tada": s_tada}


def finish(x, fade_out=0.03, loop=False):
    x = np.asarray(x, dtype=np.float64)
    x = x - np.mean(x)
    if not loop:
        # trim trailing near-silence, then fade the last moment so the clip ends at zero
        level = np.abs(x) / (np.max(np.abs(x)) + 1e-12)
        loud = np.nonzero(level > 10 ** (-50 / 20))[0]
        x = x[:loud[-1] + int(0.02 * RATE)] if len(loud) else x
        k = min(len(x), int(fade_out * RATE))
        x[-k:] *= np.linspace(1, 0, k) ** 2
        k = int(0.002 * RATE)
        x[:k] *= np.linspace(0, 1, k)
    return x / (np.max(np.abs(x)) + 1e-12) * PEAK


def write_ogg(path, x, quality=4):
    pcm = (np.clip(x, -1, 1) * 32767).astype("<i2")
    with tempfile.NamedTemporaryFile(suffix=".wav", delete=False) as f:
        wav = f.name
    try:
        with wave.open(wav, "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(RATE)
            w.writeframes(pcm.tobytes())
        # A fixed stream serial keeps the files byte-for-byte reproducible.
        serial = str(zlib.crc32(os.path.basename(path).encode()) & 0x7FFFFFFF)
        subprocess.run(["oggenc", "-Q", "-q", str(quality), "--serial", serial, "-o", path, wav], check=True)
    finally:
        os.unlink(wav)


def run():
    out = paths.ensure_dir(paths.asset("Sounds"))
    for name, fn in EFFECTS.items():
        write_ogg(os.path.join(out, name + ".ogg"), finish(fn()))
    write_ogg(os.path.join(out, "Music.ogg"), finish(music(), loop=True), quality=3)
    print(f"sounds: {len(EFFECTS)} effects and the music loop")
