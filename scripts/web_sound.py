#!/usr/bin/env python3
"""Says how long a 16-bit WAV file is, its loudest sample and how many
seconds of it are above a whisper (|sample| > 1000), and fails when it is
all but silent: the loudest under 8000, or under a second above 1000."""
import struct
import sys
import wave

with wave.open(sys.argv[1], 'rb') as w:
    rate, channels = w.getframerate(), w.getnchannels()
    frames = w.readframes(w.getnframes())
samples = struct.unpack('<%dh' % (len(frames) // 2), frames)
loudest = max((abs(v) for v in samples), default=0)
loud = sum(1 for v in samples if abs(v) > 1000) / (rate * channels)
length = len(samples) / (rate * channels)
ok = loudest >= 8000 and loud >= 1.0
print('web_sound: %.1f s at %d Hz, loudest %d, %.1f s above 1000: %s'
      % (length, rate, loudest, loud, 'sound' if ok else 'all but SILENT'))
sys.exit(0 if ok else 1)
