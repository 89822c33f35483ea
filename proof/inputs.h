// A level's input sequence: the arrow keys held in each frame of an attempt.
// Stored as a level folder's proof (profile/level_folder.h): one run a line, "<frames> <keys>", where keys is
// "-" for none or letters from L (Left), R (Right) and U (Up). '#' starts a
// comment line.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

enum FrameKeys : uint8_t { KeyNone = 0, KeyLeft = 1, KeyRight = 2, KeyUp = 4 };

// The keys of every frame, frame 0 first.
using InputSequence = std::vector<uint8_t>;

// Parses a solution text; false with a reason on a malformed line.
bool ParseInputs(const std::string& text, InputSequence& inputs, std::string& why);
// The solution text of a sequence, with runs of equal keys joined.
std::string FormatInputs(const InputSequence& inputs);
// "-", "L", "RU"...
std::string KeysName(uint8_t keys);

// Runs of equal keys as (first frame, length).
std::vector<std::pair<size_t, size_t>> KeyRuns(const InputSequence& inputs);
// The smoothings a player would press, run by run: each run of keys given its
// neighbours' keys, and one with Up given up without Up.
std::vector<InputSequence> SmoothedVariants(const InputSequence& inputs);

// A headless input script that holds the keys of frame n at present number
// firstFrame + n, and releases every arrow after the last frame.
std::string InputScript(const InputSequence& inputs, long firstFrame);
// The same keys after an anchor line (the click that starts the level): the
// attempt's frame n is lead + n frames after the anchor.
std::string InputScriptAfter(const InputSequence& inputs, const std::string& anchorLine, long lead);
