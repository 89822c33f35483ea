/*
 * Takes shared levels in and writes them out, as a bundle file or as a code in text. Imports run
 * one way: the text is read into a bundle, CheckSharedLevel replays its proof, and ImportBundle
 * writes the level to a folder beside its final place and renames it in. Exports build a bundle
 * from a level's folder and write it through a temporary file. Failures come back as a reason in
 * words, through a why string or a Refused outcome. Changes in the player's folders are followed
 * by SavedFilesChanged, which must come after the last rename or removal that matters.
 */
#include "proof/level_share.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/host_path.h"
#include "platform/names.h"
#include "platform/platform.h"
#include "platform/process.h"
#include "profile/level_folder.h"
#include "profile/own_levels.h"
#include "proof/difficulty.h"
#include "proof/inputs.h"
#include "proof/pacing.h"
#include "proof/replay.h"
#include "world/level.h"
#include "world/objects.h"

namespace fs = std::filesystem;

namespace {

// The pacing the editor proves levels at and records their world ghosts with.
const FramePacing SharePacing{PacingHeadless, 0, StoredGhostClockStartMs};
// The held keys are tried at the proof's own rate.
constexpr int HeldKeysFps = 50;

std::string FileIn(const std::string& folder, LevelFile file) {
    return HostString(HostPath(folder) / LevelFileName(file));
}

// The text with CR LF read as LF.
std::string WithLf(const std::string& text) {
    // A CR is dropped only when an LF follows it, so a lone CR stays: "a\r\nb" becomes "a\nb", and
    // "\r\r\n" becomes "\r\n".
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out += text[i];
    return out;
}

bool ReadLimited(const std::string& path, size_t limit, std::string& text) {
    std::ifstream in(HostPath(path), std::ios::binary);
    if (!in) return false;
    // One byte more than the limit is asked for, so a caller can tell a file that is too long from
    // one that just fits: with limit 10, a 12 byte file gives 11 bytes. A longer file is cut there
    // and still returns true; the size is the caller's to check.
    std::string bytes(limit + 1, '\0');
    in.read(bytes.data(), std::streamsize(limit + 1));
    bytes.resize(size_t(in.gcount()));
    text = std::move(bytes);
    return true;
}

// The folder in My levels whose name is this one without regard to case
// (one folder on Windows); "" when there is none.
std::string FolderNamed(const std::string& root, const std::string& name) {
    // A root that does not exist or cannot be listed sets ec and ends the walk, so it answers ""
    // like a root without a match. The increment takes ec too, so an error midway does not throw.
    std::error_code ec;
    for (fs::directory_iterator it(HostPath(root), ec), end; !ec && it != end; it.increment(ec))
        if (LowerAscii(HostString(it->path().filename())) == LowerAscii(name)) return HostString(it->path());
    return "";
}

// The bytes as they are (the file's line ends stay LF on every system),
// through "<file>.tmp<pid>" and a rename.
bool WriteWholeFile(const std::string& file, const std::string& bytes, std::string& why) {
    fs::path target = HostPath(file);
    std::error_code ec;
    if (fs::is_directory(target, ec)) {
        why = file + " is a folder";
        return false;
    }
    fs::path part = target;
    part += ".tmp" + std::to_string(CurrentProcessId());
    {
        // The stream lives in its own block so that the file is closed before the rename below. A
        // failed open needs no test of its own: it leaves the stream failed, and the check after
        // the flush sees it.
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
        // Flushed before the test, since a full disk may show only when the buffered bytes are
        // written out.
        out.flush();
        if (!out) {
            why = "cannot write " + file;
            // Closed first, because Windows does not remove a file that is still open.
            out.close();
            fs::remove(part, ec);
            return false;
        }
    }
    fs::rename(part, target, ec);
    SavedFilesChanged();
    if (ec) {
        why = "cannot write " + file + ": " + ec.message();
        std::error_code cleanup;
        fs::remove(part, cleanup);
        SavedFilesChanged();
        return false;
    }
    return true;
}

// The folders from path up that do not exist yet, innermost first: made for
// an import and taken away again when it fails.
std::vector<fs::path> MissingFolders(const fs::path& path) {
    std::vector<fs::path> missing;
    std::error_code ec;
    for (fs::path p = path; !p.empty() && !fs::exists(p, ec); p = p.parent_path()) {
        missing.push_back(p);
        // A root is its own parent, so without this stop a path on a drive that is not there would
        // loop forever.
        if (p == p.parent_path()) break;
    }
    return missing;
}

// Relies on the innermost first order of MissingFolders: a parent can go only once its child is
// gone. A folder that has gained other content stays, as fs::remove fails on it and the error is
// dropped.
void RemoveMadeFolders(const std::vector<fs::path>& made) {
    std::error_code ec;
    for (const fs::path& p : made) fs::remove(p, ec);  // only when empty
}

ImportOutcome Refused(const std::string& why) {
    ImportOutcome out;
    out.kind = ImportKind::Refused;
    out.message = why;
    return out;
}

// Writes the level's files into a fresh folder; false when any fails.
bool WriteLevelFolder(const fs::path& folder, const LevelBundle& bundle, const std::string& name,
                      const std::vector<GhostFrame>& ghost, const OwnLevelMeasure& measure) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return false;
    std::string f = HostString(folder);
    // The chain stops at the first failure and leaves a half written folder, which ImportBundle
    // removes. The name is passed apart from the bundle because an import that keeps both levels
    // stores it under another name.
    return WriteGameFileAtomically(FileIn(f, LevelFile::Level).c_str(), bundle.levelText) &&
           WriteGameFileAtomically(FileIn(f, LevelFile::Solution).c_str(), bundle.proofText) &&
           WriteGhostFile(FileIn(f, LevelFile::WorldGhost).c_str(), ghost) &&
           WriteOwnLevelAbout(f, OwnLevelAbout{name, bundle.author}) && WriteOwnLevelMeasure(f, measure);
}

}  // namespace

