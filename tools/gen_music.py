#!/usr/bin/env python3
"""Composes and synthesises the game's music: three songs for each playlist, "Tuning" (the
garage) and "Race" (driving), as mono 22 kHz IMA ADPCM WAV files in assets/sounds/music/.

Standard library only. Every random choice comes from a generator seeded per song, so
running the tool again writes the same bytes. A song is a tempo, a key, sections of bars
(a chord a bar) and a style: drums, a bass line, chords (pads, electric piano or plucked
arpeggios) and a melody built from the chords' tones, a two-bar motif that comes back with
variations. IMA ADPCM keeps four bits a sample: about 11 KB a second of music.

    tools/gen_music.py [--out DIR] [--list] [--jobs N]
"""
import argparse
import functools
import math
import multiprocessing
import operator
import os
import random
import struct

RATE = 22050
TAU = 2 * math.pi
BLOCK_ALIGN = 1024                            # bytes of one ADPCM block (mono)
BLOCK_SAMPLES = (BLOCK_ALIGN - 4) * 2 + 1     # 2041 samples a block


def hz(note):
    """Frequency of a MIDI note number (69 is the A of 440 Hz)."""
    return 440.0 * 2 ** ((note - 69) / 12)


# ---- small signal pieces: a sound is a list (or tuple) of floats in about -1..1 ----------

def lowpass(x, cutoff):
    a = 1.0 - math.exp(-TAU * cutoff / RATE)
    y, out = 0.0, []
    append = out.append
    for v in x:
        y += a * (v - y)
        append(y)
    return out


def highpass(x, cutoff):
    return list(map(operator.sub, x, lowpass(x, cutoff)))


def adsr(n, attack, decay, sustain, release):
    """Gains for n samples: rise over `attack` s, fall to `sustain` over `decay` s, hold,
    and fade to nothing over the last `release` s."""
    a, d, r = max(1, int(attack * RATE)), max(1, int(decay * RATE)), max(1, int(release * RATE))
    g = []
    for i in range(n):
        if i < a:
            v = i / a
        elif i < a + d:
            v = 1.0 - (1.0 - sustain) * (i - a) / d
        else:
            v = sustain
        if i >= n - r:
            v *= (n - i) / r
        g.append(v)
    return g


def expdecay(n, seconds):
    """Falls to about -60 dB over `seconds`."""
    k = math.exp(-math.log(1000.0) / (seconds * RATE))
    g, v = [], 1.0
    for _ in range(n):
        g.append(v)
        v *= k
    return g


def times(x, g):
    return list(map(operator.mul, x, g))


def saw(f, n, detune=0.0, phase=0.0):
    step = f * 2 ** (detune / 1200) / RATE
    return [2.0 * ((phase + step * i) % 1.0) - 1.0 for i in range(n)]


def square(f, n, width=0.5):
    step = f / RATE
    return [1.0 if (step * i) % 1.0 < width else -1.0 for i in range(n)]


def triangle(f, n):
    step = f / RATE
    return [1.0 - 4.0 * abs(((step * i) % 1.0) - 0.5) for i in range(n)]


def sine(f, n, phase=0.0):
    w = TAU * f / RATE
    return [math.sin(phase + w * i) for i in range(n)]


def noise(n, seed):
    rng = random.Random(seed)
    return [rng.uniform(-1.0, 1.0) for _ in range(n)]


# ---- instruments: each note rendered once and kept (songs repeat their notes) ------------

@functools.lru_cache(maxsize=None)
def kick(weight=1.0):
    n = int(0.32 * RATE)
    out, phase = [], 0.0
    for i in range(n):
        t = i / RATE
        f = 45 + 110 * math.exp(-t * 28)
        phase += TAU * f / RATE
        out.append(math.sin(phase))
    body = times(out, expdecay(n, 0.28))
    click = times(highpass(noise(int(0.004 * RATE), 11), 2000), [0.6] * int(0.004 * RATE))
    body[:len(click)] = map(operator.add, body[:len(click)], click)
    return tuple(v * weight for v in body)


