#include "render/draw.h"

#include "platform/gl.h"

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
