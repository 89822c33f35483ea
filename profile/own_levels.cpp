/*
 * Keeps a player's own levels as folders under "levels/own", one per level, and lists, names,
 * copies, renames, deletes and bundles them. The small text files in a folder are read leniently:
 * a missing file or an unsound value yields a fallback, so a damaged folder can still be listed.
 * Host paths are built from a folder and a LevelFile, and a level counts as proved by which files
 * exist, not by their contents. Small files are written with WriteGameFileAtomically; direct
 * changes to the file system are followed by SavedFilesChanged, on failure too.
 */
#include "profile/own_levels.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/host_path.h"
#include "platform/names.h"
#include "platform/platform.h"
#include "platform/process.h"
#include "profile/level_folder.h"

namespace fs = std::filesystem;

namespace {

// The levels' small files are far under this; anything larger is no such file.
constexpr std::streamsize SmallFileLimit = 64 * 1024;

std::string FileIn(const std::string& folder, LevelFile file) {
    return HostString(HostPath(folder) / LevelFileName(file));
}

// An error while asking counts as absent, since the error code is dropped.
bool Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(HostPath(path), ec);
}

bool ReadSmallFile(const std::string& path, std::string& text) {
    std::ifstream in(HostPath(path), std::ios::binary);
    if (!in) return false;
    // One byte more than the limit is asked for, so a file of exactly 65536 bytes passes while one
    // of 65537 shows itself as too large without being read whole. On refusal the caller's text
    // stays untouched.
    std::string bytes(size_t(SmallFileLimit) + 1, '\0');
    in.read(bytes.data(), SmallFileLimit + 1);
    std::streamsize got = in.gcount();
    if (got > SmallFileLimit) return false;
    bytes.resize(size_t(got));
    text = std::move(bytes);
    return true;
}

// The file's "<word> <rest>" lines, CR LF read as LF.
std::vector<std::pair<std::string, std::string>> WordLines(const std::string& text) {
    std::vector<std::pair<std::string, std::string>> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Only the first space splits, so "name Tower of Boxes" gives "name" and "Tower of Boxes".
        // A word alone, such as "author", gets an empty rest.
        size_t space = line.find(' ');
        if (space == std::string::npos) lines.emplace_back(line, "");
        else lines.emplace_back(line.substr(0, space), line.substr(space + 1));
    }
    return lines;
}

bool ReadCount(const std::string& text, int& value) {
    // Nine digits reach at most 999999999, which fits a 32-bit int, so std::stoi cannot throw.
    // Signs, spaces and empty text are refused, and value then keeps what it held.
    if (text.empty() || text.size() > 9) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    value = std::stoi(text);
    return true;
}

// The level's own files, copied by a level copy.
const LevelFile CopiedFiles[] = {LevelFile::Level,      LevelFile::Solution,   LevelFile::Solution30,
                                 LevelFile::Solution40, LevelFile::Solution60, LevelFile::WorldGhost,
                                 LevelFile::Draft,      LevelFile::About,      LevelFile::Difficulty};

// "difficulty <score> <group> <frame-exact> <three-shift>" (words past them
// are left for later kinds of the line); unknown when any is unsound.
OwnLevelMeasure ParseMeasure(const std::string& text) {
    std::istringstream in(text);
    std::string word, score, group, exact, three;
    if (!(in >> word >> score >> group >> exact >> three) || word != "difficulty") return {};
    // The whole word must be a number: "12x" stops strtod at the x and is refused. A NaN fails
    // both comparisons, so it is refused too.
    auto number = [](const std::string& w, double most, double& value) {
        char* end = nullptr;
        value = std::strtod(w.c_str(), &end);
        return end && *end == '\0' && value >= 0 && value <= most;
    };
    // The fields are filled in a local whose known flag is set last, so a line that fails halfway
    // returns a blank measure. "difficulty 412.5 hard 3 0.25" passes; a score of 1000.5 or a last
    // value of 1.2 makes the whole line unknown.
    OwnLevelMeasure m;
    bool letters = group.size() <= 12 &&
                   std::all_of(group.begin(), group.end(), [](char c) { return std::isalpha((unsigned char)c) != 0; });
    if (!number(score, 1000, m.score) || !letters || !ReadCount(exact, m.frameExact) ||
        !number(three, 1, m.threeShift))
        return {};
    m.group = group;
    m.known = true;
    return m;
}

}  // namespace

