// Reading a sound's source text. The format is described in
// assets/sounds/README.md; every mistake is reported with its file and line.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tools/soundgen/sound.h"

namespace {

namespace fs = std::filesystem;

// Carries a finished message, with its place in the source, from any depth of reading up to
// LoadSound, which catches it and turns it into a false result.
struct Failure {
    std::string message;
};

// Fills the Sound in one pass from top to bottom, so a line can name only instruments and patterns
// that were read before it. Included files go through the same Reader and share its Sound. A
// failure leaves the Sound filled up to the line that caused it.
class Reader {
public:
    explicit Reader(Sound& sound) : sound_(sound) {}

    // LoadSound starts this at depth 0 and each include line calls it again one deeper, so a file
    // that includes itself ends at depth 9 instead of recursing without limit. Both failures below
    // come before file_ changes, so for an include they point at the include line in the outer
    // file.
    void ReadFile(const std::string& path, int depth) {
        if (depth > 8) Fail("includes nest too deep (an include loop?)");
        std::ifstream in(path);
        if (!in) Fail("cannot read " + path);
        // The outer file's place is put back at the end, so that lines after an include are
        // reported under the right name and number.
        std::string savedFile = file_;
        int savedLine = line_;
        file_ = path;
        line_ = 0;
        block_ = Block::None;
        std::string text;
        while (std::getline(in, text)) {
            ++line_;
            ReadLine(text, depth);
        }
        // Without this, an indented line following the include would be added to the last
        // instrument or pattern of the included file.
        block_ = Block::None;
        file_ = savedFile;
        line_ = savedLine;
    }

    // Before the first file is open there is no place to report, and the message starts with
    // "soundgen" instead. Because this never returns, callers such as FindInstrument can end with
    // it and need no return value.
    [[noreturn]] void Fail(const std::string& what) const {
        throw Failure{(file_.empty() ? std::string("soundgen") : file_ + ":" + std::to_string(line_)) + ": " + what};
    }

    // Must run after the whole text is read, since osc lines follow the line that opens the
    // instrument. By then file_ is empty again, so the place comes from instrumentWhere_ and Fail
    // is not used.
    void CheckInstruments() const {
        for (size_t i = 0; i < sound_.instruments.size(); ++i)
            if (sound_.instruments[i].oscillators.empty())
                throw Failure{instrumentWhere_[i] + ": instrument '" + sound_.instruments[i].name +
                              "' has no osc line"};
    }

private:
    // Says where an indented line belongs: to the last instrument, to the last pattern, or
    // nowhere.
    enum class Block { None, Instrument, Pattern };

    // Takes its own copy of the text because it cuts off the comment before splitting the rest
    // into words.
    void ReadLine(std::string text, int depth) {
        if (!text.empty() && text.back() == '\r') text.pop_back();
        // A comment starts with a '#' that begins a word (C#4 is a note).
        for (size_t i = 0; i < text.size(); ++i)
            if (text[i] == '#' && (i == 0 || std::isspace(static_cast<unsigned char>(text[i - 1])))) {
                text.resize(i);
                break;
            }
        std::istringstream words(text);
        std::vector<std::string> w;
        for (std::string s; words >> s;) w.push_back(s);
        // Leaving before block_ is touched lets blank and comment lines stand inside a block
        // without ending it.
        if (w.empty()) return;
        // At least one word was found, so text[0] exists.
        bool indented = std::isspace(static_cast<unsigned char>(text[0]));
        if (indented) {
            if (block_ == Block::Instrument) return InstrumentLine(w);
            if (block_ == Block::Pattern) return PatternRow(w);
            Fail("indented line '" + w[0] + "' outside an instrument or pattern");
        }
        // An unindented line closes the open block; TopLine opens a new one only for instrument
        // and pattern.
        block_ = Block::None;
        TopLine(w, depth);
    }

    // Counts the values after the keyword. w holds at least the keyword, so size() - 1 cannot wrap
    // around. With limits 3 and 3, "reverb 0.5 0.3" fails with "takes 3 values, found 2".
    void Count(const std::vector<std::string>& w, size_t least, size_t most) const {
        if (w.size() - 1 < least || w.size() - 1 > most) {
            std::string want = least == most ? std::to_string(least) : std::to_string(least) + " to " + std::to_string(most);
            Fail("'" + w[0] + "' takes " + want + " values, found " + std::to_string(w.size() - 1));
        }
    }

