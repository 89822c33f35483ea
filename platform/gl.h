// OpenGL 1.1, as the game draws with it. On Windows the system's GL/gl.h
// pulls in all of windows.h (and its macros: LoadBitmap, DrawText, min, max
// ...) unless the two names it needs are already defined; they are, here.
#pragma once
#if defined(_WIN32) && !defined(APIENTRY)
#define APIENTRY __stdcall
#endif
#if defined(_WIN32) && !defined(WINGDIAPI)
#define WINGDIAPI __declspec(dllimport)
#endif
#include <GL/gl.h>

// GL 1.2's edge clamp, which Windows' GL 1.1 header lacks (every driver has
// it, and WebGL knows no other clamp).
#ifndef GL_CLAMP_TO_EDGE
#define GL_CLAMP_TO_EDGE 0x812F
#endif
