// The mixer's cost: the share of one core its audio thread takes while a
// level plays (the play music, the crackle of burning boxes and an effect
// every few frames), on SDL's "disk" driver writing to /dev/null, which mixes
// in real time as a sound card would take the samples.
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <chrono>
#include <string>
#include <thread>

#include "bench/bench.h"
#include "platform/audio.h"

namespace {

// Nanoseconds of CPU the process's SDL audio thread has used (from the
// scheduler's figures), or -1.
long long AudioThreadNs() {
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks) return -1;
    long long ns = -1;
    while (dirent* e = readdir(tasks)) {
        std::string base = std::string("/proc/self/task/") + e->d_name;
        std::ifstream comm(base + "/comm");
        std::string name;
        if (!std::getline(comm, name) || name.rfind("SDLAudio", 0) != 0) continue;
        std::ifstream schedstat(base + "/schedstat");
        long long onCpu = 0;
        if (schedstat >> onCpu) ns = (ns < 0 ? 0 : ns) + onCpu;
    }
    closedir(tasks);
    return ns;
}

void MixerShareBench() {
    StopAudio();
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    UseMixerAudio();
    StartAudio();
    long long before = AudioThreadNs();
    if (before < 0) {
        std::fprintf(stderr, "no SDL audio thread: no mixer figure\n");
    } else {
        const int frames = 500;  // 10 s of play at 50 frames a second
        double start = NowMs();
        PlayMusic(Sound::PlayMusic);
        StartLoop(Sound::Crackle);
        const Sound effects[] = {Sound::Jump, Sound::Land, Sound::Bounce, Sound::Ignite};
        for (int f = 0; f < frames; ++f) {
            if (f % 12 == 0) PlayEffect(effects[(f / 12) % 4]);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        double seconds = (NowMs() - start) / 1000.0;
        double share = 100.0 * double(AudioThreadNs() - before) / 1e9 / seconds;
        ReportFigure("audio thread's share of one core during play (music, crackle, an effect every 12 frames)", share,
                     "%", 0, "< 2 %");
    }
    StopAudio();
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    UseNullAudio("");
    StartAudio();
}

REGISTER_BENCH("sound: mixer thread", MixerShareBench);

}  // namespace
