// The game's sounds: what it asks for and in which frame (the null device's
// log, through the real entry), mute, missing and damaged files, no device,
// and real samples out of SDL's "disk" audio driver.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "game/play.h"
#include "platform/audio.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "tests/build_paths.h"
#include "tests/soak_script.h"
#include "tests/test_support.h"
#include "world/level.h"
#include "world/skin.h"

namespace fs = std::filesystem;

namespace {

using soak::Click;
using soak::LevelScreenShown;
using soak::ListShown;
using soak::MainMenuShown;
using soak::PackMenuShown;
const std::string ResultScreenShown = "+0 waitregion 100 260 900 440 143 73 73 0\n";

struct Asked {
    long frame;
    std::string what, name;
};

std::vector<Asked> ReadSoundLog(const std::string& path) {
    std::vector<Asked> log;
    std::istringstream in(ReadText(path));
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        Asked a;
        words >> a.frame >> a.what;
        std::getline(words >> std::ws, a.name);
        log.push_back(a);
    }
    return log;
}

std::vector<long> FramesOf(const std::vector<Asked>& log, const std::string& what, const std::string& name) {
    std::vector<long> frames;
    for (const Asked& a : log)
        if (a.what == what && a.name == name) frames.push_back(a.frame);
    return frames;
}

// The frame a script's "log <text>" line was met in.
long LoggedFrame(const std::string& out, const std::string& text) {
    std::istringstream in(out);
    std::string word, rest;
    long frame = -1;
    while (in >> word) {
        if (word != "log") continue;
        long f;
        in >> f;
        std::getline(in >> std::ws, rest);
        if (rest == text) frame = f;
    }
    return frame;
}

// The new pack's level n ("Easy" 1-8) from the main menu, up to its screen.
std::string ToLevelScreen(int n) {
    return MainMenuShown + Click(500, 150) + PackMenuShown + Click(500, 250) + ListShown + Click(500, 50 + 100 * (n - 1)) +
           LevelScreenShown;
}

// Level 1's stored solution, pressed from the level screen's "Play".
std::string Level1Solution() {
    return "+1 mouse 880 765\n" +
           CommandOutput("'" + LevelToolPath() + "' script '" + SourceDir +
                         "/levels/ZB_V.R.N/level1' --first-frame 0 --after '+0 lbutton down'") +
           "+1 lbutton up\n";
}

