/*
 * Turns a face name and a requested size into one-bit glyph bitmaps with FreeType. FindFontFile
 * settles which file a name stands for, and RasterizeFontGlyphs opens that file, scales it, cuts
 * its smooth outlines to bits and keeps the finished set for later calls. Where no file can be
 * opened, the same path yields blank glyphs and hollow boxes instead of an error. Name lookups and
 * glyph sets share one process-wide state: registering a font drops the remembered lookups but
 * leaves the glyph sets alone, since those are filed under the font file and not the name.
 */
#include "platform/fonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <tuple>

#include "platform/names.h"
#include "platform/os.h"
#include "platform/platform.h"

namespace {

// Coverage (0..255) from which a pixel of a glyph is set. Glyph bitmaps have
// one bit a pixel, so the smooth outline is cut at half coverage.
const int CoverageThreshold = 128;
// GDI's bold starts at FW_SEMIBOLD.
const int BoldWeight = 600;

// The faces the game asks for, and the free faces that stand in for them.
struct Substitute {
    const char* face;
    const char* file;        // shipped beside the program
    const char* systemFile;  // where the system's package puts it
};
const Substitute Substitutes[] = {
    {"Freestyle Script", "KaushanScript-Regular.otf", "/usr/share/fonts/opentype/kaushanscript/KaushanScript-Regular.otf"},
    {"Milano LET", "lobster.otf", "/usr/share/fonts/opentype/lobster/lobster.otf"},
};

struct Registered {
    std::string family;
    std::string path;
};

using CacheKey = std::tuple<std::string, int, int, bool, bool>;

// Glyph sets are held by pointer and never removed, so a reference handed out by
// RasterizeFontGlyphs stays good while the map grows.
struct FontState {
    FT_Library library = nullptr;
    bool libraryFailed = false;
    std::vector<Registered> registered;
    std::map<std::string, std::string> resolved;  // (folder, face) -> file, until the next registration
    std::map<CacheKey, std::unique_ptr<FontGlyphs>> cache;
    int rasterized = 0;
};

// Never destroyed: a thread making glyphs ahead of the game (see
// PreloadIntro) may still be at it while the process ends.
FontState& Fonts() {
    static FontState* state = new FontState;
    return *state;
}

// Opens FreeType on first use. A failure is remembered, so it is tried once and every later call
// gets null, which callers must check.
FT_Library Library() {
    FontState& s = Fonts();
    if (!s.library && !s.libraryFailed && FT_Init_FreeType(&s.library) != 0) {
        s.library = nullptr;
        s.libraryFailed = true;
    }
    return s.library;
}

// Judged by FreeType opening face 0, not by the name or mere existence, so a damaged file is
// passed over and the search goes on.
bool IsFontFile(const std::string& path) {
    FT_Library lib = Library();
    FT_Face face = nullptr;
    if (!lib || path.empty() || FT_New_Face(lib, path.c_str(), 0, &face) != 0) return false;
    FT_Done_Face(face);
    return true;
}

std::string ProgramFolder() {
    std::string exe = ExecutablePath();
    return exe.empty() ? std::string() : std::filesystem::path(exe).parent_path().string();
}

// A file beside the program: the working directory (the game's folder once
// the game has entered it), then the folder of the executable.
std::string BesideProgram(const char* name) {
    std::error_code ec;
    // Made absolute so that the answer still names the same file after the working directory
    // changes.
    std::string here = std::filesystem::absolute(MapGamePath(name), ec).string();
    if (!ec && IsFontFile(here)) return here;
    std::string folder = ProgramFolder();
    if (!folder.empty()) {
        std::string there = folder + "/" + name;
        if (IsFontFile(there)) return there;
    }
    return std::string();
}

std::string SystemMatch(const char* face) {
    std::string path = SystemFontMatch(face);
    return IsFontFile(path) ? path : std::string();
}

// The size that makes the cell height and the average width come out as asked.
void SetGdiSize(FT_Face face, int height, int width, FontGlyphs& out) {
    double unitsPerEm = face->units_per_EM ? face->units_per_EM : 1000;
    double cellUnits = face->ascender - face->descender;
    double ascentUnits = face->ascender;
    double averageUnits = 0;
    // The Windows ascent and descent of the OS/2 table replace the face's own when present,
    // because GDI measures its cell by them. Both count as positive there, while FreeType's
    // descender is normally negative, hence a sum here and a difference above.
    if (const TT_OS2* os2 = (const TT_OS2*)FT_Get_Sfnt_Table(face, FT_SFNT_OS2)) {
        if (os2->usWinAscent + os2->usWinDescent > 0) {
            cellUnits = os2->usWinAscent + os2->usWinDescent;
            ascentUnits = os2->usWinAscent;
        }
        averageUnits = os2->xAvgCharWidth;
    }
    if (cellUnits <= 0) {
        cellUnits = unitsPerEm;
        ascentUnits = unitsPerEm * 0.8;
    }
    if (averageUnits <= 0) {
        // No stored average: measure the printable characters unscaled.
        double sum = 0;
        int count = 0;
        // Characters 33 to 126: the space and 127 are left out of the average.
        for (int c = FirstGlyph + 1; c < FirstGlyph + GlyphCount - 1; ++c)
            if (FT_Load_Char(face, c, FT_LOAD_NO_SCALE) == 0) {
                sum += face->glyph->advance.x;
                ++count;
            }
        averageUnits = count ? sum / count : unitsPerEm / 2;
    }
    double emY;
    // With 1000 units to the em and a cell of 1250, a height of 20 gives an em of 16 pixels, while
    // -20 gives an em of 20. Zero is taken as a cell of 16 pixels.
    if (height > 0) emY = height * unitsPerEm / cellUnits;
    else if (height < 0) emY = -height;
    else emY = 16 * unitsPerEm / cellUnits;
    double emX = width != 0 ? std::abs(width) * unitsPerEm / averageUnits : emY;
    // FreeType takes sizes in 64ths of a point, and at 72 dots an inch a point is one pixel.
    FT_Set_Char_Size(face, FT_F26Dot6(std::lround(emX * 64)), FT_F26Dot6(std::lround(emY * 64)), 72, 72);
    out.cellAscent = int(std::lround(ascentUnits * emY / unitsPerEm));
    // The descent is what the rounded cell leaves after the ascent, so the two always add up to
    // the rounded cell height; rounding each alone could be a pixel off.
    out.cellDescent = int(std::lround(cellUnits * emY / unitsPerEm)) - out.cellAscent;
}

// Sets only the size and the bits; the origins and the advance are left to the caller.
void Threshold(const FT_Bitmap& source, GlyphBitmap& glyph) {
    glyph.width = int(source.width);
    glyph.height = int(source.rows);
    // Rows are padded to 4 bytes: a width of 10 takes 4 bytes, a width of 33 takes 8.
    int rowBytes = ((glyph.width + 31) / 32) * 4;
    glyph.bits.assign(size_t(rowBytes) * size_t(glyph.height), 0);
    for (int row = 0; row < glyph.height; ++row) {
        const unsigned char* in = source.buffer + ptrdiff_t(row) * source.pitch;
        // FreeType's top row goes to the end of the buffer, as glBitmap wants the bottom row
        // first.
        unsigned char* out = &glyph.bits[size_t(glyph.height - 1 - row) * size_t(rowBytes)];
        for (int x = 0; x < glyph.width; ++x) {
            // A face with embedded bitmaps can deliver one bit a pixel already; those bits are
            // copied, not compared with the threshold.
            bool set = source.pixel_mode == FT_PIXEL_MODE_MONO ? (in[x >> 3] & (0x80 >> (x & 7))) != 0
                                                               : in[x] >= CoverageThreshold;
            if (set) out[x >> 3] |= (unsigned char)(0x80 >> (x & 7));
        }
    }
}

void RasterizeGlyphs(FT_Face face, FontGlyphs& out) {
    for (int i = 0; i < GlyphCount; ++i) {
        GlyphBitmap& glyph = out.glyphs[i];
        // A character that fails to load stays empty with no advance; one that loads but fails to
        // render still moves the pen.
        glyph = GlyphBitmap{0, 0, 0, 0, 0, {}};
        if (FT_Load_Char(face, FT_ULong(FirstGlyph + i), FT_LOAD_DEFAULT) != 0) continue;
        FT_GlyphSlot slot = face->glyph;
        // Must come before the advance is read, since emboldening widens it too.
        if (out.bold) FT_GlyphSlot_Embolden(slot);
        if (out.italic) FT_GlyphSlot_Oblique(slot);
        // Rounds 64ths to whole pixels: 480, or 7.5 pixels, becomes 8.
        glyph.advance = float((slot->advance.x + 32) >> 6);
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) continue;
        Threshold(slot->bitmap, glyph);
        glyph.xOrigin = float(-slot->bitmap_left);
        // A bitmap 12 rows high whose top is 9 above the baseline has 3 rows below it.
        glyph.yOrigin = float(glyph.height - slot->bitmap_top);
    }
}

