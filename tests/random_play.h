// Random play from a seed, through the real entry: keys, pointer moves and
// clicks (mostly on the game's buttons), window sizes, fullscreen and a
// gamepad plugged in, pressed and pulled out. Every `checkEvery` frames the
// script records the memory and the GL error and copies the profile out, so
// that the caller can check it parses whole. The same seed gives the same
// script, and the game on its virtual clock plays it the same way, so a
// failing seed replays exactly. Shared by the test (a short run) and the
// benchmark (a long one).
#pragma once
#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace randomplay {

// A small generator of our own, so the script is the same on every system.
struct Random {
    uint64_t state;
    uint32_t Next() {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return uint32_t(state >> 33);
    }
    int Below(int n) { return n > 0 ? int(Next() % uint32_t(n)) : 0; }
    int Between(int low, int high) { return low + Below(high - low + 1); }
};

// Centres of buttons across the screens (main menu, pack menu and lists,
// level screen, options, the customization screens' Back and OK).
inline const int Buttons[][2] = {
    {500, 150}, {500, 250}, {500, 350}, {500, 450}, {500, 550}, {70, 765},  {880, 765}, {500, 50},
    {500, 150}, {62, 362},  {582, 262}, {250, 605}, {750, 605}, {600, 680}, {700, 580}, {82, 612},
    {350, 524}, {600, 400}, {500, 300}, {250, 580}, {750, 580},
};
inline const char* const Keys[] = {"LEFT", "RIGHT", "UP", "DOWN", "SPACE", "R", "Z", "LEFT", "RIGHT", "UP"};
inline const char* const PadButtons[] = {"A", "B", "X", "Y", "DPLEFT", "DPRIGHT", "DPUP", "DPDOWN"};
inline const int Windows[][3] = {{1000, 800, 1}, {1366, 768, 1}, {640, 480, 1}, {700, 900, 2}, {3840, 2160, 1}};

// "Exit" on the main menu ends the game: no click lands there.
inline bool OnExit(int x, int y) { return x >= 395 && x <= 605 && y >= 620 && y <= 680; }

inline std::string Script(uint64_t seed, long frames, long checkEvery, const std::string& copies) {
    Random r{seed * 2654435761u + 1};
    // Units of lines, put in frame order at the end (the script runs in file
    // order). A unit is an event at a frame and what follows it: a key let go
    // some frames after its press comes right after the press. 'R' is let go
    // in game time, since the game restarts a level without showing a frame
    // for as long as it is held.
    std::vector<std::pair<long, std::string>> events;
    struct Lines {
        std::vector<std::pair<long, std::string>>& events;
        Lines& operator+=(const std::string& text) {
            if (text[0] == '+') events.back().second += text;
            else events.emplace_back(std::stol(text), text);
            return *this;
        }
    } s{events};
    auto later = [&](int low, int high) { return "+" + std::to_string(r.Between(low, high)) + " "; };
    auto laterMs = [&](int low, int high) { return "+" + std::to_string(r.Between(low, high)) + "ms "; };
    s += "0 log seed " + std::to_string(seed) + "\n";
    long frame = 0, nextCheck = checkEvery;
    int check = 0;
    bool pad = false;
    auto at = [&](long f) { return std::to_string(f) + " "; };
    while (frame < frames) {
        frame += r.Between(1, 12);
        if (frame >= nextCheck) {
            s += at(nextCheck) + "memory\n" + at(nextCheck) + "copy Data\\settings.save " + copies + "/settings-" +
                 std::to_string(check++) + ".save\n";
            nextCheck += checkEvery;
        }
        int what = r.Below(100);
        if (what < 35) {
            const char* key = Keys[r.Below(int(std::size(Keys)))];
            s += at(frame) + "key " + key + " down\n";
            s += (key[0] == 'R' && key[1] == 0 ? laterMs(10, 100) : later(1, 40)) + "key " + key + " up\n";
        } else if (what < 70) {
            int x, y;
            do {
                bool onButton = r.Below(4) != 0;
                const int* b = Buttons[r.Below(int(std::size(Buttons)))];
                x = onButton ? b[0] + r.Between(-20, 20) : r.Below(1000);
                y = onButton ? b[1] + r.Between(-10, 10) : r.Below(800);
            } while (OnExit(x, y));
            s += at(frame) + "mouse " + std::to_string(x) + " " + std::to_string(y) + "\n";
            if (r.Below(3) != 0) {
                s += at(frame) + "lbutton down\n";
                s += later(0, 8) + "lbutton up\n";
            }
        } else if (what < 78) {
            const int* w = Windows[r.Below(int(std::size(Windows)))];
            s += at(frame) + "window " + std::to_string(w[0]) + " " + std::to_string(w[1]) + " " +
                 std::to_string(w[2]) + "\n";
        } else if (what < 82) {
            s += at(frame) + "fullscreen " + (r.Below(2) ? "on" : "off") + "\n";
        } else if (what < 85) {
            s += at(frame) + (pad ? "pad detach\n" : "pad attach\n");
            pad = !pad;
        } else if (what < 95) {
            const char* button = PadButtons[r.Below(int(std::size(PadButtons)))];
            s += at(frame) + "pad button " + button + " down\n";
            s += (button[0] == 'Y' ? laterMs(10, 100) : later(1, 30)) + "pad button " + button + " up\n";
        } else {
            s += at(frame) + "pad axis " + (r.Below(2) ? "LEFTX " : "LEFTY ") +
                 std::to_string(r.Between(-32768, 32767)) + "\n";
            s += later(5, 60) + "pad axis LEFTX 0\n";
            s += "+0 pad axis LEFTY 0\n";
        }
    }
    s += at(frames) + "memory\n" + at(frames) + "copy Data\\settings.save " + copies + "/settings-" +
         std::to_string(check) + ".save\n" + at(frames + 1) + "close\n";
    std::stable_sort(events.begin(), events.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string text;
    for (const auto& unit : events) text += unit.second;
    return text;
}

}  // namespace randomplay
