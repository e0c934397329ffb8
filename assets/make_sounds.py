#!/usr/bin/env python3
"""Synthesises Arvuri's four sounds into assets/sounds/0.wav .. 3.wav (16-bit PCM, mono, 22050 Hz).

Standard library only. Run: python3 assets/make_sounds.py
"""

import math
import os
import struct
import wave

RATE = 22050
HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "sounds")


def silence(seconds):
    return [0.0] * int(round(seconds * RATE))


def mix_into(track, sound, at_seconds):
    """Adds sound into track starting at the given time, growing the track when needed."""
    start = int(round(at_seconds * RATE))
    end = start + len(sound)
    if end > len(track):
        track.extend([0.0] * (end - len(track)))
    for i, s in enumerate(sound):
        track[start + i] += s


def tone(freq, seconds, decay, harmonics=((1, 1.0),), attack=0.004, glide_to=None, release=0.012):
    """A note with a short attack and an exponential decay (decay = time constant in seconds).

    The last `release` seconds fade to zero, so a note cut short does not click.
    glide_to bends the pitch linearly to that frequency over the note."""
    n = int(round(seconds * RATE))
    out = []
    phase = 0.0
    for i in range(n):
        t = i / RATE
        f = freq if glide_to is None else freq + (glide_to - freq) * (i / n)
        phase += 2 * math.pi * f / RATE
        env = math.exp(-t / decay) * min(1.0, t / attack, (n - 1 - i) / (release * RATE))
        out.append(env * sum(a * math.sin(k * phase) for k, a in harmonics))
    return out


def finish(samples, peak, fade_in=0.003, fade_out=0.015):
    """Scales to the given peak and fades both ends, so nothing clicks when the sound starts or stops."""
    top = max(abs(s) for s in samples) or 1.0
    samples = [s * peak / top for s in samples]
    n_in = max(1, int(fade_in * RATE))
    n_out = max(1, int(fade_out * RATE))
    for i in range(min(n_in, len(samples))):
        samples[i] *= i / n_in
    for i in range(min(n_out, len(samples))):
        samples[-1 - i] *= i / n_out
    return samples


def write(name, samples):
    os.makedirs(OUT, exist_ok=True)
    frames = b"".join(struct.pack("<h", max(-32767, min(32767, int(round(s * 32767))))) for s in samples)
    with wave.open(os.path.join(OUT, name), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)


def click():
    """A soft wooden tock, about 60 ms: played for every edit of a guess slot."""
    body = tone(1250, 0.06, 0.012, harmonics=((1, 1.0), (2.7, 0.25)), attack=0.001)
    low = tone(520, 0.06, 0.018, attack=0.001)
    track = silence(0.06)
    mix_into(track, body, 0)
    mix_into(track, [0.6 * s for s in low], 0)
    return finish(track, 0.35, fade_in=0.001, fade_out=0.01)


def wrong_guess():
    """Two soft low notes stepping down, about 300 ms."""
    warm = ((1, 1.0), (2, 0.2), (3, 0.05))
    track = silence(0.3)
    mix_into(track, tone(392.0, 0.14, 0.07, warm, attack=0.008), 0)
    mix_into(track, tone(311.1, 0.17, 0.08, warm, attack=0.008), 0.13)
    return finish(track, 0.4, fade_out=0.03)


def solved():
    """A rising major arpeggio ending on a held high note, about 1.2 s."""
    bell = ((1, 1.0), (2, 0.3), (3, 0.12), (4.2, 0.04))
    notes = [(523.25, 0.0), (659.26, 0.12), (783.99, 0.24), (1046.5, 0.36)]
    track = silence(1.2)
    for freq, at in notes[:-1]:
        mix_into(track, tone(freq, 0.4, 0.14, bell), at)
    last_freq, last_at = notes[-1]
    mix_into(track, tone(last_freq, 1.2 - last_at, 0.28, bell), last_at)
    # A quiet fifth under the last note rounds it into a chord.
    mix_into(track, [0.5 * s for s in tone(783.99, 1.2 - last_at, 0.28, bell)], last_at)
    return finish(track, 0.45, fade_out=0.05)


def game_over():
    """Three notes falling, the last one sagging, about 700 ms."""
    soft = ((1, 1.0), (2, 0.25), (3, 0.1))
    track = silence(0.7)
    mix_into(track, tone(392.0, 0.2, 0.1, soft, attack=0.01), 0)
    mix_into(track, tone(329.63, 0.2, 0.1, soft, attack=0.01), 0.18)
    mix_into(track, tone(261.63, 0.34, 0.14, soft, attack=0.01, glide_to=233.08), 0.36)
    return finish(track, 0.45, fade_out=0.06)


def main():
    for name, make in (("0.wav", click), ("1.wav", wrong_guess), ("2.wav", solved), ("3.wav", game_over)):
        samples = make()
        write(name, samples)
        print(f"{name}: {len(samples) / RATE:.3f} s")


if __name__ == "__main__":
    main()