// Empty when the platform gives no folder for player files; callers test for that before building
// on it.
std::string OwnLevelsFolder() {
    std::string root = PlayerFilesFolder();
    if (root.empty()) return root;
    return HostString(HostPath(root) / "levels" / "own");
}

std::string OwnLevelFolder(const std::string& name) {
    std::string root = OwnLevelsFolder();
    if (root.empty()) return root;
    return HostString(HostPath(root) / HostPath(name));
}

bool ReadOwnLevelAbout(const std::string& folder, OwnLevelAbout& about) {
    // The folder's own name stands in first, so about is usable even when the result is false.
    about = OwnLevelAbout{HostString(HostPath(folder).filename()), ""};
    std::string text;
    if (!ReadSmallFile(FileIn(folder, LevelFile::About), text)) return false;
    OwnLevelAbout read = about;
    bool named = false;
    // Each sound line replaces the fallback and a refused one leaves it, so with repeated words
    // the last sound line wins. An author is kept even when no name line passes and the result is
    // false.
    for (const auto& [word, rest] : WordLines(text)) {
        std::string why;
        if (word == "name" && CheckLevelName(rest, why)) {
            read.name = rest;
            named = true;
        } else if (word == "author" && CheckLevelAuthor(rest, why)) {
            read.author = rest;
        }
    }
    about = read;
    return named;
}

bool WriteOwnLevelAbout(const std::string& folder, const OwnLevelAbout& about) {
    std::string text = "name " + about.name + "\n" + (about.author.empty() ? "author\n" : "author " + about.author + "\n");
    return WriteGameFileAtomically(FileIn(folder, LevelFile::About).c_str(), text);
}

OwnLevelMeasure ReadOwnLevelMeasure(const std::string& folder) {
    std::string text;
    if (!ReadSmallFile(FileIn(folder, LevelFile::Difficulty), text)) return {};
    return ParseMeasure(text.substr(0, text.find('\n')));
}

// The group must be one word of 1 to 12 letters: an empty one leaves the line a field short, and
// ParseMeasure then reads it as unknown. A score of 12.34 is written as 12.3, so reading back
// gives the rounded value.
std::string FormatOwnLevelMeasure(const OwnLevelMeasure& m) {
    char line[96];
    std::snprintf(line, sizeof line, "difficulty %.1f %s %d %.3f\n", m.score, m.group.c_str(), m.frameExact,
                  m.threeShift);
    return line;
}

bool WriteOwnLevelMeasure(const std::string& folder, const OwnLevelMeasure& measure) {
    std::string path = FileIn(folder, LevelFile::Difficulty);
    // An unknown measure is stored as no file at all. Removing a file that is already absent sets
    // no error, so that counts as success.
    if (measure.known) return WriteGameFileAtomically(path.c_str(), FormatOwnLevelMeasure(measure));
    std::error_code ec;
    fs::remove(HostPath(path), ec);
    SavedFilesChanged();
    return !ec;
}

OwnLevelRecord ReadOwnLevelRecord(const std::string& folder) {
    OwnLevelRecord record;
    std::string text;
    if (!ReadSmallFile(FileIn(folder, LevelFile::Record), text)) return record;
    // Each value stands alone: a bad "wins" line leaves wins at its default while losses and best
    // are still read.
    for (const auto& [word, rest] : WordLines(text)) {
        if (word == "wins") ReadCount(rest, record.wins);
        if (word == "losses") ReadCount(rest, record.losses);
        if (word == "best") {
            char* end = nullptr;
            double best = std::strtod(rest.c_str(), &end);
            if (!rest.empty() && end && *end == '\0' && best >= 0 && best < 1e7) record.best = best;
        }
    }
    return record;
}

std::string FormatOwnLevelRecord(const OwnLevelRecord& record) {
    char best[32];
    std::snprintf(best, sizeof best, "%.3f", record.best);
    return "wins " + std::to_string(record.wins) + "\nlosses " + std::to_string(record.losses) + "\nbest " + best +
           "\n";
}

