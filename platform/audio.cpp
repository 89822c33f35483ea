// The sounds asked for by the game, the files and their loading thread, the
// volumes and the null device (see audio.h); the mixer device is in
// audio_mixer.cpp.
//
// The loading thread reads, checks and converts files and nothing else: the
// paths and the device's format are settled before it starts, the device is
// only ever called on the game's thread, and each file passes between the two
// under AudioState::lock.
#include "platform/audio.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <numeric>
#include <thread>
#include <utility>

#include "platform/audio_device.h"
#include "platform/backend.h"
#include "platform/os.h"
#include "platform/platform.h"
#include "platform/preferences.h"

namespace {

const char* const SoundNames[int(Sound::Count)] = {"jump",   "land",  "bounce", "ignite",  "crackle",    "caught",
                                                   "win",    "click", "fire",   "restart", "music_menu", "music_play"};
// The order the loading thread reads the files in: the intro's click and
// fire, the menus' music, then the level's.
const Sound NeedOrder[int(Sound::Count)] = {Sound::Click,   Sound::Fire,    Sound::MenuMusic, Sound::Jump,
                                            Sound::Land,    Sound::Bounce,  Sound::Ignite,    Sound::Crackle,
                                            Sound::Restart, Sound::Caught,  Sound::Win,       Sound::PlayMusic};
const char* const NoSuchFile = "no such file";
// A sound file larger than this is taken for damage.
const size_t LargestSoundFile = 64u << 20;

// Writes down what it is asked, with the frame, and plays nothing.
class NullDevice : public AudioDevice {
public:
    explicit NullDevice(const std::string& logPath) : path_(logPath) {}
    bool Open(std::string&) override {
        if (!path_.empty()) log_ = std::fopen(path_.c_str(), "w");
        return true;
    }
    SampleFormat Format() const override { return SampleFormat{}; }
    bool Load(Sound, ReadySound&, std::string&) override { return true; }
    void Play(Sound s) override { Write("play", SoundName(s)); }
    void Loop(Sound s) override { Write("loop", SoundName(s)); }
    void StopLoop(Sound s) override { Write("stop", SoundName(s)); }
    void Music(Sound s) override { Write("music", SoundName(s)); }
    void StopEffects() override { Write("stopall", ""); }
    void Volumes(int music, int effects) override {
        Write("volume", (std::to_string(music) + " " + std::to_string(effects)).c_str());
    }
    void Close() override {
        if (log_) std::fclose(log_);
        log_ = nullptr;
    }

private:
    void Write(const char* what, const char* name) {
        if (!log_) return;
        std::fprintf(log_, "%ld %s %s\n", PresentsMade, what, name);
        std::fflush(log_);
    }
    std::string path_;
    FILE* log_ = nullptr;
};

enum class FileState : unsigned char { Waiting, Reading, Read };

// One sound file on its way from the disk to the device.
struct SoundFile {
    FileState state = FileState::Waiting;
    bool usable = false;
    std::string why;  // what is wrong with it, when not usable
    ReadySound ready;
};

struct AudioState {
    // The game's thread only.
    std::unique_ptr<AudioDevice> device;
    bool nullChosen = false;
    std::string nullLog;
    bool started = false;
    bool handed[int(Sound::Count)] = {};  // given to the device (or found unusable)
    bool loaded[int(Sound::Count)] = {};
    bool looping[int(Sound::Count)] = {};
    Sound music = Sound::Count;  // none
    long lastClickPress = 0;
    long lastRestartFrame = -10;
    std::thread loader;
    bool reading = false;  // ReadSoundFiles has settled the paths and started the loader

    // Set before the loader starts, only read while it runs.
    std::string paths[int(Sound::Count)];
    SampleFormat format;

