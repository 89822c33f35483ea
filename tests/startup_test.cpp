// The start of the game: the first picture before any sound file is read,
// the profile still saved with the random numbers it always drew, a game
// folder without sounds said once, and the samples the loading thread makes
// for the device.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "profile/settings.h"
#include "tests/build_paths.h"
#include "tests/soak_script.h"
#include "tests/test_support.h"

namespace fs = std::filesystem;

namespace {

// The frames "log <frame> <text>" lines of a run's output were met in, by text.
long LoggedFrame(const std::string& out, const std::string& text) {
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string word, rest;
        long frame = -1;
        if (words >> word >> frame && word == "log" && std::getline(words >> std::ws, rest) && rest == text)
            return frame;
    }
    return -1;
}

// The headless game in a child process whose output is read as it comes.
struct LiveGame {
    pid_t pid = -1;
    int out = -1;
    std::string seen;
};

LiveGame StartLiveGame(const std::string& dir, const std::string& script, const std::string& soundLog) {
    std::string scriptPath = dir + "/input.script";
    WriteText(scriptPath, script);
    std::string errPath = dir + "/run.err";
    int pipeEnds[2];
    LiveGame game;
    if (pipe(pipeEnds) != 0) return game;
    game.pid = fork();
    if (game.pid == 0) {
        dup2(pipeEnds[1], 1);
        close(pipeEnds[0]);
        if (!std::freopen(errPath.c_str(), "w", stderr)) _exit(126);
        execl(HeadlessGame, "headless_game", "--dir", dir.c_str(), "--script", scriptPath.c_str(), "--intro",
              "manual", "--sound-log", soundLog.c_str(), "--max-frames", "20000", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeEnds[1]);
    game.out = pipeEnds[0];
    return game;
}

// Reads the game's output until it holds text or the game ends or time runs out.
bool WaitForOutput(LiveGame& game, const std::string& text, int seconds) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (game.seen.find(text) == std::string::npos) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd p{game.out, POLLIN, 0};
        if (poll(&p, 1, int(left.count())) <= 0) continue;
        char buffer[4096];
        ssize_t got = read(game.out, buffer, sizeof buffer);
        if (got <= 0) return game.seen.find(text) != std::string::npos;
        game.seen.append(buffer, size_t(got));
    }
    return true;
}

