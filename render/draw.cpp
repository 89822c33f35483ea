#include "render/draw.h"

#include "platform/gl.h"

#include <cmath>

#include "platform/display.h"

namespace {

// Texturing stays on after a textured quad, so that a run of sprites does
// not switch it on and off for each one (software GL pays for every switch);
// whatever draws untextured switches it off first (a no-op when it is off).
void BeginTextured(Texture* t) {
    glColor3f(1, 1, 1);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindTexture(GL_TEXTURE_2D, t->glName);
}

// Backdrops: an opaque texture stretched over the whole picture leaves the
// same picture whatever was drawn before it, so the picture it leaves is kept
// and copied back the next times (software GL fills the picture from a
// texture many times slower than it copies it). A copy is used only while
// the drawing state puts the texture's own pixels on every picture pixel.
struct Backdrop {
    unsigned long upload = 0;  // the texture upload it shows; 0: none
    int height = 0;            // how tall it was stretched
    unsigned copy = 0;         // kept for the next backdrop once made
    unsigned long used = 0;    // when last drawn
};
constexpr int KeptBackdrops = 4;  // the menus', the intro's and a level's, at 3.2 MB each
Backdrop backdrops[KeptBackdrops];
unsigned long backdropDraws = 0;
bool noCopies = false;  // no picture target: draw every time

bool Near(float a, float b) { return std::fabs(a - b) < 1e-6f; }

// True when a textured quad from (0, 0) to (1000, height >= 800) now lands
// exactly on the whole picture with the texture's colours unchanged.
bool DrawsTexelsOnWholePicture(int x, int y, int w, int h) {
    if (x != 0 || y != 0 || w != PictureWidth || h < PictureHeight || !DrawingIntoPicture()) return false;
    for (GLenum cap : {GL_LIGHTING, GL_SCISSOR_TEST, GL_DEPTH_TEST, GL_STENCIL_TEST, GL_ALPHA_TEST, GL_CULL_FACE,
                       GL_FOG, GL_COLOR_LOGIC_OP})
        if (glIsEnabled(cap)) return false;
    GLint viewport[4], envMode = 0;
    glGetIntegerv(GL_VIEWPORT, viewport);
    if (viewport[0] != 0 || viewport[1] != 0 || viewport[2] != PictureWidth || viewport[3] != PictureHeight)
        return false;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &envMode);
    if (envMode != GL_MODULATE && envMode != GL_REPLACE) return false;
    GLboolean mask[4];
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    if (!mask[0] || !mask[1] || !mask[2] || !mask[3]) return false;
    // Projection times model view must be the game's own: (0, 0) at the top
    // left corner, (1000, 800) at the bottom right, nothing turned.
    GLfloat p[16], m[16], c[16];
    glGetFloatv(GL_PROJECTION_MATRIX, p);
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += p[k * 4 + row] * m[col * 4 + k];
            c[col * 4 + row] = sum;
        }
    const float game[16] = {2.0f / PictureWidth, 0, 0, 0, 0, -2.0f / PictureHeight, 0, 0, 0, 0, 1, 0, -1, 1, 0, 1};
    for (int i = 0; i < 16; ++i)
        if (!Near(c[i], game[i])) return false;
    return true;
}

Backdrop* KeptBackdrop(const Texture* t, int h) {
    for (Backdrop& b : backdrops)
        if (b.upload != 0 && b.upload == t->upload && b.height == h) return &b;
    return nullptr;
}

// The least recently drawn backdrop's copy takes the new one (every upload
// has a number of its own, so a copy never outlives its texture's pixels
// unnoticed), so a level restarted a hundred times a second (a new background
// texture each time) allocates nothing and lets nothing go.
void KeepBackdrop(const Texture* t, int h) {
    Backdrop* slot = &backdrops[0];
    for (Backdrop& b : backdrops)
        if (b.used < slot->used) slot = &b;
    slot->upload = 0;
    slot->copy = CopyPicture(slot->copy);
    if (!slot->copy) {
        noCopies = true;
        return;
    }
    slot->upload = t->upload;
    slot->height = h;
    slot->used = ++backdropDraws;
}

}  // namespace

void DrawTexture(Texture* t, double x, double y, double w, double h) {
    double W = t->width, H = t->height;
    BeginTextured(t);
    glBegin(GL_QUADS);
    glTexCoord2d(0, (H - h) / H);
    glVertex2d(x, y + h);
    glTexCoord2d(0, 1);
    glVertex2d(x, y);
    glTexCoord2d(w / W, 1);
    glVertex2d(x + w, y);
    glTexCoord2d(w / W, (H - h) / H);
    glVertex2d(x + w, y + h);
    glEnd();
}

void DrawStretched(int x, int y, int w, int h, Texture* t) {
    BeginTextured(t);
    bool backdrop = t->opaque && !noCopies && DrawsTexelsOnWholePicture(x, y, w, h);
    if (backdrop) {
        if (Backdrop* kept = KeptBackdrop(t, h)) {
            kept->used = ++backdropDraws;
            PastePicture(kept->copy);
            return;
        }
    }
    glBegin(GL_QUADS);
    glTexCoord2d(0, 0);
    glVertex2i(x, y + h);
    glTexCoord2d(0, 1);
    glVertex2i(x, y);
    glTexCoord2d(1, 1);
    glVertex2i(x + w, y);
    glTexCoord2d(1, 0);
    glVertex2i(x + w, y + h);
    glEnd();
    if (backdrop) KeepBackdrop(t, h);
}

void DrawLayers(int x, int y, int w, int h, Texture* a, Texture* b, Texture* c, Texture* d) {
    for (Texture* t : {a, b, c, d}) DrawTexture(t, x, y, w, h);
}

void FillRect(int x1, int y1, int x2, int y2) {
    glDisable(GL_TEXTURE_2D);
    glBegin(GL_QUADS);
    glVertex2i(x1, y1);
    glVertex2i(x1, y2);
    glVertex2i(x2, y2);
    glVertex2i(x2, y1);
    glEnd();
}

void DrawLine(int x1, int y1, int x2, int y2) {
    glDisable(GL_TEXTURE_2D);
    glBegin(GL_LINES);
    glVertex2i(x1, y1);
    glVertex2i(x2, y2);
    glEnd();
}

Colour SetColour(Colour c) {
    glColor3f(c.red / 255.0f, c.green / 255.0f, c.blue / 255.0f);
    return c;
}

Colour SetColourAndWidth(Colour c, float width) {
    glLineWidth(width);
    return SetColour(c);
}

void SetupSpotLight(double x, double y) {
    const GLfloat ambient[] = {1, 1, 1, 1};
    const GLfloat diffuse[] = {1, 1, 0, 0};
    const GLfloat position[] = {GLfloat(x), GLfloat(y), 1, 1};
    const GLfloat direction[] = {0, 0, -1};
    glEnable(GL_LIGHT3);
    glLightfv(GL_LIGHT3, GL_AMBIENT, ambient);
    glLightfv(GL_LIGHT3, GL_DIFFUSE, diffuse);
    glLightfv(GL_LIGHT3, GL_POSITION, position);
    glLightf(GL_LIGHT3, GL_SPOT_CUTOFF, 30);
    glLightfv(GL_LIGHT3, GL_SPOT_DIRECTION, direction);
    glDisable(GL_LIGHTING);
}
