// Ghosts: a recorded run, replayed as a translucent figure racing the player.
// A ghost file (".pg") holds one sample a line: "%f %d %d %d \n" with the
// time in seconds since the attempt's start, then x, y and vx truncated.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "render/texture.h"

struct GhostFrame {
    float time;
    int x;
    int y;
    int vx;  // only its sign is used: the facing
};

struct Ghost {
    Texture* textureRight;
    Texture* textureLeft;
    Texture* textureStanding;
    std::vector<GhostFrame> samples;
    int current;       // the sample shown now
    double startTime;  // the attempt's start, in seconds of the game clock
};

// The sample of a ghost that has no run: far off screen, slower than any run.
constexpr GhostFrame PlaceholderGhostFrame = {1000000.0f, -1000, -1000, -1000};

// Reads the complete samples of a ghost file's text, in order, up to the first
// malformed, incomplete or out-of-range one. Times must be finite and within
// ten million seconds; positions are held within a billion. Returns false when
// the text held anything but whole samples. Touches no GL.
bool ParseGhostText(const char* text, size_t size, std::vector<GhostFrame>& samples);

// The samples of the ghost file at a game path; a file that cannot be read or
// holds no complete sample gives the placeholder alone. Touches no GL.
void LoadGhostSamples(const char* path, std::vector<GhostFrame>& samples);

// The whole text of a ghost file for the samples.
std::string FormatGhostSamples(const std::vector<GhostFrame>& samples);

// Writes the samples over the ghost file at a game path through a temporary
// file and a rename, clearing temporaries that killed saves left; false
// (reported on standard error) when it failed.
bool WriteGhostFile(const char* path, const std::vector<GhostFrame>& samples);

// True when a won run should replace the stored ghost: the stored run's last
// sample is later than the new run's last sample.
bool RunBeatsGhost(const std::vector<GhostFrame>& stored, const std::vector<GhostFrame>& run);

// Appends the sample of a frame to the run recording when it is the attempt's
// first frame or its truncated position differs from the last sample.
// Returns true when it was appended.
bool RecordRunSample(std::vector<GhostFrame>& run, long frameCounter, float time, double x, double y, double vx);

// Truncates toward zero into the 32-bit range (NaN gives 0).
int TruncateToInt(double value);

// Empties the samples and loads them from the file, sets the start time and
// the first sample, then loads the three ghost images.
void LoadGhost(Ghost& ghost, const char* path, double startTime);
// Alpha for the three images, then pure red keyed out.
void PrepareGhostTextures(Ghost& ghost, int alpha);
// Moves current to the first sample at or after the ghost's present moment t
// (seconds since its start); stays on the last sample when the run is over.
void AdvanceGhostTo(Ghost& ghost, float t);
// AdvanceGhostTo with the game clock.
void AdvanceGhost(Ghost& ghost);
// Draws the current sample like the player, by the sign of its vx.
void DrawGhost(const Ghost& ghost);
// Releases the three images and empties the samples.
void FreeGhostTextures(Ghost& ghost);
