#!/usr/bin/env python3
"""The game's sound, heard through SDL's disk audio driver: a played session
is captured as raw audio and compared, sample for sample, with the sounds
the data names mixed where the game's trace says each one started; the
trace's turns are those of the recorded input. A muted game, data without
sound keys and a machine without an audio device are checked too.

The disk driver's clock drifts against the wall clock, so every position is
measured on the mixer's own count of frames, which the game writes with
each start to DUNMARCH_SOUND_TRACE (the game's tests are its only reader).
"""

import array
import os
import shutil
import subprocess
import sys
import tempfile
import wave

import harness
import replay_sessions
from gamedata import BOAT_SPAWN, TANK_SPAWN
from harness import check, wait_until
from play_tests import Play

# The format the game opens the mixer with, which the disk driver writes raw.
RATE = 44100
BUFFER_FRAMES = 1024
# Silent buffers SDL may write before the mixer's first, at most.
LEADING_BUFFERS = 3
TRACE_VARIABLE = "DUNMARCH_SOUND_TRACE"
# Rounding in the mixer's panning and volume steps: a sample may differ by
# this much for every sound that plays in it.
TOLERANCE_PER_SOUND = 2


def _disk_audio(folder):
    """The environment that sends the game's audio to a file in folder, and
    the names of that file and of the trace."""
    raw = os.path.join(folder, "audio.raw")
    trace = os.path.join(folder, "trace.txt")
    return {"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": raw, TRACE_VARIABLE: trace}, raw, trace


def _read_trace(path):
    """Every start the game traced, as a dict of its fields."""
    starts = []
    with open(path) as trace:
        for line in trace:
            words = line.split()
            fields = dict(zip(words[0:-2:2], (int(w) for w in words[1:-2:2])))
            fields["sound"] = words[-1]
            starts.append(fields)
    return starts


def _read_raw(path):
    """The captured audio: 16-bit little-endian stereo, as left and right."""
    samples = array.array("h")
    with open(path, "rb") as raw:
        samples.frombytes(raw.read())
    if sys.byteorder == "big":
        samples.byteswap()
    return samples[0::2], samples[1::2]


def _read_wav(path):
    with wave.open(path) as sound:
        check(sound.getnchannels() == 1 and sound.getsampwidth() == 2 and sound.getframerate() == RATE,
              "%s is not 16-bit mono at %d Hz" % (path, RATE))
        samples = array.array("h")
        samples.frombytes(sound.readframes(sound.getnframes()))
        return samples