    // Shared with the loader.
    std::mutex lock;
    std::condition_variable changed;
    SoundFile files[int(Sound::Count)];
    int read = 0;           // files in state Read
    bool stop = false;      // the loader takes no further file
    bool reported = false;  // what is wrong has been said
};

AudioState& State() {
    static AudioState state;
    return state;
}

bool ReadSoundFile(const std::string& hostPath, std::vector<unsigned char>& bytes, std::string& why) {
    FILE* f = OpenHostFile(hostPath, "rb");
    if (!f) {
        why = NoSuchFile;
        return false;
    }
    unsigned char buffer[65536];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
        bytes.insert(bytes.end(), buffer, buffer + got);
        if (bytes.size() > LargestSoundFile) {
            std::fclose(f);
            why = "larger than 64 MB";
            return false;
        }
    }
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) why = "cannot be read";
    return !failed;
}

// Reads, checks and converts one file; runs on either thread, touching only
// its arguments.
SoundFile PrepareSoundFile(const std::string& hostPath, SampleFormat format) {
    SoundFile file;
    WavInfo info;
    file.usable = ReadSoundFile(hostPath, file.ready.wav, file.why) && ReadWavInfo(file.ready.wav, info, file.why);
    if (!file.usable) {
        file.ready = ReadySound{};
    } else if (format.channels > 0) {
        file.ready.samples = ConvertSamples(file.ready.wav, info, format.rate, format.channels);
        file.ready.wav = {};
    }
    return file;
}

std::string ProblemLine(int i, const std::string& why) {
    return std::string("sound: cannot use \"Data\\Sounds\\") + SoundNames[i] + ".wav\" (" + why +
           "); the game plays on without it\n";
}

// What is wrong with the files read so far, as it is said: every file that
// cannot be used, or one line when not one of them is there. Under the lock;
// empty once said.
std::string TakeReport(AudioState& a) {
    if (a.reported) return std::string();
    int absent = 0;
    std::string lines;
    for (int i = 0; i < int(Sound::Count); ++i) {
        const SoundFile& f = a.files[i];
        if (f.state != FileState::Read || f.usable) continue;
        absent += f.why == NoSuchFile;
        lines += ProblemLine(i, f.why);
    }
    a.reported = true;
    if (absent == int(Sound::Count)) return "sound: no sounds in \"Data\\Sounds\"; the game plays on silently\n";
    return lines;
}

// Stores a prepared file; whoever stores the last one says what is wrong.
void FinishFile(AudioState& a, int i, SoundFile&& file) {
    std::string report;
    {
        std::lock_guard<std::mutex> hold(a.lock);
        a.files[i] = std::move(file);
        a.files[i].state = FileState::Read;
        if (++a.read == int(Sound::Count)) report = TakeReport(a);
    }
    a.changed.notify_all();
    if (!report.empty()) std::fputs(report.c_str(), stderr);
}

void LoaderThread(AudioState* a) {
    for (;;) {
        int i = -1;
        {
            std::lock_guard<std::mutex> hold(a->lock);
            if (a->stop) return;
            for (Sound s : NeedOrder)
                if (a->files[int(s)].state == FileState::Waiting) {
                    i = int(s);
                    break;
                }
            if (i < 0) return;
            a->files[i].state = FileState::Reading;
        }
        FinishFile(*a, i, PrepareSoundFile(a->paths[i], a->format));
    }
}

// Gives the device a sound the first time it is asked for, reading the file
// here when the loader has not come to it yet and waiting when it is at it.
bool TakeSound(AudioState& a, int i) {
    if (a.handed[i]) return a.loaded[i];
    ReadSoundFiles();
    SoundFile file;
    {
        std::unique_lock<std::mutex> hold(a.lock);
        if (a.files[i].state == FileState::Waiting) {
            a.files[i].state = FileState::Reading;
            hold.unlock();
            FinishFile(a, i, PrepareSoundFile(a.paths[i], a.format));
            hold.lock();
        }
        a.changed.wait(hold, [&] { return a.files[i].state == FileState::Read; });
        file.usable = a.files[i].usable;
        file.ready = std::move(a.files[i].ready);
    }
    std::string why;
    a.handed[i] = true;
    a.loaded[i] = file.usable && a.device->Load(Sound(i), file.ready, why);
    if (file.usable && !a.loaded[i]) std::fputs(ProblemLine(i, why).c_str(), stderr);
    return a.loaded[i];
}

