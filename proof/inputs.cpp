/*
 * Converts key sequences between one byte a frame, the run-length solution text and headless input
 * scripts, and derives simpler variants of them. ParseInputs expands each text line into frames
 * and FormatInputs joins equal frames again, so parsing its output gives back the same keys. Both
 * script writers share KeyLines, which emits only the changes and differs between them just in how
 * a frame is labelled. SmoothedVariants works on the runs found by KeyRuns.
 */
#include "proof/inputs.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace {

// Limits the total over all lines, not one line; at a byte a frame that is about 10 MB.
constexpr long LongestSequence = 10000000;

// Letters may come in any order and repeat, but "-" must stand alone. On failure keys may hold the
// letters read so far.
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
        // Blank lines and comments are skipped after being counted, so a reported line number
        // matches the text.
        if (!(words >> count) || count[0] == '#') continue;
        char* end = nullptr;
        long frames = std::strtol(count.c_str(), &end, 10);
        uint8_t keys = 0;
        // The order of the reads matters: the keys word, then a check that nothing follows. "0 R",
        // "12x R" and "12 R # note" all fail.
        bool ok = *end == '\0' && frames > 0 && (words >> keysWord) && ParseKeys(keysWord, keys) &&
                  !(words >> extra) && long(inputs.size()) + frames <= LongestSequence;
        if (!ok) {
            why = "line " + std::to_string(lineNumber) + " is not \"<frames> <keys>\": " + line;
            inputs.clear();
            return false;
        }
        inputs.insert(inputs.end(), size_t(frames), keys);
    }
    // Text without any runs succeeds with an empty sequence.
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

namespace {

struct Arrow {
    uint8_t bit;
    const char* name;
};
constexpr Arrow Arrows[] = {{KeyLeft, "LEFT"}, {KeyRight, "RIGHT"}, {KeyUp, "UP"}};

// Key lines for every change of the arrows from frame `from` on, the keys in
// `held` being down before it; label names the frame of play frame n, given
// the play frame of the previous line (previous at first).
template <typename Label>
std::string KeyLines(const InputSequence& inputs, size_t from, uint8_t held, long previous, Label label) {
    std::string script;
    // Runs one step past the last frame with no keys, which releases whatever is still held.
    for (size_t n = from; n <= inputs.size(); ++n) {
        uint8_t keys = n < inputs.size() ? inputs[n] : uint8_t(KeyNone);
        for (const Arrow& a : Arrows) {
            if ((keys & a.bit) == (held & a.bit)) continue;
            script += label(long(n), previous) + " key " + a.name + ((keys & a.bit) ? " down\n" : " up\n");
            // Updated after every line, so a second key changing on the same frame is labelled
            // relative to the first, as "+0".
            previous = long(n);
        }
        held = keys;
    }
    return script;
}

}  // namespace

std::string InputScript(const InputSequence& inputs, long firstFrame) {
    return KeyLines(inputs, 0, KeyNone, 0, [&](long n, long) { return std::to_string(firstFrame + n); });
}

std::string InputScriptAfter(const InputSequence& inputs, const std::string& anchorLine, long lead) {
    // Starting from -lead makes the first label count from the anchor. With lead 5 and the frames
    // R, RU, RU the lines are +5 RIGHT down, +1 UP down, +2 RIGHT up and +0 UP up.
    return anchorLine + "\n" +
           KeyLines(inputs, 0, KeyNone, -lead, [](long n, long previous) { return "+" + std::to_string(n - previous); });
}

std::vector<std::pair<size_t, size_t>> KeyRuns(const InputSequence& inputs) {
    std::vector<std::pair<size_t, size_t>> runs;
    for (size_t i = 0; i < inputs.size();) {
        size_t j = i;
        while (j < inputs.size() && inputs[j] == inputs[i]) ++j;
        runs.push_back({i, j - i});
        i = j;
    }
    return runs;
}

// Each variant changes one run and keeps the length. The runs 3 R, 2 RU, 4 L give 1 + 3 + 1 = 5
// variants; two are equal, since RU without Up is also its left neighbour's R, and duplicates are
// kept.
std::vector<InputSequence> SmoothedVariants(const InputSequence& inputs) {
    std::vector<InputSequence> variants;
    std::vector<std::pair<size_t, size_t>> runs = KeyRuns(inputs);
    for (size_t r = 0; r < runs.size(); ++r) {
        uint8_t keys = inputs[runs[r].first];
        std::vector<uint8_t> choices;
        if (r > 0) choices.push_back(inputs[runs[r - 1].first]);
        if (r + 1 < runs.size()) choices.push_back(inputs[runs[r + 1].first]);
        if (keys & KeyUp) choices.push_back(uint8_t(keys & ~KeyUp));
        for (uint8_t choice : choices) {
            InputSequence variant = inputs;
            std::fill(variant.begin() + long(runs[r].first), variant.begin() + long(runs[r].first + runs[r].second),
                      choice);
            variants.push_back(variant);
        }
    }
    return variants;
}
