// The desktop icon of the installed game, made from the punk's figure.
#pragma once
#include <string>

// The sizes desktops look for, in pixels.
extern const int IconSizes[8];

// Writes <outDir>/<n>x<n>/apps/zorblat.png for every size (the hicolor
// theme's layout); false with a reason.
bool MakeIcons(const std::string& assetsDir, const std::string& outDir, std::string& why);
