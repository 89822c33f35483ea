/*
 * Splits a text held in memory into blank-separated tokens and turns each into a bounded number
 * with a result code. Both readers take a token through NextToken into a local buffer, convert it
 * with TokenValue and clamp what lies past the limit. The position in NumberReader is the only
 * state between calls; it moves past a refused token too, so the caller can go on with the next
 * one.
 */
#include "world/number_reader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/platform.h"

namespace {

constexpr size_t LongestToken = 63;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

void SkipBlanks(NumberReader& r) {
    while (r.pos < r.size && IsBlank(r.text[r.pos])) ++r.pos;
}

// Copies the next token into buffer; false when the text has ended. A token
// too long for any number comes back empty.
bool NextToken(NumberReader& r, char (&buffer)[LongestToken + 1]) {
    SkipBlanks(r);
    if (r.pos >= r.size) return false;
    size_t start = r.pos;
    while (r.pos < r.size && !IsBlank(r.text[r.pos])) ++r.pos;
    size_t length = r.pos - start;
    // An empty token is refused by LooksDecimal, so 64 characters or more end as malformed instead
    // of being cut to a different number.
    if (length > LongestToken) length = 0;
    std::memcpy(buffer, r.text + start, length);
    buffer[length] = 0;
    return true;
}

// Only decimal notation: no hexadecimal, no "nan" or "inf".
bool LooksDecimal(const char* token) {
    if (!*token) return false;
    for (const char* c = token; *c; ++c)
        if (!std::strchr("0123456789+-.eE", *c)) return false;
    return true;
}

bool IsWholeNumber(const char* token) {
    const char* c = token;
    if (*c == '+' || *c == '-') ++c;
    if (!*c) return false;
    for (; *c; ++c)
        if (*c < '0' || *c > '9') return false;
    return true;
}

// The token as a finite double; false when it is not one.
bool TokenValue(const char* token, double& value) {
    if (!LooksDecimal(token)) return false;
    char* end = nullptr;
    value = std::strtod(token, &end);
    // The whole token must be used up: "1-2" has only allowed characters, but strtod stops at the
    // minus. "1e999" overflows to infinity and fails the last test.
    return end && *end == 0 && end != token && std::isfinite(value);
}

}  // namespace

// A null text gets size 0, so reads see its end at once and never touch the pointer.
NumberReader MakeNumberReader(const char* text, size_t size) { return NumberReader{text, text ? size : 0, 0}; }

int ReadReal(NumberReader& r, double limit, double& value) {
    char token[LongestToken + 1];
    value = 0;
    if (!NextToken(r, token)) return NumberMissing;
    if (!TokenValue(token, value)) {
        value = 0;
        return NumberMalformed;
    }
    if (value > limit || value < -limit) {
        value = value > 0 ? limit : -limit;
        return NumberOutOfRange;
    }
    return NumberOk;
}

int ReadWhole(NumberReader& r, int limit, int& value) {
    char token[LongestToken + 1];
    value = 0;
    if (!NextToken(r, token)) return NumberMissing;
    double real = 0;
    if (!TokenValue(token, real)) return NumberMalformed;
    int result = IsWholeNumber(token) ? NumberOk : NumberMalformed;
    if (real > limit || real < -limit) {
        value = real > 0 ? limit : -limit;
        // Malformed outranks out of range: with limit 10, "12.5" gives the value 10 and
        // NumberMalformed.
        return result == NumberOk ? NumberOutOfRange : result;
    }
    value = int(std::trunc(real));
    return result;
}

bool AtEnd(NumberReader& r) {
    SkipBlanks(r);
    return r.pos >= r.size;
}

bool ReadGameText(const char* gamePath, size_t limit, std::vector<char>& text) {
    text.clear();
    FILE* f = OpenGameFile(gamePath, "rb");
    if (!f) return false;
    char chunk[16384];
    size_t got;
    // A file longer than limit is cut there and still counts as success.
    while (text.size() < limit && (got = std::fread(chunk, 1, sizeof chunk, f)) > 0)
        text.insert(text.end(), chunk, chunk + std::min(got, limit - text.size()));
    bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}
