"""The committed sounds are what tools/gen_sounds.py and tools/gen_music.py make from today's
code, the loops join end to start without a click, and the songs are at least a minute of
music: pitched notes that stay in a key, on a steady beat (measured against noise, which
has neither)."""
import cmath
import math
import os
import random
import shutil
import subprocess
import sys
import unittest
import wave

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SOUNDS = os.path.join(ROOT, "assets", "sounds")
MUSIC = os.path.join(SOUNDS, "music")
sys.path.insert(0, os.path.join(ROOT, "tools"))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import gen_music  # noqa: E402
from test_generated_assets import scratch_dir  # noqa: E402


def wavs(folder):
    return sorted(f for f in os.listdir(folder) if f.endswith(".wav"))


def pcm(path):
    with wave.open(path, "rb") as w:
        raw = w.readframes(w.getnframes())
        rate = w.getframerate()
    return rate, [int.from_bytes(raw[i:i + 2], "little", signed=True) for i in range(0, len(raw), 2)]


def song_part(path, start, seconds):
    """Samples of a song from `start` s, decoding only the ADPCM blocks that hold them (each
    block starts afresh from its own header)."""
    with open(path, "rb") as f:
        raw = f.read()
    data = raw[raw.index(b"data") + 8:]
    first = int(start * gen_music.RATE) // gen_music.BLOCK_SAMPLES
    count = int(seconds * gen_music.RATE) // gen_music.BLOCK_SAMPLES + 1
    blocks = data[first * gen_music.BLOCK_ALIGN:(first + count) * gen_music.BLOCK_ALIGN]
    return gen_music.ima_decode(blocks, count * gen_music.BLOCK_SAMPLES)


def tonality(samples, rate):
    """How much of a window's pitched energy sits in its strongest pitch classes: the
    strongest three of the twelve over the mean (noise spreads it evenly: about 1.3)."""
    chroma = [0.0] * 12
    n = len(samples)
    win = [s * (0.5 - 0.5 * math.cos(2 * math.pi * i / n)) for i, s in enumerate(samples)]
    for note in range(45, 87):
        f = 440.0 * 2 ** ((note - 69) / 12)
        coeff = 2 * math.cos(2 * math.pi * f / rate)
        s1 = s2 = 0.0
        for v in win:
            s1, s2 = v + coeff * s1 - s2, s1
        chroma[note % 12] += s1 * s1 + s2 * s2 - coeff * s1 * s2
    top = sorted(chroma, reverse=True)[:3]
    return (sum(top) / 3) / (sum(chroma) / 12 or 1)


def beat_strength(samples, rate, bpm):
    """The onsets' repetition on the song's beat: their autocorrelation one bar (four beats)
    apart, as a share of their energy (noise: near 0; a steady beat: well above)."""
    hop = 256
    energy = [sum(v * v for v in samples[i:i + hop]) for i in range(0, len(samples) - hop, hop)]
    flux = [max(0.0, b - a) for a, b in zip(energy, energy[1:])]
    mean = sum(flux) / len(flux)
    flux = [v - mean for v in flux]

    def corr(lag):
        return sum(flux[i] * flux[i + lag] for i in range(len(flux) - lag))

    bar = 4 * 60.0 / bpm * rate / hop
    return max(corr(int(bar)), corr(int(bar) + 1)) / (corr(0) or 1)


class SoundsContentTest(unittest.TestCase):
    def test_the_generators_make_the_committed_sounds(self):
        out = scratch_dir("sounds")
        try:
            made = {}
            for tool, folder, committed in (("gen_sounds.py", "sounds", SOUNDS), ("gen_music.py", "music", MUSIC)):
                target = os.path.join(out, folder)
                run = subprocess.run([sys.executable, os.path.join(ROOT, "tools", tool), "--out", target],
                                     capture_output=True, text=True, timeout=600)
                self.assertEqual(run.returncode, 0, tool + " failed:\n" + run.stdout + run.stderr)
                made[committed] = target
            problems = []
            for committed, target in made.items():
                names = set(wavs(target))
                for name in sorted(names):
                    path = os.path.join(committed, name)
                    if not os.path.isfile(path):
                        problems.append("not committed: " + path)
                        continue
                    with open(path, "rb") as a, open(os.path.join(target, name), "rb") as b:
                        if a.read() != b.read():
                            problems.append("differs from the generator's output: " + path)
                for name in wavs(committed):
                    if name not in names:
                        problems.append("committed but no longer made: " + os.path.join(committed, name))
            if problems:
                self.fail("\n".join(problems) + "\nRun tools/gen_sounds.py and tools/gen_music.py and commit.")
        finally:
            shutil.rmtree(out)

    def test_loops_join_end_to_start_without_a_click(self):
        # The beds of the world (the machines' loops are whole cycles of tones, whose edges
        # may fall on the seam as they fall anywhere else).
        loops = ["ambience_day_loop.wav", "ambience_night_loop.wav", "rain_loop.wav", "underwater_loop.wav"]
        for name in loops:
            rate, x = pcm(os.path.join(SOUNDS, name))
            steps = sorted(abs(b - a) for a, b in zip(x, x[1:]))
            seam = abs(x[0] - x[-1])
            self.assertLessEqual(seam, max(steps[int(len(steps) * 0.99)], 64), name + ": a click at the seam")
            self.assertGreaterEqual(len(x) / rate, 6.0, name + " repeats too soon")

    def test_each_playlist_has_three_songs_of_music_a_minute_long_or_more(self):
        songs = {s["name"]: s for s in gen_music.SONGS}
        for playlist in ("Tuning", "Race"):
            self.assertGreaterEqual(sum(1 for s in songs.values() if s["playlist"] == playlist), 3)
        rng = random.Random(5)
        noise = [rng.uniform(-8000, 8000) for _ in range(gen_music.RATE * 8)]
        noise_tone = tonality(noise[:4096], gen_music.RATE)
        noise_beat = beat_strength(noise, gen_music.RATE, 120)
        self.assertLess(noise_tone, 1.6)
        self.assertLess(noise_beat, 0.15)
        for name in wavs(MUSIC):
            song = songs[name[:-4]]
            path = os.path.join(MUSIC, name)
            rate, frames = gen_music.RATE, 0
            with open(path, "rb") as f:
                raw = f.read()
            frames = int.from_bytes(raw[raw.index(b"fact") + 8:raw.index(b"fact") + 12], "little")
            seconds = frames / rate
            self.assertGreaterEqual(seconds, 60, name)
            part = song_part(path, seconds * 0.4, 8.0)
            self.assertGreater(math.sqrt(sum(v * v for v in part) / len(part)), 1500, name + " is too quiet")
            tones = [tonality(part[k:k + 4096], rate) for k in range(0, len(part) - 4096, len(part) // 4)]
            self.assertGreater(sum(tones) / len(tones), 2.0, name + ": no key to be heard")
            self.assertGreater(beat_strength(part, rate, song["bpm"]), 0.3, name + ": no steady beat")


if __name__ == "__main__":
    unittest.main()