// A hollow box as tall as a capital and a little narrower, on the baseline.
GlyphBitmap StandInGlyph(const FontGlyphs& font) {
    // An ascent of 16 gives a box 11 high and 6 wide with an advance of 8, one clear pixel on
    // either side.
    int height = std::max(5, font.cellAscent * 7 / 10);
    int width = std::max(4, height * 6 / 10);
    GlyphBitmap box{width, height, -1, 0, float(width + 2), {}};
    int rowBytes = ((width + 31) / 32) * 4;
    box.bits.assign(size_t(rowBytes) * size_t(height), 0);
    for (int row = 0; row < height; ++row)
        for (int x = 0; x < width; ++x)
            if (row == 0 || row == height - 1 || x == 0 || x == width - 1)
                box.bits[size_t(row) * size_t(rowBytes) + size_t(x >> 3)] |= (unsigned char)(0x80 >> (x & 7));
    return box;
}

void RasterizeLatinGlyphs(FT_Face face, FontGlyphs& out) {
    for (int i = 0; i < LatinGlyphCount; ++i) {
        GlyphBitmap& glyph = out.latin[i];
        out.latinInFace[i] = false;
        glyph = out.standIn;
        FT_ULong code = FT_ULong(FirstLatinGlyph + i);
        // The index is asked for first because FT_Load_Char succeeds for a missing character too,
        // giving the face's own missing-glyph shape.
        if (!face || FT_Get_Char_Index(face, code) == 0 || FT_Load_Char(face, code, FT_LOAD_DEFAULT) != 0) continue;
        FT_GlyphSlot slot = face->glyph;
        if (out.bold) FT_GlyphSlot_Embolden(slot);
        if (out.italic) FT_GlyphSlot_Oblique(slot);
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) continue;
        glyph = GlyphBitmap{0, 0, 0, 0, float((slot->advance.x + 32) >> 6), {}};
        Threshold(slot->bitmap, glyph);
        glyph.xOrigin = float(-slot->bitmap_left);
        glyph.yOrigin = float(glyph.height - slot->bitmap_top);
        out.latinInFace[i] = true;
    }
}