// Tells the two forms apart by how the text begins after any white space. For text that is all
// white space, first equals the size; compare accepts that position, matches neither form, and the
// text is refused.
bool ReadSharedText(const std::string& text, LevelBundle& bundle, std::string& why) {
    size_t first = 0;
    while (first < text.size() && std::isspace(static_cast<unsigned char>(text[first]))) ++first;
    if (text.compare(first, 4, BundleCodeMarker) == 0) return ReadBundleCode(text, bundle, why);
    if (text.compare(first, 13, "zorblat-level") == 0) return ReadBundle(text.substr(first), bundle, why);
    why = text.empty() ? "there is nothing to import" : "this is not a shared level (no level file or ZL1: code)";
    return false;
}

bool ReadSharedFile(const std::string& path, LevelBundle& bundle, std::string& why) {
    std::error_code ec;
    if (!fs::is_regular_file(HostPath(path), ec)) {
        why = "there is no such file";
        return false;
    }
    // A code takes more characters than a file takes bytes.
    size_t limit = std::max(MaxBundleFile, MaxBundleCodeChars + 4096);
    std::string text;
    if (!ReadLimited(path, limit, text)) {
        why = "the file cannot be read";
        return false;
    }
    // ReadLimited stops one byte past the limit, so this is how an overlong file shows. It must be
    // refused here, or its cut text would be read as if whole.
    if (text.size() > limit) {
        why = "the file is too large to be a shared level";
        return false;
    }
    return ReadSharedText(text, bundle, why);
}

