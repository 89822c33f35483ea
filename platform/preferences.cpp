/*
 * Turns the player's preferences into lines of text and back, and holds the one set this run
 * shares. Loading starts from the struct's defaults and lets a line replace its value once that
 * value passes its range check, so an absent or partly damaged file still gives a usable set.
 * Changes to the shared set stay in memory until a save writes them.
 */
#include "platform/preferences.h"

#include <cstdio>
#include <sstream>

#include "platform/platform.h"

namespace {

const char* const PreferencesPath = "Data\\preferences.txt";
// Window sizes outside these are taken for damage.
const int SmallestWindow = 100, LargestWindow = 16384;

}  // namespace

void ParsePreferences(const std::string& text, Preferences& preferences) {
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream in(line);
        std::string name;
        if (!(in >> name)) continue;
        if (name == "window") {
            int w = 0, h = 0;
            // Both numbers must pass before either is stored: "window 800" or "window 50 600"
            // leaves the earlier size untouched.
            if (in >> w >> h && w >= SmallestWindow && h >= SmallestWindow && w <= LargestWindow &&
                h <= LargestWindow) {
                preferences.windowWidth = w;
                preferences.windowHeight = h;
            }
        } else if (name == "fullscreen" || name == "mute") {
            int on = 0;
            if (in >> on && (on == 0 || on == 1)) (name == "mute" ? preferences.muted : preferences.fullscreen) = on == 1;
        } else if (name == "music" || name == "effects") {
            int volume = 0;
            if (in >> volume && volume >= 0 && volume <= 100)
                (name == "music" ? preferences.musicVolume : preferences.effectsVolume) = volume;
        } else if (name == "key" || name == "pad") {
            std::string rest;
            std::getline(in, rest);
            ReadControlLine(name, rest, preferences.controls);
        }
    }
    // Waits for the last line, since a later key or pad line may still change the controls.
    SettleControls(preferences.controls);
}

std::string FormatPreferences(const Preferences& preferences) {
    std::string text;
    // A size of 0 means none was chosen; with no line written, the next load finds none either.
    if (preferences.windowWidth > 0 && preferences.windowHeight > 0)
        text += "window " + std::to_string(preferences.windowWidth) + " " + std::to_string(preferences.windowHeight) +
                "\n";
    text += std::string("fullscreen ") + (preferences.fullscreen ? "1" : "0") + "\n";
    text += "music " + std::to_string(preferences.musicVolume) + "\n";
    text += "effects " + std::to_string(preferences.effectsVolume) + "\n";
    text += std::string("mute ") + (preferences.muted ? "1" : "0") + "\n";
    return text + FormatControls(preferences.controls);
}

Preferences LoadPreferences() {
    Preferences preferences;
    FILE* f = OpenGameFile(PreferencesPath, "rb");
    if (!f) return preferences;
    std::string text;
    char buffer[1024];
    size_t got;
    // A preferences file is a few lines; a huge one is read no further.
    while (text.size() < 65536 && (got = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, got);
    std::fclose(f);
    ParsePreferences(text, preferences);
    return preferences;
}

bool SavePreferences(const Preferences& preferences) {
    return WriteGameFileAtomically(PreferencesPath, FormatPreferences(preferences));
}

Preferences& GamePreferences() {
    // Loaded on the first call and kept until the program ends; callers get a reference, so a
    // change by one is seen by the others.
    static Preferences preferences = LoadPreferences();
    return preferences;
}

bool SaveGamePreferences() { return SavePreferences(GamePreferences()); }
