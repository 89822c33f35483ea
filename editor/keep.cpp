#include "editor/keep.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "editor/ask.h"
#include "editor/editor_state.h"
#include "editor/proof_panel.h"
#include "menus/my_levels.h"
#include "platform/host_path.h"
#include "platform/platform.h"
#include "profile/level_folder.h"
#include "profile/own_levels.h"
#include "proof/difficulty.h"
#include "proof/inputs.h"
#include "proof/replay.h"
#include "world/ghost.h"
#include "world/level.h"
#include "world/number_reader.h"
#include "world/objects.h"

namespace fs = std::filesystem;

namespace {

const size_t LevelFileLimit = 4u << 20;
const long AutosaveEveryMs = 5000;
const int ProvedRates[] = {30, 40, 60};  // the proofs at steady rates beside a proved level

bool ReadHostText(const fs::path& path, std::string& text) {
    std::vector<char> bytes;
    if (!ReadGameText(HostString(path).c_str(), LevelFileLimit, bytes)) return false;
    text.assign(bytes.begin(), bytes.end());
    return true;
}

// Why a level file cannot be written into the folder, in the maker's words:
// a file in the way of the folder, a folder in the way of the file, a folder
// that cannot be written, a full disk, or what the system says.
std::string WhyNotWritten(const std::string& folder) {
    std::error_code ec;
    fs::path path = HostPath(folder);
    for (fs::path at = path; !at.empty(); at = at.parent_path()) {
        if (fs::exists(at, ec) && !fs::is_directory(at, ec))
            return "a file named \"" + HostString(at.filename()) + "\" is in the way (" + HostString(at) + ")";
        if (at == at.parent_path()) break;
    }
    fs::path level = path / LevelFileName(LevelFile::Level);
    if (fs::is_directory(level, ec)) return std::string("a folder named \"") + LevelFileName(LevelFile::Level) + "\" is in the way";
    if (!fs::is_directory(path, ec)) return "the folder cannot be made";
    // A trial file says what the system says.
    fs::path trial = path / ".write-trial";
    errno = 0;
    FILE* f = std::fopen(HostString(trial).c_str(), "w");
    int error = errno;
    if (f) {
        bool ok = std::fputs("trial\n", f) >= 0 && std::fflush(f) == 0;
        error = ok ? 0 : errno;
        std::fclose(f);
        fs::remove(trial, ec);
    }
    switch (error) {
    case 0: return "the system would not write it";
    case EACCES:
    case EPERM:
    case EROFS: return "the folder cannot be written";
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return "the disk is full";
    default: return std::strerror(error);
    }
}

// The proofs at 30, 40 and 60 frames a second beside a level that no longer
// win it (as it is now) are removed; their names, comma-separated.
std::string RemoveStaleProofs(const Editor& e, const LevelFolder& folder) {
    std::string removed;
    std::error_code ec;
    for (int fps : ProvedRates) {
        fs::path file = HostPath(folder.HostNamed(SolutionFileName(fps)));
        if (!fs::exists(file, ec)) continue;
        std::string text, why;
        InputSequence inputs;
        RunReport run;
        bool wins = ReadHostText(file, text) && ParseInputs(text, inputs, why);
        if (wins) {
            PlayInputs(*e.model.AtStart(), FramePacing{PacingFixed, fps, 0}, inputs, 0, run);
            wins = run.outcome == ObjectsWin;
        }
        if (wins) continue;
        fs::remove(file, ec);
        removed += (removed.empty() ? "" : ", ") + SolutionFileName(fps);
    }
    return removed;
}

// Saves the level into the folder (a host path). A proved level gets its
// level file, its proof and its world ghost (the proof played at the game's
// pacing, recorded as the play loop records), and loses any draft and the
// proofs at other rates that no longer win it. An unproved level is a draft:
// beside a proved level it goes to its draft level file (level_folder.h), leaving the proved
// level, its proofs and its ghost as they are (the game plays on it); in a
// folder of no proved level it is the level file with a draft mark, and no
// old proof is left. False, with why, when something could not be written.
bool SaveLevelIn(Editor& e, const std::string& path, std::string& why) {
    std::error_code ec;
    LevelFolder folder{path};
    fs::create_directories(HostPath(path), ec);
    std::string shown = folder.HostFile(LevelFile::Level);
    if (!Proved(e)) {
        if (LevelFolderProved(path)) {
            if (!WriteGameFileAtomically(folder.File(LevelFile::DraftLevel).c_str(), e.model.Text())) {
                why = WhyNotWritten(path);
                return false;
            }
            e.message = "saved the unproved draft beside the proved level of " + path +
                        " (the game plays the proved one until this is proved)";
            return true;
        }
        if (!WriteLevelFile(path.c_str(), e.model.level())) {
            why = WhyNotWritten(path);
            return false;
        }
        fs::remove(HostPath(folder.HostFile(LevelFile::Solution)), ec);
        fs::remove(HostPath(folder.HostFile(LevelFile::WorldGhost)), ec);
        // No proof, so nothing measured: My levels shows no difficulty.
        if (InMyLevels(path)) WriteOwnLevelMeasure(path, OwnLevelMeasure{});
        if (!WriteGameFileAtomically(folder.File(LevelFile::Draft).c_str(),
                                     "This level is not proved yet: the game does not play it.\n")) {
            why = WhyNotWritten(path);
            return false;
        }
        e.message = "saved " + shown + " as a draft (not proved)";
        return true;
    }
    RunReport run;
    PlayInputs(*e.model.AtStart(), ProofPacing, e.proved, 0, run);
    if (!WriteLevelFile(path.c_str(), e.model.level()) ||
        !WriteGameFileAtomically(folder.File(LevelFile::Solution).c_str(), FormatInputs(e.proved)) ||
        !WriteGhostFile(folder.File(LevelFile::WorldGhost).c_str(), run.samples)) {
        why = WhyNotWritten(path);
        return false;
    }
    fs::remove(HostPath(folder.HostFile(LevelFile::Draft)), ec);
    fs::remove(HostPath(folder.HostFile(LevelFile::DraftLevel)), ec);
    // A level of My levels keeps how hard its proof is, for its level screen.
    if (InMyLevels(path)) {
        if (!e.provedMeasure.wins) MeasureStoredProof(e);
        if (!WriteOwnLevelMeasure(path, KeptMeasure(e.provedMeasure))) {
            why = WhyNotWritten(path);
            return false;
        }
    }
    std::string stale = RemoveStaleProofs(e, folder);
    e.message = "saved " + path + ": level, solution and world ghost";
    if (!stale.empty()) e.message += "; removed " + stale + " (no longer wins the level)";
    return true;
}

// A new level of My levels for the level, named after its folder's last
// part, made unique ("tower 2"), with its about.txt; "" when the player's
// files cannot be saved.
std::string MakeMyLevelsFolder(const std::string& folder) {
    if (OwnLevelsFolder().empty()) return "";
    std::string name = FreeOwnLevelName(HostString(HostPath(folder).filename()));
    std::string mine = OwnLevelFolder(name);
    std::error_code ec;
    fs::create_directories(HostPath(mine), ec);
    OwnLevelAbout about;
    about.name = name;
    WriteOwnLevelAbout(mine, about);
    return mine;
}

// Work that leaving would lose: the level differs from what was saved, and it
// is not the empty level a new one starts as (nothing of the maker's).
bool UnsavedWork(const Editor& e) {
    static const std::string empty = EditorModel().Text();
    return e.model.Changed() && e.model.Text() != empty;
}

fs::path AutosaveFile(const char* name) { return HostPath(AutosaveFolder()) / name; }

struct AutosaveClock {
    bool written = false;  // this session wrote the autosave
    long lastMs = 0;
    std::string text;  // the level text last written
};
AutosaveClock autosave;

}  // namespace