bool Known(Sound s) { return int(s) >= 0 && s < Sound::Count; }

bool Usable(Sound s) {
    AudioState& a = State();
    return a.started && a.device && Known(s) && TakeSound(a, int(s));
}

void ApplyVolumes() {
    AudioState& a = State();
    if (!a.started || !a.device) return;
    const Preferences& p = GamePreferences();
    a.device->Volumes(p.muted ? 0 : p.musicVolume, p.muted ? 0 : p.effectsVolume);
}

uint32_t Little32(const std::vector<unsigned char>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
unsigned Little16(const std::vector<unsigned char>& b, size_t at) { return unsigned(b[at]) | unsigned(b[at + 1]) << 8; }

// The resampling filter: a sinc cut a little below the lower of the two
// Nyquist frequencies, under a Kaiser window sixteen of its zero crossings wide
// on each side.
const int ZeroCrossings = 16;
const double KaiserBeta = 8;
const double PassedShare = 0.92;
// Rates whose ratio needs more phases than this take the nearest of these.
const long MostPhases = 4096;

double BesselI0(double x) {
    double sum = 1, term = 1;
    for (int k = 1; k < 64 && term > sum * 1e-12; ++k) {
        term *= (x / (2 * k)) * (x / (2 * k));
        sum += term;
    }
    return sum;
}

// One channel from inRate to outRate: outFrames samples, written `stride`
// apart from out on.
void Resample(const std::vector<float>& in, int inRate, int outRate, int16_t* out, size_t outFrames, int stride) {
    long g = std::gcd(long(inRate), long(outRate));
    long up = outRate / g, down = inRate / g;
    long phases = std::min(up, MostPhases);
    double cutoff = 0.5 * std::min(1.0, double(outRate) / inRate) * PassedShare;  // cycles an input sample
    int half = int(std::ceil(ZeroCrossings / (2 * cutoff)));
    int taps = 2 * half;
    const double pi = 3.14159265358979323846;
    std::vector<float> table(size_t(phases) * size_t(taps));
    for (long p = 0; p < phases; ++p) {
        double f = double(p) / double(phases), sum = 0;
        float* row = &table[size_t(p) * size_t(taps)];
        for (int j = 0; j < taps; ++j) {
            double x = double(j - half + 1) - f, u = x / half;
            double window = std::abs(u) < 1 ? BesselI0(KaiserBeta * std::sqrt(1 - u * u)) / BesselI0(KaiserBeta) : 0;
            double t = 2 * cutoff * x;
            double sinc = t == 0 ? 1 : std::sin(pi * t) / (pi * t);
            row[j] = float(2 * cutoff * sinc * window);
            sum += row[j];
        }
        for (int j = 0; j < taps; ++j) row[j] = float(row[j] / sum);
    }
    long long n = (long long)in.size();
    for (size_t m = 0; m < outFrames; ++m) {
        long long at = (long long)m * down;
        long long base = at / up;
        long rest = long(at % up);
        long p = phases == up ? rest : long((long long)rest * phases / up);
        const float* row = &table[size_t(p) * size_t(taps)];
        long long from = base - half + 1;
        float acc = 0;
        if (from >= 0 && from + taps <= n) {
            const float* x = &in[size_t(from)];
            for (int j = 0; j < taps; ++j) acc += x[j] * row[j];
        } else {
            for (int j = 0; j < taps; ++j)
                if (from + j >= 0 && from + j < n) acc += in[size_t(from + j)] * row[j];
        }
        out[m * size_t(stride)] = int16_t(std::clamp(std::lround(acc), -32768L, 32767L));
    }
}

}  // namespace

const char* SoundName(Sound sound) {
    int i = int(sound);
    return i >= 0 && i < int(Sound::Count) ? SoundNames[i] : "none";
}

