#include "menus/intro.h"

#include "platform/gl.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/fonts.h"
#include "platform/platform.h"
#include "platform/side_work.h"
#include "render/draw.h"
#include "render/image_io.h"

namespace {

const float StartPull = 0.03f;
const float PullGrowth = 1.2f;
const int RadiusRange = 80;
const int SpeedRange = 16000;
const float SpeedScale = 10000;
const float TopSpeed = 0.8f;
const int RebirthX = 485;
const int RebirthRange = 30;

float DrawSpeed() { return TopSpeed - float(std::rand() % SpeedRange) / SpeedScale; }

}  // namespace

void SeedFireParticle(FireParticle& p) {
    p.radius = float(std::rand() % RadiusRange);
    p.x = FireOriginX;
    p.y = FireOriginY;
    p.vy = -1;
    p.vx = DrawSpeed();
    p.pull = StartPull;
}

void ReseedFireParticle(FireParticle& p) {
    p.x = float(RebirthX + std::rand() % RebirthRange);
    p.y = FireOriginY;
    p.radius = float(std::rand() % RadiusRange);
    p.vy = -1;
    p.vx = DrawSpeed();
    p.pull = StartPull;
}

float FireDistanceRatio(const FireParticle& p) {
    float dx = p.x - FireOriginX, dy = p.y - FireOriginY;
    return std::sqrt(dx * dx + dy * dy) / p.radius;
}

void MoveFireParticle(FireParticle& p) {
    p.x += p.vx;
    p.y += p.vy;
    // Each crossing of the centre line makes the pull 20 % stronger, so
    // sparks sway ever faster as they rise.
    if (p.x < FireOriginX) {
        p.vx += p.pull;
        if (p.x - p.vx > FireOriginX) p.pull *= PullGrowth;
    } else if (p.x > FireOriginX) {
        p.vx -= p.pull;
        if (p.x - p.vx < FireOriginX) p.pull *= PullGrowth;
    }
    if (FireDistanceRatio(p) >= 1) ReseedFireParticle(p);
}

int StepFire(FireParticle* particles, int n, FirePoint* points) {
    int count = 0;
    for (int i = 0; i < n; ++i) {
        FireParticle& p = particles[i];
        float q = FireDistanceRatio(p);
        if (q < FireDrawnRatio) {
            float green = 0.7f - 0.7f * q;
            points[count++] = FirePoint{p.x, p.y - 1, 1, green, 0, 1};
            points[count++] = FirePoint{p.x - 1, p.y, 1, green, 0, 1};
            points[count++] = FirePoint{p.x, p.y, 1, green, 0, 1};
        }
        MoveFireParticle(p);
    }
    return count;
}

void SeedFire(FireState& fire) {
    for (FireParticle& p : fire.particles) SeedFireParticle(p);
    fire.n = FireParticleCount;
    fire.pointSize = FireStartPointSize;
}

bool FireNeedsThinning(long secondsBefore, long secondsAfter, int count, bool fastLoading) {
    return fastLoading && (secondsAfter - secondsBefore) * count > 10;
}

void ThinFire(FireState& fire) {
    if (fire.n > 1000) {
        fire.n -= 1000;
        fire.pointSize += 0.2f;
    }
    if (fire.n > 100) {
        fire.n -= 100;
        fire.pointSize += 0.4f;
    }
}

int LoadingPercent(int index, int count) { return count > 0 ? int(100LL * index / count) : 0; }