@functools.lru_cache(maxsize=None)
def snare(bright=1.0):
    n = int(0.22 * RATE)
    rattle = lowpass(highpass(noise(n, 12), 900), 4500 + 2500 * bright)
    rattle = times(rattle, expdecay(n, 0.16))
    tone = times(sine(190, n), expdecay(n, 0.07))
    return tuple(0.8 * a + 0.5 * b for a, b in zip(rattle, tone))


@functools.lru_cache(maxsize=None)
def clap():
    n = int(0.25 * RATE)
    out = [0.0] * n
    burst = highpass(noise(n, 13), 1200)
    for k, at in enumerate((0, int(0.011 * RATE), int(0.022 * RATE))):
        env = expdecay(n - at, 0.012 if k < 2 else 0.18)
        part = times(burst[:n - at], env)
        out[at:] = map(operator.add, out[at:], part)
    return tuple(lowpass(out, 5000))


@functools.lru_cache(maxsize=None)
def hat(open_hat=False):
    n = int((0.22 if open_hat else 0.05) * RATE)
    h = highpass(highpass(noise(n, 14 if open_hat else 15), 6000), 6000)
    return tuple(times(h, expdecay(n, 0.2 if open_hat else 0.035)))


@functools.lru_cache(maxsize=None)
def bass_note(note, n, kind):
    f = hz(note)
    if kind == "sub":  # round and soft: sine with a little second harmonic
        x = [a + 0.25 * b for a, b in zip(sine(f, n), sine(2 * f, n))]
        env = adsr(n, 0.006, 0.15, 0.8, 0.03)
        return tuple(times(x, env))
    # A plucked saw through a low-pass filter that closes after the attack.
    x = [0.7 * a + 0.5 * b for a, b in zip(saw(f, n), sine(f, n))]
    env = adsr(n, 0.004, 0.12, 0.7, 0.025)
    y, out = 0.0, []
    top = 1800 if kind == "drive" else 1100
    for i, v in enumerate(x):
        cutoff = 250 + top * math.exp(-i / (0.08 * RATE))
        a = 1.0 - math.exp(-TAU * cutoff / RATE)
        y += a * (v - y)
        out.append(y * env[i])
    return tuple(out)


@functools.lru_cache(maxsize=None)
def epiano(note, n):
    """A two-operator FM tone with a fading brightness: an electric piano."""
    f = hz(note)
    wc, wm = TAU * f / RATE, TAU * f / RATE
    out = []
    decay = math.exp(-math.log(1000.0) / (2.2 * RATE))
    bright = math.exp(-1.0 / (0.25 * RATE))
    a, index = 1.0, 2.2
    for i in range(n):
        out.append(a * math.sin(wc * i + index * math.sin(wm * i)))
        a *= decay
        index = 0.35 + (index - 0.35) * bright
    r = min(n, int(0.05 * RATE))
    for i in range(r):
        out[n - r + i] *= (r - i) / r
    return tuple(out)


@functools.lru_cache(maxsize=None)
def pluck(note, n):
    """A plucked string (Karplus-Strong): a burst of noise going round a delay line whose
    averaging takes the highs out a little more each time round."""
    size = max(2, int(round(RATE / hz(note) - 0.5)))  # the averaging adds half a sample
    line = lowpass(noise(size, 100 + note), 6000)
    out = []
    append = out.append
    keep = 0.4985  # half of the loss a round
    i = 0
    for _ in range(n):
        a = line[i]
        j = i + 1 if i + 1 < size else 0
        append(a)
        line[i] = keep * (a + line[j])
        i = j
    r = min(n, int(0.03 * RATE))
    for k in range(r):
        out[n - r + k] *= (r - k) / r
    return tuple(out)


@functools.lru_cache(maxsize=None)
def pad(chord, n, bright):
    """Held chord: two detuned saws a note, softened, swelling in and out."""
    voices = [0.0] * n
    for k, note in enumerate(chord):
        for cents in (-7.0, 6.0):
            osc = saw(hz(note), n, cents, phase=0.31 * k + (0.5 if cents > 0 else 0))
            voices = list(map(operator.add, voices, osc))
    soft = lowpass(lowpass(voices, 700 + 900 * bright), 1800 + 1200 * bright)
    env = adsr(n, 0.25, 0.3, 0.85, 0.3)
    return tuple(v * e / len(chord) for v, e in zip(soft, env))