TEST(SoundEvents, Level1FromTheMenusAsksForEachSoundInItsFrame) {
    std::string dir = CopyGameFolder("sound-level1");
    std::string logPath = dir + "/sound.log";
    std::string s = MainMenuShown + "+0 log menu\n" + ToLevelScreen(1) + Level1Solution() + ResultScreenShown;
    s += "+5 log restart\n+0 key R down\n+40ms key R up\n+30 key Z down\n+1 key Z up\n" + PackMenuShown + "+1 close\n";
    RunResult r = RunHeadlessGame(dir, s, 20000, "--sound-log " + logPath);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<Asked> log = ReadSoundLog(logPath);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front().what, "volume");
    EXPECT_EQ(log.front().name, "80 100");

    // The intro's fire roars while it loads, and the menus' music starts with the menu.
    long menu = LoggedFrame(r.out, "menu");
    std::vector<long> fireOn = FramesOf(log, "loop", "fire"), fireOff = FramesOf(log, "stop", "fire");
    ASSERT_EQ(fireOn.size(), 1u);
    ASSERT_EQ(fireOff.size(), 1u);
    EXPECT_LT(fireOn[0], fireOff[0]);
    EXPECT_EQ(FramesOf(log, "music", "music_menu").front(), menu);
    // One click a press: "Cool Fire", "Play", "Easy", the level's tile and its "Play".
    std::vector<long> clicks = FramesOf(log, "play", "click");
    EXPECT_EQ(clicks.size(), 5u);
    // The level: its music from the first frame, in which the punk jumps (the
    // solution holds Right and Up from the start).
    std::vector<long> playMusic = FramesOf(log, "music", "music_play");
    ASSERT_EQ(playMusic.size(), 1u);
    EXPECT_EQ(clicks.back(), playMusic[0]);
    std::vector<long> jumps = FramesOf(log, "play", "jump"), lands = FramesOf(log, "play", "land");
    ASSERT_FALSE(jumps.empty());
    EXPECT_EQ(jumps.front(), playMusic[0]);
    EXPECT_FALSE(lands.empty());
    for (long f : lands) EXPECT_GT(f, jumps.front());
    // The win sounds with the win screen's first frame, the frame in which the
    // solution reaches the exit, after the level's sounds stop.
    std::string verify = CommandOutput("'" + LevelToolPath() + "' verify '" + SourceDir + "/levels/ZB_V.R.N/level1'");
    size_t at = verify.find("win at headless: ");
    ASSERT_NE(at, std::string::npos) << verify;
    long won = playMusic[0] + std::atol(verify.c_str() + at + 17) - 1;
    EXPECT_EQ(FramesOf(log, "play", "win"), std::vector<long>{won});
    EXPECT_EQ(FramesOf(log, "stopall", "").front(), won);
    // 'R', held over many restarts, is heard once, in the frame it was pressed.
    // (The log line looks at a frame already drawn: the key goes into the next.)
    EXPECT_EQ(FramesOf(log, "play", "restart"), std::vector<long>{LoggedFrame(r.out, "restart") + 1});
    // 'Z': back to the menus' music.
    EXPECT_EQ(FramesOf(log, "music", "music_menu").size(), 2u);
    EXPECT_TRUE(FramesOf(log, "play", "caught").empty());
    EXPECT_EQ(r.err.find("sound:"), std::string::npos) << r.err;
}

// 'M' in the menus mutes (kept in the preferences, not the profile); the
// guard of level 5 catches the punk and is heard with the loss screen; 'M'
// again brings the volumes back.
TEST(SoundEvents, MuteAndAGuardsCatch) {
    std::string dir = CopyGameFolder("sound-guard");
    std::string logPath = dir + "/sound.log";
    std::string s = "+1 key M down\n+1 key M up\n+1 copy Data\\preferences.txt " + dir + "/muted.txt\n";
    s += ToLevelScreen(5) + Click(880, 765) + "+5 key RIGHT down\n" + ResultScreenShown + "+0 log lost\n";
    s += "+0 key RIGHT up\n+1 key M down\n+1 key M up\n+1 key Z down\n+1 key Z up\n" + PackMenuShown + "+1 close\n";
    RunResult r = RunHeadlessGame(dir, s, 20000, "--sound-log " + logPath);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<Asked> log = ReadSoundLog(logPath);
    std::vector<std::string> levels;
    for (const Asked& a : log)
        if (a.what == "volume") levels.push_back(a.name);
    EXPECT_EQ(levels, (std::vector<std::string>{"80 100", "0 0", "80 100"}));
    EXPECT_NE(ReadText(dir + "/muted.txt").find("mute 1\n"), std::string::npos);
    EXPECT_NE(ReadText(dir + "/Data/preferences.txt").find("mute 0\n"), std::string::npos);
    // Muted, the game still asks for its sounds, so unmuting finds the music on.
    long lost = LoggedFrame(r.out, "lost");
    EXPECT_EQ(FramesOf(log, "play", "caught"), std::vector<long>{lost});
    EXPECT_EQ(FramesOf(log, "stopall", "").front(), lost);
    EXPECT_TRUE(FramesOf(log, "play", "win").empty());
    EXPECT_EQ(FramesOf(log, "music", "music_play").size(), 1u);
}

