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
