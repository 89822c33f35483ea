// The game's sounds. The game asks for them by what happened; the platform
// owns the device: SDL_mixer for players, and for headless runs a null device
// that only writes down what was asked, with the frame it was asked in.
//
// Every sound is a file "Data\Sounds\<name>.wav" (16-bit PCM, mono or
// stereo). A missing or damaged file, or no audio device, is said once on
// standard error (the files once all are read, or those read so far when the
// sound stops first) and the game plays on without it. The files are read and
// made into the device's samples on a loading thread of their own, started
// once the game's first picture shows, in the order the game first needs
// them; asking for a sound hands it to the mixer, and only a sound asked for
// before its file was read waits, for that file alone.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

enum class Sound : int {
    Jump,
    Land,
    Bounce,
    Ignite,    // a box catches fire
    Crackle,   // loop: while boxes burn
    Caught,    // a guard caught the punk
    Win,
    Click,     // a button pressed in the menus
    Fire,      // loop: the intro's fire
    Restart,
    MenuMusic, // loop
    PlayMusic, // loop
    Count
};

// "jump", "land", ... "music_menu", "music_play": the file's name without ".wav".
const char* SoundName(Sound sound);

// A one-shot effect, from its start.
void PlayEffect(Sound sound);
// A looping effect (Crackle, Fire): on until StopLoop; asking again changes nothing.
void StartLoop(Sound sound);
void StopLoop(Sound sound);
// The music (MenuMusic, PlayMusic): switches to it unless it already plays.
void PlayMusic(Sound music);
// Stops every effect and loop, not the music: a restart, an attempt's end.
void StopLevelSounds();
// A button press in the menus: one click a press of the left button, however
// many frames the press is held over a button.
void PlayClick();
// A restart: stops the level's sounds and plays the restart sound, once for
// restarts that follow each other while 'R' is held.
void RestartSounds();

// 'M': mute or unmute everything; kept in the preferences.
void ToggleMute();
bool SoundMuted();

// The device, chosen before the window opens: the mixer (the default), or
// the null device writing "<frame> <what> <sound>" lines into logPath (none
// when empty).
void UseNullAudio(const std::string& logPath);
void UseMixerAudio();
// Opens the device; the window calls it once it is open. Reads no file.
void StartAudio();
// Starts reading the sound files on the loading thread (once a device is
// open; again after StopAudio). The game calls it after its first picture;
// the first sound asked for starts it too.
void ReadSoundFiles();
// Stops the loading thread, says what it found wrong so far, closes the
// device and frees the sounds (also done at exit).
void StopAudio();

// A WAV file as the game takes it: RIFF, 16-bit PCM, 1 or 2 channels, 8000
// to 96000 samples a second, a whole number of sample frames. Chunks it does
// not know are skipped. False with the reason for anything else.
struct WavInfo {
    int channels = 0;
    int rate = 0;
    size_t frames = 0;
    size_t dataOffset = 0;  // where the samples start in the file
};
bool ReadWavInfo(const std::vector<unsigned char>& bytes, WavInfo& info, std::string& why);

// A checked WAV file's samples as a device plays them: 16-bit, `channels` (1
// or 2) interleaved, `rate` a second. Mono goes to both sides, stereo is
// averaged into mono, and another rate is met by a windowed-sinc filter. Uses
// nothing but its arguments, so the loading thread may run it.
std::vector<int16_t> ConvertSamples(const std::vector<unsigned char>& wav, const WavInfo& info, int rate,
                                    int channels);
