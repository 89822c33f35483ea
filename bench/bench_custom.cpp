// The punk customization editing loop: every pass re-tints and uploads the
// three preview layers. Measured against a frame of the screen's backdrop alone.
#include "platform/gl.h"

#include <cstdio>
#include <vector>

#include "bench/bench.h"
#include "menus/kit.h"
#include "menus/punk_custom.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "profile/settings.h"
#include "render/draw.h"

namespace {

const int WarmUpPasses = 20;
const int TimedPasses = 300;

void PunkCustomizationBench() {
    if (!GameFileExists("Data\\Images\\Custom_Menu\\R.bmp") || !GameFileExists("Data\\Images\\Punk\\punk_r.bmp")) {
        std::printf("| punk customization pass | skipped: no game images in the game folder | | | |\n");
        return;
    }
    Settings settings;
    SetStartValues(settings);
    settings.hairColour = Colour{200, 40, 90};
    Button back;
    CreateBackButton(back);
    PunkCustomization screen;
    OpenPunkCustomization(screen, settings, back);

    std::vector<double> passes, backdrops, tints;
    const int track = PunkSliderTrackX(PunkHair, 0);
    for (int i = 0; i < WarmUpPasses + TimedPasses; ++i) {
        // A drag up and down the hair's red slider, so every pass has a new colour.
        SetMouse(track, SliderTop + (i * 7) % (SliderBottom - SliderTop));
        SetLeftButton(true);
        double start = NowMs();
        DrawPunkCustomizationPass(screen);
        glFinish();
        double passEnd = NowMs();
        PresentFrame();

        double backdropStart = NowMs();
        DrawStretched(0, 0, 1000, 1000, screen.metal);
        glFinish();
        double backdropEnd = NowMs();
        PresentFrame();

        // The three re-tints alone, as the pass makes them.
        double tintStart = NowMs();
        for (Texture* layer : {screen.preview.hair, screen.preview.clothes, screen.preview.shoes})
            TintTexture(float(i % 256), 80, 120, layer);
        glFinish();
        double tintEnd = NowMs();
        if (i >= WarmUpPasses) {
            passes.push_back(passEnd - start);
            backdrops.push_back(backdropEnd - backdropStart);
            tints.push_back(tintEnd - tintStart);
        }
    }
    SetLeftButton(false);
    const double backdrop = Median(backdrops);
    ReportFigure("punk customization pass, dragging (median, ms)", Median(passes), "ms", backdrop,
                 "floor: the backdrop alone");
    ReportFigure("punk customization pass, dragging (95th percentile, ms)", Percentile(passes, 0.95), "ms");
    ReportFigure("three preview tints and uploads (median, ms)", Median(tints), "ms");

    ClosePunkCustomization(screen);
    ReleaseButton(back);
}

}  // namespace

REGISTER_BENCH("punk customization pass", PunkCustomizationBench);
