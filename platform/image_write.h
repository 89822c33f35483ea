// Picture files written by the harness and the tools: screenshots of frames,
// the generated art and contact sheets.
#pragma once
#include <string>

// Writes a 24-bit uncompressed BMP. rgb is red-green-blue, bottom row first.
bool WriteBmp(const std::string& hostPath, int width, int height, const unsigned char* rgb);

// Writes an 8-bit RGB or RGBA PNG (channels 3 or 4), rows top first.
bool WritePng(const std::string& hostPath, int width, int height, int channels,
              const unsigned char* topDownPixels);
