// The seam between the sounds the game asks for (audio.cpp) and the device
// that plays them: the mixer (audio_mixer.cpp) or the null device.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio.h"

// The samples a device takes: 16-bit, channels interleaved, rate a second.
// No channels: the device takes the checked file as it is.
struct SampleFormat {
    int rate = 0;
    int channels = 0;
};

// A sound file as the loading thread hands it over: the checked file, or its
// samples in the device's format (the file is then let go).
struct ReadySound {
    std::vector<unsigned char> wav;
    std::vector<int16_t> samples;
};

// Every call is made on the game's thread; the loading thread only converts
// samples to the format it was given before it started.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // False with the reason when there is no device to play on.
    virtual bool Open(std::string& why) = 0;
    // What the loading thread makes the files into; asked once the device is open.
    virtual SampleFormat Format() const = 0;
    // Takes a sound (it may keep ready's buffers); false with the reason when it cannot.
    virtual bool Load(Sound sound, ReadySound& ready, std::string& why) = 0;
    virtual void Play(Sound sound) = 0;
    virtual void Loop(Sound sound) = 0;
    virtual void StopLoop(Sound sound) = 0;
    virtual void Music(Sound music) = 0;
    // Stops every effect and loop; the music plays on.
    virtual void StopEffects() = 0;
    // 0 to 100 each.
    virtual void Volumes(int music, int effects) = 0;
    virtual void Close() = 0;
};

std::unique_ptr<AudioDevice> MakeMixerDevice();
