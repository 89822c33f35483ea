// The level objects acting on the player once a frame: platforms and
// trampolines carry and throw, guards patrol and catch, boxes catch fire,
// walls push, the exit wins, and the screen may wrap.
#pragma once
#include "world/level.h"
#include "world/skin.h"

enum ObjectsResult : int { ObjectsLoss = -1, ObjectsContinue = 0, ObjectsWin = 1 };

// Where the platforms take the Up key from: the keyboard, or a state given by
// the caller (tools and tests simulate without the platform).
enum UpKeySource : int { UpFromKeyboard = -1, UpReleased = 0, UpHeld = 1 };

// One frame of every object, in the game's order, with k from level.frameTime.
// With a skin the objects are drawn as they act; with none, nothing is drawn
// and no GL is touched, so a level can be simulated at any speed.
// Returns ObjectsLoss, ObjectsWin or ObjectsContinue.
int UpdateObjects(Level& level, const Skin* skin, int upKey = UpFromKeyboard);

// Draws the level as its first frame looks, without the punk: the skin's
// background and every object where it starts, in the lighting of settings.
// The level itself is left as it is.
void DrawLevelStill(const Level& level, const Skin& skin, const Settings& settings);
// Draws the punk standing with its point at (x, y).
void DrawPunkStanding(const Skin& skin, double x, double y);

// True when the punk's point (x, y) is within the exit's reach; the exit
// wins there once every box burns.
bool ExitReaches(int exitX, int exitY, double x, double y);

// True when segment P1-P2 crosses segment Q1-Q2, end points included; parallel
// and zero-length segments never cross. Single precision throughout.
bool SegmentsCross(float p1x, float p1y, float p2x, float p2y, float q1x, float q1y, float q2x, float q2y);

// One box: set on fire by a touching player, then drawn (a null box texture or
// null fire frames draw nothing). Returns the burning count, raised by one when
// the box caught fire in this call.
int UpdateBox(Box& box, Texture* boxTexture, int burningCount, Texture* const* fireFrames, double playerX,
              double playerY);