// A box's ignition is asked for in the very frame it catches fire, and the
// crackle lasts from the first until the attempt ends. In this process, so
// that each frame's boxes can be looked at.
TEST(SoundEvents, BoxesIgniteInTheFrameTheyCatchFire) {
    EnsureHeadlessGl();
    fs::path previous = fs::current_path();
    std::string dir = CopyGameFolder("sound-boxes");
    fs::current_path(dir);
    std::string logPath = dir + "/sound.log";
    StopAudio();
    UseNullAudio(logPath);
    StartAudio();

    struct Run {
        int frames;
        std::string keys;
    };
    std::vector<Run> solution;
    std::ifstream in(std::string(SourceDir) + "/levels/ZB_V.R.N/level2/solution.txt");
    for (Run run; in >> run.frames >> run.keys;) solution.push_back(run);
    ASSERT_FALSE(solution.empty());

    Settings settings;
    SetStartSettings(settings);
    Skin skin{};
    LoadSkin(skin, settings);
    auto level = std::make_unique<Level>();
    InitLevel(*level);
    std::string folder = "Data\\levels\\ZB_V.R.N\\level2";
    double start = LoadLevel(*level, folder.c_str(), settings);
    std::vector<long> caughtFire;  // the frame each box started to burn in
    std::vector<bool> burning(level->boxCount, false);
    long first = PresentedFrames();
    auto keysAt = [&](long frame) {
        long n = frame - first;
        for (const Run& run : solution) {
            if (n < run.frames) return run.keys;
            n -= run.frames;
        }
        return std::string("-");
    };
    auto press = [](const std::string& keys) {
        SetKey(VK_LEFT, keys.find('L') != std::string::npos);
        SetKey(VK_RIGHT, keys.find('R') != std::string::npos);
        SetKey(VK_UP, keys.find('U') != std::string::npos);
    };
    press(keysAt(first));
    SetPresentHook([&](long frame) {
        // Frame frame - 1 was just shown: it drew the boxes that burn now.
        for (int i = 0; i < level->boxCount; ++i)
            if (level->boxes[i].burning && !burning[i]) {
                burning[i] = true;
                caughtFire.push_back(frame - 1);
            }
        press(keysAt(frame));
    });
    int menuReturns = 0;
    std::vector<GhostFrame> run;
    int outcome = PlayAttempt(*level, skin, settings, start, menuReturns, run);
    SetPresentHook(nullptr);
    press("-");
    EXPECT_EQ(outcome, AttemptWin);

    StopAudio();
    UseNullAudio("");
    StartAudio();
    FreeLevelGhost(*level);
    FreeSkin(skin);
    FreePunkSprites(settings);
    fs::current_path(previous);

    std::vector<Asked> log = ReadSoundLog(logPath);
    ASSERT_EQ(caughtFire.size(), size_t(level->boxCount));
    EXPECT_EQ(FramesOf(log, "play", "ignite"), caughtFire);
    EXPECT_EQ(FramesOf(log, "loop", "crackle"), std::vector<long>{caughtFire.front()});
    // The win ends the attempt: the crackle stops with everything else.
    std::vector<long> stops = FramesOf(log, "stopall", "");
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_GT(stops[0], caughtFire.back());
}

