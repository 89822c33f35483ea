// The game's seam to the operating system: window, input, clock, paths.
// Game code includes this header and never SDL. Two backends sit behind it:
// the real SDL window and the headless one (platform/headless.h).
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/controls.h"

// Windows virtual-key codes, the indexes of KeyTable.
enum : int {
    VK_LBUTTON = 0x01,
    VK_SPACE = 0x20,
    VK_LEFT = 0x25,
    VK_UP = 0x26,
    VK_RIGHT = 0x27,
    VK_DOWN = 0x28,
};

// Keys that are down (1) or up (0), by virtual-key code.
extern unsigned char KeyTable[256];
// How many times a key has gone down since the program started, so that a tap
// shorter than a frame is not lost to a screen that looks once a frame.
long KeyPresses(int virtualKey);
// Last pointer position in client pixels, origin top left.
extern int MouseX;
extern int MouseY;

// Opens the 1000 x 800 window with its GL context current on this thread and
// sets up the drawing projection; clears KeyTable first.
void StartWindowThread(const char* title, int width, int height);
// Shows the back buffer, clears it, selects and resets the projection matrix.
void PresentFrame();
// Sets the window caption.
void SetWindowTitle(const char* text);
// The window's close button ends the program at once, unless the program
// holds it: a close is then kept as a request, which TakeWindowCloseRequest
// returns once (the editor asks about unsaved work before it ends).
void HoldWindowClose(bool hold);
bool TakeWindowCloseRequest();
// The files dropped onto the window (UTF-8 paths of the system), oldest
// first, one a call; false when none is waiting.
bool TakeDroppedFile(std::string& path);
// True while a dropped file waits to be taken.
bool DroppedFileWaiting();
// The system's clipboard as text ("" when it holds none), and writing it.
std::string ReadClipboard();
bool WriteClipboard(const std::string& text);
// Where the window is and the usable area of its desktop, in the system's
// window units; false when no window is open.
struct WindowArea {
    int x, y, w, h;
};
bool WindowPlace(WindowArea& window, WindowArea& desktop);
// The top-left corner the next window opens at, in place of the desktop's
// centre (a game started beside the editor's window).
void SetNextWindowPosition(int x, int y);
// Ends the process at once, with no message, when GL reports an error.
void CheckGlError();

// True while the left mouse button is held (the high bit of its key state),
// and in the frame after a click that was let go before it began: no click
// is lost to a slow frame.
bool LeftButtonDown();
// The player's actions by the controls of the preferences (platform/controls.h):
// true while the action's key or pad button is held, and in the frame after
// a tap shorter than a frame. Left, right and jump also take the pad's
// d-pad and stick.
bool ActionDown(Act act);
// The jump action.
bool UpKeyDown();
// Rebinding: the next key (or pad button) pressed is taken for the controls
// screen and does nothing else; TakeCaptured returns it once (a scancode or a
// pad button), -1 while none has come, and ends the capture when it has.
void StartKeyCapture();
void StartPadCapture();
int TakeCaptured();
void StopCapture();
// True while the key at that position is held (no taps): for waiting until
// a key is let go.
bool KeyDownNow(int scancode);

// Shows a modal error box owned by the window (or writes it to standard error
// where no box can be shown), then ends the process with exit code 0.
[[noreturn]] void FatalMessageBox(const char* text, const char* caption, const char* detail);
// Writes "<caption>: <text>" to standard error and shows it in a modal box
// where boxes can be shown; the game then goes on. A press let go while the
// box was up is taken as let go.
void NoticeMessageBox(const char* text, const char* caption);

// Milliseconds since the process started, the game's clock() on its original platform.
long GameClockMs();
// Sleeps, pumping window events meanwhile.
void SleepMs(int ms);
// High-resolution counter since start, and its ticks per second.
int64_t PerformanceCounter();
int64_t PerformanceFrequency();
// Calendar time in seconds, for seeding the random generator.
int64_t CalendarTime();

// Maps a game path ("Data\Images\Box.bmp", "data\levels\ZB1\level1") onto the
// file system: backslashes are separators and each existing component is
// matched without regard to case. Components that do not exist stay as given.
std::string MapGamePath(const char* gamePath);
// Where the player's files go: a game whose folder can be written keeps them
// there; an installed one, or one whose folder cannot be written, saves them
// under the user's save folder (see os.h) in the same layout, made on first
// use, and reads them from there first. When that folder cannot be made or
// written, standard error says so once and the game plays on saving nothing.
// The host path a game file is read from: the save folder's copy if there is
// one, else the game folder's.
std::string FindGameFile(const char* gamePath);
// True when a file or folder exists at the game path (either place).
bool GameFileExists(const char* gamePath);
// fopen through the path mapping; a mode that writes opens the saved copy.
FILE* OpenGameFile(const char* gamePath, const char* mode);
// Writes a whole text file (in the system's text mode), where the player's
// files go, through a temporary file "<file>.tmp<pid>" in the same folder and
// a rename, so the old file stays whole until the new one is complete. The
// temporaries that saves of processes no longer running left beside it
// (killed half-way) are removed first. Reports a failure on standard error
// and returns false.
bool WriteGameFileAtomically(const char* gamePath, const std::string& contents);
// To be said after the player's files or folders were renamed or removed
// other than by WriteGameFileAtomically (a level's folder moved into place,
// a level deleted): where the saves are kept apart from the file system (the
// web page's storage), they are written through then.
void SavedFilesChanged();
// The folder of the system where the player's files go, as the rules above
// decide it: the game folder (absolute) or the user's save folder; "" when
// nothing can be saved.
std::string PlayerFilesFolder();

// The process's resident set size in kB (0 when it cannot be read).
long ResidentKb();

// Makes the game folder of the running executable the working directory: the
// executable's own folder when Data/ is there (a build, an unpacked game), else
// <its folder>/../share/zorblat when that holds Data/ (an installed game, whose
// player's files then always go to the user's save folder, never into its own).
void EnterProgramFolder(const char* argv0);
// The same for the executable at exePath; false when no folder was entered.
bool EnterGameFolderOf(const std::string& exePath);