@functools.lru_cache(maxsize=None)
def lead(note, n, kind):
    f = hz(note)
    out, phase = [], 0.0
    for i in range(n):
        t = i / RATE
        vib = 1.0 + 0.006 * math.sin(TAU * 5.5 * t) * min(1.0, max(0.0, (t - 0.12) * 6))
        phase = (phase + f * vib / RATE) % 1.0
        if kind == "square":
            v = 1.0 if phase < 0.42 else -1.0
        elif kind == "saw":
            v = 2.0 * phase - 1.0
        else:  # flute-like: a sine with a touch of third harmonic
            v = math.sin(TAU * phase) + 0.18 * math.sin(3 * TAU * phase)
        out.append(v)
    cutoff = {"square": 2600, "saw": 3200}.get(kind, 5000)
    out = lowpass(lowpass(out, cutoff), cutoff * 1.5)
    return tuple(times(out, adsr(n, 0.012, 0.15, 0.75, min(0.08, n / RATE / 3))))


# ---- harmony ---------------------------------------------------------------------------

QUALITIES = {
    "maj": (0, 4, 7), "min": (0, 3, 7), "7": (0, 4, 7, 10), "m7": (0, 3, 7, 10),
    "maj7": (0, 4, 7, 11), "m9": (0, 3, 7, 10, 14), "sus2": (0, 2, 7), "add9": (0, 4, 7, 14),
}
NAMES = {"C": 0, "C#": 1, "Db": 1, "D": 2, "Eb": 3, "E": 4, "F": 5, "F#": 6, "G": 7, "Ab": 8, "A": 9, "Bb": 10,
         "B": 11}
SCALES = {"major": (0, 2, 4, 5, 7, 9, 11), "minor": (0, 2, 3, 5, 7, 8, 10), "dorian": (0, 2, 3, 5, 7, 9, 10)}


def parse_chord(text):
    """"Am7" -> (root pitch class, intervals)."""
    root = text[:2] if len(text) > 1 and text[1] in "#b" else text[:1]
    rest = text[len(root):]
    quality = {"": "maj", "m": "min"}.get(rest, rest)
    return NAMES[root], QUALITIES[quality]


def voicing(chord, low):
    """The chord's notes from its root at or above MIDI note `low`, kept within an octave
    and a half so that neighbouring chords sit close together."""
    root, intervals = chord
    base = low + ((root - low) % 12)
    return tuple(base + i for i in intervals)


# ---- melody ------------------------------------------------------------------------------

# Rhythms of a two-bar motif: (start, length) in sixteenths over 32 steps.
RHYTHMS = {
    "calm": [[(0, 6), (6, 2), (8, 4), (12, 4), (16, 8), (26, 2), (28, 4)],
             [(0, 4), (4, 4), (8, 8), (18, 2), (20, 4), (24, 8)],
             [(2, 2), (4, 6), (10, 2), (12, 4), (16, 6), (22, 2), (24, 8)]],
    "drive": [[(0, 3), (3, 3), (6, 2), (8, 4), (12, 2), (14, 2), (16, 6), (22, 2), (24, 4), (28, 4)],
              [(0, 2), (2, 2), (4, 4), (8, 2), (10, 2), (12, 4), (16, 3), (19, 3), (22, 2), (24, 8)],
              [(0, 4), (4, 2), (6, 2), (8, 4), (12, 4), (16, 2), (18, 2), (20, 4), (24, 6), (30, 2)]],
}


def scale_notes(key_root, scale, low, high):
    return [n for n in range(low, high + 1) if (n - key_root) % 12 in scale]


def nearest(candidates, target):
    return min(candidates, key=lambda n: (abs(n - target), n))


def chord_classes(chord):
    return {(chord[0] + i) % 12 for i in chord[1]}


def tones_of(chord, low, high):
    classes = chord_classes(chord)
    return [n for n in range(low, high + 1) if n % 12 in classes]