bool WriteOwnLevelRecord(const std::string& folder, const OwnLevelRecord& record) {
    return WriteGameFileAtomically(FileIn(folder, LevelFile::Record).c_str(), FormatOwnLevelRecord(record));
}

// The draft marker outweighs a solution file, so a folder holding both is unproved. A DraftLevel
// file is not asked about and leaves a proved level proved.
bool LevelFolderProved(const std::string& folder) {
    return Exists(FileIn(folder, LevelFile::Level)) && Exists(FileIn(folder, LevelFile::Solution)) &&
           !Exists(FileIn(folder, LevelFile::Draft));
}

std::vector<OwnLevel> ListOwnLevels() {
    std::vector<OwnLevel> levels;
    std::string root = OwnLevelsFolder();
    if (root.empty()) return levels;
    std::error_code ec;
    for (fs::directory_iterator it(HostPath(root), ec), end; !ec && it != end; it.increment(ec)) {
        // A separate error code, because ec ends the loop: one entry whose type cannot be read is
        // skipped and the rest are still listed.
        std::error_code typeError;
        if (!it->is_directory(typeError)) continue;
        OwnLevel level;
        level.folder = HostString(it->path());
        if (!Exists(FileIn(level.folder, LevelFile::Level))) continue;
        ReadOwnLevelAbout(level.folder, level.about);
        level.record = ReadOwnLevelRecord(level.folder);
        level.proved = LevelFolderProved(level.folder);
        levels.push_back(std::move(level));
    }
    // Sorted by name without regard to ASCII case; equal names fall back to the folder path, so
    // the order does not depend on how the directory is walked.
    std::sort(levels.begin(), levels.end(), [](const OwnLevel& a, const OwnLevel& b) {
        std::string la = LowerAscii(a.about.name), lb = LowerAscii(b.about.name);
        return la != lb ? la < lb : a.folder < b.folder;
    });
    return levels;
}

std::string FreeOwnLevelName(const std::string& given) {
    std::string why;
    std::string base = CheckLevelName(given, why) ? given : "level";
    for (int n = 1; n < 10000; ++n) {
        std::string suffix = n == 1 ? "" : " " + std::to_string(n);
        // The base is cut to make room for the number: with " 2" a 32-character name keeps its
        // first 30, and the total stays within MaxBundleName. Spaces or dots left at the cut are
        // dropped before the number is added.
        std::string name = base.substr(0, MaxBundleName - suffix.size());
        while (!name.empty() && (name.back() == ' ' || name.back() == '.')) name.pop_back();
        name += suffix;
        if (!CheckLevelName(name, why)) continue;
        // Names differing only in case are one folder on Windows.
        bool taken = false;
        std::error_code ec;
        std::string root = OwnLevelsFolder();
        // Any entry takes the name, a plain file as well as a level folder. With "Tower" present,
        // "tower" is taken and "tower 2" is tried next.
        for (fs::directory_iterator it(HostPath(root), ec), end; !ec && it != end && !taken; it.increment(ec))
            taken = LowerAscii(HostString(it->path().filename())) == LowerAscii(name);
        if (!taken) return name;
    }
    return base;
}

bool BundleFromFolder(const std::string& folder, LevelBundle& bundle, std::string& why) {
    if (!Exists(FileIn(folder, LevelFile::Level))) {
        why = "there is no level in " + folder;
        return false;
    }
    if (!LevelFolderProved(folder)) {
        why = "the level is not proved yet: prove and save it in the editor first";
        return false;
    }
    OwnLevelAbout about;
    // The result is not needed: without a sound name line the folder's name is used, and
    // CheckBundle judges it below.
    ReadOwnLevelAbout(folder, about);
    bundle.name = about.name;
    bundle.author = about.author;
    if (!ReadSmallFile(FileIn(folder, LevelFile::Level), bundle.levelText) ||
        !ReadSmallFile(FileIn(folder, LevelFile::Solution), bundle.proofText)) {
        why = "the level's files cannot be read";
        return false;
    }
    // Normalized before the check, so the limits are applied to the very text that is shared. The
    // bundle may be partly filled when this function returns false.
    bundle = NormalizedBundle(bundle);
    return CheckBundle(bundle, why);
}