int EndLiveGame(LiveGame& game, bool kill) {
    if (kill) ::kill(game.pid, SIGKILL);
    char buffer[4096];
    for (ssize_t got; (got = read(game.out, buffer, sizeof buffer)) > 0;) game.seen.append(buffer, size_t(got));
    close(game.out);
    int status = 0;
    waitpid(game.pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The first sound the game reads is the click's. Made a pipe that gives
// nothing until the test writes into it, it holds up whoever reads it: the
// game shows its first picture and goes on drawing all the same, and once
// the file comes the click is heard in the frame the button was pressed.
TEST(Startup, TheFirstPictureComesBeforeAnySoundIsRead) {
    std::string dir = CopyGameFolder("startup-held-sound");
    std::string click = dir + "/Data/Sounds/click.wav";
    std::string bytes = ReadText(click);
    ASSERT_FALSE(bytes.empty());
    fs::remove(click);
    ASSERT_EQ(mkfifo(click.c_str(), 0600), 0);
    std::string soundLog = dir + "/sound.log";
    // The intro's background alone at frame 0, its buttons from frame 1 on.
    std::string script = "0 log first\n0 probe 110 555\n1 probe 110 555\n5 log later\n"
                         "+0 waitpixel 110 555 150 150 150\n+1 mouse 250 580\n+0 lbutton down\n+0 log pressed\n"
                         "+1 lbutton up\n" +
                         soak::MainMenuShown + "+0 log menu\n+1 close\n";
    LiveGame game = StartLiveGame(dir, script, soundLog);
    ASSERT_GT(game.pid, 0);
    bool drawing = WaitForOutput(game, "log 5 later\n", 120);
    if (!drawing) {
        EndLiveGame(game, true);
        FAIL() << "no sixth frame while click.wav could not be read:\n" << game.seen << ReadText(dir + "/run.err");
    }
    // Opening the pipe to write waits for its reader, the game's loading.
    WriteText(click, bytes);
    bool reachedMenu = WaitForOutput(game, " menu\n", 120);
    int code = EndLiveGame(game, !reachedMenu);
    ASSERT_TRUE(reachedMenu) << game.seen << ReadText(dir + "/run.err");
    EXPECT_EQ(code, 0);
    EXPECT_EQ(LoggedFrame(game.seen, "first"), 0);
    EXPECT_EQ(game.seen.find("probe 0 110 555 150 150 150\n"), std::string::npos) << game.seen;
    EXPECT_NE(game.seen.find("probe 1 110 555 150 150 150\n"), std::string::npos) << game.seen;
    std::string log = ReadText(soundLog);
    long pressed = LoggedFrame(game.seen, "pressed");
    EXPECT_NE(log.find(std::to_string(pressed) + " play click\n"), std::string::npos) << log << game.seen;
    EXPECT_NE(log.find(std::to_string(LoggedFrame(game.seen, "menu")) + " music music_menu\n"), std::string::npos)
        << log << game.seen;
    EXPECT_EQ(ReadText(dir + "/run.err").find("sound:"), std::string::npos) << ReadText(dir + "/run.err");
}

// The profile is saved after the first picture now, but still before the
// intro's fire takes its random numbers: a fresh game writes the start
// profile with the first numbers after the seed, byte for byte. (The harness's
// calendar time, the seed, is 1000000000.)
TEST(Startup, TheProfileIsSavedWithTheRandomNumbersItAlwaysDrew) {
    std::string dir = CopyGameFolder("startup-profile", {.noProfile = true, .noPlayerGhosts = true});
    RunResult r = RunHeadlessGame(dir, soak::MainMenuShown + "+0 copy Data\\settings.save " + dir +
                                           "/start.save\n+1 close\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    Settings start;
    SetStartValues(start);
    std::srand(1000000000u);
    EXPECT_EQ(ReadText(dir + "/start.save"), FormatSettingsText(start));
}

// Not one sound file: one line says so, once the loading has looked for them
// all, and the game plays on to its menu.
TEST(Startup, AGameFolderWithoutSoundsSaysSoOnce) {
    std::string dir = CopyGameFolder("startup-no-sounds");
    fs::remove_all(dir + "/Data/Sounds");
    RunResult r = RunHeadlessGame(dir, soak::MainMenuShown + "+30 close\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string said = "sound: no sounds in \"Data\\Sounds\"; the game plays on silently\n";
    size_t at = r.err.find(said);
    EXPECT_NE(at, std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("sound:", at + 1), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("sound:"), at) << r.err;
}

// A WAV file of 16-bit samples, channels interleaved.
std::vector<unsigned char> MakeWav(int rate, int channels, const std::vector<int16_t>& samples) {
    std::vector<unsigned char> b;
    auto le16 = [&](unsigned v) {
        b.push_back((unsigned char)(v & 0xff));
        b.push_back((unsigned char)(v >> 8 & 0xff));
    };
    auto le32 = [&](uint32_t v) {
        le16(v & 0xffff);
        le16(v >> 16);
    };
    uint32_t data = uint32_t(samples.size() * 2);
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    le32(36 + data);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    le32(16);
    le16(1);
    le16(unsigned(channels));
    le32(uint32_t(rate));
    le32(uint32_t(rate * channels * 2));
    le16(unsigned(channels * 2));
    le16(16);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    le32(data);
    for (int16_t s : samples) le16(uint16_t(s));
    return b;
}

std::vector<int16_t> Convert(const std::vector<unsigned char>& wav, int rate, int channels) {
    WavInfo info;
    std::string why;
    EXPECT_TRUE(ReadWavInfo(wav, info, why)) << why;
    return ConvertSamples(wav, info, rate, channels);
}

std::vector<int16_t> Sine(int rate, double hz, double amplitude, int frames) {
    std::vector<int16_t> s(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) s[size_t(i)] = int16_t(std::lround(amplitude * std::sin(2 * M_PI * hz * i / rate)));
    return s;
}

TEST(SoundSamples, ChannelsAreCopiedSharedOrMixed) {
    std::vector<int16_t> stereo = {100, -200, 32767, -32768, 7, 9, -5, 3};
    EXPECT_EQ(Convert(MakeWav(44100, 2, stereo), 44100, 2), stereo) << "the device's own format is kept as it is";
    std::vector<int16_t> mono = {1, -2, 32767, -32768};
    EXPECT_EQ(Convert(MakeWav(22050, 1, mono), 22050, 2),
              (std::vector<int16_t>{1, 1, -2, -2, 32767, 32767, -32768, -32768}));
    EXPECT_EQ(Convert(MakeWav(22050, 2, {10, 20, -32768, -32768, 32767, 32767, 4, 8}), 22050, 1),
              (std::vector<int16_t>{15, -32768, 32767, 6}));
}

// A 1 kHz tone through each change of rate: as many frames as the new rate
// makes of the time, and away from the file's two ends the tone itself, in
// time and in level.
TEST(SoundSamples, ARateChangeKeepsTheToneInTimeAndLevel) {
    struct Case {
        int from, to, channels;
    } cases[] = {{22050, 44100, 2}, {44100, 48000, 1}, {48000, 44100, 2}, {44100, 22050, 1}, {8000, 96000, 1}};
    const double amplitude = 10000;
    for (const Case& c : cases) {
        int frames = c.from / 5;  // 0.2 s
        std::vector<int16_t> out = Convert(MakeWav(c.from, 1, Sine(c.from, 1000, amplitude, frames)), c.to, c.channels);
        size_t outFrames = size_t(std::lround(double(frames) * c.to / c.from));
        ASSERT_EQ(out.size(), outFrames * size_t(c.channels)) << c.from << " to " << c.to;
        double worst = 0;
        for (size_t m = outFrames / 8; m < outFrames * 7 / 8; ++m)
            for (int ch = 0; ch < c.channels; ++ch) {
                double expected = amplitude * std::sin(2 * M_PI * 1000 * double(m) / c.to);
                worst = std::max(worst, std::abs(out[m * size_t(c.channels) + size_t(ch)] - expected));
            }
        EXPECT_LT(worst, amplitude * 0.01) << c.from << " to " << c.to;
    }
}

// A tone the lower rate cannot carry is filtered out rather than folded back
// as a false lower one; a full-scale square stays within the samples' range
// instead of wrapping round where the filter overshoots.
TEST(SoundSamples, ALowerRateFiltersAndLoudEdgesAreClamped) {
    std::vector<int16_t> high = Convert(MakeWav(44100, 1, Sine(44100, 15000, 10000, 8820)), 22050, 1);
    double sum = 0;
    size_t n = 0;
    for (size_t m = high.size() / 8; m < high.size() * 7 / 8; ++m, ++n) sum += double(high[m]) * high[m];
    EXPECT_LT(std::sqrt(sum / double(n)), 100.0) << "15 kHz heard at 22050 samples a second";

    std::vector<int16_t> square(static_cast<size_t>(2000));
    for (size_t i = 0; i < square.size(); ++i) square[i] = (i / 50) % 2 ? -32768 : 32767;
    std::vector<int16_t> up = Convert(MakeWav(22050, 1, square), 44100, 1);
    for (size_t i = 200; i + 200 < square.size(); i += 50) {
        int16_t middle = up[2 * i + 50];  // the middle of the plateau that starts at i
        if ((i / 50) % 2) EXPECT_LT(middle, -30000) << i;
        else EXPECT_GT(middle, 30000) << i;
    }
}

}  // namespace