def passing_notes(chord, key_root, scale, low, high):
    """Notes to walk through over a chord: the scale with the chord's own tones in it (an
    E7 in A minor brings its G sharp) and without the notes a half step from a chord tone."""
    classes = chord_classes(chord)
    out = []
    for n in range(low, high + 1):
        pc = n % 12
        if pc in classes:
            out.append(n)
        elif (n - key_root) % 12 in scale and not any((pc - c) % 12 in (1, 11) for c in classes):
            out.append(n)
    return out


def motif(rng, chords, key_root, scale, low, high, rhythm, start_note):
    """Notes (step, length, pitch) over two bars: strong beats take chord tones, the notes
    between walk by steps."""
    out, prev = [], start_note
    for step, length in rhythm:
        chord = chords[step // 16]
        if step % 4 == 0:
            pitch = nearest(tones_of(chord, low, high), prev + rng.choice((-4, -2, 0, 2, 3, 5)))
        else:
            notes = passing_notes(chord, key_root, scale, low, high)
            i = notes.index(nearest(notes, prev))
            pitch = notes[min(len(notes) - 1, max(0, i + rng.choice((-2, -1, -1, 1, 1, 2))))]
        out.append((step, length, pitch))
        prev = pitch
    return out


def refit(notes, chords, key_root, scale, low, high, resolve):
    """A motif again over other chords: each note moved to the nearest note that fits the
    new chord (a chord tone on the strong beats); with `resolve`, its last note lands on
    the last chord's root."""
    out = []
    for k, (step, length, pitch) in enumerate(notes):
        chord = chords[step // 16]
        if resolve and k == len(notes) - 1:
            pitch = nearest([n for n in range(low, high + 1) if n % 12 == chord[0] % 12], pitch)
        elif step % 4 == 0:
            pitch = nearest(tones_of(chord, low, high), pitch)
        else:
            pitch = nearest(passing_notes(chord, key_root, scale, low, high), pitch)
        out.append((step, length, pitch))
    return out


def section_melody(rng, chords, song):
    """Notes over the bars of a section, two bars at a time: a call, its answer (another
    rhythm starting where the call ended), the call again, and the answer coming home."""
    low, high = song["lead_range"]
    key, scale = song["key"], SCALES[song["scale"]]
    call_rhythm, answer_rhythm = rng.sample(RHYTHMS[song["feel"]], 2)
    call = motif(rng, chords[0:2], key, scale, low, high, call_rhythm, (low + high) // 2)
    answer = motif(rng, chords[2:4] if len(chords) >= 4 else chords[0:2], key, scale, low, high, answer_rhythm,
                   call[-1][2])
    out = []
    pairs = len(chords) // 2
    for pair in range(pairs):
        bars = chords[2 * pair:2 * pair + 2]
        part = refit(call if pair % 2 == 0 else answer, bars, key, scale, low, high, pair == pairs - 1)
        out += [(s + 32 * pair, length, p) for s, length, p in part]
    return out


# ---- the songs -----------------------------------------------------------------------------

# Each section: (name, chords a bar, what plays). What plays: d = drums, b = bass,
# c = chords, a = arpeggio, l = lead; "h" drums with hats only.
SONGS = [
    {
        "name": "tuning_1", "title": "Garage Groove", "playlist": "Tuning", "bpm": 96, "key": NAMES["A"],
        "scale": "minor", "feel": "calm", "swing": 0.12, "lead": "flute", "lead_range": (69, 86),
        "chords": "epiano", "bass": "pluck", "drums": "laid",
        "sections": [
            ("intro", ["Am7", "Dm7", "G7", "Cmaj7"], "hc"),
            ("verse", ["Am7", "Dm7", "G7", "Cmaj7", "Am7", "Dm7", "Fmaj7", "E7"], "dbcl"),
            ("chorus", ["Fmaj7", "G7", "Em7", "Am7", "Fmaj7", "G7", "Am7", "Am7"], "dbcal"),
            ("verse", ["Am7", "Dm7", "G7", "Cmaj7", "Am7", "Dm7", "Fmaj7", "E7"], "dbcl"),
            ("outro", ["Am7", "Dm7", "Fmaj7", "Am7"], "hbc"),
        ],
    },
    {
        "name": "tuning_2", "title": "Chrome Polish", "playlist": "Tuning", "bpm": 88, "key": NAMES["F"],
        "scale": "major", "feel": "calm", "swing": 0.16, "lead": "flute", "lead_range": (65, 84),
        "chords": "pluck", "bass": "sub", "drums": "lofi",
        "sections": [
            ("intro", ["Fmaj7", "Em7", "Dm7", "Cmaj7"], "a"),
            ("verse", ["Fmaj7", "Em7", "Dm7", "Cmaj7", "Bbmaj7", "Am7", "Gm7", "C7"], "dbal"),
            ("bridge", ["Dm7", "Am7", "Bbmaj7", "C7"], "dbcal"),
            ("verse", ["Fmaj7", "Em7", "Dm7", "Cmaj7", "Bbmaj7", "Am7", "Gm7", "C7"], "dbal"),
            ("outro", ["Fmaj7", "Em7", "Dm7", "Fmaj7"], "ba"),
        ],
    },
    {
        "name": "tuning_3", "title": "Night Shift", "playlist": "Tuning", "bpm": 104, "key": NAMES["D"],
        "scale": "minor", "feel": "calm", "swing": 0.08, "lead": "square", "lead_range": (67, 86),
        "chords": "pad", "bass": "pluck", "drums": "laid",
        "sections": [
            ("intro", ["Dm9", "Bbmaj7", "Gm7", "A7"], "c"),
            ("verse", ["Dm9", "Bbmaj7", "Gm7", "A7", "Dm9", "Bbmaj7", "Gm7", "A7"], "dbcl"),
            ("chorus", ["Bbmaj7", "C", "Am7", "Dm", "Bbmaj7", "C", "A7", "A7"], "dbcal"),
            ("verse", ["Dm9", "Bbmaj7", "Gm7", "A7", "Dm9", "Bbmaj7", "Gm7", "A7"], "dbcal"),
            ("outro", ["Dm9", "Bbmaj7", "Gm7", "Dm9"], "hbc"),
        ],
    },
    {
        "name": "race_1", "title": "Redline", "playlist": "Race", "bpm": 140, "key": NAMES["E"],
        "scale": "minor", "feel": "drive", "swing": 0.0, "lead": "saw", "lead_range": (64, 83),
        "chords": "pad", "bass": "drive", "drums": "rock",
        "sections": [
            ("intro", ["Em", "C", "G", "D"], "hbc"),
            ("verse", ["Em", "C", "G", "D", "Em", "C", "G", "D"], "dbcl"),
            ("chorus", ["C", "D", "Em", "Em", "C", "D", "B7", "B7"], "dbcal"),
            ("verse", ["Em", "C", "G", "D", "Em", "C", "G", "D"], "dbcl"),
            ("chorus", ["C", "D", "Em", "Em", "C", "D", "B7", "B7"], "dbcal"),
            ("outro", ["Em", "C", "D", "Em"], "db"),
        ],
    },
    {
        "name": "race_2", "title": "Highway Lights", "playlist": "Race", "bpm": 124, "key": NAMES["A"],
        "scale": "minor", "feel": "drive", "swing": 0.0, "lead": "square", "lead_range": (69, 88),
        "chords": "pad", "bass": "drive", "drums": "four",
        "sections": [
            ("intro", ["Am", "F", "C", "G"], "ac"),
            ("verse", ["Am", "F", "C", "G", "Am", "F", "C", "E7"], "dbac"),
            ("chorus", ["F", "G", "Am", "Am", "F", "G", "C", "E7"], "dbacl"),
            ("verse", ["Am", "F", "C", "G", "Am", "F", "C", "E7"], "dbacl"),
            ("outro", ["Am", "F", "G", "Am"], "dbc"),
        ],
    },
    {
        "name": "race_3", "title": "Turbo", "playlist": "Race", "bpm": 150, "key": NAMES["D"],
        "scale": "minor", "feel": "drive", "swing": 0.0, "lead": "saw", "lead_range": (62, 81),
        "chords": "pad", "bass": "drive", "drums": "rock",
        "sections": [
            ("intro", ["Dm", "Bb", "C", "Am"], "hb"),
            ("verse", ["Dm", "Bb", "C", "Am", "Dm", "Bb", "C", "A7"], "dbcl"),
            ("chorus", ["Bb", "C", "Dm", "Dm", "Bb", "C", "A7", "A7"], "dbcal"),
            ("verse", ["Dm", "Bb", "C", "Am", "Dm", "Bb", "C", "A7"], "dbcal"),
            ("chorus", ["Bb", "C", "Dm", "Dm", "Bb", "C", "A7", "A7"], "dbcal"),
            ("outro", ["Dm", "Bb", "C", "Dm"], "db"),
        ],
    },
]

# Drum patterns: the sixteenths of a bar each piece plays on.
DRUMS = {
    "laid": {"kick": (0, 7, 10), "snare": (4, 12), "hat": (0, 2, 4, 6, 8, 10, 12, 14), "open": (), "clap": ()},
    "lofi": {"kick": (0, 9), "snare": (4, 12), "hat": (0, 2, 4, 6, 8, 10, 12, 14, 15), "open": (), "clap": ()},
    "rock": {"kick": (0, 6, 8, 10), "snare": (4, 12), "hat": (0, 2, 4, 6, 8, 10, 12, 14), "open": (14,),
             "clap": ()},
    "four": {"kick": (0, 4, 8, 12), "snare": (), "hat": (), "open": (2, 6, 10, 14), "clap": (4, 12)},
}
# Bass lines: (step, length in sixteenths, interval above the chord's root).
BASS = {
    "pluck": [(0, 3, 0), (3, 1, 12), (6, 2, 7), (8, 3, 0), (11, 1, 10), (14, 2, 7)],
    "sub": [(0, 6, 0), (6, 2, 7), (8, 6, 0), (14, 2, -5)],
    "drive": [(k, 2, 12 if k in (6, 14) else 0) for k in range(0, 16, 2)],
}


# Levels of the parts, so that the melody sits over the chords and the bass under the drums.
BASS_GAIN = {"pluck": 0.55, "sub": 0.16, "drive": 0.55}
LEAD_GAIN = {"flute": 0.24, "square": 0.22, "saw": 0.3}


def render(song):
    """The song as floats: a list of samples at RATE."""
    rng = random.Random(song["name"])
    step_len = 60.0 / song["bpm"] / 4 * RATE  # samples a sixteenth
    bars = []
    for name, chords, parts in song["sections"]:
        parsed = [parse_chord(c) for c in chords]
        mel = section_melody(rng, parsed, song) if "l" in parts else []
        for b, chord in enumerate(parsed):
            bars.append({"section": name, "chord": chord, "parts": parts, "index": b, "count": len(parsed),
                         "melody": [(s - 16 * b, n, p) for s, n, p in mel if 16 * b <= s < 16 * (b + 1)]})
    total = int(len(bars) * 16 * step_len + 2.5 * RATE)
    tracks = {k: [0.0] * total for k in ("drums", "bass", "chords", "arp", "lead")}

    def at(bar, step):
        s = bar * 16 + step
        swing = song["swing"] * step_len if step % 2 == 1 else 0.0
        return int(round(s * step_len + swing))

    def put(track, start, sound, gain):
        buf = tracks[track]
        end = min(total, start + len(sound))
        if end <= start:
            return
        part = sound[:end - start]
        if gain != 1.0:
            part = [v * gain for v in part]
        buf[start:end] = map(operator.add, buf[start:end], part)

    pattern = DRUMS[song["drums"]]
    for b, bar in enumerate(bars):
        parts = bar["parts"]
        root, intervals = bar["chord"]
        last_of_section = bar["index"] == bar["count"] - 1
        # Drums: a fill of snares at the end of a section.
        if "d" in parts or "h" in parts:
            full = "d" in parts
            for step in pattern["hat"]:
                put("drums", at(b, step), hat(False), 0.22 if step % 4 == 0 else 0.15)
            for step in pattern["open"]:
                put("drums", at(b, step), hat(True), 0.16)
            if full:
                for step in pattern["kick"]:
                    put("drums", at(b, step), kick(), 0.95)
                snares = pattern["snare"] if not last_of_section else tuple(pattern["snare"]) + (13, 14, 15)
                for step in snares:
                    put("drums", at(b, step), snare(1.0 if song["playlist"] == "Race" else 0.5),
                        0.55 if step in pattern["snare"] else 0.3)
                for step in pattern["clap"]:
                    put("drums", at(b, step), clap(), 0.5)
        # Bass.
        if "b" in parts:
            bass_root = 33 + ((root - 33) % 12)  # A1 .. G#2
            for step, length, interval in BASS[song["bass"]]:
                n = int(length * step_len * 0.92)
                put("bass", at(b, step), bass_note(bass_root + interval, n, song["bass"]), BASS_GAIN[song["bass"]])
        # Chords.
        chord_notes = voicing(bar["chord"], 55)
        bar_len = int(16 * step_len)
        if "c" in parts:
            if song["chords"] == "epiano":
                for step, length in ((0, 6), (6, 4), (10, 6)):
                    n = int(length * step_len)
                    for k, note in enumerate(chord_notes):
                        put("chords", at(b, step) + 40 * k, epiano(note, n), 0.16)
            elif song["chords"] == "pluck":
                for k, note in enumerate(chord_notes):
                    put("chords", at(b, 0) + 180 * k, pluck(note, bar_len), 0.4)
            else:
                put("chords", at(b, 0), pad(chord_notes, bar_len, 1.0 if song["playlist"] == "Race" else 0.4), 0.3)
        # Arpeggio: up and down the chord in sixteenths, an octave up.
        if "a" in parts:
            tones = [n + 12 for n in chord_notes] + [chord_notes[0] + 24]
            order = tones + tones[-2:0:-1]
            for step in range(16):
                note = order[step % len(order)]
                n = int(step_len * 1.8)
                sound = pluck(note, n) if song["chords"] != "pad" else lead(note, int(step_len * 0.9), "square")
                put("arp", at(b, step), sound, 0.3 if song["chords"] != "pad" else 0.08)
        # Melody.
        for step, length, pitch in bar["melody"]:
            n = int(length * step_len * 0.95)
            put("lead", at(b, step), lead(pitch, n, song["lead"]), LEAD_GAIN[song["lead"]])

    mix = [0.0] * total
    for buf in tracks.values():
        mix = list(map(operator.add, mix, buf))
    # Master: a soft limit, the level, a short fade in and a fade out over the last bar.
    peak = max(abs(v) for v in mix) or 1.0
    drive = 1.6
    mix = [math.tanh(drive * v / peak) for v in mix]
    top = max(abs(v) for v in mix) or 1.0
    fade_out = int(2.0 * RATE)
    for i in range(min(int(0.02 * RATE), total)):
        mix[i] *= i / (0.02 * RATE)
    for i in range(fade_out):
        mix[total - fade_out + i] *= (fade_out - i) / fade_out
    return [0.89 * v / top for v in mix]


# ---- IMA ADPCM --------------------------------------------------------------------------

STEPS = (7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 19, 21, 23, 25, 28, 31, 34, 37, 41, 45, 50, 55, 60, 66, 73, 80,
         88, 97, 107, 118, 130, 143, 157, 173, 190, 209, 230, 253, 279, 307, 337, 371, 408, 449, 494, 544, 598,
         658, 724, 796, 876, 963, 1060, 1166, 1282, 1411, 1552, 1707, 1878, 2066, 2272, 2499, 2749, 3024, 3327,
         3660, 4026, 4428, 4871, 5358, 5894, 6484, 7132, 7845, 8630, 9493, 10442, 11487, 12635, 13899, 15289,
         16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767)
INDEX_SHIFT = (-1, -1, -1, -1, 2, 4, 6, 8)


def ima_encode(pcm):
    """Mono 16-bit samples to IMA ADPCM blocks of BLOCK_ALIGN bytes (the last one padded)."""
    out = bytearray()
    index = 0
    for start in range(0, len(pcm), BLOCK_SAMPLES):
        block = pcm[start:start + BLOCK_SAMPLES]
        block = block + [block[-1]] * (BLOCK_SAMPLES - len(block))
        predictor = block[0]
        out += struct.pack("<hBB", predictor, index, 0)
        codes = []
        for s in block[1:]:
            step = STEPS[index]
            diff = s - predictor
            code = 8 if diff < 0 else 0
            if diff < 0:
                diff = -diff
            if diff >= step:
                code |= 4
                diff -= step
            if diff >= step >> 1:
                code |= 2
                diff -= step >> 1
            if diff >= step >> 2:
                code |= 1
            # What the decoder will make of it.
            delta = step >> 3
            if code & 4:
                delta += step
            if code & 2:
                delta += step >> 1
            if code & 1:
                delta += step >> 2
            predictor = predictor - delta if code & 8 else predictor + delta
            predictor = -32768 if predictor < -32768 else 32767 if predictor > 32767 else predictor
            index += INDEX_SHIFT[code & 7]
            index = 0 if index < 0 else 88 if index > 88 else index
            codes.append(code)
        out += bytes(codes[k] | (codes[k + 1] << 4) for k in range(0, len(codes), 2))
    return bytes(out)


def ima_decode(data, frames):
    """The decoder the game uses (platform/audio/AudioClip.cpp), for the content checks."""
    out = []
    for start in range(0, len(data), BLOCK_ALIGN):
        block = data[start:start + BLOCK_ALIGN]
        predictor, index = struct.unpack("<hB", block[:3])
        out.append(predictor)
        for byte in block[4:]:
            for code in (byte & 15, byte >> 4):
                step = STEPS[index]
                delta = step >> 3
                if code & 4:
                    delta += step
                if code & 2:
                    delta += step >> 1
                if code & 1:
                    delta += step >> 2
                predictor = predictor - delta if code & 8 else predictor + delta
                predictor = -32768 if predictor < -32768 else 32767 if predictor > 32767 else predictor
                index += INDEX_SHIFT[code & 7]
                index = 0 if index < 0 else 88 if index > 88 else index
                out.append(predictor)
    return out[:frames]


def write_ima_wav(path, samples):
    pcm = [max(-32767, min(32767, int(round(v * 32767)))) for v in samples]
    data = ima_encode(pcm)
    fmt = struct.pack("<HHIIHHHH", 0x11, 1, RATE, RATE * BLOCK_ALIGN // BLOCK_SAMPLES, BLOCK_ALIGN, 4, 2,
                      BLOCK_SAMPLES)
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt
    body += b"fact" + struct.pack("<II", 4, len(pcm))
    body += b"data" + struct.pack("<I", len(data)) + data
    with open(path, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", len(body)) + body)


def read_ima_wav(path):
    """(rate, samples as ints) of a file this tool wrote."""
    with open(path, "rb") as f:
        raw = f.read()
    pos, rate, frames, data = 12, 0, 0, b""
    while pos + 8 <= len(raw):
        cid, size = raw[pos:pos + 4], struct.unpack("<I", raw[pos + 4:pos + 8])[0]
        chunk = raw[pos + 8:pos + 8 + size]
        if cid == b"fmt ":
            rate = struct.unpack("<I", chunk[4:8])[0]
        elif cid == b"fact":
            frames = struct.unpack("<I", chunk[:4])[0]
        elif cid == b"data":
            data = chunk
        pos += 8 + size + (size & 1)
    return rate, ima_decode(data, frames)


def make(args):
    song, out = args
    samples = render(song)
    path = os.path.join(out, song["name"] + ".wav")
    write_ima_wav(path, samples)
    return song["name"], len(samples) / RATE, os.path.getsize(path)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=os.path.join(here, "..", "assets", "sounds", "music"))
    ap.add_argument("--list", action="store_true", help="print the songs")
    ap.add_argument("--jobs", type=int, default=min(6, os.cpu_count() or 1))
    args = ap.parse_args()
    if args.list:
        for s in SONGS:
            print(f"{s['name']}.wav  \"{s['title']}\"  {s['playlist']}  {s['bpm']} bpm")
        return
    os.makedirs(args.out, exist_ok=True)
    work = [(s, args.out) for s in SONGS]
    if args.jobs > 1:
        with multiprocessing.Pool(args.jobs) as pool:
            done = pool.map(make, work)
    else:
        done = [make(w) for w in work]
    for name, seconds, size in done:
        print(f"{name}.wav  {seconds:.1f} s  {size // 1024} KB")


if __name__ == "__main__":
    main()