// Goes from the cheap checks to the costly ones: the bundle, the level text, the proof's text, the
// replay, then the held keys. The ghost and the measure are set only when every check has passed;
// measure may be null when the caller has no use for it.
bool CheckSharedLevel(const LevelBundle& given, std::vector<GhostFrame>& ghost, std::string& why,
                      OwnLevelMeasure* measure) {
    LevelBundle bundle = NormalizedBundle(given);
    if (!CheckBundle(bundle, why)) return false;
    auto level = std::make_unique<Level>();
    InitLevel(*level);
    std::string problems;
    if (!ParseLevelText(*level, bundle.levelText.data(), bundle.levelText.size(), problems)) {
        why = "the level is damaged: " + problems;
        return false;
    }
    // At the start, as the level loop loads it.
    level->playerX = level->startX;
    level->playerY = level->startY;
    level->playerVX = level->playerVY = 0;
    level->burningBoxes = 0;
    level->events = ObjectEvents{};
    level->standing = true;
    InputSequence inputs;
    std::string inputProblem;
    if (!ParseInputs(bundle.proofText, inputs, inputProblem)) {
        why = "the proof is damaged: " + inputProblem;
        return false;
    }
    RunReport run;
    // The proof is played here rather than believed, and the samples of this same run become the
    // level's ghost.
    PlayInputs(*level, SharePacing, inputs, 0, run);
    if (run.outcome != ObjectsWin) {
        why = run.outcome == ObjectsLoss ? "the proof does not win the level: the punk is caught on the way"
                                         : "the proof does not win the level: it ends before the exit is reached";
        return false;
    }
    int held = HeldKeysThatWin(*level, HeldKeysFps);
    // The result is an index into HeldKeySets, so 0 is a winning set too and must be refused like
    // the others.
    if (held >= 0) {
        why = "the level is won by holding " + KeysName(HeldKeySets[held]) + " from the start";
        return false;
    }
    ghost = std::move(run.samples);
    if (measure) *measure = KeptMeasure(MeasureDifficulty(*level, SharePacing, inputs));
    return true;
}

// Nothing is written until the level has passed its checks and any name clash is settled. The
// bundle is normalized here as well as in CheckSharedLevel, so that the text compared and stored
// is the text that was checked.
ImportOutcome ImportBundle(const LevelBundle& given, NameClash clash) {
    LevelBundle bundle = NormalizedBundle(given);
    std::string why;
    std::string root = OwnLevelsFolder();
    if (root.empty()) return Refused("nothing can be saved on this computer, so no level can be taken in");
    std::vector<GhostFrame> ghost;
    OwnLevelMeasure measure;
    if (!CheckSharedLevel(bundle, ghost, why, &measure)) return Refused(why);

    ImportOutcome out;
    out.name = bundle.name;
    std::string existing = FolderNamed(root, bundle.name);
    bool replacing = false;
    if (!existing.empty()) {
        std::string text;
        // Doubling the limit leaves room for a stored file with CR LF ends, which at worst has two
        // bytes for each one. The same text in a folder that is not proved does not count as
        // already there and goes on to the clash handling.
        if (ReadLimited(FileIn(existing, LevelFile::Level), MaxBundleLevel * 2, text) &&
            WithLf(text) == bundle.levelText && LevelFolderProved(existing)) {
            out.kind = ImportKind::Already;
            out.folder = existing;
            // The folder's own spelling is reported, as it may differ in case from the bundle's
            // name.
            out.name = HostString(HostPath(existing).filename());
            out.message = "\"" + out.name + "\" is already in My levels";
            return out;
        }
        if (clash == NameClash::Ask) {
            out.kind = ImportKind::Clash;
            out.folder = existing;
            out.message = "My levels has another level named \"" + bundle.name + "\"";
            return out;
        }
        if (clash == NameClash::KeepBoth) {
            out.name = FreeOwnLevelName(bundle.name);
            out.renamed = true;
        } else {
            replacing = true;
        }
    }
    fs::path target = HostPath(OwnLevelFolder(out.name));
    // Listed before anything is written: afterwards the folders would exist, and a failed import
    // could not tell which ones it had made.
    std::vector<fs::path> made = MissingFolders(HostPath(root));
    fs::path part = target;
    // The suffix joins the last name without a separator, so "Maze" in process 412 gives
    // "Maze.import412" beside "Maze". Staying in the same parent folder lets one rename put the
    // finished level in place.
    part += ".import" + std::to_string(CurrentProcessId());
    std::error_code ec;
    fs::remove_all(part, ec);
    std::string problem;
    bool ok = WriteLevelFolder(part, bundle, out.name, ghost, measure);
    // Tried on the folder still under its temporary name, before an existing level is moved.
    if (ok && !LevelCanStart(HostString(part), problem)) {
        fs::remove_all(part, ec);
        RemoveMadeFolders(made);
        SavedFilesChanged();
        return Refused("the game cannot start the level: " + problem);
    }
    fs::path old = replacing ? HostPath(existing) : target;
    old += ".old" + std::to_string(CurrentProcessId());
    if (ok && replacing) {
        // The existing level is moved aside, not deleted, so it can be put back if the next rename
        // fails. It is deleted only once the new folder is in place.
        fs::remove_all(old, ec);
        fs::rename(HostPath(existing), old, ec);
        ok = !ec;
    }
    if (ok) {
        fs::rename(part, target, ec);
        ok = !ec;
        if (!ok && replacing) {
            // A separate error code, here and in the cleanup below, keeps ec holding the reason of
            // the failed rename for the message.
            std::error_code back;
            fs::rename(old, HostPath(existing), back);
        }
    }
    if (!ok) {
        std::error_code cleanup;
        fs::remove_all(part, cleanup);
        RemoveMadeFolders(made);
        SavedFilesChanged();
        return Refused("the level could not be written into My levels" + (ec ? ": " + ec.message() : std::string()));
    }
    // The result is not looked at: the new level is already in place, so a leftover old folder
    // does not turn the import into a failure.
    if (replacing) fs::remove_all(old, ec);
    // The level's folder is in place under its own name: now it is stored.
    SavedFilesChanged();
    out.kind = ImportKind::Imported;
    out.folder = HostString(target);
    if (out.renamed)
        out.message = "\"" + out.name + "\" is in My levels (\"" + bundle.name + "\" was there already)";
    else
        out.message = "\"" + out.name + "\" is in My levels";
    return out;
}

