#include "render/draw.h"

#include "platform/gl.h"

#include <algorithm>
#include <cmath>

#include "platform/display.h"

namespace {

// The dark modes' lighting: GL's default material (ambient 0.2, diffuse 0.8,
// alpha 1) under the default scene ambient (0.2) and the spot, whose own
// ambient is white and whose diffuse is yellow.
struct SpotLight {
    bool dark = false;
    bool placed = false;  // no spot before the first SetupSpotLight: ambient alone
    float position[3] = {0, 0, 0};   // in eye space, as placed
    float direction[3] = {0, 0, -1};  // in eye space, unit length
};
SpotLight spot;
// The width lines are drawn at (SetColourAndWidth).
float lineWidth = 1;
const float SceneAmbient = 0.2f * 0.2f;
const float SpotAmbient = 1.0f * 0.2f;
const float SpotDiffuse[3] = {1.0f * 0.8f, 1.0f * 0.8f, 0.0f * 0.8f};
const float SpotCosCutoff = std::cos(30.0f * 3.14159265358979f / 180.0f);

void ModelView(float m[16]) { glGetFloatv(GL_MODELVIEW_MATRIX, m); }

// The lit colour of a corner at (x, y), z = 0, under the model view m; the
// normal is GL's default (0, 0, 1) taken to eye space by m's inverse transpose.
void SetLitColour(const float m[16], float x, float y) {
    float eye[3];
    for (int r = 0; r < 3; ++r) eye[r] = m[r] * x + m[4 + r] * y + m[12 + r];
    float colour[3] = {SceneAmbient, SceneAmbient, SceneAmbient};
    if (spot.placed) {
        float vp[3] = {spot.position[0] - eye[0], spot.position[1] - eye[1], spot.position[2] - eye[2]};
        float length = std::sqrt(vp[0] * vp[0] + vp[1] * vp[1] + vp[2] * vp[2]);
        if (length > 0)
            for (float& v : vp) v /= length;
        float toward = -(vp[0] * spot.direction[0] + vp[1] * spot.direction[1] + vp[2] * spot.direction[2]);
        if (toward > SpotCosCutoff) {
            // The normal (0, 0, 1) in eye space: the third column of the
            // inverse of m's upper 3 x 3, as a row (its cofactors).
            float n[3] = {m[1] * m[6] - m[2] * m[5], m[2] * m[4] - m[0] * m[6], m[0] * m[5] - m[1] * m[4]};
            float det = m[0] * (m[5] * m[10] - m[6] * m[9]) - m[4] * (m[1] * m[10] - m[2] * m[9]) +
                        m[8] * (m[1] * m[6] - m[2] * m[5]);
            if (det != 0)
                for (float& v : n) v /= det;
            float facing = std::max(0.0f, n[0] * vp[0] + n[1] * vp[1] + n[2] * vp[2]);
            for (int c = 0; c < 3; ++c) colour[c] += SpotAmbient + facing * SpotDiffuse[c];
        }
    }
    for (float& c : colour) c = std::min(1.0f, std::max(0.0f, c));
    glColor4f(colour[0], colour[1], colour[2], 1.0f);
}

// The corners of a quad or line, lit in the darkness and plain otherwise;
// the colour set before is kept for what is drawn next.
struct Corners {
    float m[16];
    float colour[4];
    Corners() {
        if (!spot.dark) return;
        ModelView(m);
        glGetFloatv(GL_CURRENT_COLOR, colour);
    }
    ~Corners() {
        if (spot.dark) glColor4fv(colour);
    }
    void Vertex(float x, float y) {
        if (spot.dark) SetLitColour(m, x, y);
        glVertex2f(x, y);
    }
};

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
    if (spot.dark) return false;
    for (GLenum cap : {GL_SCISSOR_TEST, GL_DEPTH_TEST, GL_STENCIL_TEST, GL_ALPHA_TEST, GL_CULL_FACE,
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
    Corners corners;
    glBegin(GL_QUADS);
    glTexCoord2f(0, (H - h) / H);
    corners.Vertex(x, y + h);
    glTexCoord2f(0, 1);
    corners.Vertex(x, y);
    glTexCoord2f(w / W, 1);
    corners.Vertex(x + w, y);
    glTexCoord2f(w / W, (H - h) / H);
    corners.Vertex(x + w, y + h);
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
    {
        Corners corners;
        glBegin(GL_QUADS);
        glTexCoord2f(0, 0);
        corners.Vertex(x, y + h);
        glTexCoord2f(0, 1);
        corners.Vertex(x, y);
        glTexCoord2f(1, 1);
        corners.Vertex(x + w, y);
        glTexCoord2f(1, 0);
        corners.Vertex(x + w, y + h);
        glEnd();
    }
    if (backdrop) KeepBackdrop(t, h);
}

void DrawLayers(int x, int y, int w, int h, Texture* a, Texture* b, Texture* c, Texture* d) {
    for (Texture* t : {a, b, c, d}) DrawTexture(t, x, y, w, h);
}

void FillRect(int x1, int y1, int x2, int y2) {
    glDisable(GL_TEXTURE_2D);
    Corners corners;
    glBegin(GL_QUADS);
    corners.Vertex(x1, y1);
    corners.Vertex(x1, y2);
    corners.Vertex(x2, y2);
    corners.Vertex(x2, y1);
    glEnd();
}

void DrawLine(int x1, int y1, int x2, int y2) {
    DrawSegment(x1, y1, x2, y2);
}

void DrawSegment(double x1, double y1, double x2, double y2) {
    glDisable(GL_TEXTURE_2D);
    Corners corners;
    float ax = float(x1), ay = float(y1), bx = float(x2), by = float(y2);
    if (lineWidth <= 1) {
        glBegin(GL_LINES);
        corners.Vertex(ax, ay);
        corners.Vertex(bx, by);
        glEnd();
        return;
    }
    // Widened across the minor axis: sideways for a line steeper than 45
    // degrees, up and down for a flatter one.
    float half = lineWidth / 2;
    bool steep = std::fabs(by - ay) >= std::fabs(bx - ax);
    float dx = steep ? half : 0, dy = steep ? 0 : half;
    glBegin(GL_QUADS);
    corners.Vertex(ax - dx, ay - dy);
    corners.Vertex(ax + dx, ay + dy);
    corners.Vertex(bx + dx, by + dy);
    corners.Vertex(bx - dx, by - dy);
    glEnd();
}

Colour SetColour(Colour c) {
    glColor3f(c.red / 255.0f, c.green / 255.0f, c.blue / 255.0f);
    return c;
}

float LineWidth() { return lineWidth; }

Colour SetColourAndWidth(Colour c, float width) {
    lineWidth = width;
    return SetColour(c);
}

void SetupSpotLight(double x, double y) {
    float m[16];
    ModelView(m);
    const float at[3] = {float(x), float(y), 1};
    for (int r = 0; r < 3; ++r) spot.position[r] = m[r] * at[0] + m[4 + r] * at[1] + m[8 + r] * at[2] + m[12 + r];
    // The direction (0, 0, -1) by m's upper 3 x 3, made unit length.
    float d[3] = {-m[8], -m[9], -m[10]};
    float length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    for (int r = 0; r < 3; ++r) spot.direction[r] = length > 0 ? d[r] / length : 0;
    spot.placed = true;
    spot.dark = false;
}

void StartDarkness() { spot.dark = true; }
void EndDarkness() { spot.dark = false; }
bool InDarkness() { return spot.dark; }
