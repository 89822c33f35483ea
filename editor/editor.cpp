#include "editor/editor.h"

#include "platform/gl.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <memory>
#include <thread>
#include <vector>

#include "editor/ask.h"
#include "editor/editor_state.h"
#include "editor/export.h"
#include "editor/keep.h"
#include "editor/model.h"
#include "editor/proof_panel.h"
#include "editor/view.h"
#include "game/play.h"
#include "menus/intro.h"
#include "platform/host_path.h"
#include "platform/platform.h"
#include "platform/preferences.h"
#include "platform/process.h"
#include "profile/level_slot.h"
#include "profile/settings.h"
#include "proof/inputs.h"
#include "proof/replay.h"
#include "proof/solver.h"
#include "render/draw.h"
#include "render/text.h"
#include "world/ghost.h"
#include "world/number_reader.h"
#include "world/objects.h"
#include "world/rules.h"
#include "world/skin.h"

namespace {

const size_t LevelFileLimit = 4u << 20;

}  // namespace

bool Proved(const Editor& e) { return !e.proved.empty() && e.provedText == e.model.Text(); }

namespace {

const Piece ToolKeys[] = {Piece::Platform, Piece::Wall, Piece::Guard, Piece::Box,
                          Piece::Trampoline, Piece::Start, Piece::Exit};

// A saved level's stored proof is taken back when it still wins the level as
// it is (and the level is no draft): its path shows and "Play in game" works
// at once.
void TakeStoredProof(Editor& e) {
    std::vector<char> text;
    LevelFolder folder{e.folder};
    if (GameFileExists(folder.File(LevelFile::Draft).c_str()) ||
        !ReadGameText(folder.File(LevelFile::Solution).c_str(), LevelFileLimit, text))
        return;
    InputSequence inputs;
    std::string why;
    if (!ParseInputs(std::string(text.begin(), text.end()), inputs, why)) return;
    RunReport run;
    PlayInputs(*e.model.AtStart(), ProofPacing, inputs, 0, run);
    if (run.outcome != ObjectsWin) return;
    e.proved = inputs;
    e.provedText = e.model.Text();
    e.provedPath = run.path;
    MeasureStoredProof(e);
}

void OpenLevel(Editor& e) {
    std::vector<char> text;
    bool draft = false;
    std::string path = LevelFileToOpen(e.folder, draft);
    std::string shown = LevelFolder{e.folder}.HostFile(draft ? LevelFile::DraftLevel : LevelFile::Level);
    if (!ReadGameText(path.c_str(), LevelFileLimit, text)) {
        e.model.NewLevel();
        e.message = "a new level for " + e.folder + "  ('H' for help)";
        return;
    }
    std::string problems;
    if (!e.model.Load(std::string(text.begin(), text.end()), problems)) {
        e.message = "read what could be read of " + shown + ": " + problems;
        return;
    }
    TakeStoredProof(e);
    e.message = (draft ? "opened the unproved draft of " + e.folder : "opened " + shown) + (Proved(e) ? ", proved" : "") +
                "  ('H' for help)";
}

// The level played in the editor's window through the game's own play loop,
// until 'Z', a loss or a win; 'R' restarts.
void TestPlay(Editor& e) {
    if (!e.fireFrames[0]) {
        // The burning boxes' frames come from the intro's fire, as in the
        // game: its loading screen shows once, the first time.
        IntroScreen screen;
        LoadIntroScreen(screen);
        auto fire = std::make_unique<FireState>();
        SeedFire(*fire);
        RunLoading(screen, *fire, e.fireFrames, FireFrameCount, true, FireDotsRound);
        FreeIntroScreen(screen);
    }
    int menuReturns = 0, outcome = AttemptLeave;
    for (;;) {
        std::unique_ptr<Level> level = e.model.AtStart();
        level->settings = e.settings;
        level->ghost = nullptr;
        std::copy(e.fireFrames, e.fireFrames + FireFrameCount, level->fireFrames);
        double start = GameClockMs() / 1000.0;
        outcome = PlayAttempt(*level, e.skin, e.settings, start, menuReturns, e.trail);
        if (outcome != AttemptLeave || menuReturns > 0) break;
        SleepMs(10);
    }
    e.message = outcome == AttemptWin    ? "test play: won"
                : outcome == AttemptLoss ? "test play: caught"
                                         : "test play: left with 'Z'";
    // Wait for 'Z' to be let go, so that it does not stay held.
    const Controls& keys = GamePreferences().controls;
    while (KeyDownNow(keys.keys[int(Act::Menus)]) || KeyDownNow(keys.keys[int(Act::Restart)])) {
        PresentFrame();
        SleepMs(10);
    }
}

// Starts the game on the saved level ("zorblat --from-editor --window-at
// <x>,<y> --level <folder>") beside the editor, which goes on while it runs. Only a saved, proved level: the game
// refuses drafts.
void PlayInGame(Editor& e) {
    if (e.gameRunning) {
        e.message = "the game is running already";
        return;
    }
    if (!Proved(e) || e.model.Changed()) {
        e.message = "prove and save the level first ('P', then 'S')";
        return;
    }
    std::string game = ProgramBeside("zorblat");
    std::error_code ec;
    if (game.empty() || !std::filesystem::exists(HostPath(game), ec)) {
        e.message = "the game is not beside the editor";
        return;
    }
    if (e.game.joinable()) e.game.join();
    std::u8string absolute = std::filesystem::absolute(HostPath(e.folder), ec).u8string();
    std::string folder(absolute.begin(), absolute.end());
    e.gameRunning = true;
    e.gameReported = false;
    e.message = "playing in the game...";
    // The game goes straight to the level's screen, its window beside the editor's.
    std::vector<std::string> arguments{game, "--from-editor"};
    std::string place = GameWindowPlace();
    if (!place.empty()) arguments.insert(arguments.end(), {"--window-at", place});
    arguments.insert(arguments.end(), {"--level", folder});
    std::printf("starting the game:");
    for (const std::string& a : arguments) std::printf(" %s", a.c_str());
    std::printf("\n");
    std::fflush(stdout);
    e.game = std::thread([&e, arguments] {
        e.gameCode = RunProgram(arguments, "", "");
        e.gameRunning = false;
    });
}

void HandleMouse(Editor& e) {
    bool down = LeftButtonDown();
    int x = MouseX, y = MouseY;
    Piece picked = Piece::None;
    if (down && !e.pressed && PalettePieceAt(x, y, picked) && ShownStrips(e).palette) {
        e.tool = picked;
        e.pressed = down;
        return;
    }
    if (down && !e.pressed) {
        e.held = e.model.Hit(x, y);
        e.fromX = x;
        e.fromY = y;
        // A platform's or a wall's body is ground to build on: a press there
        // places the tool's piece, unless the tool is of that kind (or none).
        bool ground = (e.held.kind == Piece::Platform || e.held.kind == Piece::Wall) &&
                      e.held.grip == Grip::Body && e.tool != e.held.kind && e.tool != Piece::None;
        if (ground) e.held = PieceAt{};
        if (e.held.kind == Piece::None && e.tool != Piece::None) {
            if (!e.model.Place(e.tool, x, y)) e.message = std::string("no room for another ") + PieceName(e.tool);
        }
    } else if (down && e.held.kind != Piece::None) {
        e.model.Drag(e.held, e.fromX, e.fromY, x, y);
    } else if (!down && e.pressed) {
        e.model.EndDrag();
        e.held = PieceAt{};
    }
    e.pressed = down;
}

// False when the editor should end.
// A command that may ask a question comes back at once: the keys pressed
// while it asked are not taken again.
bool HandleKeys(Editor& e, const KeyEdges& keys) {
    if (keys.Pressed(0x1B)) return !MayLeaveLevel(e);
    for (int i = 0; i < 7; ++i)
        if (keys.Pressed('1' + i)) e.tool = ToolKeys[i];
    if (keys.Pressed('0')) e.tool = Piece::None;
    PieceAt under = e.model.Hit(MouseX, MouseY);
    if (keys.Pressed(0x08)) e.model.Delete(under);
    if (keys.Pressed('Q')) e.model.ChangeStrength(under, -50);
    if (keys.Pressed('E')) e.model.ChangeStrength(under, 50);
    if (keys.Pressed('X')) e.model.ToggleWrapX();
    if (keys.Pressed('Y')) e.model.ToggleWrapY();
    if (keys.Pressed('G')) e.model.snap = !e.model.snap;
    if (keys.Pressed('U') && !e.model.Undo()) e.message = "nothing to undo";
    if (keys.Pressed('I') && !e.model.Redo()) e.message = "nothing to redo";
    if (keys.Pressed('N')) {
        // One undo step: 'U' brings the level before back.
        if (MayLeaveLevel(e)) {
            e.model.NewLevelAsEdit();
            e.trail.clear();
            e.message = "a new level ('U' brings the last one back)";
        }
        return true;
    }
    if (keys.Pressed('S')) {
        SaveLevel(e);
        return true;
    }
    if (keys.Pressed('P') || keys.Pressed('T')) KeepAutosave(e, true);
    if (keys.Pressed('P')) StartProof(e);
    if (keys.Pressed('T')) TestPlay(e);
    if (keys.Pressed('L')) PlayInGame(e);
    if (keys.Pressed('H')) e.help = !e.help;
    if (keys.Pressed('O')) {
        bool saved = !e.model.Changed() && GameFileExists(LevelTextIn(e.folder).c_str());
        e.message = ExportToShared(e.folder, Proved(e), saved);
    }
    return true;
}

}  // namespace