bool MayLeaveLevel(Editor& e) {
    if (!UnsavedWork(e)) return true;
    Question q{{"This level has unsaved changes."}, {{"Save", 'S'}, {"Discard", 'D'}, {"Stay", 0x1B}}};
    int answer = Ask(e, q);
    if (answer == 0) return SaveLevel(e);
    if (answer == 1) {
        RemoveAutosave();
        return true;
    }
    e.message = "stayed on the level";
    return false;
}

bool SaveLevel(Editor& e) {
    std::string why;
    std::string shown = LevelFolder{e.folder}.HostFile(LevelFile::Level);
    if (!SaveLevelIn(e, e.folder, why)) {
        e.message = "could not save " + shown + ": " + why;
        std::fprintf(stderr, "%s\n", e.message.c_str());
        Question q{{"Could not save the level:", why + ".", "Nothing is lost: the level is still open here."},
                   {{"Save to My levels", 'M'}, {"Stay", 0x1B}}};
        if (Ask(e, q) != 0) return false;
        std::string mine = MakeMyLevelsFolder(e.folder);
        std::string whyMine;
        if (mine.empty() || !SaveLevelIn(e, mine, whyMine)) {
            e.message = "could not save " + shown + ": " + why + "; nor to My levels" +
                        (mine.empty() ? ": the player's files cannot be saved" : ": " + whyMine);
            std::fprintf(stderr, "%s\n", e.message.c_str());
            return false;
        }
        e.folder = mine;
        e.message = "saved to My levels: " + mine;
    }
    e.model.MarkSaved();
    RemoveAutosave();
    // What was saved where, for the maker's log.
    std::printf("%s\n", e.message.c_str());
    std::fflush(stdout);
    return true;
}