// Blank glyphs half as wide as the cell is high, when no face can be opened.
void BlankGlyphs(int height, int width, FontGlyphs& out) {
    // Reads the height by sign as SetGdiSize does, with 16 for zero. A cell of 20 gives an ascent
    // of 16, a descent of 4 and, with no width asked, an advance of 10.
    int cell = height > 0 ? height : (height < 0 ? -height : 16);
    float advance = float(width != 0 ? std::abs(width) : cell / 2);
    for (GlyphBitmap& glyph : out.glyphs) glyph = GlyphBitmap{0, 0, 0, 0, advance, {}};
    out.cellAscent = cell * 4 / 5;
    out.cellDescent = cell - out.cellAscent;
}

}  // namespace

int AddFontResourceA(const char* file) {
    if (!file || !*file) return 0;
    std::string path = MapGamePath(file);
    FT_Library lib = Library();
    FT_Face face = nullptr;
    if (!lib || FT_New_Face(lib, path.c_str(), 0, &face) != 0) return 0;
    int faces = int(face->num_faces);
    // Copied out before FT_Done_Face frees the name.
    std::string family = face->family_name ? face->family_name : "";
    FT_Done_Face(face);
    if (family.empty()) return 0;
    std::error_code ec;
    std::string absolute = std::filesystem::absolute(path, ec).string();
    Fonts().registered.push_back({family, ec ? path : absolute});
    // A remembered name might now belong to the new file, so every lookup is made afresh.
    Fonts().resolved.clear();
    return faces > 0 ? faces : 1;
}