    double Number(const std::string& s) const {
        char* end = nullptr;
        double v = std::strtod(s.c_str(), &end);
        // strtod stops at the first character it cannot use, so *end catches "12abc". An empty
        // string also leaves *end at '\0' and needs its own test. isfinite turns away "inf", "nan"
        // and values too large for a double.
        if (s.empty() || *end != '\0' || !std::isfinite(v)) Fail("'" + s + "' is not a number");
        return v;
    }

    // Both limits are allowed values. Callers that need an integer cast the result, which drops
    // the fraction: "rate 22050.7" gives 22050.
    double Range(const std::string& s, double lo, double hi) const {
        double v = Number(s);
        if (v < lo || v > hi) {
            std::ostringstream m;
            m << "'" << s << "' is outside " << lo << " .. " << hi;
            Fail(m.str());
        }
        return v;
    }

    // Seconds: 0.25, 0.25s, 250ms or 1b (beats of the tempo set so far).
    double Time(const std::string& s) const {
        // The suffix must have something in front of it, so a bare "s" is passed whole to Number
        // and is rejected there.
        auto ends = [&](const char* suffix) {
            size_t n = std::char_traits<char>::length(suffix);
            return s.size() > n && s.compare(s.size() - n, n, suffix) == 0;
        };
        double v;
        // "ms" has to be tried before "s", or "250ms" would be read as the number "250m" and fail.
        // For beats, "1b" at tempo 120 is 1 * 60 / 120 = 0.5 s.
        if (ends("ms"))
            v = Number(s.substr(0, s.size() - 2)) / 1000.0;
        else if (ends("s"))
            v = Number(s.substr(0, s.size() - 1));
        else if (ends("b"))
            v = Number(s.substr(0, s.size() - 1)) * 60.0 / sound_.tempo;
        else
            v = Number(s);
        // The limit applies to the converted value, so "650000ms" fails as 650 s. Zero passes; the
        // callers that need more than zero test for it themselves.
        if (v < 0 || v > 600) Fail("time '" + s + "' is outside 0 .. 600 s");
        return v;
    }

