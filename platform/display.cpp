// The picture's target and the letterbox (see display.h).
#include "platform/display.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

#include "platform/gl.h"

namespace {

// Framebuffer objects: core since GL 3.0, and the ARB extension of the same
// names on older drivers.
using GLenumT = unsigned int;
using GLuintT = unsigned int;
const GLenumT Framebuffer = 0x8D40, ReadFramebuffer = 0x8CA8, DrawFramebuffer = 0x8CA9;
const GLenumT DrawFramebufferBinding = 0x8CA6;
const GLenumT Renderbuffer = 0x8D41, ColourAttachment0 = 0x8CE0, DepthAttachment = 0x8D00;
const GLenumT FramebufferComplete = 0x8CD5, DepthComponent16 = 0x81A5, Rgba8 = 0x8058;

// Entry points fetched at run time through LoadFramebufferCalls. APIENTRY gives each pointer the
// driver's calling convention, which matters on 32-bit Windows.
struct FramebufferCalls {
    void(APIENTRY* genFramebuffers)(GLsizei, GLuintT*);
    void(APIENTRY* deleteFramebuffers)(GLsizei, const GLuintT*);
    void(APIENTRY* bindFramebuffer)(GLenumT, GLuintT);
    GLenumT(APIENTRY* checkFramebufferStatus)(GLenumT);
    void(APIENTRY* genRenderbuffers)(GLsizei, GLuintT*);
    void(APIENTRY* deleteRenderbuffers)(GLsizei, const GLuintT*);
    void(APIENTRY* bindRenderbuffer)(GLenumT, GLuintT);
    void(APIENTRY* renderbufferStorage)(GLenumT, GLenumT, GLsizei, GLsizei);
    void(APIENTRY* framebufferRenderbuffer)(GLenumT, GLenumT, GLenumT, GLuintT);
    void(APIENTRY* blitFramebuffer)(GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLbitfield, GLenumT);
};

// Null until StartPicture loads it. The functions below call through it only once picture is set
// or windowTargets holds the name, and neither happens before every pointer has loaded.
FramebufferCalls gl{};
GLuintT picture = 0;  // 0: no target, the picture goes straight to the window
GLuintT pictureBuffers[2] = {0, 0};
// The picture's own framebuffer is not entered here, so FreeWindowTarget cannot delete it and
// CopyPicture cannot take it for a copy.
std::map<GLuintT, GLuintT> windowTargets;  // framebuffer -> its colour buffer

template <typename F>
bool Load(F& f, const char* name) {
    f = reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
    return f != nullptr;
}

bool LoadFramebufferCalls() {
    // The chain stops at the first name the driver lacks and leaves the later pointers null;
    // StartPicture then gives up before calling any of them.
    return Load(gl.genFramebuffers, "glGenFramebuffers") && Load(gl.deleteFramebuffers, "glDeleteFramebuffers") &&
           Load(gl.bindFramebuffer, "glBindFramebuffer") &&
           Load(gl.checkFramebufferStatus, "glCheckFramebufferStatus") &&
           Load(gl.genRenderbuffers, "glGenRenderbuffers") && Load(gl.deleteRenderbuffers, "glDeleteRenderbuffers") &&
           Load(gl.bindRenderbuffer, "glBindRenderbuffer") && Load(gl.renderbufferStorage, "glRenderbufferStorage") &&
           Load(gl.framebufferRenderbuffer, "glFramebufferRenderbuffer") &&
           Load(gl.blitFramebuffer, "glBlitFramebuffer");
}

// Makes a framebuffer with a colour (and, if asked, a depth) buffer of the
// size; 0 when the driver cannot.
GLuintT MakeFramebuffer(int width, int height, bool depth, GLuintT buffers[2]) {
    // On success the new framebuffer is left bound, on failure the window's (0), so a caller that
    // wants to go on drawing into the picture must bind it again.
    GLuintT fb = 0;
    gl.genFramebuffers(1, &fb);
    gl.bindFramebuffer(Framebuffer, fb);
    gl.genRenderbuffers(depth ? 2 : 1, buffers);
    gl.bindRenderbuffer(Renderbuffer, buffers[0]);
    gl.renderbufferStorage(Renderbuffer, Rgba8, width, height);
    gl.framebufferRenderbuffer(Framebuffer, ColourAttachment0, Renderbuffer, buffers[0]);
    if (depth) {
        gl.bindRenderbuffer(Renderbuffer, buffers[1]);
        gl.renderbufferStorage(Renderbuffer, DepthComponent16, width, height);
        gl.framebufferRenderbuffer(Framebuffer, DepthAttachment, Renderbuffer, buffers[1]);
    }
    gl.bindRenderbuffer(Renderbuffer, 0);
    if (gl.checkFramebufferStatus(Framebuffer) != FramebufferComplete) {
        gl.bindFramebuffer(Framebuffer, 0);
        gl.deleteFramebuffers(1, &fb);
        gl.deleteRenderbuffers(depth ? 2 : 1, buffers);
        // Both entries are cleared even without a depth buffer, so the caller's array must have
        // two elements.
        buffers[0] = buffers[1] = 0;
        return 0;
    }
    return fb;
}

}  // namespace

