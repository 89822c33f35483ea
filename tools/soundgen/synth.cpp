// The synthesizer: each note is rendered on its own (oscillators, envelope,
// pitch sweep, filters, saturation), mixed into a dry bus and the reverb and
// delay sends, and the whole sound is then finished: loops are closed, the
// room is added, the level brought to its peak.
#include <algorithm>
#include <cmath>

#include "tools/soundgen/sound.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kMinus60dB = 6.907755;  // ln(1000)

// splitmix64: small, fast and the same everywhere, so the same source always
// makes the same bytes.
struct Random {
    uint64_t state;
    uint64_t Next() {
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    double Unit() { return double(Next() >> 11) * (1.0 / 9007199254740992.0); }  // [0, 1)
    double Signed() { return Unit() * 2.0 - 1.0; }
};

uint64_t Mix(uint64_t a, uint64_t b) {
    Random r{a * 0x9E3779B97F4A7C15ull ^ b};
    return r.Next();
}

// Smooths the step of a naive saw or square where the phase wraps, so bright
// waves do not alias into a hiss at 22 kHz.
double PolyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// The state-variable filter in its trapezoidal form: stable while the cutoff
// sweeps, one set of coefficients per cutoff.
struct Svf {
    double ic1 = 0, ic2 = 0, a1 = 0, a2 = 0, a3 = 0, k = 1;
    void Set(double cutoff, double q, double rate) {
        cutoff = std::clamp(cutoff, 10.0, 0.45 * rate);
        double g = std::tan(kPi * cutoff / rate);
        k = 1.0 / q;
        a1 = 1.0 / (1.0 + g * (g + k));
        a2 = g * a1;
        a3 = g * a2;
    }
    double Run(double v0, FilterType type) {
        double v3 = v0 - ic2;
        double v1 = a1 * ic1 + a2 * v3;
        double v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2 * v1 - ic1;
        ic2 = 2 * v2 - ic2;
        switch (type) {
            case FilterType::Lowpass: return v2;
            case FilterType::Highpass: return v0 - k * v1 - v2;
            case FilterType::Bandpass: return v1 * k;
        }
        return v2;
    }
};

double HeldLevel(const Envelope& e, double t) {
    if (t < e.attack) return t / e.attack;
    if (e.decay <= 0) return e.sustain;
    return e.sustain + (1.0 - e.sustain) * std::exp(-(t - e.attack) * kMinus60dB / e.decay);
}

// How long a note sounds: its hold (cut short when a percussive envelope has
// already died away) and then its release.
double HoldSeconds(const Envelope& e, double gate) {
    if (e.sustain < 1e-3) return std::min(gate, e.attack + e.decay);
    return gate;
}

double EnvelopeLevel(const Envelope& e, double hold, double t) {
    if (t < hold) return HeldLevel(e, t);
    if (e.release <= 0) return 0.0;
    double x = (t - hold) / e.release;
    if (x >= 1.0) return 0.0;
    // Exponential fall, pulled to exactly zero at its end so no note stops on a step.
    return HeldLevel(e, hold) * std::exp(-x * kMinus60dB) * (1.0 - x);
}

// One note, mono, from its start.
std::vector<float> RenderNote(const Instrument& inst, const NoteEvent& ev, int rate, uint64_t seed) {
    const Envelope& env = inst.envelope;
    double hold = HoldSeconds(env, ev.length);
    size_t frames = size_t(std::ceil((hold + env.release) * rate)) + 1;
    std::vector<float> out(frames, 0.0f);

    struct OscState {
        double phase = 0, held = 0, pop = 0;
        Random random{0};
    };
    std::vector<OscState> osc(inst.oscillators.size());
    for (size_t i = 0; i < osc.size(); ++i) {
        osc[i].random.state = Mix(seed, i + 1);
        osc[i].phase = 0;
        osc[i].held = osc[i].random.Signed();
    }
    std::vector<Svf> filters(inst.filters.size());
    for (size_t i = 0; i < filters.size(); ++i) filters[i].Set(inst.filters[i].from, inst.filters[i].q, rate);

    // The smooth random loudness: a key value every 1/rate seconds, eased between.
    Random wobbleRandom{Mix(seed, 1000)};
    double wobbleA = wobbleRandom.Unit(), wobbleB = wobbleRandom.Unit(), wobblePhase = 0;

    // Each oscillator's interval from the note, and the sweep's and vibrato's
    // pitch, as frequency ratios; the latter worked out only when it moves.
    std::vector<double> interval(osc.size());
    for (size_t i = 0; i < osc.size(); ++i) interval[i] = std::exp2(inst.oscillators[i].semitones / 12.0);
    double lastSemis = 0, bend = 1.0;

    const double dustDecay = std::exp(-1.0 / (0.0015 * rate));
    const double driveNorm = inst.drive > 0 ? 1.0 / std::tanh(inst.drive) : 1.0;
    const double gain = inst.gain * ev.gain;

    for (size_t n = 0; n < frames; ++n) {
        double t = double(n) / rate;
        double level = EnvelopeLevel(env, hold, t);
        if (level <= 0.0 && t > hold) break;

        double semis = 0;
        if (inst.sweepTime > 0) {
            double x = std::min(t / inst.sweepTime, 1.0);
            double shape = 1.0 - std::pow(1.0 - x, inst.sweepCurve);
            semis += inst.sweepFrom + (inst.sweepTo - inst.sweepFrom) * shape;
        } else {
            semis += inst.sweepTo;
        }
        if (inst.vibratoDepth > 0) {
            double ramp = std::clamp((t - inst.vibratoDelay) / 0.05, 0.0, 1.0);
            semis += inst.vibratoDepth * ramp * std::sin(2 * kPi * inst.vibratoRate * t);
        }

        if (semis != lastSemis) {
            bend = std::exp2(semis / 12.0);
            lastSemis = semis;
        }
        double sum = 0;
        for (size_t i = 0; i < osc.size(); ++i) {
            const Oscillator& o = inst.oscillators[i];
            OscState& s = osc[i];
            double base = o.fixedHz > 0 ? o.fixedHz : ev.hz;
            double hz = base * bend * interval[i];
            double dt = std::min(hz / rate, 0.5);
            double v = 0;
            switch (o.wave) {
                case Wave::Sine: v = std::sin(2 * kPi * s.phase); break;
                case Wave::Saw: v = 2.0 * s.phase - 1.0 - PolyBlep(s.phase, dt); break;
                case Wave::Square: {
                    v = s.phase < o.duty ? 1.0 : -1.0;
                    v += PolyBlep(s.phase, dt);
                    v -= PolyBlep(std::fmod(s.phase + 1.0 - o.duty, 1.0), dt);
                    v -= 2.0 * o.duty - 1.0;  // no offset whatever the duty
                    break;
                }
                case Wave::Triangle: v = 4.0 * std::fabs(s.phase - 0.5) - 1.0; break;
                case Wave::Noise: v = s.random.Signed(); break;
                case Wave::Dust: {
                    // Pops at about `hz` a second, each a burst of noise dying in a few ms.
                    if (s.random.Unit() < hz / rate) {
                        double size = s.random.Unit();
                        s.pop = std::max(s.pop, 0.15 + 0.85 * size * size);
                    }
                    v = s.pop * s.random.Signed();
                    s.pop *= dustDecay;
                    break;
                }
                case Wave::Hold: v = s.held; break;
            }
            s.phase += dt;
            if (s.phase >= 1.0) {
                s.phase -= 1.0;
                if (o.wave == Wave::Hold) s.held = s.random.Signed();
            }
            sum += v * o.level;
        }

        for (size_t i = 0; i < filters.size(); ++i) {
            const Filter& f = inst.filters[i];
            if (f.time > 0 && f.to != f.from && t <= f.time + 1.0 / rate)
                filters[i].Set(f.from * std::pow(f.to / f.from, std::min(t / f.time, 1.0)), f.q, rate);
            sum = filters[i].Run(sum, f.type);
        }
        if (inst.drive > 0) sum = std::tanh(inst.drive * sum) * driveNorm;

        double amp = level * gain;
        if (inst.tremoloDepth > 0)
            amp *= 1.0 - inst.tremoloDepth * (0.5 - 0.5 * std::cos(2 * kPi * inst.tremoloRate * t));
        if (inst.wobbleDepth > 0) {
            double ease = 0.5 - 0.5 * std::cos(kPi * wobblePhase);
            amp *= 1.0 - inst.wobbleDepth * (wobbleA + (wobbleB - wobbleA) * ease);
            wobblePhase += inst.wobbleRate / rate;
            if (wobblePhase >= 1.0) {
                wobblePhase -= 1.0;
                wobbleA = wobbleB;
                wobbleB = wobbleRandom.Unit();
            }
        }
        out[n] = float(sum * amp);
    }
    return out;
}

// A lowpass-feedback comb and an allpass, the parts of the room.
struct Comb {
    std::vector<float> line;
    size_t at = 0;
    double store = 0;
    double Run(double in, double feedback, double damp) {
        double out = line[at];
        store = out * (1.0 - damp) + store * damp;
        line[at] = float(in + store * feedback);
        if (++at == line.size()) at = 0;
        return out;
    }
};

struct Allpass {
    std::vector<float> line;
    size_t at = 0;
    double Run(double in) {
        double delayed = line[at];
        line[at] = float(in + delayed * 0.5);
        if (++at == line.size()) at = 0;
        return delayed - in;
    }
};

// Eight parallel combs into four allpasses a channel; the right channel's
// lines are a little longer, which spreads the room across the stereo field.
class Room {
public:
    Room(const Reverb& r, int rate, int channel) {
        static const int kCombs[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
        static const int kAllpasses[4] = {556, 441, 341, 225};
        double scale = rate / 44100.0;
        int spread = channel * 23;
        for (int c : kCombs) combs_.push_back(Comb{std::vector<float>(size_t((c + spread) * scale) + 1, 0.0f)});
        for (int a : kAllpasses)
            allpasses_.push_back(Allpass{std::vector<float>(size_t((a + spread) * scale) + 1, 0.0f)});
        feedback_ = 0.7 + 0.28 * r.size;
        damp_ = 0.4 * r.damp;
    }
    double Run(double in) {
        double sum = 0;
        for (Comb& c : combs_) sum += c.Run(in * 0.015, feedback_, damp_);
        for (Allpass& a : allpasses_) sum = a.Run(sum);
        return sum;
    }

private:
    std::vector<Comb> combs_;
    std::vector<Allpass> allpasses_;
    double feedback_, damp_;
};

// Runs an effect over a bus. A loop is run through twice and the second pass
// kept, so the tail of its end is already sounding at its start.
template <typename Effect>
void RunEffect(const std::vector<float>& bus, bool loop, Effect&& effect) {
    size_t n = bus.size();
    if (loop)
        for (size_t i = 0; i < n; ++i) effect(bus[i], i, false);
    for (size_t i = 0; i < n; ++i) effect(bus[i], i, true);
}

}  // namespace

std::vector<float> RenderSound(const Sound& sound) {
    const int rate = sound.rate;
    const int channels = sound.channels;
    const double seconds = sound.lengthFromSong ? SongSeconds(sound) : sound.length;
    const size_t frames = size_t(std::llround(seconds * rate));
    const bool loop = sound.loop != LoopMode::None;
    const size_t fadeFrames = sound.loop == LoopMode::Fade ? size_t(std::llround(sound.loopFade * rate)) : 0;

    std::vector<NoteEvent> events = SoundEvents(sound);

    // Buses: dry left/right, and the mono sends to the room and the delay.
    // Wrapped loops fold every sample past the end back onto the start.
    size_t span = frames + fadeFrames;
    std::vector<float> dryL(span, 0.0f), dryR(span, 0.0f), toRoom(span, 0.0f), toDelay(span, 0.0f);
    for (size_t e = 0; e < events.size(); ++e) {
        const NoteEvent& ev = events[e];
        const Instrument& inst = sound.instruments[size_t(ev.instrument)];
        std::vector<float> note = RenderNote(inst, ev, rate, Mix(sound.seed, e));
        double angle = (inst.pan + 1.0) * kPi / 4.0;
        double gl = channels == 2 ? std::cos(angle) * std::sqrt(2.0) : 1.0;
        double gr = channels == 2 ? std::sin(angle) * std::sqrt(2.0) : 1.0;
        size_t start = size_t(std::llround(ev.start * rate));
        for (size_t i = 0; i < note.size(); ++i) {
            size_t at = start + i;
            if (at >= span) {
                if (sound.loop != LoopMode::Wrap) break;
                at %= frames;
            }
            float v = note[i];
            dryL[at] += float(v * gl);
            dryR[at] += float(v * gr);
            toRoom[at] += float(v * inst.reverbSend);
            toDelay[at] += float(v * inst.delaySend);
        }
    }

    // A faded loop: the stretch rendered past the end is laid over the start,
    // fading out as the start fades in (equal power, for noise).
    if (sound.loop == LoopMode::Fade) {
        for (std::vector<float>* bus : {&dryL, &dryR, &toRoom, &toDelay}) {
            std::vector<float>& b = *bus;
            for (size_t i = 0; i < fadeFrames; ++i) {
                double x = (double(i) + 0.5) / double(fadeFrames);
                b[i] = float(b[i] * std::sin(kPi / 2 * x) + b[frames + i] * std::cos(kPi / 2 * x));
            }
            b.resize(frames);
        }
    }

    std::vector<double> mixL(dryL.begin(), dryL.end()), mixR(dryR.begin(), dryR.end());
    if (sound.reverb.level > 0) {
        for (int c = 0; c < channels; ++c) {
            Room room(sound.reverb, rate, c);
            std::vector<double>& mix = c == 0 ? mixL : mixR;
            RunEffect(toRoom, loop, [&](float in, size_t i, bool keep) {
                double out = room.Run(in);
                if (keep) mix[i] += out * sound.reverb.level;
            });
        }
    }
    if (sound.delay.level > 0) {
        size_t d = std::max<size_t>(1, size_t(std::llround(sound.delay.time * rate)));
        std::vector<double> lineL(d, 0.0), lineR(d, 0.0);
        size_t at = 0;
        double darkL = 0, darkR = 0;
        const double dark = std::exp(-2 * kPi * 2500.0 / rate);  // repeats lose their top
        const double fb = sound.delay.feedback, level = sound.delay.level;
        RunEffect(toDelay, loop, [&](float in, size_t i, bool keep) {
            double outL = lineL[at], outR = lineR[at];
            darkL = outL * (1 - dark) + darkL * dark;
            darkR = outR * (1 - dark) + darkR * dark;
            if (channels == 2) {  // ping-pong: left, right, left...
                lineL[at] = in + fb * darkR;
                lineR[at] = fb * darkL;
            } else {
                lineL[at] = in + fb * darkL;
            }
            if (++at == d) at = 0;
            if (keep) {
                mixL[i] += outL * level;
                mixR[i] += outR * level;
            }
        });
    }

    // Finish: a short fade at the end of one-shots, then the peak level.
    if (!loop && sound.fadeOut > 0) {
        size_t n = std::min(frames, size_t(std::llround(sound.fadeOut * rate)));
        for (size_t i = 0; i < n; ++i) {
            double g = double(i) / double(n);
            mixL[frames - 1 - i] *= g;
            mixR[frames - 1 - i] *= g;
        }
    }
    double peak = 0;
    for (size_t i = 0; i < frames; ++i) {
        peak = std::max(peak, std::fabs(mixL[i]));
        if (channels == 2) peak = std::max(peak, std::fabs(mixR[i]));
    }
    double scale = peak > 0 ? std::pow(10.0, sound.peakDb / 20.0) / peak : 0.0;
    std::vector<float> out(frames * size_t(channels));
    for (size_t i = 0; i < frames; ++i) {
        out[i * size_t(channels)] = float(mixL[i] * scale);
        if (channels == 2) out[i * 2 + 1] = float(mixR[i] * scale);
    }
    return out;
}
