// White-space separated numbers from a text held in memory, for the level and
// ghost files. Never reads past the end; a token that is not a number is
// reported to the caller instead of stopping the reader.
#pragma once
#include <cstddef>
#include <vector>

struct NumberReader {
    const char* text;
    size_t size;
    size_t pos;
};

enum NumberResult : int {
    NumberOk = 0,
    NumberMissing = 1,    // the text ended
    NumberMalformed = 2,  // a token that is no finite number; it is consumed
    NumberOutOfRange = 3, // a number past the allowed range; the value is clamped
};

NumberReader MakeNumberReader(const char* text, size_t size);
// The next token as a finite real within [-limit, limit].
int ReadReal(NumberReader& reader, double limit, double& value);
// The next token as a whole number within [-limit, limit]. A real token is
// truncated toward zero and reported as malformed.
int ReadWhole(NumberReader& reader, int limit, int& value);
// True when only white space is left.
bool AtEnd(NumberReader& reader);

// Reads up to limit bytes of the file at a game path; false when it cannot be
// opened or read.
bool ReadGameText(const char* gamePath, size_t limit, std::vector<char>& text);
