// The sounds played through SDL_mixer: the music and the two looping effects
// on channels of their own, the one-shot effects on the rest. The loading
// thread makes the files into the device's own samples, which the mixer plays
// as they are; only a device in a format the loading thread does not make
// (more than two channels) has the mixer convert the files, here.
#include <SDL.h>
#include <SDL_mixer.h>

#include <utility>

#include "platform/audio_device.h"

namespace {

enum : int { MusicChannel = 0, CrackleChannel = 1, FireChannel = 2, ReservedChannels = 3, AllChannels = 16 };
const int MusicFadeMs = 300;

int LoopChannel(Sound s) { return s == Sound::Fire ? FireChannel : CrackleChannel; }

class MixerDevice : public AudioDevice {
public:
    bool Open(std::string& why) override {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            why = SDL_GetError();
            return false;
        }
        // 1024 sample frames: 23 ms a buffer, small enough that a sound starts
        // within a frame or two of its event.
        if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
            why = Mix_GetError();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        open_ = true;
        Mix_AllocateChannels(AllChannels);
        Mix_ReserveChannels(ReservedChannels);
        int rate = 0, channels = 0;
        Uint16 format = 0;
        if (Mix_QuerySpec(&rate, &format, &channels) != 0 && format == AUDIO_S16SYS && channels >= 1 && channels <= 2)
            format_ = SampleFormat{rate, channels};
        return true;
    }
    SampleFormat Format() const override { return format_; }
    bool Load(Sound sound, ReadySound& ready, std::string& why) override {
        Mix_Chunk* chunk = nullptr;
        if (format_.channels > 0) {
            // The samples stay with the device: a chunk made so only points at them.
            samples_[int(sound)] = std::move(ready.samples);
            std::vector<int16_t>& s = samples_[int(sound)];
            chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(s.data()), Uint32(s.size() * sizeof(int16_t)));
        } else {
            SDL_RWops* rw = SDL_RWFromConstMem(ready.wav.data(), int(ready.wav.size()));
            chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
        }
        if (!chunk) {
            why = Mix_GetError();
            samples_[int(sound)] = {};
            return false;
        }
        chunks_[int(sound)] = chunk;
        return true;
    }
    void Play(Sound s) override { Mix_PlayChannel(-1, chunks_[int(s)], 0); }
    void Loop(Sound s) override { Mix_PlayChannel(LoopChannel(s), chunks_[int(s)], -1); }
    void StopLoop(Sound s) override { Mix_HaltChannel(LoopChannel(s)); }
    void Music(Sound s) override { Mix_FadeInChannel(MusicChannel, chunks_[int(s)], -1, MusicFadeMs); }
    void StopEffects() override {
        for (int ch = MusicChannel + 1; ch < AllChannels; ++ch) Mix_HaltChannel(ch);
    }
    void Volumes(int music, int effects) override {
        Mix_Volume(MusicChannel, music * MIX_MAX_VOLUME / 100);
        for (int ch = MusicChannel + 1; ch < AllChannels; ++ch) Mix_Volume(ch, effects * MIX_MAX_VOLUME / 100);
    }
    void Close() override {
        if (!open_) return;
        Mix_HaltChannel(-1);
        for (Mix_Chunk*& c : chunks_) {
            if (c) Mix_FreeChunk(c);
            c = nullptr;
        }
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        for (std::vector<int16_t>& s : samples_) s = {};
        open_ = false;
    }
    ~MixerDevice() override { Close(); }

private:
    bool open_ = false;
    SampleFormat format_;
    Mix_Chunk* chunks_[int(Sound::Count)] = {};
    std::vector<int16_t> samples_[int(Sound::Count)];
};

}  // namespace

std::unique_ptr<AudioDevice> MakeMixerDevice() { return std::make_unique<MixerDevice>(); }
