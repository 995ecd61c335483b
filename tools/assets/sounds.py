"""Every sound of the game, synthesised here and encoded as MP3 with lame.

The plucked string is a Karplus-Strong string with a fractional-delay tuning
filter, which gives a koto-like tone; the music is set in Japanese pentatonic
scales (yo and miyako-bushi). Effects are normalised to one loudness and kept
below -1 dBFS; every sound starts from silence with a short fade-in.
"""

import subprocess
import tempfile
import wave
from pathlib import Path

import numpy as np
from scipy import signal

from common import ASSETS, rng

SR = 44100
SOUND = ASSETS / "sound"
PEAK = 10 ** (-1.5 / 20)  # headroom for the encoder's overshoot
EFFECT_RMS = 10 ** (-17 / 20)
MUSIC_RMS = 10 ** (-21 / 20)
LEAD_IN = 0.008  # seconds


def seconds(n):
    return np.arange(int(n * SR)) / SR


def fade_in(x, ms=3):
    n = max(1, int(SR * ms / 1000))
    x[:n] *= np.linspace(0, 1, n)
    return x


def fade_out(x, ms=30):
    n = max(1, int(SR * ms / 1000))
    x[-n:] *= np.linspace(1, 0, n)
    return x


# Instruments ---------------------------------------------------------------


def pluck(freq, duration, velocity=1.0, brightness=0.6, decay=2.5, seed=0):
    """A koto-like plucked string."""
    g = rng(seed)
    period = SR / freq
    n_delay = int(np.floor(period - 0.6))
    frac = period - 0.5 - n_delay
    c = (1 - frac) / (1 + frac)
    loop_gain = 10 ** (-3 / (decay * freq))
    length = int(duration * SR)
    burst = g.uniform(-1, 1, n_delay + 2)
    # The plectrum (tsume) plucks near the bridge: a comb on the burst, then a softening low-pass.
    offset = max(1, int(n_delay * 0.13))
    burst[offset:] -= 0.8 * burst[:-offset].copy()
    burst = signal.lfilter([1 - (1 - brightness)], [1, -(1 - brightness)], burst)
    excitation = np.zeros(length)
    excitation[: len(burst)] = burst
    a = np.zeros(n_delay + 3)
    a[0], a[1] = 1, c
    a[n_delay] -= loop_gain * c / 2
    a[n_delay + 1] -= loop_gain * (1 + c) / 2
    a[n_delay + 2] -= loop_gain / 2
    y = signal.lfilter([1, c], a, excitation)
    t = seconds(duration)[: len(y)]
    # A faint click of the nail and the ring of the wooden body.
    click = g.uniform(-1, 1, len(y)) * np.exp(-t / 0.003) * 0.25
    click = signal.lfilter(*signal.butter(2, 2500 / (SR / 2), "high"), click)
    body = signal.lfilter(*signal.butter(2, [180 / (SR / 2), 420 / (SR / 2)], "band"), y) * 0.6
    out = (y + body + click) * velocity
    return fade_out(fade_in(out, 1), 40)


def bell(freq, duration, velocity=1.0, decay=1.2):
    """A small bell: a few inharmonic partials dying at different rates."""
    t = seconds(duration)
    partials = [(1.0, 1.0, 1.0), (2.76, 0.45, 0.55), (5.40, 0.25, 0.3), (8.93, 0.12, 0.2)]
    y = sum(amp * np.sin(2 * np.pi * freq * ratio * t) * np.exp(-t / (decay * life)) for ratio, amp, life in partials)
    return fade_out(fade_in(y * velocity, 2), 30)


def pad(freqs, duration, velocity=0.3, attack=2.0):
    """A soft held chord, like a distant mouth organ, swelling in and out."""
    t = seconds(duration)
    env = np.minimum(1, t / attack) * np.minimum(1, (duration - t) / attack)
    y = np.zeros_like(t)
    for f in freqs:
        vib = 1 + 0.002 * np.sin(2 * np.pi * 4.5 * t)
        y += np.sin(2 * np.pi * f * t * vib) + 0.25 * np.sin(2 * np.pi * 2 * f * t) + 0.1 * np.sin(2 * np.pi * 3 * f * t)
    return y * env * velocity / len(freqs)