namespace {

// The question's colour: orange at alpha 0.7.
const float QuestionColour[4] = {1, 0.5f, 0, 0.7f};
const Colour LoadingColour{200, 0, 0};
const Colour KeyColour{70, 70, 70};
// The panel behind the fire, and the square grabbed into each fire frame:
// window row 350 from the bottom is drawing row 322 from the top.
const int PanelLeft = 420, PanelTop = 280, PanelRight = 570, PanelBottom = 480;
const int GrabX = 432, GrabRow = 350;
// A box drawn where a level draws a box that the frame's fire burns: the box
// texture 60 x 50 at (36, 56) inside the frame.
const int BoxLeft = GrabX + 36, BoxTop = 800 - GrabRow - FireFrameSize + 56, BoxWidth = 60, BoxHeight = 50;

// A spark shows as its three points, (x, y - 1), (x - 1, y) and (x, y), each
// a disc of the point size (a pixel at least) with a one-pixel soft edge.
// The three share one colour, so blending them one after another equals
// blending once with their combined cover: one textured quad a spark.
const int DotTextureSize = 64;
const float SmallestDot = 1;
const float SparkPoints[3][2] = {{0, -1}, {-1, 0}, {0, 0}};

struct FireDots {
    std::vector<FirePoint> points;
    std::vector<float> corners;          // 4 corners a spark, x y
    std::vector<unsigned char> colours;  // 4 corners a spark, RGBA
    std::vector<float> texCoords;        // the same unit square for every quad
    GLuint sparkTexture = 0;
    float sparkSize = -1;  // point size the texture was made for
};

// Half the side of a spark's quad, and where its corner lies from (x, y).
float SparkHalfSide(float pointSize) { return (std::max(pointSize, SmallestDot) + 1) / 2; }

void MakeSparkTexture(FireDots& dots, float pointSize) {
    float radius = std::max(pointSize, SmallestDot) / 2;
    float half = SparkHalfSide(pointSize);
    float side = 1 + 2 * half;
    std::vector<unsigned char> rgba(size_t(DotTextureSize) * DotTextureSize * 4, 255);
    for (int v = 0; v < DotTextureSize; ++v)
        for (int u = 0; u < DotTextureSize; ++u) {
            float x = -1 - half + (u + 0.5f) / DotTextureSize * side;
            float y = -1 - half + (v + 0.5f) / DotTextureSize * side;
            float clear = 1;
            for (const float* point : SparkPoints) {
                float distance = std::hypot(x - point[0], y - point[1]);
                float cover = std::min(1.0f, std::max(0.0f, radius + 0.5f - distance));
                clear *= 1 - cover;
            }
            rgba[(size_t(v) * DotTextureSize + size_t(u)) * 4 + 3] = (unsigned char)std::lround((1 - clear) * 255);
        }
    if (!dots.sparkTexture) glGenTextures(1, &dots.sparkTexture);
    glBindTexture(GL_TEXTURE_2D, dots.sparkTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, DotTextureSize, DotTextureSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    dots.sparkSize = pointSize;
}

void PrepareDots(FireDots& dots) {
    const size_t most = size_t(FireParticleCount);
    dots.points.resize(most * 3);
    dots.corners.resize(most * 8);
    dots.colours.resize(most * 16);
    dots.texCoords.resize(most * 8);
    const float unit[8] = {0, 0, 1, 0, 1, 1, 0, 1};
    for (size_t i = 0; i < most; ++i) std::copy(unit, unit + 8, &dots.texCoords[i * 8]);
}

// All the sparks of a frame in one draw, in their order.
void DrawRoundDots(FireDots& dots, int pointCount, float pointSize) {
    if (pointSize != dots.sparkSize) MakeSparkTexture(dots, pointSize);
    float half = SparkHalfSide(pointSize);
    int sparks = pointCount / 3;
    for (int i = 0; i < sparks; ++i) {
        const FirePoint& p = dots.points[size_t(i) * 3 + 2];
        float left = p.x - 1 - half, top = p.y - 1 - half, right = p.x + half, bottom = p.y + half;
        float* v = &dots.corners[size_t(i) * 8];
        v[0] = left, v[1] = top;
        v[2] = right, v[3] = top;
        v[4] = right, v[5] = bottom;
        v[6] = left, v[7] = bottom;
        unsigned char rgba[4] = {(unsigned char)std::lround(p.red * 255), (unsigned char)std::lround(p.green * 255),
                                 (unsigned char)std::lround(p.blue * 255), (unsigned char)std::lround(p.alpha * 255)};
        unsigned char* c = &dots.colours[size_t(i) * 16];
        for (int k = 0; k < 4; ++k) std::copy(rgba, rgba + 4, c + 4 * k);
    }
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, dots.sparkTexture);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, dots.corners.data());
    glColorPointer(4, GL_UNSIGNED_BYTE, 0, dots.colours.data());
    glTexCoordPointer(2, GL_FLOAT, 0, dots.texCoords.data());
    glDrawArrays(GL_QUADS, 0, sparks * 4);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisable(GL_TEXTURE_2D);
    glColor4f(1, 1, 1, 1);
}

