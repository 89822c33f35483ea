/*
 * Draws levels with the game's own drawing code, reads the pixels back and tiles shrunken copies
 * into one picture. StartRenderer must succeed first, as it fills the skin and settings that
 * RenderLevel draws with. RenderLevel yields a full-size picture, which PlaceOnSheet averages down
 * into a cell of the grid StartSheet has sized.
 */
#include "tools/leveltool/render.h"

#include <cstring>
#include <filesystem>
#include "platform/gl.h"

#include "platform/headless.h"
#include "platform/platform.h"
#include "render/draw.h"
#include "render/texture.h"
#include "world/objects.h"
#include "world/rules.h"
#include "world/skin.h"

namespace {

constexpr int ScreenWidth = LevelWidth;
constexpr int ScreenHeight = LevelHeight;
constexpr int SheetMargin = 6;
constexpr Colour PathColour = {255, 230, 0};
constexpr Colour PathShadow = {40, 20, 0};
constexpr Colour StepMarkColour = {255, 60, 160};
// A mark on the path every so many frames.
constexpr size_t StepMarkFrames = 25;

Skin skin;
Settings settings;

// The whole path is drawn wide and dark first, then narrow and yellow, so where it crosses itself
// no shadow covers the yellow.
void DrawPath(const RunReport& run) {
    const std::vector<PlayerPoint>& path = run.path;
    for (int pass = 0; pass < 2; ++pass) {
        SetColourAndWidth(pass == 0 ? PathShadow : PathColour, pass == 0 ? 5.0f : 2.0f);
        for (size_t i = 1; i < path.size(); ++i) {
            const PlayerPoint& a = path[i - 1];
            const PlayerPoint& b = path[i];
            // A wrap jumps across the screen: no line for it.
            if (std::abs(a.x - b.x) > 200 || std::abs(a.y - b.y) > 200) continue;
            DrawLine(int(a.x + 5), int(a.y + 10), int(b.x + 5), int(b.y + 10));
        }
    }
    SetColour(StepMarkColour);
    // Starting at 25 skips the start point: 60 points get marks at 25 and 50. Each square is
    // centred on the line's own offset, x + 5 and y + 10.
    for (size_t i = StepMarkFrames; i < path.size(); i += StepMarkFrames)
        FillRect(int(path[i].x + 2), int(path[i].y + 7), int(path[i].x + 8), int(path[i].y + 13));
    SetColourAndWidth(Colour{255, 255, 255}, 1.0f);
}

}  // namespace

bool StartRenderer(const std::string& gameDir, int skinNumber) {
    std::error_code ec;
    // The image check below needs this folder, and it stays the working directory even when that
    // check fails.
    std::filesystem::current_path(gameDir, ec);
    if (ec || !GameFileExists("Data\\Images\\Box.bmp")) return false;
    UseHeadlessPlatform(HeadlessOptions{});
    StartWindowThread("", ScreenWidth, ScreenHeight);
    SetStartSettings(settings);
    LoadSettings(settings);
    // Set after LoadSettings so the requested skin wins over the loaded one.
    if (skinNumber >= 1 && skinNumber <= 3) settings.skin = skinNumber;
    LoadSkin(skin, settings);
    PresentFrame();
    return true;
}

void RenderLevel(const Level& level, const RunReport* run, std::vector<unsigned char>& rgb) {
    DrawLevelStill(level, skin, settings);
    if (run) DrawPath(*run);
    DrawPunkStanding(skin, level.startX, level.startY);
    std::vector<unsigned char> bottomUp(size_t(ScreenWidth) * ScreenHeight * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, ScreenWidth, ScreenHeight, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
    rgb.resize(bottomUp.size());
    size_t row = size_t(ScreenWidth) * 3;
    // OpenGL hands back the bottom row first, so with 800 rows output row 0 copies row 799.
    for (int y = 0; y < ScreenHeight; ++y)
        std::memcpy(&rgb[size_t(y) * row], &bottomUp[size_t(ScreenHeight - 1 - y) * row], row);
    PresentFrame();
}

void StartSheet(ContactSheet& sheet, int columns, int rows, int scale) {
    sheet.columns = columns;
    sheet.scale = scale;
    // One margin before each column and one after the last: 4 columns at scale 4 give 4 * (250 +
    // 6) + 6 = 1030.
    sheet.width = columns * (ScreenWidth / scale + SheetMargin) + SheetMargin;
    sheet.height = rows * (ScreenHeight / scale + SheetMargin) + SheetMargin;
    sheet.rgb.assign(size_t(sheet.width) * size_t(sheet.height) * 3, 32);
}

// Needs a sheet from StartSheet and an index below columns * rows. With 4 columns at scale 4,
// index 5 is column 1, row 1, so its corner is at 262, 212.
void PlaceOnSheet(ContactSheet& sheet, int index, const std::vector<unsigned char>& picture) {
    int w = ScreenWidth / sheet.scale, h = ScreenHeight / sheet.scale;
    int left = SheetMargin + (index % sheet.columns) * (w + SheetMargin);
    int top = SheetMargin + (index / sheet.columns) * (h + SheetMargin);
    int area = sheet.scale * sheet.scale;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) {
                int sum = 0;
                for (int dy = 0; dy < sheet.scale; ++dy)
                    for (int dx = 0; dx < sheet.scale; ++dx)
                        sum += picture[(size_t(y * sheet.scale + dy) * ScreenWidth + size_t(x * sheet.scale + dx)) * 3 + size_t(c)];
                sheet.rgb[(size_t(top + y) * size_t(sheet.width) + size_t(left + x)) * 3 + size_t(c)] =
                    (unsigned char)(sum / area);
            }
}