// Cross-multiplying compares the aspects without rounding, in 64 bits so that the products cannot
// overflow. A 1920 x 1080 drawable gives 1536000 >= 1080000, so the height binds: the box is 1350
// x 1080 at x = 285, y = 0.
Letterbox FitPicture(int drawableWidth, int drawableHeight) {
    int w = std::max(drawableWidth, 1), h = std::max(drawableHeight, 1);
    // Width-bound when the drawable is relatively wider than 5:4.
    Letterbox box{};
    if (int64_t(w) * PictureHeight >= int64_t(h) * PictureWidth) {
        box.height = h;
        box.width = int(int64_t(h) * PictureWidth / PictureHeight);
    } else {
        box.width = w;
        box.height = int(int64_t(w) * PictureHeight / PictureWidth);
    }
    box.x = (w - box.width) / 2;
    box.y = (h - box.height) / 2;
    return box;
}

bool WindowToGame(double windowX, double windowY, int windowWidth, int windowHeight, int drawableWidth,
                  int drawableHeight, int& gameX, int& gameY) {
    // Every false return leaves gameX and gameY as they were.
    if (windowWidth <= 0 || windowHeight <= 0) return false;
    double px = windowX * drawableWidth / windowWidth;
    double py = windowY * drawableHeight / windowHeight;
    Letterbox box = FitPicture(drawableWidth, drawableHeight);
    // The box counts from the bottom and the pointer from the top, and the two bars differ by a
    // pixel when the spare height is odd: a 1000 x 901 drawable has box.y = 50 but top = 51.
    int top = drawableHeight - box.y - box.height;  // the box's top edge, counted from the top
    double gx = (px - box.x) * PictureWidth / box.width;
    double gy = (py - top) * PictureHeight / box.height;
    // Tested before rounding, so that a point just outside, such as -0.5, is not turned into a
    // valid unit. In a 960 x 540 window with a 1920 x 1080 drawable, (480, 270) becomes pixel
    // (960, 540) and then game unit (500, 400).
    if (gx < 0 || gy < 0 || gx >= PictureWidth || gy >= PictureHeight) return false;
    gameX = int(std::floor(gx));
    gameY = int(std::floor(gy));
    return true;
}

void FirstWindowSize(int usableWidth, int usableHeight, int& width, int& height) {
    // An unknown usable area (zero or less) counts as large enough. A usable 1280 x 720 is too low
    // for the picture and gives a 900 x 720 window.
    if (usableWidth <= 0 || usableHeight <= 0 || (usableWidth >= PictureWidth && usableHeight >= PictureHeight)) {
        width = PictureWidth;
        height = PictureHeight;
        return;
    }
    Letterbox box = FitPicture(usableWidth, usableHeight);
    width = box.width;
    height = box.height;
}

bool StartPicture() {
    if (picture) return true;
    // Tests take the path of a driver without framebuffer objects on one that has them.
    const char* without = std::getenv("ZORBLAT_NO_FRAMEBUFFER");
    // Unset, empty and "0" all leave framebuffer objects in use.
    if (without && *without && std::strcmp(without, "0") != 0) return false;
    if (!LoadFramebufferCalls()) return false;
    picture = MakeFramebuffer(PictureWidth, PictureHeight, true, pictureBuffers);
    if (!picture) return false;
    gl.bindFramebuffer(Framebuffer, picture);
    glViewport(0, 0, PictureWidth, PictureHeight);
    return true;
}

