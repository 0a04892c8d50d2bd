#!/usr/bin/env python3
"""Synthesises the game's sounds as 16-bit mono WAV files under assets/sounds/ (the
music is tools/gen_music.py's).

Standard library only. The noise comes from a seeded generator, so running the tool again
writes the same bytes. Loops (names ending in _loop) are built to join end to start
without a click: their tones have whole numbers of cycles over the loop, and their noise
is cross-faded across the seam or, in the long ambience loops, filtered going round the
loop with every event laid in modulo its length.

    tools/gen_sounds.py [--out DIR] [--list]
"""
import argparse
import math
import os
import random
import struct
import wave

SFX_RATE = 22050
BED_RATE = 16000  # ambience: little above 8 kHz in it
TAU = 2 * math.pi


# ---- building blocks: a sound is a list of floats in -1..1 ------------------------------

def silence(seconds, rate):
    return [0.0] * int(seconds * rate)


def tone(freq, seconds, rate, shape="sine", phase=0.0):
    n = int(seconds * rate)
    out = []
    for i in range(n):
        p = (phase + freq * i / rate) % 1.0
        if shape == "sine":
            v = math.sin(TAU * p)
        elif shape == "square":
            v = 1.0 if p < 0.5 else -1.0
        elif shape == "saw":
            v = 2.0 * p - 1.0
        elif shape == "triangle":
            v = 4.0 * p - 1.0 if p < 0.5 else 3.0 - 4.0 * p
        else:
            raise ValueError(shape)
        out.append(v)
    return out


def sweep(f0, f1, seconds, rate, shape="sine"):
    """A tone gliding from f0 to f1 (exponentially)."""
    n = int(seconds * rate)
    out, p = [], 0.0
    for i in range(n):
        f = f0 * (f1 / f0) ** (i / max(1, n - 1))
        p = (p + f / rate) % 1.0
        out.append(math.sin(TAU * p) if shape == "sine" else (1.0 if p < 0.5 else -1.0))
    return out


def noise(seconds, rate, rng):
    return [rng.uniform(-1.0, 1.0) for _ in range(int(seconds * rate))]


def lowpass(x, cutoff, rate):
    a = 1.0 - math.exp(-TAU * cutoff / rate)
    y, out = 0.0, []
    for v in x:
        y += a * (v - y)
        out.append(y)
    return out


def highpass(x, cutoff, rate):
    low = lowpass(x, cutoff, rate)
    return [v - l for v, l in zip(x, low)]


def bandpass(x, lo, hi, rate):
    return lowpass(highpass(x, lo, rate), hi, rate)


def envelope(x, rate, attack=0.005, decay=0.0, sustain=1.0, release=0.01):
    """Attack, decay to the sustain level, hold, release at the very end (seconds)."""
    n = len(x)
    a, d, r = int(attack * rate), int(decay * rate), int(release * rate)
    out = []
    for i, v in enumerate(x):
        if i < a:
            g = i / max(1, a)
        elif i < a + d:
            g = 1.0 - (1.0 - sustain) * (i - a) / max(1, d)
        else:
            g = sustain
        if i >= n - r:
            g *= (n - i) / max(1, r)
        out.append(v * g)
    return out


def decay(x, rate, seconds):
    """Exponential fall to about -60 dB over `seconds`."""
    k = math.log(1000.0) / (seconds * rate)
    return [v * math.exp(-k * i) for i, v in enumerate(x)]


def gain(x, g):
    return [v * g for v in x]


def mix(*parts, length=None):
    """Sums sounds; each part is a list, or (offset_samples, list)."""
    placed = [p if isinstance(p, tuple) else (0, p) for p in parts]
    n = length if length is not None else max(o + len(s) for o, s in placed)
    out = [0.0] * n
    for o, s in placed:
        for i, v in enumerate(s):
            if 0 <= o + i < n:
                out[o + i] += v
    return out


