// A sound as its source describes it: instruments, the notes they play (one
// by one or from patterns in a song), the room they play in and how the
// result is finished (length, loop, peak level).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

enum class Wave { Sine, Square, Saw, Triangle, Noise, Dust, Hold };

struct Oscillator {
    Wave wave = Wave::Sine;
    double level = 1.0;
    double semitones = 0.0;  // octave * 12 + semi + detune / 100
    double duty = 0.5;       // square only: the share of the period spent high
    double fixedHz = 0.0;    // when set, the note's pitch is ignored
};

// Attack rises in a straight line; decay and release fall exponentially,
// reaching -60 dB of their distance in the time given.
struct Envelope {
    double attack = 0.005, decay = 0.1, sustain = 1.0, release = 0.05;
};

enum class FilterType { Lowpass, Highpass, Bandpass };

struct Filter {
    FilterType type = FilterType::Lowpass;
    double from = 1000.0, to = 1000.0;  // cutoff, swept exponentially from -> to
    double time = 0.0;                  // sweep time from the note's start
    double q = 0.707;
};

struct Instrument {
    std::string name;
    std::vector<Oscillator> oscillators;
    Envelope envelope;
    double sweepFrom = 0, sweepTo = 0, sweepTime = 0, sweepCurve = 1;  // semitones
    double vibratoRate = 0, vibratoDepth = 0, vibratoDelay = 0;         // Hz, semitones, s
    double tremoloRate = 0, tremoloDepth = 0;
    double wobbleRate = 0, wobbleDepth = 0;  // smooth random loudness
    std::vector<Filter> filters;             // in series
    double drive = 0;                        // tanh saturation, 0 = clean
    double gain = 1.0;
    double pan = 0.0;  // -1 left .. 1 right
    double reverbSend = 0, delaySend = 0;
    double noteHz = 440.0;  // the pitch of "x" in patterns and of plays without one
};

// One note: an instrument held for `length` seconds from `start`, then released.
struct NoteEvent {
    int instrument = 0;
    double start = 0, length = 0, hz = 440, gain = 1;
};

struct Step {
    enum Kind { Rest, Hold, Notes } kind = Rest;
    std::vector<double> hz;  // a chord when more than one
    double gain = 1.0;
};

struct PatternLine {
    int instrument = 0;
    int line = 0;  // in its file, for messages
    std::vector<Step> steps;
};

struct Pattern {
    std::string name;
    std::vector<PatternLine> lines;
    int steps = 0;
};

struct Reverb {
    double size = 0.5, damp = 0.5, level = 0.0;
};

struct Delay {
    double time = 0.25, feedback = 0.3, level = 0.0;
};

enum class LoopMode { None, Wrap, Fade };

struct Sound {
    std::string name;
    int rate = 22050;
    int channels = 1;
    double length = 0;  // seconds; 0 with lengthFromSong = the song's length
    bool lengthFromSong = false;
    double peakDb = -3.0;
    LoopMode loop = LoopMode::None;
    double loopFade = 0.0;
    double fadeOut = 0.005;  // one-shots end on a short fade, never on a cut
    double tempo = 120.0;
    int stepsPerBeat = 4;
    uint64_t seed = 1;
    Reverb reverb;
    Delay delay;
    std::vector<Instrument> instruments;
    std::vector<Pattern> patterns;
    std::vector<std::vector<int>> song;  // each entry: patterns played together
    std::vector<NoteEvent> plays;

    double StepSeconds() const { return 60.0 / tempo / stepsPerBeat; }
};

// Reads a source file (and the files it includes). On failure returns false
// with "file:line: what is wrong" in why.
bool LoadSound(const std::string& path, Sound& sound, std::string& why);

// Every note of the sound: its plays and its song, in time order.
std::vector<NoteEvent> SoundEvents(const Sound& sound);
double SongSeconds(const Sound& sound);

// Renders the finished sound: interleaved samples in [-1, 1], length frames.
std::vector<float> RenderSound(const Sound& sound);