std::string LevelFileToOpen(const std::string& folder, bool& draft) {
    LevelFolder at{folder};
    draft = GameFileExists(at.File(LevelFile::DraftLevel).c_str());
    return at.File(draft ? LevelFile::DraftLevel : LevelFile::Level);
}

std::string AutosaveFolder() {
    std::string own = PlayerFilesFolder();
    return own.empty() ? "" : HostString(HostPath(own) / "levels" / "autosave");
}

void KeepAutosave(Editor& e, bool now) {
    if (AutosaveFolder().empty()) return;
    if (!UnsavedWork(e)) {
        if (autosave.written) RemoveAutosave();
        return;
    }
    std::string text = e.model.Text();
    long ms = GameClockMs();
    if (autosave.written && text == autosave.text) return;
    if (autosave.written && !now && ms - autosave.lastMs < AutosaveEveryMs) return;
    std::error_code ec;
    fs::create_directories(HostPath(AutosaveFolder()), ec);
    // The level first: a "for.txt" never names a folder whose work is not there.
    if (WriteGameFileAtomically(HostString(AutosaveFile(LevelFileName(LevelFile::Level))).c_str(), text) &&
        WriteGameFileAtomically(HostString(AutosaveFile("for.txt")).c_str(), e.folder + "\n")) {
        autosave.written = true;
        autosave.text = text;
    }
    autosave.lastMs = ms;  // a failure is tried again after the wait, not every frame
}

void RemoveAutosave() {
    std::error_code ec;
    if (!AutosaveFolder().empty()) {
        fs::remove(AutosaveFile("for.txt"), ec);
        fs::remove(AutosaveFile(LevelFileName(LevelFile::Level)), ec);
    }
    autosave = AutosaveClock{};
}

bool OfferAutosave(Editor& e, std::string& restoredText) {
    restoredText.clear();
    std::string text, folder;
    if (AutosaveFolder().empty() || !ReadHostText(AutosaveFile(LevelFileName(LevelFile::Level)), text)) return true;
    ReadHostText(AutosaveFile("for.txt"), folder);
    while (!folder.empty() && (folder.back() == '\n' || folder.back() == '\r')) folder.pop_back();
    if (folder.empty()) folder = e.folder;
    Question q{{"The editor found unsaved work from an earlier session", "(for " + folder + ")."},
               {{"Restore", 'R'}, {"Discard", 'D'}}};
    int answer = Ask(e, q);
    if (answer == AskClosed) return false;
    if (answer == 1) {
        RemoveAutosave();
        return true;
    }
    e.folder = folder;
    restoredText = text;
    return true;
}

std::string GameWindowPlace() {
    WindowArea window{}, desktop{};
    if (!WindowPlace(window, desktop)) return "";
    if (desktop.w <= 0 || desktop.h <= 0) return std::to_string(window.x + 60) + "," + std::to_string(window.y + 60);
    // The game's window is the editor's size. Of the places beside the
    // editor's window and at the desktop's edges, the one that covers the
    // least of it while staying on the desktop; 60 across and down when
    // every place covers it all.
    auto clampTo = [](int v, int low, int high) { return high < low ? low : std::max(low, std::min(v, high)); };
    int right = desktop.x + desktop.w - window.w, bottom = desktop.y + desktop.h - window.h;
    const int candidates[][2] = {
        {window.x + window.w + 8, window.y}, {window.x - window.w - 8, window.y},
        {window.x, window.y + window.h + 8}, {window.x, window.y - window.h - 8},
        {right, window.y}, {desktop.x, window.y}, {window.x, bottom}, {window.x, desktop.y},
        {right, bottom}, {desktop.x, desktop.y},
    };
    long best = -1;
    int bestX = window.x + 60, bestY = window.y + 60;
    for (const auto& c : candidates) {
        int x = clampTo(c[0], desktop.x, right), y = clampTo(c[1], desktop.y, bottom);
        long across = std::max(0, std::min(x + window.w, window.x + window.w) - std::max(x, window.x));
        long down = std::max(0, std::min(y + window.h, window.y + window.h) - std::max(y, window.y));
        long covered = across * down;
        if (covered < long(window.w) * window.h && (best < 0 || covered < best)) {
            best = covered;
            bestX = x;
            bestY = y;
        }
    }
    return std::to_string(bestX) + "," + std::to_string(bestY);
}