def _trunc_div(a, b):
    return -(-a // b) if a < 0 else a // b


def _likeness(captured, samples, begin):
    """How well the captured channel follows the sound from frame begin on,
    over its first buffers: the normalised correlation, 1 for the sound alone."""
    count = min(len(samples), 2 * BUFFER_FRAMES, len(captured) - begin)
    if count <= 0:
        return -1.0
    product = sum(captured[begin + i] * samples[i] for i in range(count))
    energy = sum(captured[begin + i] ** 2 for i in range(count)) * sum(samples[i] ** 2 for i in range(count))
    return product / energy ** 0.5 if energy else -1.0


def _leading_silence(starts, data_dir, captured_left):
    """The frames of silence SDL wrote before the mixer ran: SDL writes
    silent buffers while the device is still paused, as many as the start
    took time for, so the capture lags the mixer's count by whole buffers.
    Measured on the first sound, which plays alone."""
    first = _read_wav(os.path.join(data_dir, starts[0]["sound"]))
    return max((buffers * BUFFER_FRAMES for buffers in range(LEADING_BUFFERS + 1)),
               key=lambda lead: _likeness(captured_left, first, starts[0]["frames"] + lead))


def _expected_audio(starts, data_dir, captured_left):
    """The mix of the traced sounds, as SDL_mixer makes it: each sound from
    the buffer the mixer's count named when it was traced, panned, at its
    volume, cut short when its voice is given to another sound. Also how
    many sounds play in each frame."""
    frames = len(captured_left)
    left = [0] * frames
    right = [0] * frames
    playing = [0] * frames
    cache = {}
    lead = _leading_silence(starts, data_dir, captured_left)
    for start in starts:
        cache.setdefault(start["sound"], _read_wav(os.path.join(data_dir, start["sound"])))
        start["begin"] = start["frames"] + lead
    # The mixer adds the voices in their order, each sum clipped in turn.
    for index, start in sorted(enumerate(starts), key=lambda pair: pair[1]["voice"]):
        samples = cache[start["sound"]]
        begin = start["begin"]
        end = begin + len(samples)
        for later in starts[index + 1:]:
            if later["voice"] == start["voice"]:
                end = min(end, later["begin"])
                break
        for i in range(begin, min(end, frames)):
            sample = samples[i - begin]
            for channel, share in ((left, start["left"]), (right, start["right"])):
                panned = int(sample * share / 255.0) if share != 255 else sample
                value = channel[i] + _trunc_div(panned * start["volume"], 128)
                channel[i] = max(-32768, min(32767, value))
            playing[i] += 1
    return left, right, playing


def _first_difference(captured, expected, playing):
    for i, (got, wanted) in enumerate(zip(captured, expected)):
        if abs(got - wanted) > TOLERANCE_PER_SOUND * playing[i]:
            return i
    return None


def _input_turns(replay_path):
    turns = set()
    with open(replay_path) as replay:
        for line in replay:
            words = line.split()
            if words and words[0].isdigit() and words[1] != "end":
                turns.add(int(words[0]))
    return turns


def a_played_session_is_heard_where_and_when_its_events_happened(options):
    """New tank, select, move, a second tank attacked until destroyed."""
    folder = tempfile.mkdtemp(prefix="dunmarch-sound-")
    try:
        env, raw, trace = _disk_audio(folder)
        recording = os.path.join(folder, "game.replay")
        env[replay_sessions.RECORD_VARIABLE] = recording
        replay_sessions.attack_kills(options, env)

        starts = _read_trace(trace)
        heard = {os.path.basename(start["sound"]) for start in starts}
        for sound in ("click.wav", "tankcreated.wav", "tankselected.wav", "ordermove.wav", "orderattack.wav",
                      "shot.wav", "hit.wav", "tankdestroyed.wav"):
            check(sound in heard, "%s was never started; started: %s" % (sound, sorted(heard)))
        # Every sound here answers the player, so it starts on a turn that
        # took an input event: the turn its event happened on.
        turns = _input_turns(recording)
        for start in starts:
            check(start["turn"] in turns, "%s started on turn %d, which took no input" % (start["sound"], start["turn"]))
        # The mixer's count only grows, by whole buffers.
        counts = [start["frames"] for start in starts]
        check(counts == sorted(counts) and all(c % BUFFER_FRAMES == 0 for c in counts),
              "the mixer's frame counts are not whole buffers in order: %s" % counts)

        left, right = _read_raw(raw)
        # The session quits soon after the last hit; two buffers of its
        # sounds are enough to know them.
        check(len(left) >= counts[-1] + 3 * BUFFER_FRAMES, "only %d frames were captured" % len(left))
        # Each sound begins with the buffer the mixer's count named at the
        # turn of its event (so within one turn and one buffer of it), and
        # everything else is silence: the capture is the mix of the traced
        # sounds and nothing more.
        expected_left, expected_right, playing = _expected_audio(starts, options.run_dir, left)
        for name, captured, expected in (("left", left, expected_left), ("right", right, expected_right)):
            at = _first_difference(captured, expected, playing)
            check(at is None, "the %s channel differs from the traced sounds at frame %s: got %s, expected %s"
                  % (name, at, captured[at:at + 4] if at is not None else None,
                     expected[at:at + 4] if at is not None else None))
        check(any(left) and any(right), "the capture is all silence")
        first = counts[0]
        check(not any(left[:first]) and not any(right[:first]), "there was sound before the first event")
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def the_replay_window_plays_the_sounds_of_the_game_it_replays(options):
    folder = tempfile.mkdtemp(prefix="dunmarch-sound-")
    try:
        played_env, _, played_trace = _disk_audio(folder)
        recording = os.path.join(folder, "game.replay")
        played_env[replay_sessions.RECORD_VARIABLE] = recording
        replay_sessions.build_units(options, played_env)

        watched = os.path.join(folder, "watched")
        os.mkdir(watched)
        watched_env, _, watched_trace = _disk_audio(watched)
        display = harness.VirtualDisplay()
        viewer = None
        try:
            viewer = subprocess.Popen([options.replay, recording], cwd=options.run_dir,
                                      env=dict(display.env(), **watched_env), stdout=subprocess.DEVNULL,
                                      stderr=subprocess.DEVNULL)

            def at_end():
                found = display.xdotool("search", "--name", r"\(end\)$", check_status=False).split()
                return found[0] if found else None
            window = wait_until(at_end, "the viewer to reach the replay's end", timeout=harness.WAIT_SECONDS * 2)
            display.xdotool("windowfocus", "--sync", window)
            display.xdotool("key", "q")
            check(viewer.wait(harness.WAIT_SECONDS) == 0, "the viewer did not end with status 0")
        finally:
            if viewer and viewer.poll() is None:
                viewer.kill()
                viewer.wait()
            display.close()

        def heard(trace):
            return [(start["turn"], start["sound"], start["volume"], start["left"], start["right"])
                    for start in _read_trace(trace)]
        check(os.path.exists(watched_trace), "the viewer opened no sound")
        played = heard(played_trace)
        check(played, "the game started no sound")
        check(heard(watched_trace) == played, "the viewer started %r, the game %r" % (heard(watched_trace), played))
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def a_muted_game_is_silent_until_f7_turns_the_sound_on(options):
    folder = tempfile.mkdtemp(prefix="dunmarch-sound-")
    try:
        env, raw, trace = _disk_audio(folder)
        env["DUNMARCH_MUTE"] = "1"
        with harness.Session(options, env) as game:
            play = Play(game, options)
            play.spawn("btnnewtank", TANK_SPAWN)
            check(_read_trace(trace) == [], "a muted game started sounds")
            game.focus()
            game.key("F7")
            play.spawn("btnnewboat", BOAT_SPAWN)
            game.key("q")
            check(game.wait_exit() == 0, "q did not end the game with status 0")
        starts = _read_trace(trace)
        check([os.path.basename(start["sound"]) for start in starts] == ["click.wav", "boatcreated.wav"],
              "after F7 the game started %s" % [start["sound"] for start in starts])
        left, right = _read_raw(raw)
        first = starts[0]["frames"]
        check(len(left) > first + BUFFER_FRAMES, "the capture ends before the first sound")
        check(not any(left[:first]) and not any(right[:first]), "the muted game was heard")
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def _strip_sound_keys(data_dir):
    """data_dir's .dat files without a line that names a sound."""
    for name in os.listdir(data_dir):
        if not name.endswith(".dat"):
            continue
        path = os.path.join(data_dir, name)
        with open(path) as text:
            lines = text.readlines()
        with open(path, "w") as text:
            text.writelines(line for line in lines if "data/sounds/" not in line)


def data_without_sound_keys_opens_no_audio(options):
    folder = tempfile.mkdtemp(prefix="dunmarch-sound-")
    try:
        run_dir = os.path.join(folder, "run")
        shutil.copytree(os.path.join(options.run_dir, "data"), os.path.join(run_dir, "data"))
        _strip_sound_keys(os.path.join(run_dir, "data"))
        silent = type(options)(**dict(vars(options), run_dir=run_dir))
        env, raw, trace = _disk_audio(folder)
        replay_sessions.build_units(silent, env)
        check(not os.path.exists(raw), "data without sound keys opened an audio device")
        check(not os.path.exists(trace), "data without sound keys started the sound")
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def without_an_audio_device_the_game_plays_and_says_so_once(options):
    with harness.Session(options, {"SDL_AUDIODRIVER": "no-such-driver"}) as game:
        play = Play(game, options)
        play.spawn("btnnewtank", TANK_SPAWN)
        play.spawn("btnnewboat", BOAT_SPAWN)
        game.focus()
        game.key("q")
        status = game.wait_exit()
        check(status == 0, "the game ended with status %d" % status)
        with open(os.path.join(game.workdir, "stderr.txt")) as stderr:
            lines = stderr.read().splitlines()
        check(len(lines) == 1 and "no sound" in lines[0], "standard error held %r" % lines)
        check("sound" not in game.output(), "standard output mentions the sound: %r" % game.output())
        check(game.log_lines() == [], "the log holds %r" % game.log_lines())


if __name__ == "__main__":
    raise SystemExit(harness.main([
        a_played_session_is_heard_where_and_when_its_events_happened,
        the_replay_window_plays_the_sounds_of_the_game_it_replays,
        a_muted_game_is_silent_until_f7_turns_the_sound_on,
        data_without_sound_keys_opens_no_audio,
        without_an_audio_device_the_game_plays_and_says_so_once,
    ]))
