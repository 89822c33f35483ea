/*
 * Converts key presses between run-length text, a sequence with one key mask per frame, and a
 * script of key events. ParseInputs expands each "<frames> <keys>" line into that many frames, and
 * FormatInputs folds equal neighbours back into runs. InputScript writes only the changes from one
 * frame to the next. Comments and the way runs were split in the text do not survive a round trip.
 */
#include "tools/leveltool/inputs.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace {

// Limits the total frames of a sequence, since a few digits of text can ask for a huge run.
constexpr long LongestSequence = 10000000;

// Order and repeats do not matter: "UL" and "LUL" give the same mask. Lower case is refused.
bool ParseKeys(const std::string& word, uint8_t& keys) {
    keys = KeyNone;
    if (word == "-") return true;
    for (char c : word) {
        if (c == 'L') keys |= KeyLeft;
        else if (c == 'R') keys |= KeyRight;
        else if (c == 'U') keys |= KeyUp;
        else return false;
    }
    return !word.empty();
}

}  // namespace

std::string KeysName(uint8_t keys) {
    std::string name;
    if (keys & KeyLeft) name += 'L';
    if (keys & KeyRight) name += 'R';
    if (keys & KeyUp) name += 'U';
    return name.empty() ? "-" : name;
}

bool ParseInputs(const std::string& text, InputSequence& inputs, std::string& why) {
    inputs.clear();
    std::istringstream lines(text);
    std::string line;
    int lineNumber = 0;
    while (std::getline(lines, line)) {
        ++lineNumber;
        std::istringstream words(line);
        std::string count, keysWord, extra;
        // Skipped lines are still counted, so the number in an error matches the text.
        if (!(words >> count) || count[0] == '#') continue;
        char* end = nullptr;
        long frames = std::strtol(count.c_str(), &end, 10);
        uint8_t keys = 0;
        // The whole first word must be a number, so "12x" fails, and so does anything after the
        // keys, even a comment.
        bool ok = *end == '\0' && frames > 0 && (words >> keysWord) && ParseKeys(keysWord, keys) &&
                  !(words >> extra) && long(inputs.size()) + frames <= LongestSequence;
        if (!ok) {
            why = "line " + std::to_string(lineNumber) + " is not \"<frames> <keys>\": " + line;
            // A failure leaves no frames at all, not those of the lines before it.
            inputs.clear();
            return false;
        }
        inputs.insert(inputs.end(), size_t(frames), keys);
    }
    return true;
}

std::string FormatInputs(const InputSequence& inputs) {
    std::string text;
    for (size_t i = 0; i < inputs.size();) {
        size_t j = i;
        while (j < inputs.size() && inputs[j] == inputs[i]) ++j;
        text += std::to_string(j - i) + " " + KeysName(inputs[i]) + "\n";
        i = j;
    }
    return text;
}

std::string InputScript(const InputSequence& inputs, long firstFrame) {
    static const struct {
        uint8_t bit;
        const char* name;
    } arrows[] = {{KeyLeft, "LEFT"}, {KeyRight, "RIGHT"}, {KeyUp, "UP"}};
    std::string script;
    uint8_t held = KeyNone;
    char line[64];
    // Runs one step past the end with no keys, to release what is still held. From firstFrame 10,
    // two frames of left give LEFT down at 10 and up at 12.
    for (size_t n = 0; n <= inputs.size(); ++n) {
        uint8_t keys = n < inputs.size() ? inputs[n] : uint8_t(KeyNone);
        for (const auto& a : arrows) {
            if ((keys & a.bit) == (held & a.bit)) continue;
            std::snprintf(line, sizeof line, "%ld key %s %s\n", firstFrame + long(n), a.name,
                          (keys & a.bit) ? "down" : "up");
            script += line;
        }
        held = keys;
    }
    return script;
}
