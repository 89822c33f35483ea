// The intro: the choice between "Fast Loading" and "Cool Fire", then the
// loading screen, which simulates a particle fire and photographs it into
// the fire frames that burning boxes play.
#pragma once
#include <functional>

#include "render/text.h"
#include "render/texture.h"

// One spark of the fire. Positions are drawing coordinates.
struct FireParticle {
    float x;
    float y;
    float vx;      // pixels a frame
    float vy;      // always -1: a spark rises a pixel a frame
    float pull;    // how hard vx is pulled back to the centre line
    float radius;  // how far from the origin the spark may get, 0 to 79
};

enum : int { FireParticleCount = 5000, FireFrameSize = 128 };
// The fire's origin and its centre line, in drawing coordinates.
constexpr float FireOriginX = 500;
constexpr float FireOriginY = 423;
// Sparks closer to the origin than this share of their radius are drawn.
constexpr float FireDrawnRatio = 0.73f;
constexpr float FireStartPointSize = 0.5f;

// A new spark at the origin, from two rand() draws (radius, then vx).
void SeedFireParticle(FireParticle& p);
// A burnt-out spark born again near the origin, from three rand() draws
// (x, radius, vx).
void ReseedFireParticle(FireParticle& p);
// Distance from the origin over the radius: below FireDrawnRatio the spark
// shows, from 1 on it has burnt out. Not a number or infinite for radius 0.
float FireDistanceRatio(const FireParticle& p);
// The move, the pull toward the centre line, and the rebirth of a spark that
// has burnt out.
void MoveFireParticle(FireParticle& p);

// A point of the fire as drawn: position and colour (0..1).
struct FirePoint {
    float x, y;
    float red, green, blue, alpha;
};
// One frame of the fire: for each of the first n sparks in order, its three
// points when it shows, then its move. points must hold 3 * n entries;
// returns how many were written.
int StepFire(FireParticle* particles, int n, FirePoint* points);

// The fire's state over the loading frames.
struct FireState {
    FireParticle particles[FireParticleCount];
    int n;            // sparks taking part: the first n
    float pointSize;  // pixels
};
// Seeds all sparks in table order; n 5000, point size 0.5.
void SeedFire(FireState& fire);
// "Fast Loading" thins the fire when a frame spans a change of the clock's
// whole seconds: fewer sparks, larger points.
bool FireNeedsThinning(long secondsBefore, long secondsAfter, int count, bool fastLoading);
void ThinFire(FireState& fire);

// The percentage the loading line shows for frame index of count.
int LoadingPercent(int index, int count);

// How the loading frames draw the fire's points. The game uses FireDotsRound;
// the other two are kept to measure against: plain one-pixel points, and
// smoothed points each in its own batch.
enum FirePointStyle : int { FireDotsRound = 0, FireDotsPlain = 1, FireDotsSmoothed = 2 };

// What the intro shows besides the fire.
struct IntroScreen {
    Texture* background;    // "Data\Images\Metal.bmp"
    Texture* pictureFrame;  // "Data\Images\Gothic_ram.bmp", white keyed out
    Texture* box;           // "Data\Images\Box.bmp", white keyed out
    int questionFont;
    int loadingFont;
    Button fastLoading;
    Button coolFire;
};
// Reads and decodes the intro's background on one thread, and makes the
// glyphs of its fonts on another: the game starts them once its font files
// are registered, before it opens the window. LoadIntroBackground and
// LoadIntroRest wait for them and take what they made; until then the game's
// thread must leave the fonts alone.
void PreloadIntro();
// The background, all the window's first picture shows.
void LoadIntroBackground(IntroScreen& screen);
// The rest: the question's font, the buttons, the picture frame, the box and
// the loading line's font.
void LoadIntroRest(IntroScreen& screen);
// Both.
void LoadIntroScreen(IntroScreen& screen);
void FreeIntroScreen(IntroScreen& screen);

// The question and its two buttons until one is clicked; true for "Fast Loading".
bool RunIntroChoice(const IntroScreen& screen);
// The loading frames: fire must be seeded. Each frame fills fireFrames[i].
void RunLoading(const IntroScreen& screen, FireState& fire, Texture* fireFrames[], int count, bool fastLoading,
                FirePointStyle style);

// What the game does during the intro: once its first picture shows (nothing
// that shows a frame, or a click could be missed), and once a button is
// chosen, before the fire is seeded and the loading frames start.
struct IntroSteps {
    std::function<void()> afterFirstPicture;
    std::function<void()> afterChoice;
    bool fastWithoutAsking = false;  // no question: "Fast Loading" is taken
};

// The whole intro: the background alone as soon as it is loaded, the choice,
// then count loading frames, each filling fireFrames[i] with a 128 x 128
// texture whose fire origin lies 68 pixels right of and 101 pixels below its
// top-left corner.
void RunIntro(Texture* fireFrames[], int count, const IntroSteps& steps = {});
// Releases the frames the intro made and empties their slots.
void FreeFireFrames(Texture* fireFrames[], int count);