// Files the game takes and refuses, and random damage that must never crash
// the reader.
TEST(SoundFiles, WavReaderTakesPlainPcmAndRefusesDamage) {
    auto le16 = [](std::vector<unsigned char>& b, unsigned v) {
        b.push_back(v & 0xff);
        b.push_back(v >> 8 & 0xff);
    };
    auto le32 = [&](std::vector<unsigned char>& b, uint32_t v) {
        le16(b, v & 0xffff);
        le16(b, v >> 16);
    };
    auto chunk = [&](std::vector<unsigned char>& b, const char* id, const std::vector<unsigned char>& body) {
        b.insert(b.end(), id, id + 4);
        le32(b, uint32_t(body.size()));
        b.insert(b.end(), body.begin(), body.end());
        if (body.size() & 1) b.push_back(0);
    };
    auto format = [&](unsigned tag, unsigned channels, uint32_t rate, unsigned bits) {
        std::vector<unsigned char> f;
        le16(f, tag);
        le16(f, channels);
        le32(f, rate);
        le32(f, rate * channels * bits / 8);
        le16(f, channels * bits / 8);
        le16(f, bits);
        return f;
    };
    auto wav = [&](const std::vector<std::pair<const char*, std::vector<unsigned char>>>& chunks) {
        std::vector<unsigned char> b = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
        for (const auto& c : chunks) chunk(b, c.first, c.second);
        uint32_t size = uint32_t(b.size() - 8);
        for (int i = 0; i < 4; ++i) b[4 + i] = (size >> (8 * i)) & 0xff;
        return b;
    };
    std::vector<unsigned char> samples(400, 7), odd(401, 7);
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
        bool taken;
        int channels;
    } cases[] = {
        {"mono", wav({{"fmt ", format(1, 1, 22050, 16)}, {"data", samples}}), true, 1},
        {"stereo, a list chunk first", wav({{"LIST", {1, 2, 3}}, {"fmt ", format(1, 2, 44100, 16)}, {"data", samples}}), true, 2},
        {"8-bit", wav({{"fmt ", format(1, 1, 22050, 8)}, {"data", samples}}), false, 0},
        {"float", wav({{"fmt ", format(3, 1, 22050, 16)}, {"data", samples}}), false, 0},
        {"three channels", wav({{"fmt ", format(1, 3, 22050, 16)}, {"data", std::vector<unsigned char>(402, 1)}}), false, 0},
        {"rate 0", wav({{"fmt ", format(1, 1, 0, 16)}, {"data", samples}}), false, 0},
        {"data before format", wav({{"data", samples}, {"fmt ", format(1, 1, 22050, 16)}}), false, 0},
        {"no data", wav({{"fmt ", format(1, 1, 22050, 16)}}), false, 0},
        {"empty data", wav({{"fmt ", format(1, 1, 22050, 16)}, {"data", {}}}), false, 0},
        {"half a sample", wav({{"fmt ", format(1, 1, 22050, 16)}, {"data", odd}}), false, 0},
        {"short format", wav({{"fmt ", {1, 0, 1, 0}}, {"data", samples}}), false, 0},
        {"not RIFF", std::vector<unsigned char>(100, 'x'), false, 0},
        {"empty file", {}, false, 0},
    };
    for (const Case& c : cases) {
        WavInfo info;
        std::string why;
        EXPECT_EQ(ReadWavInfo(c.bytes, info, why), c.taken) << c.what << ": " << why;
        if (c.taken) {
            EXPECT_EQ(info.channels, c.channels) << c.what;
            EXPECT_EQ(info.frames, 400u / (2 * c.channels)) << c.what;
        } else {
            EXPECT_FALSE(why.empty()) << c.what;
        }
    }
    // A data chunk that claims more than the file holds, cut anywhere.
    std::vector<unsigned char> good = cases[0].bytes;
    for (size_t cut = 0; cut < good.size(); cut += 7) {
        std::vector<unsigned char> part(good.begin(), good.begin() + cut);
        WavInfo info;
        std::string why;
        EXPECT_FALSE(ReadWavInfo(part, info, why)) << "cut at " << cut;
    }
    // Random damage: whatever is taken lies inside the file.
    std::mt19937 random(5);
    for (int i = 0; i < 3000; ++i) {
        std::vector<unsigned char> b = good;
        for (int n = 0; n < 4; ++n) b[random() % 60] = static_cast<unsigned char>(random());
        WavInfo info;
        std::string why;
        if (ReadWavInfo(b, info, why))
            EXPECT_LE(info.dataOffset + info.frames * info.channels * 2, b.size());
    }
}