void ShowPicture(unsigned target, int drawableWidth, int drawableHeight) {
    Letterbox box = FitPicture(drawableWidth, drawableHeight);
    if (!picture) {
        // No target: the next picture is drawn straight into the box.
        glViewport(box.x, box.y, box.width, box.height);
        return;
    }
    // The scissor test would clip both the clear and the blit, leaving old pixels in the bars or
    // the picture. It and the clear colour are put back afterwards, since the game's drawing may
    // rely on them.
    GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    if (scissor) glDisable(GL_SCISSOR_TEST);
    GLfloat clear[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    // Only the draw side moves to the target; the read side stays on the picture, which is what
    // the blit copies from.
    gl.bindFramebuffer(DrawFramebuffer, target);
    glViewport(0, 0, drawableWidth, drawableHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // At 1:1 the pixels are copied unchanged; linear filtering is for a scaled box only.
    bool exact = box.width == PictureWidth && box.height == PictureHeight;
    gl.blitFramebuffer(0, 0, PictureWidth, PictureHeight, box.x, box.y, box.x + box.width, box.y + box.height,
                       GL_COLOR_BUFFER_BIT, exact ? GL_NEAREST : GL_LINEAR);
    glClearColor(clear[0], clear[1], clear[2], clear[3]);
    if (scissor) glEnable(GL_SCISSOR_TEST);
    // Binds the picture for reading as well as drawing, which the next ShowPicture and any
    // read-back count on.
    gl.bindFramebuffer(Framebuffer, picture);
    glViewport(0, 0, PictureWidth, PictureHeight);
}

unsigned MakeWindowTarget(int drawableWidth, int drawableHeight) {
    if (!picture) return 0;
    GLuintT buffers[2] = {0, 0};
    GLuintT target = MakeFramebuffer(drawableWidth, drawableHeight, false, buffers);
    // Needed whether or not the target was made, as MakeFramebuffer leaves another framebuffer
    // bound either way.
    gl.bindFramebuffer(Framebuffer, picture);
    if (target) windowTargets[target] = buffers[0];
    return target;
}

void FreeWindowTarget(unsigned target) {
    auto found = windowTargets.find(target);
    // Zero, a name already freed or one not made by MakeWindowTarget is ignored.
    if (found == windowTargets.end()) return;
    GLuintT fb = found->first, colour = found->second;
    gl.deleteFramebuffers(1, &fb);
    gl.deleteRenderbuffers(1, &colour);
    windowTargets.erase(found);
}

namespace {

// Copies colour only, at 1:1, so the picture's depth buffer keeps what it held. Both ends must be
// at least the picture's size.
void BlitPicture(GLuintT from, GLuintT to) {
    GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    if (scissor) glDisable(GL_SCISSOR_TEST);
    gl.bindFramebuffer(ReadFramebuffer, from);
    gl.bindFramebuffer(DrawFramebuffer, to);
    gl.blitFramebuffer(0, 0, PictureWidth, PictureHeight, 0, 0, PictureWidth, PictureHeight, GL_COLOR_BUFFER_BIT,
                       GL_NEAREST);
    gl.bindFramebuffer(Framebuffer, picture);
    if (scissor) glEnable(GL_SCISSOR_TEST);
}

}  // namespace

unsigned CopyPicture(unsigned into) {
    // With the default 0 each call allocates another framebuffer, so a caller that copies
    // repeatedly should pass back the name it was given.
    unsigned copy = windowTargets.count(into) ? into : MakeWindowTarget(PictureWidth, PictureHeight);
    if (copy) BlitPicture(picture, copy);
    return copy;
}

bool DrawingIntoPicture() {
    GLint bound = 0;
    glGetIntegerv(DrawFramebufferBinding, &bound);
    // Without a target picture is 0, which would equal the window's own binding; the first test
    // keeps that from counting as a match.
    return picture && GLuintT(bound) == picture;
}

void PastePicture(unsigned copy) {
    if (windowTargets.count(copy)) BlitPicture(copy, picture);
}


// The caller provides rgb with room for width x height x 3 bytes; it is untouched when the result
// is false.
bool ReadWindowImage(int drawableWidth, int drawableHeight, unsigned char* rgb) {
    GLuintT image = MakeWindowTarget(drawableWidth, drawableHeight);
    if (!image) return false;
    ShowPicture(image, drawableWidth, drawableHeight);
    // ShowPicture has just bound the picture again, so without this the read would take the
    // unscaled picture.
    gl.bindFramebuffer(ReadFramebuffer, image);
    size_t pixels = size_t(drawableWidth) * size_t(drawableHeight);
    // Four bytes a pixel keep each row a multiple of GL's default pack alignment of 4, so rows
    // come without padding at any width.
    std::vector<unsigned char> rgba(pixels * 4);
    glReadPixels(0, 0, drawableWidth, drawableHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    DropAlpha(rgba.data(), pixels);
    std::memcpy(rgb, rgba.data(), pixels * 3);
    // Done before the image is freed, because deleting a bound framebuffer drops that binding to
    // 0.
    gl.bindFramebuffer(Framebuffer, picture);
    FreeWindowTarget(image);
    return true;
}

void DropAlpha(unsigned char* rgba, size_t pixels) {
    // Going upwards is what makes this work in place: pixel 1 moves from bytes 4-6 to 3-5, and a
    // write never reaches a byte still to be read. The last quarter of the buffer keeps stale
    // data.
    for (size_t i = 0; i < pixels; ++i) {
        rgba[3 * i] = rgba[4 * i];
        rgba[3 * i + 1] = rgba[4 * i + 1];
        rgba[3 * i + 2] = rgba[4 * i + 2];
    }
}