void DrawEditorScreen(Editor& e) {
    DrawLevel(e);
    DrawOverlay(e, e.model.Hit(MouseX, MouseY));
    if (e.proof) DrawProofBar(e);
    if (e.help) DrawHelp(e);
}

int RunEditor(const std::string& folder, bool* windowClosed) {
    if (windowClosed) *windowClosed = false;
    auto e = std::make_unique<Editor>();
    e->folder = folder;
    SetStartSettings(e->settings);
    LoadSettings(e->settings);
    LoadSkin(e->skin, e->settings);
    e->font = MakeFontLists("DejaVu Sans", 15, 0, 0, false, false, false);
    // The window's close button asks about unsaved work as Escape does.
    HoldWindowClose(true);
    std::string restored;
    bool asked = OfferAutosave(*e, restored);
    if (!asked && windowClosed) *windowClosed = true;
    OpenLevel(*e);
    if (!restored.empty()) {
        e->model.LoadAsEdit(restored);
        e->message = "restored the unsaved work of " + e->folder + " (not saved yet)";
    }
    KeyEdges keys;
    keys.Next();
    // Closed while the autosave was offered: the editor ends, the autosave kept.
    while (asked) {
        if (TakeWindowCloseRequest()) {
            if (e->proof) {
                e->proof->cancel = true;
                e->proof->worker.join();
                e->proof.reset();
                e->message = "not proved: cancelled";
            }
            if (MayLeaveLevel(*e)) {
                RemoveAutosave();
                if (windowClosed) *windowClosed = true;
                break;
            }
            keys.Next();
            continue;
        }
        if (e->proof) {
            // While the solver works, only 'C' (or Escape) is taken: it cancels.
            if (keys.Pressed('C') || keys.Pressed(0x1B)) e->proof->cancel = true;
            if (e->proof->done) FinishProof(*e);
            else
                e->message = "proving: " + std::to_string(e->proof->explored.load()) + " states, " +
                             std::to_string((GameClockMs() - e->proof->startedMs) / 1000) + " s  ('C' cancels)";
        } else {
            HandleMouse(*e);
            if (!HandleKeys(*e, keys)) {
                // Left cleanly: nothing of the level waits in the autosave.
                RemoveAutosave();
                break;
            }
        }
        KeepAutosave(*e, false);
        if (!e->gameReported && !e->gameRunning) {
            e->gameReported = true;
            e->message = e->gameCode == 0 ? "back from the game"
                                          : "the game ended with code " + std::to_string(e->gameCode.load());
        }
        std::string dropped;
        while (TakeDroppedFile(dropped)) e->message = ImportDroppedLevel(dropped);
        keys.Next();
        DrawEditorScreen(*e);
        PresentFrame();
        SleepMs(10);
    }
    if (e->proof) {
        e->proof->cancel = true;
        e->proof->worker.join();
    }
    if (e->game.joinable()) {
        if (e->gameRunning) std::fprintf(stderr, "waiting for the game to end\n");
        e->game.join();
    }
    FreeFireFrames(e->fireFrames, FireFrameCount);
    FreeFontLists(e->font);
    FreeSkin(e->skin);
    FreePunkSprites(e->settings);
    return 0;
}
