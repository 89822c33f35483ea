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