def concat(*parts):
    out = []
    for p in parts:
        out.extend(p)
    return out


def times(x, y):
    return [a * b for a, b in zip(x, y)]


def lfo(freq, seconds, rate, low=0.0, high=1.0, phase=0.0):
    return [low + (high - low) * 0.5 * (1 + math.sin(TAU * (phase + freq * i / rate))) for i in range(int(seconds * rate))]


def clip(x, drive):
    return [math.tanh(v * drive) / math.tanh(drive) for v in x]


def normalize(x, peak=0.8):
    m = max((abs(v) for v in x), default=0.0)
    return x if m == 0 else [v * peak / m for v in x]


def seamless(x, rate, fade=0.1):
    """Makes a loop of x: its last `fade` seconds are cross-faded over its start."""
    f = min(int(fade * rate), len(x) // 2)
    body = x[:len(x) - f]
    for i in range(f):
        t = i / f
        body[i] = body[i] * t + x[len(x) - f + i] * (1 - t)
    return body


def periodic(x, fn):
    """Runs a filter over a loop as it will be heard, going round: the filter starts warm,
    so the loop's end meets its start."""
    y = fn(x + x)
    return y[len(x):]


def write(path, samples, rate):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(b"".join(struct.pack("<h", max(-32767, min(32767, int(round(v * 32767))))) for v in samples))


# ---- the sounds ---------------------------------------------------------------------------

def ui_click(rng):
    r = SFX_RATE
    body = decay(mix(tone(2200, 0.04, r), gain(tone(3300, 0.04, r), 0.4)), r, 0.03)
    return normalize(envelope(body, r, 0.001, release=0.004), 0.6), r


def ui_buy(rng):
    r = SFX_RATE
    def bell(f, s):
        return decay(mix(tone(f, s, r), gain(tone(f * 2.76, s, r), 0.3), gain(tone(f * 5.4, s, r), 0.1)), r, s)
    click = decay(bandpass(noise(0.03, r, rng), 1500, 6000, r), r, 0.02)
    return normalize(mix(click, (int(0.04 * r), bell(1318.5, 0.45)), (int(0.14 * r), bell(1760, 0.5))), 0.75), r


def ui_error(rng):
    r = SFX_RATE
    beep = envelope(lowpass(tone(185, 0.13, r, "square"), 2500, r), r, 0.004, release=0.02)
    return normalize(mix(beep, (int(0.18 * r), beep)), 0.6), r


def spray_hiss(rng):
    r = SFX_RATE
    h = highpass(noise(0.9, r, rng), 3000, r)
    return normalize(envelope(h, r, 0.03, 0.1, 0.8, 0.15), 0.5), r


def spray_load(rng):
    r = SFX_RATE
    shake = silence(0.6, r)
    for k in range(6):  # the ball rattling in the can
        hit = decay(bandpass(noise(0.05, r, rng), 1500, 5000, r), r, 0.04)
        shake = mix(shake, (int(k * 0.1 * r), gain(hit, 0.8 if k % 2 else 1.0)), length=len(shake))
    hiss, _ = spray_hiss(rng)
    return normalize(concat(shake, silence(0.1, r), hiss), 0.6), r


def fit_wrench(rng):
    r = SFX_RATE
    ring = decay(mix(tone(1830, 0.35, r), gain(tone(2960, 0.35, r), 0.5), gain(tone(4410, 0.35, r), 0.25)), r, 0.3)
    hit = decay(noise(0.02, r, rng), r, 0.015)
    return normalize(mix(hit, ring), 0.7), r


def fit_ratchet(rng):
    r = SFX_RATE
    out = silence(0.45, r)
    for k in range(7):
        tick = decay(bandpass(noise(0.02, r, rng), 2500, 8000, r), r, 0.012)
        out = mix(out, (int(k * 0.06 * r), tick), length=len(out))
    return normalize(out, 0.7), r


def fit_clunk(rng):
    r = SFX_RATE
    thud = decay(mix(sweep(160, 60, 0.3, r), gain(lowpass(noise(0.3, r, rng), 900, r), 0.6)), r, 0.25)
    clank = decay(mix(tone(740, 0.2, r), gain(tone(1130, 0.2, r), 0.6)), r, 0.15)
    return normalize(mix(thud, (int(0.02 * r), gain(clank, 0.4))), 0.8), r


def horn_loop(rng):
    r = SFX_RATE
    # Two horns a third apart, slightly driven; whole cycles over 0.5 s so it loops.
    h = mix(tone(420, 0.5, r, "saw"), tone(530, 0.5, r, "saw"))
    return normalize(periodic(clip(h, 2.0), lambda v: lowpass(v, 3000, r)), 0.7), r


def engine_loop(rng):
    r = SFX_RATE
    s = 1.0
    firing = mix(gain(tone(36, s, r, "saw"), 0.8), gain(tone(72, s, r, "square"), 0.35), gain(tone(144, s, r), 0.2))
    rumble = lowpass(noise(s + 0.1, r, rng), 300, r)
    rumble = seamless(rumble, r, 0.1)
    throb = lfo(12, s, r, 0.7, 1.0)
    return normalize(periodic(times(mix(firing, gain(rumble, 0.5), length=len(firing)), throb),
                              lambda v: lowpass(v, 1200, r)), 0.7), r


def wiper(rng):
    r = SFX_RATE
    swish = envelope(bandpass(noise(0.5, r, rng), 600, 3000, r), r, 0.12, 0.0, 1.0, 0.25)
    squeak = envelope(gain(sweep(1400, 1900, 0.12, r), 0.25), r, 0.02, release=0.05)
    thump = decay(lowpass(noise(0.08, r, rng), 400, r), r, 0.06)
    return normalize(mix(swish, (int(0.3 * r), squeak), (int(0.48 * r), thump)), 0.6), r


def door_open(rng):
    r = SFX_RATE
    latch = decay(bandpass(noise(0.03, r, rng), 1500, 7000, r), r, 0.02)
    creak = envelope(gain(times(sweep(300, 520, 0.4, r, "square"), lfo(35, 0.4, r, 0.3, 1.0)), 0.25), r, 0.05, release=0.1)
    return normalize(mix(latch, (int(0.05 * r), lowpass(creak, 1800, r))), 0.6), r


def door_close(rng):
    r = SFX_RATE
    thump = decay(mix(sweep(120, 50, 0.35, r), gain(lowpass(noise(0.35, r, rng), 700, r), 0.8)), r, 0.25)
    latch = decay(bandpass(noise(0.03, r, rng), 2000, 8000, r), r, 0.02)
    return normalize(mix(thump, (int(0.02 * r), gain(latch, 0.6))), 0.85), r


def glass_break(rng):
    r = SFX_RATE
    crash = decay(highpass(noise(0.6, r, rng), 1800, r), r, 0.4)
    out = crash
    for _ in range(14):  # shards
        f = rng.uniform(3000, 7000)
        at = int(rng.uniform(0.02, 0.5) * r)
        out = mix(out, (at, gain(decay(tone(f, 0.15, r), r, 0.1), rng.uniform(0.1, 0.3))), length=len(out))
    return normalize(out, 0.8), r


def metal_break(rng):
    r = SFX_RATE
    crunch = decay(bandpass(noise(0.5, r, rng), 200, 3000, r), r, 0.35)
    snap = decay(mix(tone(520, 0.4, r), gain(tone(870, 0.4, r), 0.7), gain(tone(1390, 0.4, r), 0.4)), r, 0.3)
    return normalize(mix(clip(crunch, 3.0), gain(snap, 0.4)), 0.85), r


def explosion(rng):
    r = SFX_RATE
    boom = decay(lowpass(noise(1.6, r, rng), 400, r), r, 1.4)
    crack = decay(highpass(noise(0.2, r, rng), 1500, r), r, 0.15)
    sub = decay(sweep(80, 30, 1.2, r), r, 1.0)
    return normalize(clip(mix(gain(boom, 1.0), gain(crack, 0.4), gain(sub, 0.8)), 2.5), 0.9), r


def cooling_fan_loop(rng):
    r = SFX_RATE
    s = 1.0
    air = seamless(bandpass(noise(s + 0.1, r, rng), 300, 2500, r), r, 0.1)
    hum = mix(gain(tone(120, s, r), 0.3), gain(tone(240, s, r), 0.15))
    blades = lfo(40, s, r, 0.75, 1.0)
    return normalize(times(mix(air, hum, length=len(hum)), blades), 0.5), r


def turn_signal(rng):
    r = SFX_RATE
    tick = decay(bandpass(noise(0.02, r, rng), 1500, 6000, r), r, 0.012)
    tock = decay(bandpass(noise(0.02, r, rng), 900, 4000, r), r, 0.015)
    return normalize(mix(silence(0.7, r), tick, (int(0.35 * r), tock)), 0.6), r


def glitch_loop(rng):
    r = SFX_RATE
    s = 1.0
    out = silence(s, r)
    t = 0.0
    while t < s - 0.05:  # bursts of digital noise and stuck tones
        length = rng.uniform(0.02, 0.09)
        if rng.random() < 0.5:
            burst = [rng.choice((-1.0, 1.0)) * rng.random() for _ in range(int(length * r))]
        else:
            burst = tone(rng.choice((220, 440, 880, 1760)), length, r, "square")
        out = mix(out, (int(t * r), gain(burst, rng.uniform(0.3, 0.8))), length=len(out))
        t += length + rng.uniform(0.0, 0.06)
    return normalize(out, 0.5), r


def drone_loop(rng):
    r = SFX_RATE
    s = 1.0
    buzz = mix(tone(180, s, r, "saw"), gain(tone(181, s, r, "saw"), 0.8), gain(tone(360, s, r, "triangle"), 0.3))
    air = seamless(highpass(noise(s + 0.1, r, rng), 2000, r), r, 0.1)
    return normalize(periodic(mix(buzz, gain(air, 0.2), length=len(buzz)), lambda v: lowpass(v, 4000, r)), 0.5), r


def heli_rotor_loop(rng):
    r = SFX_RATE
    s = 1.0
    out = silence(s, r)
    for k in range(6):  # six blade passes a second
        chop = decay(lowpass(noise(0.12, r, rng), 500, r), r, 0.1)
        out = mix(out, (int(k * r / 6), chop), length=len(out))
    turbine = seamless(bandpass(noise(s + 0.1, r, rng), 1500, 5000, r), r, 0.1)
    return normalize(mix(out, gain(turbine, 0.15), length=len(out)), 0.7), r


def ship_horn(rng):
    r = SFX_RATE
    h = mix(tone(110, 2.0, r, "saw"), gain(tone(165, 2.0, r, "saw"), 0.5))
    return normalize(envelope(lowpass(h, 900, r), r, 0.15, 0.2, 0.85, 0.5), 0.8), r


def carwash_loop(rng):
    r = BED_RATE
    spray = seamless(bandpass(noise(2.1, r, rng), 800, 6000, r), r, 0.1)
    return normalize(times(spray, lfo(0.5, 2.0, r, 0.8, 1.0)), 0.5), r


# ---- long loops: built round a circle ------------------------------------------------------
# The beds are noise filtered as the loop will be heard, going round (so the end meets the
# start), and every event is laid into the loop modulo its length (one that runs over the
# end carries on at the start): the loop has no seam at all.

def place(loop, at, sound, g=1.0):
    n = len(loop)
    for i, v in enumerate(sound):
        loop[(at + i) % n] += v * g


def bed(seconds, rate, rng, fn):
    return periodic(noise(seconds, rate, rng), fn)


def swell(seconds, rate, cycles, low, high, phase=0.0):
    """A slow rise and fall of whole cycles over the loop."""
    return lfo(cycles / seconds, seconds, rate, low, high, phase)


def underwater_loop(rng):
    r = BED_RATE
    s = 6.0
    rumble = bed(s, r, rng, lambda v: lowpass(lowpass(v, 160, r), 220, r))
    out = times(rumble, swell(s, r, 2, 0.7, 1.0))
    hum = gain(mix(tone(55, s, r), gain(tone(82.5, s, r), 0.5)), 0.08)  # whole cycles over 6 s
    out = mix(out, hum)
    for _ in range(22):  # bubbles rising to the surface
        at = int(rng.uniform(0.0, s) * r)
        f0 = rng.uniform(250, 600)
        b = decay(sweep(f0, f0 * rng.uniform(1.6, 2.4), rng.uniform(0.04, 0.1), r), r, 0.08)
        place(out, at, b, rng.uniform(0.05, 0.15))
    return normalize(out, 0.6), r


def chirp(rng, r, f, notes):
    out = []
    for _ in range(notes):
        length = rng.uniform(0.035, 0.07)
        out += envelope(sweep(f, f * rng.uniform(1.2, 1.6), length, r), r, 0.005, release=0.02)
        out += silence(rng.uniform(0.02, 0.05), r)
    return out


def trill(rng, r, f, count):
    out = []
    for _ in range(count):
        out += envelope(tone(f, 0.022, r), r, 0.003, release=0.01) + silence(0.012, r)
    return out


def whistle(rng, r, f):
    """A two-note call: a long note and a lower one."""
    a = envelope(sweep(f, f * 1.05, 0.22, r), r, 0.03, release=0.06)
    b = envelope(sweep(f * 0.84, f * 0.8, 0.3, r), r, 0.03, release=0.1)
    return a + silence(0.06, r) + b


def ambience_day_loop(rng):
    r = BED_RATE
    s = 12.0
    wind = bed(s, r, rng, lambda v: lowpass(lowpass(v, 380, r), 500, r))
    out = times(wind, swell(s, r, 3, 0.45, 1.0))
    leaves = bed(s, r, rng, lambda v: bandpass(v, 1500, 5000, r))
    out = mix(out, times(gain(leaves, 0.12), swell(s, r, 4, 0.0, 1.0, 0.3)))
    # Birds: a few kinds, each with its own pitch, singing now and then.
    kinds = [("chirp", 3200), ("chirp", 4100), ("trill", 5200), ("whistle", 2400), ("whistle", 2900)]
    t = 0.2
    while t < s:
        kind, f = kinds[rng.randrange(len(kinds))]
        f *= rng.uniform(0.95, 1.05)
        if kind == "chirp":
            call = chirp(rng, r, f, rng.randint(2, 5))
        elif kind == "trill":
            call = trill(rng, r, f, rng.randint(8, 16))
        else:
            call = whistle(rng, r, f)
        place(out, int(t * r), call, rng.uniform(0.05, 0.11))
        t += rng.uniform(0.5, 1.6)
    return normalize(out, 0.5), r


def ambience_night_loop(rng):
    r = BED_RATE
    s = 10.0
    out = gain(bed(s, r, rng, lambda v: lowpass(lowpass(v, 250, r), 320, r)), 0.3)
    # Crickets: each a pitch and a pace of its own, chirps of three or four pulses.
    for f, every, start, level in ((4500, 0.5, 0.0, 0.12), (4830, 0.625, 0.21, 0.08), (4210, 0.8, 0.4, 0.06),
                                   (5050, 1.25, 0.9, 0.05)):
        t = start
        pulses = 3 if f < 4600 else 4
        while t < s - 1e-6:
            song = concat(*[envelope(tone(f, 0.014, r), r, 0.002, release=0.005) + silence(0.011, r)
                            for _ in range(pulses)])
            place(out, int(t * r), song, level * rng.uniform(0.8, 1.0))
            t += every
    # A frog far off, twice.
    for at in (2.3, 7.1):
        croak = concat(*[decay(lowpass(tone(rng.uniform(180, 220), 0.05, r, "square"), 700, r), r, 0.05)
                         for _ in range(4)])
        place(out, int(at * r), croak, 0.12)
    return normalize(out, 0.45), r


def rain_loop(rng):
    r = BED_RATE
    s = 8.0
    out = gain(bed(s, r, rng, lambda v: bandpass(v, 350, 5500, r)), 0.6)
    out = mix(out, gain(bed(s, r, rng, lambda v: lowpass(v, 500, r)), 0.35))  # the downpour's body
    out = times(out, swell(s, r, 2, 0.85, 1.0))
    for _ in range(260):  # drops on the road and the car
        at = int(rng.uniform(0, s) * r)
        drop = decay(highpass(noise(0.02, r, rng), 2500, r), r, 0.015)
        place(out, at, drop, rng.uniform(0.06, 0.3))
    for _ in range(18):  # drips with a note: water running off
        at = int(rng.uniform(0, s) * r)
        drip = decay(sweep(rng.uniform(900, 1500), rng.uniform(1600, 2400), 0.05, r), r, 0.05)
        place(out, at, drip, rng.uniform(0.04, 0.1))
    return normalize(out, 0.5), r


SOUNDS = [
    ("ui_click", ui_click, "interface button"),
    ("ui_buy", ui_buy, "a purchase"),
    ("ui_error", ui_error, "not enough money"),
    ("spray_load", spray_load, "paint can shaken, then sprayed"),
    ("spray_hiss", spray_hiss, "paint spray"),
    ("fit_wrench", fit_wrench, "fitting a part: wrench ring"),
    ("fit_ratchet", fit_ratchet, "fitting a part: ratchet"),
    ("fit_clunk", fit_clunk, "fitting a part: clunk"),
    ("horn_loop", horn_loop, "car horn, held"),
    ("engine_loop", engine_loop, "engine idle"),
    ("wiper", wiper, "one wiper sweep"),
    ("door_open", door_open, "car door opening"),
    ("door_close", door_close, "car door shutting"),
    ("glass_break", glass_break, "window breaking"),
    ("metal_break", metal_break, "a part tearing off"),
    ("explosion", explosion, "explosion"),
    ("cooling_fan_loop", cooling_fan_loop, "radiator fan"),
    ("turn_signal", turn_signal, "indicator relay tick-tock"),
    ("glitch_loop", glitch_loop, "drone signal breaking up"),
    ("drone_loop", drone_loop, "camera drone motors"),
    ("heli_rotor_loop", heli_rotor_loop, "helicopter rotor"),
    ("ship_horn", ship_horn, "ferry horn"),
    ("carwash_loop", carwash_loop, "car-wash spray"),
    ("underwater_loop", underwater_loop, "under water"),
    ("ambience_day_loop", ambience_day_loop, "daytime wind and birds"),
    ("ambience_night_loop", ambience_night_loop, "night crickets"),
    ("rain_loop", rain_loop, "rain"),
]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=os.path.join(here, "..", "assets", "sounds"))
    ap.add_argument("--list", action="store_true", help="print the sounds and what they are for")
    args = ap.parse_args()
    if args.list:
        for name, _, what in SOUNDS:
            print(f"{name}.wav  {what}")
        return
    os.makedirs(args.out, exist_ok=True)
    for i, (name, fn, _) in enumerate(SOUNDS):
        rng = random.Random(1000 + i)  # one seed per sound: editing one leaves the others alone
        samples, rate = fn(rng)
        write(os.path.join(args.out, name + ".wav"), samples, rate)
        print(f"{name}.wav  {len(samples) / rate:.2f} s  {rate} Hz")


if __name__ == "__main__":
    main()
