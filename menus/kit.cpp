/*
 * Draws the tick boxes, the "Back" button and the four-picture backdrop that the menus share. A
 * tick box is created once, drawn on each pass of a menu loop, where drawing it also polls the
 * mouse, and released at the end. EndMenuPass shows the finished frame first and only then draws
 * the backdrop, so that widgets drawn in the following pass land on top of it.
 */
#include "menus/kit.h"

#include "platform/gl.h"

#include <cstring>

#include "platform/audio.h"
#include "platform/platform.h"
#include "render/draw.h"

namespace {

const Colour BoxBorder{200, 0, 0};
const Colour BoxFace{230, 230, 230};
const Colour TickColour{0, 0, 0};
const float TickWidth = 2;
const Colour BoxLabel{200, 100, 0};

const int BackX = 20, BackY = 740, BackWidth = 100, BackHeight = 50;
const double BackLabelDx = 10, BackLabelDy = 35;

// Fills with the current colour, so SetColour has to come first. Texturing is left off on return.
void FillRectD(double x1, double y1, double x2, double y2) {
    glDisable(GL_TEXTURE_2D);
    glBegin(GL_QUADS);
    glVertex2f(x1, y1);
    glVertex2f(x1, y2);
    glVertex2f(x2, y2);
    glVertex2f(x2, y1);
    glEnd();
}

}  // namespace

void CreateCheckBox(CheckBox& box, double x, double y, double width, double height, const char* label,
                    bool ticked) {
    box.x = x;
    box.y = y;
    box.width = width;
    box.height = height;
    box.ticked = ticked;
    // Zeroing the buffer and copying at most 255 characters keeps the label terminated: a longer
    // one is cut, a null one stays empty.
    std::memset(box.label, 0, sizeof box.label);
    if (label) std::strncpy(box.label, label, sizeof box.label - 1);
    box.fontBase = MakeFontLists(ButtonFace, ButtonFontHeight, ButtonFontWidth, 0, false, false, false);
}

bool DrawCheckBox(CheckBox& box) {
    SetColour(BoxBorder);
    FillRectD(box.x, box.y, box.x + box.width, box.y + box.height);
    SetColour(BoxFace);
    FillRectD(box.x + 1, box.y + 1, box.x + box.width - 1, box.y + box.height - 1);
    if (box.ticked) {
        // The line width stays at 2 afterwards.
        SetColourAndWidth(TickColour, TickWidth);
        // Two strokes scaled to the box: at 25 x 25 they run from (6.25, 8.33) down to (12.5, 20),
        // then up to (18.75, 2.5), measured from its top-left corner.
        DrawSegment(box.x + box.width / 4, box.y + box.height / 3, box.x + box.width / 2, box.y + 0.8 * box.height);
        DrawSegment(box.x + box.width / 2, box.y + 0.8 * box.height, box.x + 3 * box.width / 4,
                    box.y + box.height / 10);
    }
    SetColour(BoxLabel);
    PrintText(int(box.x + box.width), int(box.y + box.height), box.fontBase, box.label);
    double mx = MouseX, my = MouseY;
    bool inside = box.x <= mx && mx <= box.x + box.width && box.y <= my && my <= box.y + box.height;
    if (inside && LeftButtonDown()) {
        // A click can only tick; clearing a box is left to the screen. While the button stays down
        // over the box, each pass comes here again.
        box.ticked = true;
        PlayClick();
        return true;
    }
    return false;
}

void ReleaseCheckBox(CheckBox& box) {
    FreeFontLists(box.fontBase);
    box.fontBase = 0;
}

MenuBackdrop LoadMenuBackdrop() {
    MenuBackdrop b;
    b.metal = LoadBitmap("Data\\Images\\Metal.bmp");
    SetTextureAlpha(b.metal, 200);
    b.title = LoadBitmap("Data\\Images\\ZB.bmp");
    KeyOutColour(b.title, Colour{0, 0, 0}, KeyEqual);
    b.logo = LoadBitmap("Data\\Images\\bTov.bmp");
    KeyOutColour(b.logo, Colour{0, 0, 255}, KeyEqual);
    b.subtitle = LoadBitmap("Data\\Images\\V.R.N.bmp");
    return b;
}

void DrawMenuBackdrop(const MenuBackdrop& b) {
    if (b.subtitle) DrawStretched(200, 450, 600, 470, b.subtitle);
    if (b.title) DrawStretched(0, 0, 1000, 800, b.title);
    if (b.logo) DrawStretched(700, 0, 300, 230, b.logo);
    if (b.metal) DrawStretched(0, 0, 1000, 800, b.metal);
}

void FreeMenuBackdrop(MenuBackdrop& b) {
    FreeTexture(b.subtitle);
    FreeTexture(b.title);
    FreeTexture(b.logo);
    FreeTexture(b.metal);
    // The pointers must be cleared because MainMenu calls this again after "Play" has already
    // released the backdrop; stale ones would be freed twice.
    b = MenuBackdrop{nullptr, nullptr, nullptr, nullptr};
}

void CreateBackButton(Button& backButton) {
    CreateButton(backButton, BackX, BackY, BackWidth, BackHeight, BackLabelDx, BackLabelDy, "Back");
}

void EndMenuPass(const MenuBackdrop* backdrop, int sleepMs) {
    PresentFrame();
    if (backdrop) DrawMenuBackdrop(*backdrop);
    SleepMs(sleepMs);
}