// A missing file, a damaged one and one that claims more samples than it
// holds: each is named once on standard error, and level 1 is won all the same.
TEST(SoundFiles, MissingAndDamagedFilesLeaveTheGamePlaying) {
    std::string dir = CopyGameFolder("sound-damaged");
    std::string sounds = dir + "/Data/Sounds/";
    fs::remove(sounds + "jump.wav");
    WriteText(sounds + "land.wav", "RIFF and then nothing like a wave");
    std::string win = ReadText(sounds + "win.wav");
    WriteText(sounds + "win.wav", win.substr(0, win.size() / 2));  // cut in half: its data runs past the end
    std::string logPath = dir + "/sound.log";
    for (const char* device : {"--sound-log", "--mixer-audio"}) {
        std::string args = std::string(device) + (device == std::string("--sound-log") ? " " + logPath : "");
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        RunResult r = RunHeadlessGame(dir, ToLevelScreen(1) + Level1Solution() + ResultScreenShown + "+1 close\n",
                                      20000, args);
        unsetenv("SDL_AUDIODRIVER");
        ASSERT_EQ(r.exitCode, 0) << device << "\n" << r.err;
        for (const char* name : {"jump.wav", "land.wav", "win.wav"}) {
            std::string said = std::string("\"Data\\Sounds\\") + name + "\"";
            size_t at = r.err.find(said);
            EXPECT_NE(at, std::string::npos) << device << ": " << name << "\n" << r.err;
            EXPECT_EQ(r.err.find(said, at + 1), std::string::npos) << device << ": said twice\n" << r.err;
        }
        EXPECT_NE(r.err.find("no such file"), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("click.wav"), std::string::npos) << r.err;
    }
    std::vector<Asked> log = ReadSoundLog(logPath);
    EXPECT_TRUE(FramesOf(log, "play", "jump").empty());
    EXPECT_FALSE(FramesOf(log, "play", "click").empty());
}

// No audio device at all: said once, and the game plays on.
TEST(SoundFiles, NoDeviceLeavesTheGamePlaying) {
    std::string dir = CopyGameFolder("sound-nodevice");
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    RunResult r = RunHeadlessGame(dir, ToLevelScreen(1) + Level1Solution() + ResultScreenShown + "+1 close\n", 20000,
                                  "--mixer-audio");
    unsetenv("SDL_AUDIODRIVER");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    size_t at = r.err.find("sound: no audio device");
    EXPECT_NE(at, std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("sound:", at + 1), std::string::npos) << r.err;
    EXPECT_NE(ReadText(dir + "/Data/settings.save").size(), 0u);
}

// Through SDL_mixer and SDL's "disk" driver, at the real clock: the music and
// every sound but the punk's are left out, so what comes out while level 1
// starts is the jump (and the landing after it), and it is not silence.
TEST(SoundOutput, TheDiskDriverCarriesRealSamplesDuringAJump) {
    std::string dir = CopyGameFolder("sound-disk");
    for (const char* name : {"click", "fire", "music_menu", "music_play", "win", "restart"})
        fs::remove(dir + "/Data/Sounds/" + name + ".wav");
    std::string raw = dir + "/out.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
    // The solution's first keys (Right and Up) held for a second of play: the
    // jump, and the landing that follows it.
    std::string s = ToLevelScreen(1) + "+1 mouse 880 765\n+0 lbutton down\n+0 key RIGHT down\n+0 key UP down\n" +
                    "+1 lbutton up\n+50 key UP up\n+0 key RIGHT up\n+1 close\n";
    RunResult r = RunHeadlessGame(dir, s, 20000, "--mixer-audio --real-clock --intro fast");
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::string bytes = ReadText(raw);
    ASSERT_GT(bytes.size(), 44100u) << r.err;  // more than a quarter second of 16-bit stereo
    int loudest = 0;
    size_t loud = 0;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        int v = int16_t(uint16_t(uint8_t(bytes[i])) | uint16_t(uint8_t(bytes[i + 1])) << 8);
        loudest = std::max(loudest, std::abs(v));
        loud += std::abs(v) > 1000;
    }
    EXPECT_GT(loudest, 8000);
    EXPECT_GT(loud, 2000u);  // more than a click's worth of samples
}

}  // namespace
