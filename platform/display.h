// The game's fixed 1000 x 800 picture and the window that shows it: the
// picture is drawn into an off-screen target of exactly that size, and
// presenting scales it into the window with its aspect kept and black bars
// around it. Read-backs (grabs, probes, captures) read the picture itself,
// so they are the same at any window size. Where the driver has no
// framebuffer objects the window is the picture, kept at 1000 x 800.
#pragma once
#include <cstddef>

constexpr int PictureWidth = 1000, PictureHeight = 800;

// A rectangle of drawable pixels, counted from the bottom left as GL does.
struct Letterbox {
    int x, y, width, height;
};

// The largest rectangle of the picture's aspect, centred in the drawable.
Letterbox FitPicture(int drawableWidth, int drawableHeight);

// A window position (in the window's own units, origin top left) as game
// units, through the high-DPI drawable and the bars. False on the bars.
bool WindowToGame(double windowX, double windowY, int windowWidth, int windowHeight, int drawableWidth,
                  int drawableHeight, int& gameX, int& gameY);

// The first window's size: 1000 x 800 where it fits in the usable area, else
// the largest size of the same aspect that does.
void FirstWindowSize(int usableWidth, int usableHeight, int& width, int& height);

// With a current GL context: makes the picture's target (a framebuffer
// object) and draws into it from now on. False where the driver has no
// framebuffer objects (or ZORBLAT_NO_FRAMEBUFFER is set, as tests do): the
// picture then goes straight to the window, whose pixels grabs and reads take
// for the picture's, so the window must then be kept at exactly 1000 x 800.
bool StartPicture();
// Shows the picture in the framebuffer `target` (0: the window's) of the
// given size, letterboxed, and goes back to drawing into the picture.
void ShowPicture(unsigned target, int drawableWidth, int drawableHeight);
// A framebuffer of a window's drawable size, to show the picture in as a
// window would (0 where there is no picture target); freed by FreeWindowTarget.
unsigned MakeWindowTarget(int drawableWidth, int drawableHeight);
void FreeWindowTarget(unsigned target);
// Copies of the whole picture. Software GL copies the picture many times
// faster than it fills it from a texture, so a backdrop that covers the
// picture can be drawn once and copied back after that. CopyPicture copies
// the picture into `into` when that is a copy already (nothing is allocated),
// else into a new one, and returns the copy: 0 where there is no picture
// target. Copies last as long as the process.
unsigned CopyPicture(unsigned into = 0);
bool DrawingIntoPicture();  // the picture's target is the one drawn into now
void PastePicture(unsigned copy);
// What a window of the given drawable size shows, RGB, bottom row first:
// the picture letterboxed into a framebuffer of that size. False where there
// is no picture target.
bool ReadWindowImage(int drawableWidth, int drawableHeight, unsigned char* rgb);

// Pixels are read as RGBA, the one format every GL (WebGL too) reads from
// any target; this packs RGBA pixels into RGB in place.
void DropAlpha(unsigned char* rgba, size_t pixels);
