// Names compared the way the game's original platform compares file and face
// names: without regard to ASCII case.
#pragma once
#include <cctype>
#include <string>

inline bool SameNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower((unsigned char)a[i]) != std::tolower((unsigned char)b[i])) return false;
    return true;
}

// The name with its ASCII letters in lower case, for ordering names that way.
inline std::string LowerAscii(std::string text) {
    for (char& c : text) c = char(std::tolower((unsigned char)c));
    return text;
}