// The points one batch each, plain or smoothed: the slow way, kept to measure against.
void DrawPointBatches(const FireDots& dots, int count, float pointSize, bool smoothed) {
    glDisable(GL_TEXTURE_2D);
    if (smoothed) glEnable(GL_POINT_SMOOTH);
    glPointSize(pointSize);
    for (int i = 0; i < count; ++i) {
        const FirePoint& p = dots.points[size_t(i)];
        glColor4f(p.red, p.green, p.blue, p.alpha);
        glBegin(GL_POINTS);
        glVertex2f(p.x, p.y);
        glEnd();
    }
    if (smoothed) glDisable(GL_POINT_SMOOTH);
    glPointSize(1);
}

void DrawFire(FireDots& dots, FireState& fire, FirePointStyle style) {
    int count = StepFire(fire.particles, fire.n, dots.points.data());
    if (style == FireDotsRound) DrawRoundDots(dots, count, fire.pointSize);
    else DrawPointBatches(dots, count, fire.pointSize, style == FireDotsSmoothed);
}

}  // namespace

namespace {

const char* const BackgroundFile = "Data\\Images\\Metal.bmp";
// The question's and the loading line's fonts: cell height and average width.
const int QuestionFontHeight = 80, QuestionFontWidth = 20;
const int LoadingFontHeight = 60, LoadingFontWidth = 20;

// What PreloadIntro makes on its two threads; the game's thread looks at
// each one's work only after joining it.
struct Preload {
    SideWork background;  // reads and decodes the background
    SideWork fonts;       // makes the glyphs of the intro's fonts
    std::unique_ptr<unsigned char[]> rgba;  // the background's pixels, as a texture keeps them
    int width = 0;
    int height = 0;
};

Preload& ThePreload() {
    static Preload preload;
    return preload;
}

}  // namespace

void PreloadIntro() {
    Preload& p = ThePreload();
    p.background.Wait();
    p.fonts.Wait();
    p.rgba.reset();
    p.background.Start([&p] {
        std::vector<unsigned char> bytes, rgb;
        std::string why;
        if (!ReadWholeFile(MapGamePath(BackgroundFile), bytes) ||
            !DecodeBmp(bytes.data(), bytes.size(), p.width, p.height, rgb, why))
            return;
        size_t count = size_t(p.width) * size_t(p.height);
        p.rgba.reset(new unsigned char[count * 4]);
        for (size_t i = 0; i < count; ++i) {
            p.rgba[4 * i] = rgb[3 * i];
            p.rgba[4 * i + 1] = rgb[3 * i + 1];
            p.rgba[4 * i + 2] = rgb[3 * i + 2];
            p.rgba[4 * i + 3] = 255;
        }
    });
    p.fonts.Start([] {
        RasterizeFontGlyphs(ButtonFace, QuestionFontHeight, QuestionFontWidth, 0, false);
        RasterizeFontGlyphs(ButtonFace, ButtonFontHeight, ButtonFontWidth, 0, false);
        RasterizeFontGlyphs(ButtonFace, LoadingFontHeight, LoadingFontWidth, 0, false);
    });
}

void LoadIntroBackground(IntroScreen& screen) {
    Preload& p = ThePreload();
    p.background.Wait();
    // A background the thread could not read is loaded here, to be reported
    // as any missing picture is.
    screen.background = p.rgba ? AdoptTexture(p.width, p.height, p.rgba.release()) : LoadBitmap(BackgroundFile);
}

