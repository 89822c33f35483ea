// The seam between the sounds the game asks for (audio.cpp) and the device
// that plays them: the mixer (audio_mixer.cpp) or the null device.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/audio.h"

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // False with the reason when there is no device to play on.
    virtual bool Open(std::string& why) = 0;
    // Takes a checked WAV file's bytes; false with the reason when it cannot.
    virtual bool Load(Sound sound, const std::vector<unsigned char>& wav, std::string& why) = 0;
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