    // A note name (A4 = 440 Hz, C#3, Eb2) or a frequency (220 or 220hz).
    bool TryPitch(const std::string& s, double& hz) const {
        // A false result leaves hz unchanged and reports nothing, so that Pitch and PatternRow can
        // each word their own error. Empty text does arrive here, for example from a step that is
        // only "!" or from a chord ending in '+'.
        if (s.empty()) return false;
        char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
        // Semitones above C, because octave numbers change at C: A4 and B4 lie above C4.
        static const int kSemis[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
        if (letter >= 'A' && letter <= 'G' && s.size() >= 2) {
            int semi = kSemis[letter - 'A'];
            size_t i = 1;
            // Only a small 'b' is a flat, while the note letter may be in either case. The result
            // may leave the octave: Cb4 has semi -1 and sounds as B3, and B#3 has semi 12 and
            // sounds as C4.
            if (s[i] == '#') ++semi, ++i;
            else if (s[i] == 'b') --semi, ++i;
            if (i >= s.size()) return false;
            // Only digits may follow, so negative octaves such as "C-1" are not notes.
            for (size_t k = i; k < s.size(); ++k)
                if (!std::isdigit(static_cast<unsigned char>(s[k]))) return false;
            int octave = std::atoi(s.c_str() + i);
            if (octave > 9) return false;
            // A4 gives (4 + 1) * 12 + 9 = 69, the reference for 440 Hz. C#3 gives 48 + 1 = 49,
            // which is 20 semitones lower, about 138.6 Hz.
            int midi = (octave + 1) * 12 + semi;
            hz = 440.0 * std::pow(2.0, (midi - 69) / 12.0);
            return true;
        }
        std::string digits = s;
        if (digits.size() > 2 && (digits.ends_with("hz") || digits.ends_with("Hz")))
            digits.resize(digits.size() - 2);
        char* end = nullptr;
        double v = std::strtod(digits.c_str(), &end);
        // Written as !(v > 0) so that a NaN is refused along with zero and negative values; the
        // upper limit also stops infinity.
        if (digits.empty() || *end != '\0' || !(v > 0) || v > 20000) return false;
        hz = v;
        return true;
    }

    double Pitch(const std::string& s) const {
        double hz = 0;
        if (!TryPitch(s, hz)) Fail("'" + s + "' is not a note (like A4, C#3, Eb2) or a frequency in Hz");
        return hz;
    }

    // Turns decibels into an amplitude factor: 0 gives 1, -20 gives 0.1 and 6 gives about 2.
    double Decibels(const std::string& s) const { return std::pow(10.0, Range(s, -96, 24) / 20.0); }

    // Returns an index, which stays valid when the vector grows as later instruments are added; a
    // pointer might not.
    int FindInstrument(const std::string& name) const {
        for (size_t i = 0; i < sound_.instruments.size(); ++i)
            if (sound_.instruments[i].name == name) return int(i);
        Fail("no instrument named '" + name + "'");
    }

    void TopLine(const std::vector<std::string>& w, int depth) {
        const std::string& k = w[0];
        if (k == "length") {
            Count(w, 1, 1);
            // The song line may come later, so its duration is not worked out here. LoadSound
            // checks that a song exists.
            if (w[1] == "song") {
                sound_.lengthFromSong = true;
            } else {
                sound_.length = Time(w[1]);
                sound_.lengthFromSong = false;
                if (sound_.length <= 0) Fail("the length must be above zero");
            }
        } else if (k == "channels") {
            Count(w, 1, 1);
            if (w[1] != "1" && w[1] != "2") Fail("channels is 1 or 2");
            sound_.channels = w[1] == "1" ? 1 : 2;
        } else if (k == "rate") {
            Count(w, 1, 1);
            sound_.rate = int(Range(w[1], 8000, 96000));
        } else if (k == "peak") {
            Count(w, 1, 1);
            sound_.peakDb = Range(w[1], -60, 0);
        } else if (k == "loop") {
            Count(w, 1, 2);
            // The word count is part of each test, so "loop wrap 1" and "loop fade" without a time
            // both get the usage message.
            if (w[1] == "wrap" && w.size() == 2) {
                sound_.loop = LoopMode::Wrap;
            } else if (w[1] == "fade" && w.size() == 3) {
                sound_.loop = LoopMode::Fade;
                sound_.loopFade = Time(w[2]);
                if (sound_.loopFade <= 0) Fail("the loop's fade must be above zero");
            } else {
                Fail("loop is 'loop wrap' or 'loop fade <time>'");
            }
        } else if (k == "fadeout") {
            Count(w, 1, 1);
            sound_.fadeOut = Time(w[1]);
        } else if (k == "tempo") {
            Count(w, 1, 1);
            // Affects beat times on later lines only; those already read have been stored as
            // seconds.
            sound_.tempo = Range(w[1], 20, 400);
        } else if (k == "steps") {
            Count(w, 1, 1);
            sound_.stepsPerBeat = int(Range(w[1], 1, 16));
        } else if (k == "seed") {
            Count(w, 1, 1);
            // The limit is below 2^53, so a whole number passes through the double without losing
            // digits.
            sound_.seed = uint64_t(Range(w[1], 0, 1e15));
        } else if (k == "reverb") {
            Count(w, 3, 3);
            sound_.reverb = {Range(w[1], 0, 1), Range(w[2], 0, 1), Range(w[3], 0, 4)};
        } else if (k == "delay") {
            Count(w, 3, 3);
            sound_.delay = {Time(w[1]), Range(w[2], 0, 0.95), Range(w[3], 0, 4)};
            if (sound_.delay.time < 0.001) Fail("the delay time must be at least 1 ms");
        } else if (k == "include") {
            Count(w, 1, 1);
            // The path is relative to the folder of the including file, not the working directory:
            // "c.txt" named in "a/b.txt" is read from "a/c.txt".
            std::string path = (fs::path(file_).parent_path() / w[1]).string();
            // Some platforms let a stream open a directory and then read nothing from it; this
            // makes that an error.
            if (!fs::is_regular_file(path)) Fail("cannot find included file " + path);
            ReadFile(path, depth + 1);
        } else if (k == "instrument") {
            Count(w, 1, 1);
            // Lookup by name stops at the first match, so a second instrument of the same name
            // could never be reached. The check covers included files too, so including a file
            // that defines an instrument twice fails.
            for (const Instrument& i : sound_.instruments)
                if (i.name == w[1]) Fail("instrument '" + w[1] + "' is defined twice");
            Instrument inst;
            inst.name = w[1];
            sound_.instruments.push_back(inst);
            // Pushed together with the instrument, so that both vectors keep the same indices.
            instrumentWhere_.push_back(file_ + ":" + std::to_string(line_));
            block_ = Block::Instrument;
        } else if (k == "pattern") {
            Count(w, 1, 1);
            for (const Pattern& p : sound_.patterns)
                if (p.name == w[1]) Fail("pattern '" + w[1] + "' is defined twice");
            Pattern p;
            p.name = w[1];
            sound_.patterns.push_back(p);
            block_ = Block::Pattern;
        } else if (k == "song") {
            // Each word is one stretch of the song, and patterns joined by '+' in it sound
            // together. With patterns a and b at 0 and 1, "song a a+b" appends {0} and {0, 1}. A
            // further song line continues the song instead of replacing it.
            Count(w, 1, 1000);
            for (size_t i = 1; i < w.size(); ++i) {
                std::vector<int> together;
                std::string entry = w[i];
                size_t at = 0;
                while (true) {
                    size_t plus = entry.find('+', at);
                    // A stray '+' yields an empty name, which matches no pattern and fails below.
                    std::string name = entry.substr(at, plus == std::string::npos ? std::string::npos : plus - at);
                    int found = -1;
                    for (size_t p = 0; p < sound_.patterns.size(); ++p)
                        if (sound_.patterns[p].name == name) found = int(p);
                    if (found < 0) Fail("no pattern named '" + name + "'");
                    // A pattern cannot be reopened after its block, so its step count is already
                    // final here.
                    if (sound_.patterns[size_t(found)].steps == 0) Fail("pattern '" + name + "' is empty");
                    together.push_back(found);
                    if (plus == std::string::npos) break;
                    at = plus + 1;
                }
                sound_.song.push_back(together);
            }
        } else if (k == "play") {
            // play <instrument> <start> <length> [pitch] [gain dB]
            Count(w, 3, 5);
            NoteEvent e;
            e.instrument = FindInstrument(w[1]);
            e.start = Time(w[2]);
            e.length = Time(w[3]);
            // Without a pitch the instrument's own note is used. The values go by position, so a
            // gain can be given only after a pitch.
            e.hz = w.size() > 4 ? Pitch(w[4]) : sound_.instruments[size_t(e.instrument)].noteHz;
            e.gain = w.size() > 5 ? Decibels(w[5]) : 1.0;
            sound_.plays.push_back(e);
        } else {
            Fail("unknown word '" + k + "'");
        }
    }

    // key value pairs after the fixed words of a line, e.g. "level 0.5 duty 0.25"
    template <typename F>
    void Pairs(const std::vector<std::string>& w, size_t from, F&& take) const {
        // The caller must make sure that w has at least `from` words, or the unsigned subtraction
        // wraps. take returns false for a key it does not know, and that becomes the error.
        if ((w.size() - from) % 2 != 0) Fail("'" + w.back() + "' has no value");
        for (size_t i = from; i + 1 < w.size(); i += 2)
            if (!take(w[i], w[i + 1])) Fail("'" + w[0] + "' has no setting '" + w[i] + "'");
    }

    // Each osc and filter line adds one more to the instrument, while a repeated line of another
    // kind replaces the earlier values.
    void InstrumentLine(const std::vector<std::string>& w) {
        // This is the instrument whose block is open: block_ is set right after it is pushed, and
        // the next unindented line ends the block before another can be added.
        Instrument& inst = sound_.instruments.back();
        const std::string& k = w[0];
        if (k == "osc") {
            if (w.size() < 2) Fail("osc needs a wave: sine, square, saw, triangle, noise, dust or hold");
            Oscillator o;
            static const std::pair<const char*, Wave> kWaves[] = {
                {"sine", Wave::Sine},   {"square", Wave::Square}, {"saw", Wave::Saw},  {"triangle", Wave::Triangle},
                {"noise", Wave::Noise}, {"dust", Wave::Dust},     {"hold", Wave::Hold}};
            bool known = false;
            for (auto& [name, wave] : kWaves)
                if (w[1] == name) o.wave = wave, known = true;
            if (!known) Fail("unknown wave '" + w[1] + "' (sine, square, saw, triangle, noise, dust, hold)");
            // octave, semi and detune add up in any order: "octave -1 semi 7 detune 10" adds -12 +
            // 7 + 0.1 = -4.9 semitones. For level, duty and hz the last value wins.
            Pairs(w, 2, [&](const std::string& key, const std::string& v) {
                if (key == "level") o.level = Range(v, 0, 10);
                else if (key == "octave") o.semitones += 12 * Range(v, -6, 6);
                else if (key == "semi") o.semitones += Range(v, -48, 48);
                else if (key == "detune") o.semitones += Range(v, -1200, 1200) / 100.0;
                else if (key == "duty") o.duty = Range(v, 0.01, 0.99);
                else if (key == "hz") o.fixedHz = Range(v, 0.01, 20000);
                else return false;
                return true;
            });
            inst.oscillators.push_back(o);
        } else if (k == "env") {
            Count(w, 4, 4);
            inst.envelope = {Time(w[1]), Time(w[2]), Range(w[3], 0, 1), Time(w[4])};
        } else if (k == "sweep") {
            Count(w, 3, 4);
            inst.sweepFrom = Range(w[1], -96, 96);
            inst.sweepTo = Range(w[2], -96, 96);
            // With a time of zero nothing moves, and RenderNote holds the whole note at sweepTo.
            inst.sweepTime = Time(w[3]);
            // RenderNote covers 1 - (1 - x)^curve of the way: 1 is a straight line, and 2 has
            // covered 0.75 of it at half time. An omitted curve is set back to 1, so nothing
            // remains from an earlier sweep line.
            inst.sweepCurve = w.size() > 4 ? Range(w[4], 0.1, 20) : 1.0;
        } else if (k == "vibrato") {
            Count(w, 2, 3);
            inst.vibratoRate = Range(w[1], 0, 100);
            inst.vibratoDepth = Range(w[2], 0, 48);
            inst.vibratoDelay = w.size() > 3 ? Time(w[3]) : 0.0;
        } else if (k == "tremolo") {
            Count(w, 2, 2);
            inst.tremoloRate = Range(w[1], 0, 100);
            inst.tremoloDepth = Range(w[2], 0, 1);
        } else if (k == "wobble") {
            Count(w, 2, 2);
            inst.wobbleRate = Range(w[1], 0.01, 200);
            inst.wobbleDepth = Range(w[2], 0, 1);
        } else if (k == "filter") {
            // filter <lowpass|highpass|bandpass> <Hz> [to <Hz> <time>] [q <q>]
            if (w.size() < 3) Fail("filter needs a kind (lowpass, highpass, bandpass) and a cutoff in Hz");
            Filter f;
            if (w[1] == "lowpass") f.type = FilterType::Lowpass;
            else if (w[1] == "highpass") f.type = FilterType::Highpass;
            else if (w[1] == "bandpass") f.type = FilterType::Bandpass;
            else Fail("unknown filter '" + w[1] + "' (lowpass, highpass, bandpass)");
            // Equal ends mean a fixed cutoff, unless a "to" below sets another target.
            f.from = f.to = Range(w[2], 10, 20000);
            size_t i = 3;
            while (i < w.size()) {
                // Both values must be present, so "to 800" without a time falls through to the
                // usage message.
                if (w[i] == "to" && i + 2 < w.size()) {
                    f.to = Range(w[i + 1], 10, 20000);
                    f.time = Time(w[i + 2]);
                    // RenderNote tunes the filter to `from` and moves it only when the time is
                    // above zero, so it would otherwise never reach `to`.
                    if (f.time <= 0) f.from = f.to;  // no time to sweep: straight there
                    i += 3;
                } else if (w[i] == "q" && i + 1 < w.size()) {
                    f.q = Range(w[i + 1], 0.3, 30);
                    i += 2;
                } else {
                    Fail("filter settings are 'to <Hz> <time>' and 'q <q>', not '" + w[i] + "'");
                }
            }
            // Order matters: RenderNote feeds the output of each filter into the next.
            inst.filters.push_back(f);
        } else if (k == "drive") {
            Count(w, 1, 1);
            inst.drive = Range(w[1], 0, 50);
        } else if (k == "gain") {
            Count(w, 1, 1);
            // Stored as a factor, which RenderNote multiplies by the gain of the single note.
            inst.gain = Decibels(w[1]);
        } else if (k == "pan") {
            Count(w, 1, 1);
            inst.pan = Range(w[1], -1, 1);
        } else if (k == "reverb") {
            // Indentation decides the meaning: unindented, reverb and delay take three values and
            // set up the effect; here the single value is how much of this instrument is sent to
            // it.
            Count(w, 1, 1);
            inst.reverbSend = Range(w[1], 0, 4);
        } else if (k == "delay") {
            Count(w, 1, 1);
            inst.delaySend = Range(w[1], 0, 4);
        } else if (k == "note") {
            Count(w, 1, 1);
            inst.noteHz = Pitch(w[1]);
        } else {
            Fail("unknown instrument setting '" + k + "'");
        }
    }

    // <instrument> then one word a step: . rest, - hold, x the instrument's
    // note, a note name, or notes joined by + (a chord); ! louder, ? softer.
    void PatternRow(const std::vector<std::string>& w) {
        Pattern& p = sound_.patterns.back();
        PatternLine row;
        row.instrument = FindInstrument(w[0]);
        row.line = line_;
        if (w.size() < 2) Fail("pattern line for '" + w[0] + "' has no steps");
        for (size_t i = 1; i < w.size(); ++i) {
            std::string t = w[i];
            Step s;
            if (t == ".") {
                s.kind = Step::Rest;
            } else if (t == "-") {
                s.kind = Step::Hold;
                bool sounding = false;
                // Looks back over earlier holds to the nearest other step. "A4 - -" is accepted;
                // ". -" and a '-' at the start of a row have no note to extend and fail.
                for (auto it = row.steps.rbegin(); it != row.steps.rend(); ++it)
                    if (it->kind != Step::Hold) {
                        sounding = it->kind == Step::Notes;
                        break;
                    }
                if (!sounding) Fail("step " + std::to_string(i) + ": '-' holds no note");
            } else {
                s.kind = Step::Notes;
                // One mark is taken off the end of the word, so it applies to the whole chord:
                // "A4+C5!" plays both notes at 1.5.
                if (t.back() == '!') s.gain = 1.5, t.pop_back();
                else if (t.back() == '?') s.gain = 0.5, t.pop_back();
                size_t at = 0;
                while (true) {
                    size_t plus = t.find('+', at);
                    std::string note = t.substr(at, plus == std::string::npos ? std::string::npos : plus - at);
                    double hz = 0;
                    if (note == "x" || note == "X") hz = sound_.instruments[size_t(row.instrument)].noteHz;
                    else if (!TryPitch(note, hz))
                        Fail("step " + std::to_string(i) + ": '" + w[i] + "' is not . - x or a note like A4, C#3");
                    // The gain belongs to the step, so an X in a chord raises the other notes too,
                    // and "X!" comes to 1.5 * 1.5 = 2.25.
                    if (note == "X") s.gain *= 1.5;
                    s.hz.push_back(hz);
                    if (plus == std::string::npos) break;
                    at = plus + 1;
                }
            }
            row.steps.push_back(s);
        }
        // The first row fixes the length and the others must match it. A row has at least one
        // step, so 0 can stand for "no row yet".
        if (p.steps != 0 && int(row.steps.size()) != p.steps)
            Fail("pattern '" + p.name + "' has " + std::to_string(p.steps) + " steps a line, this line " +
                 std::to_string(row.steps.size()));
        p.steps = int(row.steps.size());
        p.lines.push_back(row);
    }

    Sound& sound_;
    // The place of the line being read; the name is empty outside ReadFile.
    std::string file_;
    int line_ = 0;
    Block block_ = Block::None;
    // "file:line" of each instrument, at the same index as in sound_.instruments.
    std::vector<std::string> instrumentWhere_;
};

}  // namespace

// Clears whatever sound held before. why is written only on failure, and sound may then be partly
// filled.
bool LoadSound(const std::string& path, Sound& sound, std::string& why) {
    sound = Sound();
    sound.name = fs::path(path).stem().string();
    Reader reader(sound);
    try {
        reader.ReadFile(path, 0);
        reader.CheckInstruments();
        // These checks wait for the end of the text because the lines they compare may come in any
        // order.
        if (sound.lengthFromSong && sound.song.empty()) throw Failure{path + ": 'length song' but no song line"};
        if (!sound.lengthFromSong && sound.length <= 0) throw Failure{path + ": no length line"};
        if (sound.plays.empty() && sound.song.empty()) throw Failure{path + ": no play or song line: nothing sounds"};
        // A sound of 4 s allows a fade of up to 2 s. RenderSound lays the stretch after the end
        // over the start, so the fade has to fit inside the sound.
        if (sound.loop == LoopMode::Fade && sound.loopFade > 0.5 * (sound.lengthFromSong ? SongSeconds(sound) : sound.length))
            throw Failure{path + ": the loop's fade is longer than half the sound"};
    } catch (const Failure& f) {
        why = f.message;
        return false;
    }
    return true;
}

// An entry lasts as long as its longest pattern: {16 steps} followed by {16, 8} makes 32 steps.
// SoundEvents advances by the same rule, and the two must agree or the length would not fit the
// notes.
double SongSeconds(const Sound& sound) {
    double steps = 0;
    for (const std::vector<int>& together : sound.song) {
        int longest = 0;
        for (int p : together) longest = std::max(longest, sound.patterns[size_t(p)].steps);
        steps += longest;
    }
    return steps * sound.StepSeconds();
}

// Puts the play lines and the notes of the song into one list in order of start, with song times
// counted from zero.
std::vector<NoteEvent> SoundEvents(const Sound& sound) {
    std::vector<NoteEvent> events = sound.plays;
    double step = sound.StepSeconds();
    double at = 0;
    for (const std::vector<int>& together : sound.song) {
        int longest = 0;
        for (int pi : together) {
            const Pattern& p = sound.patterns[size_t(pi)];
            longest = std::max(longest, p.steps);
            for (const PatternLine& row : p.lines) {
                for (size_t i = 0; i < row.steps.size(); ++i) {
                    const Step& s = row.steps[i];
                    if (s.kind != Step::Notes) continue;
                    // Counts the note's own step and the holds after it: "A4 - - ." lasts 3 steps.
                    // It stops at the end of the row, so a note is not carried into the next song
                    // entry.
                    size_t held = 1;
                    while (i + held < row.steps.size() && row.steps[i + held].kind == Step::Hold) ++held;
                    // A chord becomes one event for each pitch, all with the same start, length
                    // and gain.
                    for (double hz : s.hz) {
                        NoteEvent e;
                        e.instrument = row.instrument;
                        e.start = at + double(i) * step;
                        e.length = double(held) * step;
                        e.hz = hz;
                        e.gain = s.gain;
                        events.push_back(e);
                    }
                }
            }
        }
        // A shorter pattern is not repeated to fill the entry; it stays silent until the longest
        // one ends.
        at += longest * step;
    }
    // RenderSound derives each note's random seed from its position in this list. A stable sort
    // keeps notes with equal starts in a fixed order, play lines first, so the same source gives
    // the same noise.
    std::stable_sort(events.begin(), events.end(),
                     [](const NoteEvent& a, const NoteEvent& b) { return a.start < b.start; });
    return events;
}