bool ReadWavInfo(const std::vector<unsigned char>& b, WavInfo& info, std::string& why) {
    info = WavInfo{};
    if (b.size() < 12 || std::string(b.begin(), b.begin() + 4) != "RIFF" ||
        std::string(b.begin() + 8, b.begin() + 12) != "WAVE") {
        why = "not a RIFF WAVE file";
        return false;
    }
    bool haveFormat = false;
    size_t at = 12;
    while (at + 8 <= b.size()) {
        std::string id(b.begin() + at, b.begin() + at + 4);
        size_t size = Little32(b, at + 4);
        size_t body = at + 8;
        if (size > b.size() - body) {
            why = "chunk \"" + id + "\" runs past the end of the file";
            return false;
        }
        if (id == "fmt ") {
            if (size < 16) {
                why = "format chunk too short";
                return false;
            }
            unsigned tag = Little16(b, body), channels = Little16(b, body + 2), align = Little16(b, body + 12),
                     bits = Little16(b, body + 14);
            uint32_t rate = Little32(b, body + 4);
            if (tag != 1 || bits != 16) {
                why = "not 16-bit PCM";
                return false;
            }
            if (channels < 1 || channels > 2 || align != channels * 2) {
                why = "not mono or stereo";
                return false;
            }
            if (rate < 8000 || rate > 96000) {
                why = "sample rate " + std::to_string(rate) + " out of range";
                return false;
            }
            info.channels = int(channels);
            info.rate = int(rate);
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat) {
                why = "samples before the format";
                return false;
            }
            size_t frameBytes = size_t(info.channels) * 2;
            if (size == 0 || size % frameBytes != 0) {
                why = size == 0 ? "no samples" : "a partial sample frame";
                return false;
            }
            info.frames = size / frameBytes;
            info.dataOffset = body;
            return true;
        }
        at = body + size + (size & 1);
    }
    why = haveFormat ? "no samples" : "no format chunk";
    return false;
}

void UseNullAudio(const std::string& logPath) {
    State().nullChosen = true;
    State().nullLog = logPath;
}

void UseMixerAudio() { State().nullChosen = false; }

void StartAudio() {
    AudioState& a = State();
    if (a.started) return;
    a.device = a.nullChosen ? std::make_unique<NullDevice>(a.nullLog) : MakeMixerDevice();
    std::string why;
    if (!a.device->Open(why)) {
        std::fprintf(stderr, "sound: no audio device (%s); the game plays on silently\n", why.c_str());
        a.device.reset();
        return;
    }
    a.started = true;
    ApplyVolumes();
    static bool stopAtExit = false;
    if (!stopAtExit) std::atexit(StopAudio);
    stopAtExit = true;
}

void ReadSoundFiles() {
    AudioState& a = State();
    if (!a.started || !a.device || a.reading) return;
    a.reading = true;
    // Where the files are is settled here, on the game's thread: finding a
    // game file may decide where the player's files go, which is not the
    // loader's business.
    for (int i = 0; i < int(Sound::Count); ++i)
        a.paths[i] = FindGameFile((std::string("Data\\Sounds\\") + SoundNames[i] + ".wav").c_str());
    a.format = a.device->Format();
    // With one thread only (the web page), each file is read when the game
    // first asks for its sound.
    if (SystemHasThreads()) a.loader = std::thread(LoaderThread, &a);
}

void StopAudio() {
    AudioState& a = State();
    if (a.loader.joinable()) {
        {
            std::lock_guard<std::mutex> hold(a.lock);
            a.stop = true;
        }
        a.loader.join();
    }
    // Nothing is being read now: the game's thread reads a file only inside
    // its own calls for a sound.
    std::string report;
    {
        std::lock_guard<std::mutex> hold(a.lock);
        if (a.reading) report = TakeReport(a);
        for (SoundFile& f : a.files) f = SoundFile{};
        a.read = 0;
        a.stop = false;
        a.reported = false;
    }
    if (!report.empty()) std::fputs(report.c_str(), stderr);
    if (a.device) a.device->Close();
    a.device.reset();
    a.started = false;
    a.reading = false;
    for (bool& l : a.handed) l = false;
    for (bool& l : a.loaded) l = false;
    for (bool& l : a.looping) l = false;
    a.music = Sound::Count;
}