def reverb(x, mix=0.22, length=1.8, seed=7):
    g = rng(seed)
    t = seconds(length)
    ir = g.standard_normal(len(t)) * np.exp(-t / (length / 6.9))
    ir = signal.lfilter(*signal.butter(1, 4000 / (SR / 2)), ir)
    ir /= np.sqrt(np.sum(ir**2))
    wet = signal.fftconvolve(x, ir)
    dry = np.concatenate([x, np.zeros(len(wet) - len(x))])
    return dry * (1 - mix) + wet * mix


def mix_at(track, sound, start):
    i = int(start * SR)
    end = min(len(track), i + len(sound))
    track[i:end] += sound[: end - i]


def bandpassed_noise(duration, low, high, seed):
    g = rng(seed)
    n = g.uniform(-1, 1, int(duration * SR))
    return signal.lfilter(*signal.butter(2, [low / (SR / 2), high / (SR / 2)], "band"), n)


# Scales and tunes ------------------------------------------------------------


def note_freq(midi):
    return 440.0 * 2 ** ((midi - 69) / 12)


YO = [0, 2, 5, 7, 9]  # e.g. D E G A B
MIYAKOBUSHI = [0, 1, 5, 7, 8]  # e.g. E F A B C


def degree_to_midi(tonic, scale, degree):
    octave, step = divmod(degree, len(scale))
    return tonic + 12 * octave + scale[step]


RHYTHMS = [[1, 1, 2], [0.5, 0.5, 1, 2], [1, 0.5, 0.5, 2], [2, 1, 1], [1.5, 0.5, 2], [1, 1, 1, 1]]


def phrase(generator, start, stable, low, high, bars=2):
    """A two-bar phrase wandering mostly by step, ending on a stable degree."""
    notes, degree = [], start
    for bar in range(bars):
        pattern = RHYTHMS[generator.integers(len(RHYTHMS))]
        for beats in pattern:
            notes.append([degree, beats])
            step = generator.choice([-2, -1, -1, 1, 1, 2])
            degree = int(np.clip(degree + step, low, high))
    notes[-1][0] = min(stable, key=lambda s: abs(s - notes[-1][0]))
    notes[-1][1] = max(notes[-1][1], 2)
    return notes


def compose(seed, tonic, scale, bpm, sections, low=3, high=10, final=5):
    """Melody as (start beat, degree, beats): A A' B A'' and so on, the last ending on the tonic."""
    g = rng(seed)
    stable = [3, 5, 7, 8]
    a = phrase(g, 5, stable, low, high)
    b = phrase(g, 7, stable, low, high)
    c = phrase(g, 8, stable, low, high)
    plan = []
    for k in range(sections):
        varied_a = [n[:] for n in a]
        varied_a[-1][0] = final if k == sections - 1 else stable[k % 2]
        plan += [a, varied_a, b if k % 2 == 0 else c, varied_a]
    melody, beat = [], 0.0
    for ph in plan:
        for degree, beats in ph:
            melody.append((beat, degree, beats))
            beat += beats
    return melody, beat