void LoadIntroRest(IntroScreen& screen) {
    Preload& p = ThePreload();
    p.fonts.Wait();
    screen.questionFont = MakeFontLists(ButtonFace, QuestionFontHeight, QuestionFontWidth, 0, false, false, false);
    CreateButton(screen.fastLoading, 600, 550, 300, 60, 65, 40, "Fast Loading");
    CreateButton(screen.coolFire, 100, 550, 300, 60, 85, 40, "Cool Fire");
    screen.pictureFrame = LoadBitmap("Data\\Images\\Gothic_ram.bmp");
    KeyOutColour(screen.pictureFrame, Colour{255, 255, 255}, KeyEqual);
    screen.box = LoadBitmap("Data\\Images\\Box.bmp");
    KeyOutColour(screen.box, Colour{255, 255, 255}, KeyEqual);
    screen.loadingFont = MakeFontLists(ButtonFace, LoadingFontHeight, LoadingFontWidth, 0, false, false, false);
}

void LoadIntroScreen(IntroScreen& screen) {
    LoadIntroBackground(screen);
    LoadIntroRest(screen);
}

void FreeIntroScreen(IntroScreen& screen) {
    FreeTexture(screen.background);
    FreeTexture(screen.pictureFrame);
    FreeTexture(screen.box);
    FreeFontLists(screen.loadingFont);
    FreeFontLists(screen.questionFont);
    ReleaseButton(screen.fastLoading);
    ReleaseButton(screen.coolFire);
    screen = IntroScreen{};
}

bool RunIntroChoice(const IntroScreen& screen) {
    for (;;) {
        DrawStretched(0, 0, 1000, 1000, screen.background);
        glColor4fv(QuestionColour);
        PrintText(330, 300, screen.questionFont, "What you want?");
        if (DrawButton(screen.fastLoading)) return true;
        if (DrawButton(screen.coolFire)) return false;
        PresentFrame();
        SleepMs(0);
    }
}

void RunLoading(const IntroScreen& screen, FireState& fire, Texture* fireFrames[], int count, bool fastLoading,
                FirePointStyle style) {
    FireDots dots;
    PrepareDots(dots);
    StartLoop(Sound::Fire);
    for (int i = 0; i < count; ++i) {
        long secondsBefore = GameClockMs() / 1000;
        DrawStretched(0, 0, 1000, 1000, screen.background);
        glColor3f(0, 0, 0);
        FillRect(PanelLeft, PanelTop, PanelRight, PanelBottom);
        DrawTexture(screen.pictureFrame, PanelLeft, PanelTop, 200, 200);
        DrawStretched(BoxLeft, BoxTop, BoxWidth, BoxHeight, screen.box);
        DrawFire(dots, fire, style);
        fireFrames[i] = GrabScreen(GrabX, GrabRow, FireFrameSize);
        KeyOutColour(fireFrames[i], KeyColour, KeyBelow);
        char line[64];
        std::snprintf(line, sizeof line, "Loading - %d%%", LoadingPercent(i, count));
        SetColour(LoadingColour);
        PrintText(380, 700, screen.loadingFont, line);
        PresentFrame();
        long secondsAfter = GameClockMs() / 1000;
        if (FireNeedsThinning(secondsBefore, secondsAfter, count, fastLoading)) ThinFire(fire);
    }
    StopLoop(Sound::Fire);
    if (dots.sparkTexture) glDeleteTextures(1, &dots.sparkTexture);
}

void RunIntro(Texture* fireFrames[], int count, const IntroSteps& steps) {
    // The window's first picture: the background alone, the question and
    // its buttons from the next frame on. Drawn as the choice draws it, but
    // without the backdrop copy DrawStretched keeps, which the choice's first
    // frame makes.
    IntroScreen screen{};
    LoadIntroBackground(screen);
    DrawTexture(screen.background, 0, 0, 1000, 1000);
    PresentFrame();
    LoadIntroRest(screen);
    if (steps.afterFirstPicture) steps.afterFirstPicture();
    bool fastLoading = steps.fastWithoutAsking || RunIntroChoice(screen);
    if (steps.afterChoice) steps.afterChoice();
    // Seeded after the game's own start-up, which draws its random numbers first.
    auto fire = std::make_unique<FireState>();
    SeedFire(*fire);
    RunLoading(screen, *fire, fireFrames, count, fastLoading, FireDotsRound);
    FreeIntroScreen(screen);
}

void FreeFireFrames(Texture* fireFrames[], int count) {
    for (int i = 0; i < count; ++i) {
        FreeTexture(fireFrames[i]);
        fireFrames[i] = nullptr;
    }
}