std::vector<int16_t> ConvertSamples(const std::vector<unsigned char>& wav, const WavInfo& info, int rate,
                                    int channels) {
    size_t frames = info.frames;
    int from = info.channels;
    const unsigned char* data = wav.data() + info.dataOffset;
    auto sample = [&](size_t frame, int channel) {
        size_t at = (frame * size_t(from) + size_t(channel)) * 2;
        return float(int16_t(uint16_t(data[at] | data[at + 1] << 8)));
    };
    // The channels that differ: one for a mono device or a mono file.
    int planes = channels == 2 && from == 2 ? 2 : 1;
    std::vector<std::vector<float>> in;
    in.assign(static_cast<size_t>(planes), std::vector<float>(frames));
    for (size_t f = 0; f < frames; ++f) {
        if (planes == 2) {
            in[0][f] = sample(f, 0);
            in[1][f] = sample(f, 1);
        } else {
            in[0][f] = from == 2 ? (sample(f, 0) + sample(f, 1)) / 2 : sample(f, 0);
        }
    }
    size_t outFrames = info.rate == rate ? frames
                                         : size_t(((long long)frames * rate + info.rate / 2) / info.rate);
    std::vector<int16_t> out(outFrames * size_t(channels));
    for (int p = 0; p < planes; ++p) {
        if (info.rate == rate) {
            for (size_t f = 0; f < frames; ++f)
                out[f * size_t(channels) + size_t(p)] = int16_t(std::clamp(std::lround(in[size_t(p)][f]), -32768L, 32767L));
        } else {
            Resample(in[size_t(p)], info.rate, rate, out.data() + p, outFrames, channels);
        }
    }
    if (channels == 2 && planes == 1)
        for (size_t f = 0; f < outFrames; ++f) out[f * 2 + 1] = out[f * 2];
    return out;
}

void PlayEffect(Sound sound) {
    if (Usable(sound)) State().device->Play(sound);
}

void StartLoop(Sound sound) {
    AudioState& a = State();
    if (!Known(sound) || a.looping[int(sound)] || !Usable(sound)) return;
    a.looping[int(sound)] = true;
    a.device->Loop(sound);
}

void StopLoop(Sound sound) {
    // A loop that is on was read when it started: stopping reads nothing.
    AudioState& a = State();
    if (!Known(sound) || !a.looping[int(sound)] || !a.device) return;
    a.looping[int(sound)] = false;
    a.device->StopLoop(sound);
}

void PlayMusic(Sound music) {
    AudioState& a = State();
    if (a.music == music || !Usable(music)) return;
    a.music = music;
    a.device->Music(music);
}

void StopLevelSounds() {
    AudioState& a = State();
    if (!a.started || !a.device) return;
    for (bool& l : a.looping) l = false;
    a.device->StopEffects();
}

void PlayClick() {
    // A press held over a button asks in every frame it is held: one click.
    AudioState& a = State();
    if (a.lastClickPress == LeftButtonPresses) return;
    a.lastClickPress = LeftButtonPresses;
    PlayEffect(Sound::Click);
}

void RestartSounds() {
    // 'R' held restarts the level again and again, many times a frame: the
    // restart is heard once, from the first.
    AudioState& a = State();
    bool held = PresentsMade - a.lastRestartFrame <= 1;
    a.lastRestartFrame = PresentsMade;
    if (held) {
        StopLoop(Sound::Crackle);
        return;
    }
    StopLevelSounds();
    PlayEffect(Sound::Restart);
}

void ToggleMute() {
    Preferences& p = GamePreferences();
    p.muted = !p.muted;
    SaveGamePreferences();
    ApplyVolumes();
}

bool SoundMuted() { return GamePreferences().muted; }
