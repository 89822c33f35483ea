#include "game/entry.h"

#include <cstdlib>

#include "platform/platform.h"
#include "render/texture.h"

int GameMain() {
    std::srand(unsigned(CalendarTime()));
    StartWindowThread("", 1000, 800);
    PresentFrame();
    SetWindowTitle("Zorblat - Vexdal Rero by Quorrin");
    // The punk's plain images, shown until its sprites are first composed.
    Texture* punkRight = LoadBitmap("Data\\Images\\Punk\\Vexdal_(r).bmp");
    Texture* punkLeft = LoadBitmap("Data\\Images\\Punk\\Vexdal_ (l).bmp");
    Texture* punkStanding = LoadBitmap("Data\\Images\\Punk\\Vexdal_ stop.bmp");
    (void)punkRight;
    (void)punkLeft;
    (void)punkStanding;
    CheckGlError();
    // Until the screens land, a plain frame until the window is closed.
    for (;;) {
        PresentFrame();
        SleepMs(10);
    }
    return 0;
}