bool CopyLevelFiles(const std::string& from, const std::string& to, std::string& why) {
    std::error_code ec;
    fs::path target = HostPath(to);
    if (fs::exists(target, ec)) {
        why = "a level is already there: " + to;
        return false;
    }
    if (!Exists(FileIn(from, LevelFile::Level))) {
        why = "there is no level in " + from;
        return false;
    }
    // Made whole beside the target, then renamed into place.
    fs::path part = target;
    // The process id keeps two running copies of the program from building in the same folder.
    // Being a sibling of the target, the folder can be renamed without crossing file systems.
    part += ".part" + std::to_string(CurrentProcessId());
    fs::remove_all(part, ec);
    fs::create_directories(part, ec);
    bool ok = !ec;
    for (LevelFile file : CopiedFiles) {
        if (!ok) break;
        fs::path source = HostPath(FileIn(from, file));
        // Files the source lacks are passed over; only the level itself is required, and that was
        // tested above.
        if (!fs::exists(source, ec)) continue;
        fs::copy_file(source, part / LevelFileName(file), fs::copy_options::overwrite_existing, ec);
        ok = !ec;
    }
    if (ok) fs::rename(part, target, ec);
    if (!ok || ec) {
        why = "could not copy the level to " + to + ": " + ec.message();
        // A second error code, so the cleanup cannot disturb the one that holds the cause.
        std::error_code cleanup;
        fs::remove_all(part, cleanup);
        SavedFilesChanged();
        return false;
    }
    SavedFilesChanged();
    return true;
}

bool RenameOwnLevel(const std::string& from, const std::string& to, std::string& why) {
    if (!CheckLevelName(to, why)) return false;
    std::string source = OwnLevelFolder(from), target = OwnLevelFolder(to);
    if (source.empty()) {
        why = "nothing can be saved here";
        return false;
    }
    std::error_code ec;
    // For "tower" to "Tower" the existence test is skipped: where case is ignored it would find
    // the source itself and refuse the rename.
    bool sameFolder = LowerAscii(from) == LowerAscii(to);
    if (!sameFolder && fs::exists(HostPath(target), ec)) {
        why = "a level named \"" + to + "\" is there already";
        return false;
    }
    if (from != to) {
        // A change of case alone goes through a third name (one folder on Windows).
        fs::path step = HostPath(source);
        step += ".rename" + std::to_string(CurrentProcessId());
        fs::rename(HostPath(source), step, ec);
        if (!ec) fs::rename(step, HostPath(target), ec);
        if (ec) {
            why = "could not rename the level: " + ec.message();
            std::error_code back;
            // If the first move worked and the second failed, the folder sits under the step name
            // and is moved back; if the first failed there is nothing to undo.
            if (fs::exists(step, back)) fs::rename(step, HostPath(source), back);
            SavedFilesChanged();
            return false;
        }
        SavedFilesChanged();
    }
    // Done even when both names are equal, which rewrites the name line. The old file is read
    // first so that its author survives.
    OwnLevelAbout about;
    ReadOwnLevelAbout(target, about);
    about.name = to;
    // False here does not mean unchanged: the folder already has its new name.
    if (!WriteOwnLevelAbout(target, about)) {
        why = "renamed, but its name file could not be written";
        return false;
    }
    return true;
}

bool DeleteOwnLevel(const std::string& name, std::string& why) {
    std::string folder = OwnLevelFolder(name);
    std::error_code ec;
    // The empty name must be refused: joined to the root it would mean the folder of all own
    // levels, and remove_all would take every one.
    if (folder.empty() || name.empty() || !fs::exists(HostPath(folder), ec)) {
        why = "there is no level named \"" + name + "\"";
        return false;
    }
    fs::remove_all(HostPath(folder), ec);
    // Called before the error is looked at, since a failed removal may already have deleted some
    // of the files.
    SavedFilesChanged();
    if (ec) {
        why = "could not delete the level: " + ec.message();
        return false;
    }
    return true;
}