namespace {

std::string ResolveFontFile(const std::string& name) {
    const std::vector<Registered>& registered = Fonts().registered;
    // Newest first, so a later registration of the same family wins; a file that no longer opens
    // is passed over.
    for (auto it = registered.rbegin(); it != registered.rend(); ++it)
        if (SameNoCase(it->family, name) && IsFontFile(it->path)) return it->path;
    for (const Substitute& s : Substitutes) {
        if (!SameNoCase(s.face, name)) continue;
        std::string beside = BesideProgram(s.file);
        if (!beside.empty()) return beside;
        if (IsFontFile(s.systemFile)) return s.systemFile;
    }
    // An empty name skips the system mapper and goes straight to the last resort.
    if (!name.empty()) {
        std::string matched = SystemMatch(name.c_str());
        if (!matched.empty()) return matched;
    }
    std::string lastResort = LastResortFontFile();
    return IsFontFile(lastResort) ? lastResort : std::string();
}

}  // namespace

std::string FindFontFile(const char* face) {
    std::string name = face ? face : "";
    // Files beside the program are looked for in the working directory.
    std::error_code ec;
    // The folder is part of the key because the same name can lead to another file elsewhere.
    // Failed lookups are remembered too, as an empty file.
    std::string key = std::filesystem::current_path(ec).string() + '\n' + name;
    std::map<std::string, std::string>& resolved = Fonts().resolved;
    auto found = resolved.find(key);
    if (found != resolved.end()) return found->second;
    std::string file = ResolveFontFile(name);
    resolved.emplace(key, file);
    return file;
}

const FontGlyphs& RasterizeFontGlyphs(const char* face, int height, int width, int weight, bool italic) {
    FontState& s = Fonts();
    std::string file = FindFontFile(face);
    bool bold = weight >= BoldWeight;
    // Keyed by file and by bold or not, so two names with one file share a set, as do weights 600
    // and 700.
    CacheKey key{file, height, width, bold, italic};
    auto found = s.cache.find(key);
    if (found != s.cache.end()) return *found->second;

    auto glyphs = std::make_unique<FontGlyphs>();
    glyphs->file = file;
    glyphs->height = height;
    glyphs->width = width;
    glyphs->bold = bold;
    glyphs->italic = italic;
    FT_Library lib = Library();
    FT_Face ftFace = nullptr;
    if (lib && !file.empty() && FT_New_Face(lib, file.c_str(), 0, &ftFace) == 0) {
        SetGdiSize(ftFace, height, width, *glyphs);
        RasterizeGlyphs(ftFace, *glyphs);
        glyphs->standIn = StandInGlyph(*glyphs);
        RasterizeLatinGlyphs(ftFace, *glyphs);
        FT_Done_Face(ftFace);
    } else {
        BlankGlyphs(height, width, *glyphs);
        glyphs->standIn = StandInGlyph(*glyphs);
        RasterizeLatinGlyphs(nullptr, *glyphs);
    }
    ++s.rasterized;
    // Taken before the pointer moves into the cache; the glyphs themselves stay where they are.
    const FontGlyphs& result = *glyphs;
    s.cache.emplace(key, std::move(glyphs));
    return result;
}

int RasterizedFontCount() { return Fonts().rasterized; }
