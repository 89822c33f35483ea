#include "game/play.h"

#include "platform/gl.h"

#include <cmath>

#include "platform/audio.h"
#include "platform/platform.h"
#include "render/draw.h"
#include "world/frame_step.h"
#include "world/objects.h"
#include "world/rules.h"

namespace {


bool DarkMode(int lightingMode) { return lightingMode == 3 || lightingMode == 4; }

void DrawPlayer(const Skin& skin, double x, double y, double vx) {
    Texture* sprite = vx > 0 ? skin.playerRight : vx == 0 ? skin.playerStanding : skin.playerLeft;
    if (sprite) DrawTexture(sprite, x - PunkSprite.left, y - PunkSprite.above, PunkSprite.width, PunkSprite.height);
}

// The sounds of what the objects did in this frame, asked for in the frame
// itself; the crackle lasts while any box burns.
void AskForSounds(const Level& level) {
    const ObjectEvents& e = level.events;
    if (e.jumped) PlayEffect(Sound::Jump);
    if (e.bounced) PlayEffect(Sound::Bounce);
    if (e.landed) PlayEffect(Sound::Land);
    if (e.ignited > 0) PlayEffect(Sound::Ignite);
    if (level.burningBoxes > 0) StartLoop(Sound::Crackle);
}

}  // namespace

AttemptState StartAttempt(const Level& level) {
    return AttemptState{double(level.startX), double(level.startY), 0, 0, FirstFrameTime, 0};
}

bool PlayFrame(Level& level, const Skin& skin, const Settings& settings, double startTime, AttemptState& a,
               int& menuReturnCount, std::vector<GhostFrame>& run, int& outcome) {
    bool dark = DarkMode(settings.lightingMode);
    if (dark) StartDarkness();
    if (skin.backgroundTexture) DrawStretched(0, 0, LevelWidth, LevelHeight, skin.backgroundTexture);

    FrameInput keys;
    keys.up = ActionDown(Act::Jump);  // takes in the input that is due first
    keys.left = ActionDown(Act::Left);
    keys.right = ActionDown(Act::Right);
    level.playerX = a.x, level.playerY = a.y, level.playerVX = a.vx, level.playerVY = a.vy;
    int result = StepFrame(level, a.dt, keys, &skin);
    a.x = level.playerX, a.y = level.playerY, a.vx = level.playerVX, a.vy = level.playerVY;
    AskForSounds(level);
    RecordRunSample(run, a.frameCounter, float(GameClockMs() / 1000.0 - startTime), a.x, a.y, a.vx);
    if (settings.ghostShown && level.ghost) {
        AdvanceGhost(*level.ghost);
        DrawGhost(*level.ghost);
    }
    DrawPlayer(skin, a.x, a.y, a.vx);
    // The spot set here lights the next frame; it also turns lighting off.
    if (dark) SetupSpotLight(a.x, a.y);

    outcome = AttemptLeave;
    if (result == ObjectsLoss) outcome = AttemptLoss;
    else if (result == ObjectsWin) outcome = AttemptWin;
    else if (ActionDown(Act::Menus)) ++menuReturnCount;
    else if (!ActionDown(Act::Restart)) return false;
    // The attempt ends in this frame: its sounds stop, and the end is heard.
    if (outcome == AttemptLeave && menuReturnCount == 0) {
        RestartSounds();
        return true;
    }
    StopLevelSounds();
    if (outcome == AttemptLoss) PlayEffect(Sound::Caught);
    return true;
}

int PlayAttempt(Level& level, const Skin& skin, const Settings& settings, double startTime, int& menuReturnCount,
                std::vector<GhostFrame>& run) {
    AttemptState state = StartAttempt(level);
    run.clear();
    for (;;) {
        int64_t startCount = PerformanceCounter();
        int64_t frequency = PerformanceFrequency();
        int outcome = AttemptLeave;
        if (PlayFrame(level, skin, settings, startTime, state, menuReturnCount, run, outcome)) return outcome;
        PresentFrame();
        SleepMs(FramePauseMs(startCount, PerformanceCounter(), frequency));
        int64_t endCount = PerformanceCounter();
        ++state.frameCounter;
        // The ghost's clock goes on in real time; the physics steps no frame
        // longer than LongestSteppedFrame.
        state.dt = SteppedFrameTime(FrameDuration(startCount, endCount, frequency));
    }
}