ImportOutcome ImportSharedFile(const std::string& path, NameClash clash) {
    LevelBundle bundle;
    std::string why;
    if (!ReadSharedFile(path, bundle, why)) return Refused(why);
    return ImportBundle(bundle, clash);
}

ImportOutcome ImportSharedText(const std::string& text, NameClash clash) {
    LevelBundle bundle;
    std::string why;
    if (!ReadSharedText(text, bundle, why)) return Refused(why);
    return ImportBundle(bundle, clash);
}

std::string ExportedLevelsFolder() {
    std::string root = PlayerFilesFolder();
    if (root.empty()) return root;
    return HostString(HostPath(root) / "levels" / "shared");
}

bool ExportOwnLevel(const std::string& folder, std::string& filePath, std::string& code, std::string& why) {
    LevelBundle bundle;
    if (!BundleFromFolder(folder, bundle, why)) return false;
    std::string shared = ExportedLevelsFolder();
    if (shared.empty()) {
        why = "nothing can be saved on this computer";
        return false;
    }
    std::error_code ec;
    // The error code is tested, not the returned value, which is also false when the folder exists
    // already.
    fs::create_directories(HostPath(shared), ec);
    filePath = HostString(HostPath(shared) / HostPath(bundle.name + ".zlevel"));
    if (ec) {
        why = "could not make " + shared + ": " + ec.message();
        return false;
    }
    if (!WriteWholeFile(filePath, FormatBundle(bundle), why)) return false;
    // Set only after the file is written, so a failed export leaves the caller's code as it was.
    code = BundleCode(bundle);
    return true;
}

// Unlike ExportOwnLevel, the caller chooses the file, no folder is made for it and no code is
// given.
bool ExportLevelFile(const std::string& folder, const std::string& file, std::string& said, std::string& why) {
    std::error_code ec;
    if (fs::is_regular_file(HostPath(folder), ec)) {
        why = folder + " is a file; give a level folder";
        return false;
    }
    LevelBundle bundle;
    if (!BundleFromFolder(folder, bundle, why)) return false;
    if (!WriteWholeFile(file, FormatBundle(bundle), why)) return false;
    said = "wrote " + file + ": \"" + bundle.name + "\"" + (bundle.author.empty() ? "" : " by " + bundle.author);
    return true;
}

int ImportCommand(const std::string& path) {
    // With KeepBoth a clash never comes back and no existing level is replaced: the new one takes
    // a free name. Imported alone returns 0; every other kind, Already included, prints its
    // message to stderr and returns 1.
    ImportOutcome out = ImportSharedFile(path, NameClash::KeepBoth);
    switch (out.kind) {
    case ImportKind::Imported:
        std::printf("imported \"%s\"%s into %s\n", out.name.c_str(),
                    out.renamed ? " (a level of its name was there already)" : "", out.folder.c_str());
        return 0;
    default:
        std::fprintf(stderr, "cannot import %s: %s\n", path.c_str(), out.message.c_str());
        return 1;
    }
}