def render_tune(seed, tonic, scale, bpm, sections, bass_every=2, pad_degrees=(0, 3), bright=0.55, decay=2.2, arpeggio=False, sparse=False):
    melody, beats = compose(seed, tonic, scale, bpm, sections)
    beat_s = 60 / bpm
    total = beats * beat_s + 4
    track = np.zeros(int(total * SR))
    g = rng(seed + 1)
    for i, (start, degree, length) in enumerate(melody):
        if sparse and length < 1 and i % 3 == 1:
            continue
        f = note_freq(degree_to_midi(tonic, scale, degree))
        velocity = 0.8 + 0.2 * g.random()
        mix_at(track, pluck(f, min(4.0, length * beat_s + 2.0), velocity, bright, decay, seed=seed * 1000 + i), start * beat_s)
    bars = int(beats // 4)
    for bar in range(bars):
        root = degree_to_midi(tonic, scale, 0) - 12
        fifth = degree_to_midi(tonic, scale, 3) - 12
        for k, m in enumerate([root, fifth] if bass_every == 2 else [root]):
            mix_at(track, pluck(note_freq(m), 3.0, 0.55, 0.35, 3.0, seed=seed * 7 + bar * 2 + k), (bar * 4 + k * 2) * beat_s)
        if arpeggio:
            for k, d in enumerate([0, 3, 5, 3]):
                m = degree_to_midi(tonic, scale, d)
                mix_at(track, pluck(note_freq(m), 1.5, 0.25, 0.4, 1.2, seed=seed * 11 + bar * 4 + k), (bar * 4 + k + 0.5) * beat_s)
    chord = [note_freq(degree_to_midi(tonic, scale, d) - 12) for d in pad_degrees]
    track += np.concatenate([pad(chord, total - 2.5, 0.10), np.zeros(len(track) - int((total - 2.5) * SR))])[: len(track)]
    return reverb(track, 0.25)


# Sounds ----------------------------------------------------------------------


def click():
    """A dry wooden tap."""
    t = seconds(0.09)
    y = np.sin(2 * np.pi * 1250 * t) * np.exp(-t / 0.018) + 0.5 * np.sin(2 * np.pi * 2710 * t) * np.exp(-t / 0.008)
    y += bandpassed_noise(0.09, 1500, 6000, 101) * np.exp(-t / 0.004) * 0.6
    return fade_in(y, 3)


def move():
    """Paper sliding across the desk."""
    t = seconds(0.38)
    env = np.sin(np.pi * np.clip(t / 0.38, 0, 1)) ** 1.5
    low = bandpassed_noise(0.38, 300, 1200, 111)
    high = bandpassed_noise(0.38, 1500, 5000, 112)
    sweep = np.clip(t / 0.38, 0, 1)
    return fade_in((low * (1 - sweep) + high * sweep * 0.7) * env, 5)


def page():
    """A page turning: a soft swish with the crackle of paper in it."""
    g = rng(121)
    t = seconds(0.45)
    env = np.exp(-((t - 0.16) / 0.09) ** 2)
    swish = bandpassed_noise(0.45, 700, 7000, 122) * env
    crackle = np.zeros_like(t)
    idx = g.choice(len(t), 40)
    crackle[idx] = g.uniform(-1, 1, 40) * np.exp(-((t[idx] - 0.16) / 0.1) ** 2)
    crackle = signal.lfilter(*signal.butter(2, 2000 / (SR / 2), "high"), crackle) * 3
    return fade_in(swish + crackle, 4)


def stamp():
    """A seal pressed on paper: a soft low thump and the slap of rubber."""
    t = seconds(0.32)
    f = 70 + 60 * np.exp(-t / 0.03)
    thump = np.sin(2 * np.pi * np.cumsum(f) / SR) * np.exp(-t / 0.07)
    slap = bandpassed_noise(0.32, 200, 2500, 131) * np.exp(-t / 0.012) * 0.8
    return fade_in(thump + slap, 3)


def arpeggio(degrees, gap, tonic, scale, tail, seed, bright=0.7):
    out = np.zeros(int((gap * len(degrees) + tail) * SR))
    for i, d in enumerate(degrees):
        f = note_freq(degree_to_midi(tonic, scale, d))
        mix_at(out, pluck(f, tail, 0.9, bright, 1.5, seed=seed + i), i * gap)
    return out


def evaluate1():
    """The best grade: a bright run up the scale and a ring of bells."""
    y = arpeggio([5, 6, 7, 8, 9, 10], 0.075, 62, YO, 1.6, 141, bright=0.8)
    for i, d in enumerate([10, 12, 14]):
        mix_at(y, bell(note_freq(degree_to_midi(62, YO, d)), 1.3, 0.28), 0.45 + i * 0.06)
    return fade_in(reverb(y, 0.2, 1.2)[: int(2.2 * SR)], 2)


def evaluate2():
    """A good grade: two notes rising, one bell."""
    y = arpeggio([5, 8], 0.14, 62, YO, 1.4, 151)
    mix_at(y, bell(note_freq(degree_to_midi(62, YO, 10)), 1.0, 0.2), 0.3)
    return fade_in(reverb(y, 0.2, 1.0)[: int(1.7 * SR)], 2)


def evaluate3():
    """Keep going: one warm low note, then a gentle step up."""
    y = arpeggio([3, 5], 0.22, 62, YO, 1.2, 161, bright=0.45)
    return fade_in(reverb(y, 0.2, 1.0)[: int(1.6 * SR)], 2)


def evaluate4():
    """A wind bell on the veranda."""
    g = rng(171)
    y = np.zeros(int(1.8 * SR))
    for k in range(5):
        f = note_freq(degree_to_midi(74, YO, int(g.integers(0, 7))))
        mix_at(y, bell(f, 1.2, 0.4 + 0.3 * g.random(), 0.8), 0.02 + k * 0.11 + 0.05 * g.random())
    return fade_in(y, 2)


EFFECTS = {
    "click.mp3": click,
    "move.mp3": move,
    "page.mp3": page,
    "stamp.mp3": stamp,
    "evaluate1.mp3": evaluate1,
    "evaluate2.mp3": evaluate2,
    "evaluate3.mp3": evaluate3,
    "evaluate4.mp3": evaluate4,
}

MUSIC = {
    # The title: bright yo scale on D, an easy walking pace.
    "start.mp3": lambda: render_tune(201, 62, YO, 84, 2),
    # The menu: yo scale on G, a little quicker, with a light arpeggio.
    "menuBgm.mp3": lambda: render_tune(202, 67, YO, 96, 2, arpeggio=True),
    # While writing: miyako-bushi on E, slow and sparse, so as not to distract.
    "detailBgm.mp3": lambda: render_tune(203, 64, MIYAKOBUSHI, 64, 2, pad_degrees=(0, 3), bright=0.45, decay=3.0, sparse=True),
}


def loudest_rms(x, window=0.1):
    n = int(window * SR)
    if len(x) <= n:
        return np.sqrt(np.mean(x**2))
    energy = np.convolve(x**2, np.ones(n) / n, mode="valid")
    return np.sqrt(energy.max())


def normalise(x, target_rms, loudest=True):
    x = x - np.mean(x)
    rms = loudest_rms(x) if loudest else np.sqrt(np.mean(x**2))
    x = x * (target_rms / rms)
    peak = np.max(np.abs(x))
    if peak > PEAK:
        x *= PEAK / peak
    return x


def write_mp3(samples, name, bitrate):
    """Encodes mono 16-bit samples; a few milliseconds of silence lead in, so no sound starts on a step."""
    SOUND.mkdir(parents=True, exist_ok=True)
    samples = np.concatenate([np.zeros(int(LEAD_IN * SR)), samples])
    pcm = np.round(np.clip(samples, -1, 1) * 32767).astype("<i2")
    with tempfile.TemporaryDirectory() as tmp:
        wav = Path(tmp) / "sound.wav"
        with wave.open(str(wav), "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(SR)
            w.writeframes(pcm.tobytes())
        subprocess.run(["lame", "--quiet", "-m", "m", "-b", str(bitrate), "--noreplaygain", str(wav), str(SOUND / name)], check=True)


def generate():
    for name, make in EFFECTS.items():
        write_mp3(normalise(make(), EFFECT_RMS), name, 128)
    for name, make in MUSIC.items():
        write_mp3(fade_out(fade_in(normalise(make(), MUSIC_RMS, loudest=False), 5), 1500), name, 96)


if __name__ == "__main__":
    generate()
