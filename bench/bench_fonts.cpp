// Fonts of a menu screen: the time to make the fonts of a screen with 12
// widgets of one size (the pack menu's count), and what 1000 entries of such a
// screen leave behind in the process.
#include "platform/gl.h"

#include <vector>

#include "bench/bench.h"
#include "menus/kit.h"
#include "platform/platform.h"
#include "render/text.h"

namespace {

const int ScreenWidgets = 12;

// Makes and polls the widgets of one screen entry, then releases them.
void EnterScreen() {
    Button buttons[ScreenWidgets - 1];
    for (int i = 0; i < ScreenWidgets - 1; ++i) CreateButton(buttons[i], 40 + 80 * i, 100, 70, 50, 10, 35, "Level");
    Button back;
    CreateBackButton(back);
    for (Button& b : buttons) DrawButton(b);
    DrawButton(back);
    for (Button& b : buttons) ReleaseButton(b);
    ReleaseButton(back);
}

void FontsBench() {
    // The first screen of a size rasterizes its glyphs; later ones find them cached.
    double start = NowMs();
    int first[ScreenWidgets];
    for (int& f : first) f = MakeFontLists("Freestyle Script", 41, 13, 0, false, false, false);
    glFinish();
    double cold = NowMs() - start;
    for (int f : first) FreeFontLists(f);

    std::vector<double> samples;
    for (int round = 0; round < 50; ++round) {
        int bases[ScreenWidgets];
        double t0 = NowMs();
        for (int& f : bases) f = MakeFontLists("Freestyle Script", 41, 13, 0, false, false, false);
        glFinish();
        samples.push_back(NowMs() - t0);
        for (int f : bases) FreeFontLists(f);
    }
    ReportFigure("fonts of a 12-widget screen, first of its size (ms)", cold, "ms");
    ReportFigure("fonts of a 12-widget screen, size cached (median, ms)", Median(samples), "ms", 0, "< 10 ms");

    for (int i = 0; i < 20; ++i) EnterScreen();
    PresentFrame();
    const char* names[] = {"RSS growth over 1000 screen entries (12 widgets each)",
                           "RSS growth over the next 1000 screen entries"};
    for (const char* name : names) {
        long before = ResidentKb();
        for (int i = 0; i < 1000; ++i) {
            EnterScreen();
            PresentFrame();
        }
        ReportFigure(name, double(ResidentKb() - before) / 1024.0, "MB", 0, "a few MB at most");
    }
}

}  // namespace

REGISTER_BENCH("fonts: menu screen", FontsBench);
