// Looking at the art: a contact sheet of every image with its name, and a
// magnified view of a few images.
#pragma once
#include <string>
#include <vector>

// Every .bmp below imagesDir, scaled to fit its cell and named under it, as
// one PNG. Returns false with a reason.
bool MakeContactSheet(const std::string& imagesDir, const std::string& pngPath, std::string& why);
// The given BMP files side by side, each pixel a scale x scale block.
bool MakeZoomSheet(const std::vector<std::string>& bmpPaths, int scale, const std::string& pngPath, std::string& why);
