// The sounds asked for by the game, the files, the volumes and the null
// device (see audio.h); the mixer device is in audio_mixer.cpp.
#include "platform/audio.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/audio_device.h"
#include "platform/backend.h"
#include "platform/platform.h"
#include "platform/preferences.h"

namespace {

const char* const SoundNames[int(Sound::Count)] = {"jump",   "land",  "bounce", "ignite",  "crackle",    "caught",
                                                   "win",    "click", "fire",   "restart", "music_menu", "music_play"};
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
    bool Load(Sound, const std::vector<unsigned char>&, std::string&) override { return true; }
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

struct AudioState {
    std::unique_ptr<AudioDevice> device;
    bool nullChosen = false;
    std::string nullLog;
    bool started = false;
    bool loaded[int(Sound::Count)] = {};
    bool looping[int(Sound::Count)] = {};
    Sound music = Sound::Count;  // none
    long lastClickPress = 0;
    long lastRestartFrame = -10;
};

AudioState& State() {
    static AudioState state;
    return state;
}

bool Usable(Sound s) {
    AudioState& a = State();
    return a.started && a.device && int(s) >= 0 && s < Sound::Count && a.loaded[int(s)];
}

void ApplyVolumes() {
    AudioState& a = State();
    if (!a.started || !a.device) return;
    const Preferences& p = GamePreferences();
    a.device->Volumes(p.muted ? 0 : p.musicVolume, p.muted ? 0 : p.effectsVolume);
}

bool ReadSoundFile(const std::string& gamePath, std::vector<unsigned char>& bytes, std::string& why) {
    FILE* f = OpenGameFile(gamePath.c_str(), "rb");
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

uint32_t Little32(const std::vector<unsigned char>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
unsigned Little16(const std::vector<unsigned char>& b, size_t at) { return unsigned(b[at]) | unsigned(b[at + 1]) << 8; }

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
    std::vector<std::string> problems;
    int absent = 0;
    for (int i = 0; i < int(Sound::Count); ++i) {
        std::string path = std::string("Data\\Sounds\\") + SoundNames[i] + ".wav";
        std::vector<unsigned char> bytes;
        WavInfo info;
        why.clear();
        a.loaded[i] = ReadSoundFile(path, bytes, why) && ReadWavInfo(bytes, info, why) &&
                      a.device->Load(Sound(i), bytes, why);
        if (a.loaded[i]) continue;
        absent += why == NoSuchFile;
        problems.push_back("sound: cannot use \"" + path + "\" (" + why + "); the game plays on without it\n");
    }
    if (absent == int(Sound::Count))
        std::fprintf(stderr, "sound: no sounds in \"Data\\Sounds\"; the game plays on silently\n");
    else
        for (const std::string& line : problems) std::fputs(line.c_str(), stderr);
    ApplyVolumes();
    static bool stopAtExit = false;
    if (!stopAtExit) std::atexit(StopAudio);
    stopAtExit = true;
}

void StopAudio() {
    AudioState& a = State();
    if (a.device) a.device->Close();
    a.device.reset();
    a.started = false;
    for (bool& l : a.loaded) l = false;
    for (bool& l : a.looping) l = false;
    a.music = Sound::Count;
}

void PlayEffect(Sound sound) {
    if (Usable(sound)) State().device->Play(sound);
}

void StartLoop(Sound sound) {
    AudioState& a = State();
    if (!Usable(sound) || a.looping[int(sound)]) return;
    a.looping[int(sound)] = true;
    a.device->Loop(sound);
}

void StopLoop(Sound sound) {
    AudioState& a = State();
    if (!Usable(sound) || !a.looping[int(sound)]) return;
    a.looping[int(sound)] = false;
    a.device->StopLoop(sound);
}

void PlayMusic(Sound music) {
    AudioState& a = State();
    if (!Usable(music) || a.music == music) return;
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
