/*
 * Turns text into pixels in two ways. The pixel font is unpacked once from its picture table into
 * row bits, and both PixelText versions walk those bits through one shared template, differing
 * only in how a pixel is written. The stroke font has to be filled by LoadStrokeFont first; LayOut
 * then turns a text into line segments in pixel space, and StrokeTextField reduces these to a
 * distance per pixel. StrokeTextWidth runs the same LayOut, so a measured width and a drawn text
 * agree for the same layout.
 */
#include "tools/assetgen/lettering.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

// One glyph a line: the character, then seven rows of five columns.
const char* const kPixelFont[95] = {
    "..... ..... ..... ..... ..... ..... .....",  // space
    "..#.. ..#.. ..#.. ..#.. ..#.. ..... ..#..",  // !
    ".#.#. .#.#. ..... ..... ..... ..... .....",  // "
    ".#.#. .#.#. ##### .#.#. ##### .#.#. .#.#.",  // #
    "..#.. .#### #.#.. .###. ..#.# ####. ..#..",  // $
    "##... ##..# ...#. ..#.. .#... #..## ...##",  // %
    ".##.. #..#. #.#.. .#... #.#.# #..#. .##.#",  // &
    "..#.. ..#.. ..... ..... ..... ..... .....",  // '
    "...#. ..#.. .#... .#... .#... ..#.. ...#.",  // (
    ".#... ..#.. ...#. ...#. ...#. ..#.. .#...",  // )
    "..... ..#.. #.#.# .###. #.#.# ..#.. .....",  // *
    "..... ..#.. ..#.. ##### ..#.. ..#.. .....",  // +
    "..... ..... ..... ..... .##.. ..#.. .#...",  // ,
    "..... ..... ..... ##### ..... ..... .....",  // -
    "..... ..... ..... ..... ..... .##.. .##..",  // .
    "..... ....# ...#. ..#.. .#... #.... .....",  // /
    ".###. #...# #..## #.#.# ##..# #...# .###.",  // 0
    "..#.. .##.. ..#.. ..#.. ..#.. ..#.. .###.",  // 1
    ".###. #...# ....# ...#. ..#.. .#... #####",  // 2
    "##### ...#. ..#.. ...#. ....# #...# .###.",  // 3
    "...#. ..##. .#.#. #..#. ##### ...#. ...#.",  // 4
    "##### #.... ####. ....# ....# #...# .###.",  // 5
    "..##. .#... #.... ####. #...# #...# .###.",  // 6
    "##### ....# ...#. ..#.. .#... .#... .#...",  // 7
    ".###. #...# #...# .###. #...# #...# .###.",  // 8
    ".###. #...# #...# .#### ....# ...#. .##..",  // 9
    "..... .##.. .##.. ..... .##.. .##.. .....",  // :
    "..... .##.. .##.. ..... .##.. ..#.. .#...",  // ;
    "...#. ..#.. .#... #.... .#... ..#.. ...#.",  // <
    "..... ..... ##### ..... ##### ..... .....",  // =
    ".#... ..#.. ...#. ....# ...#. ..#.. .#...",  // >
    ".###. #...# ....# ...#. ..#.. ..... ..#..",  // ?
    ".###. #...# ....# .##.# #.#.# #.#.# .###.",  // @
    ".###. #...# #...# ##### #...# #...# #...#",  // A
    "####. #...# #...# ####. #...# #...# ####.",  // B
    ".###. #...# #.... #.... #.... #...# .###.",  // C
    "###.. #..#. #...# #...# #...# #..#. ###..",  // D
    "##### #.... #.... ####. #.... #.... #####",  // E
    "##### #.... #.... ####. #.... #.... #....",  // F
    ".###. #...# #.... #.### #...# #...# .####",  // G
    "#...# #...# #...# ##### #...# #...# #...#",  // H
    ".###. ..#.. ..#.. ..#.. ..#.. ..#.. .###.",  // I
    "..### ...#. ...#. ...#. ...#. #..#. .##..",  // J
    "#...# #..#. #.#.. ##... #.#.. #..#. #...#",  // K
    "#.... #.... #.... #.... #.... #.... #####",  // L
    "#...# ##.## #.#.# #.#.# #...# #...# #...#",  // M
    "#...# #...# ##..# #.#.# #..## #...# #...#",  // N
    ".###. #...# #...# #...# #...# #...# .###.",  // O
    "####. #...# #...# ####. #.... #.... #....",  // P
    ".###. #...# #...# #...# #.#.# #..#. .##.#",  // Q
    "####. #...# #...# ####. #.#.. #..#. #...#",  // R
    ".#### #.... #.... .###. ....# ....# ####.",  // S
    "##### ..#.. ..#.. ..#.. ..#.. ..#.. ..#..",  // T
    "#...# #...# #...# #...# #...# #...# .###.",  // U
    "#...# #...# #...# #...# #...# .#.#. ..#..",  // V
    "#...# #...# #...# #.#.# #.#.# #.#.# .#.#.",  // W
    "#...# #...# .#.#. ..#.. .#.#. #...# #...#",  // X
    "#...# #...# .#.#. ..#.. ..#.. ..#.. ..#..",  // Y
    "##### ....# ...#. ..#.. .#... #.... #####",  // Z
    ".###. .#... .#... .#... .#... .#... .###.",  // [
    "..... #.... .#... ..#.. ...#. ....# .....",  // backslash
    ".###. ...#. ...#. ...#. ...#. ...#. .###.",  // ]
    "..#.. .#.#. #...# ..... ..... ..... .....",  // ^
    "..... ..... ..... ..... ..... ..... #####",  // _
    ".#... ..#.. ..... ..... ..... ..... .....",  // `
    "..... ..... .###. ....# .#### #...# .####",  // a
    "#.... #.... #.##. ##..# #...# #...# ####.",  // b
    "..... ..... .###. #.... #.... #...# .###.",  // c
    "....# ....# .##.# #..## #...# #...# .####",  // d
    "..... ..... .###. #...# ##### #.... .###.",  // e
    "..##. .#..# .#... ###.. .#... .#... .#...",  // f
    "..... .#### #...# #...# .#### ....# .###.",  // g
    "#.... #.... #.##. ##..# #...# #...# #...#",  // h
    "..#.. ..... .##.. ..#.. ..#.. ..#.. .###.",  // i
    "...#. ..... ..##. ...#. ...#. #..#. .##..",  // j
    "#.... #.... #..#. #.#.. ##... #.#.. #..#.",  // k
    ".##.. ..#.. ..#.. ..#.. ..#.. ..#.. .###.",  // l
    "..... ..... ##.#. #.#.# #.#.# #...# #...#",  // m
    "..... ..... #.##. ##..# #...# #...# #...#",  // n
    "..... ..... .###. #...# #...# #...# .###.",  // o
    "..... ..... ####. #...# ####. #.... #....",  // p
    "..... ..... .##.# #..## .#### ....# ....#",  // q
    "..... ..... #.##. ##..# #.... #.... #....",  // r
    "..... ..... .###. #.... .###. ....# ####.",  // s
    ".#... .#... ###.. .#... .#... .#..# ..##.",  // t
    "..... ..... #...# #...# #...# #..## .##.#",  // u
    "..... ..... #...# #...# #...# .#.#. ..#..",  // v
    "..... ..... #...# #...# #.#.# #.#.# .#.#.",  // w
    "..... ..... #...# .#.#. ..#.. .#.#. #...#",  // x
    "..... ..... #...# #...# .#### ....# .###.",  // y
    "..... ..... ##### ...#. ..#.. .#... #####",  // z
    "...#. ..#.. ..#.. .#... ..#.. ..#.. ...#.",  // {
    "..#.. ..#.. ..#.. ..#.. ..#.. ..#.. ..#..",  // |
    ".#... ..#.. ..#.. ...#. ..#.. ..#.. .#...",  // }
    "..... ..... .#... #.#.# ...#. ..... .....",  // ~
};

// The font pictures packed to one byte per row, so that drawing tests bits instead of parsing
// strings. Rows are indexed by character code minus 32, which ties the order of the strings above
// to the character codes: an entry added or moved there shifts every glyph after it.
struct PixelFontTable {
    unsigned char rows[95][7];
    PixelFontTable() {
        for (int g = 0; g < 95; ++g)
            for (int r = 0; r < 7; ++r) {
                // Each row takes six characters of the string, five columns and a space, so row 2
                // starts at character 12. Column 0 goes to bit 4: "#..##" becomes 0x10 + 0x02 +
                // 0x01 = 0x13.
                unsigned char bits = 0;
                for (int c = 0; c < 5; ++c)
                    if (kPixelFont[g][r * 6 + c] == '#') bits |= (unsigned char)(0x10 >> c);
                rows[g][r] = bits;
            }
    }
};

// The table is built on the first call and kept until the program ends, so pointers into its rows
// stay valid between calls.
const PixelFontTable& Table() {
    static PixelFontTable table;
    return table;
}

// Calls plot(px, py) for every lit pixel of the text in the pixel font, its
// top-left corner at (x, y) and each font pixel a scale x scale block.
template <class Plot>
void ForEachPixelTextPixel(int x, int y, const std::string& text, int scale, Plot plot) {
    // Letters advance by six columns, five of glyph and one blank. With x 10 and scale 2, column 3
    // of the second letter covers pixels 10 + (6 + 3) * 2 = 28 and 29. There is no line breaking:
    // a newline takes up a cell like any other character.
    for (size_t n = 0; n < text.size(); ++n) {
        const unsigned char* g = PixelGlyph(text[n]);
        for (int r = 0; r < 7; ++r)
            for (int c = 0; c < 5; ++c) {
                if (!(g[r] & (0x10 >> c))) continue;
                for (int sy = 0; sy < scale; ++sy)
                    for (int sx = 0; sx < scale; ++sx) plot(x + (int(n) * 6 + c) * scale + sx, y + r * scale + sy);
            }
    }
}

}  // namespace

// Returns seven row bytes inside the shared table; the caller must not free them.
const unsigned char* PixelGlyph(char c) {
    // The cast keeps bytes above 127 from turning negative where char is signed. They then fail
    // the range test and show as '?', so a two-byte UTF-8 letter draws two question marks.
    int i = (unsigned char)c;
    if (i < 32 || i > 126) i = '?';
    return Table().rows[i - 32];
}

// The blank column after the last letter is not counted: two letters at scale 2 give 2 * 6 * 2 - 2
// = 22 pixels, which is 5 + 1 + 5 columns doubled.
int PixelTextWidth(const std::string& text, int scale) { return int(text.size()) * 6 * scale - scale; }

// The buffer must already hold width * height * 3 bytes, rows packed without padding; its size is
// not checked here.
void PixelText(std::vector<unsigned char>& rgb, int width, int height, int x, int y, const std::string& text,
               const unsigned char colour[3], int scale) {
    ForEachPixelTextPixel(x, y, text, scale, [&](int px, int py) {
        // Clipping each pixel lets a text hang over any edge of the picture, and keeps negative
        // positions from reaching the unsigned index below.
        if (px < 0 || py < 0 || px >= width || py >= height) return;
        std::memcpy(&rgb[(size_t(py) * size_t(width) + size_t(px)) * 3], colour, 3);
    });
}

// Positions go to Blend unclipped, unlike in the raw RGB version.
void PixelText(Canvas& canvas, int x, int y, const std::string& text, Rgba colour, int scale) {
    ForEachPixelTextPixel(x, y, text, scale, [&](int px, int py) { Blend(canvas, px, py, colour); });
}

// Reads the font line by line: "cap", "kern" and "glyph" are keywords, and any other line with
// content is a stroke of the latest glyph. It stops at the first malformed line it detects, and
// what was read up to then stays in the font, so a font from a failed load is only partly filled.
bool LoadStrokeFont(const std::string& path, StrokeFont& font, std::string& why) {
    std::ifstream in(path);
    if (!in) {
        why = "cannot read " + path;
        return false;
    }
    std::string line;
    StrokeGlyph* current = nullptr;
    int lineNo = 0;
    while (std::getline(in, line)) {
        // Counted before blank lines are skipped, so the number in a message matches the line in
        // the file.
        ++lineNo;
        // Everything from '#' on is a remark. This is why the glyph for that character has to be
        // written as "hash".
        size_t hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string first;
        if (!(words >> first)) continue;
        if (first == "cap") {
            words >> font.capHeight;
            continue;
        }
        if (first == "kern") {
            std::string pair;
            float amount = 0;
            if (!(words >> pair >> amount) || pair.size() != 2) {
                why = path + ":" + std::to_string(lineNo) + ": kern needs two letters and an amount";
                return false;
            }
            // Pairs are appended without looking for an earlier entry, and LayOut adds every
            // match, so a pair listed twice has both amounts applied.
            font.kerning.push_back({pair, amount});
            continue;
        }
        if (first == "glyph") {
            std::string name;
            float advance = 0;
            if (!(words >> name >> advance)) {
                why = path + ":" + std::to_string(lineNo) + ": glyph needs a character and an advance";
                return false;
            }
            // A space cannot be read as a word and '#' would be cut off as a remark, so these two
            // have names. The first byte alone decides the code here; the length test below then
            // rejects longer names such as "ab".
            int c = name == "space" ? ' ' : name == "hash" ? '#' : (unsigned char)name[0];
            if (c < 32 || c > 126 || (name.size() != 1 && name != "space" && name != "hash")) {
                why = path + ":" + std::to_string(lineNo) + ": bad glyph name " + name;
                return false;
            }
            // Points into the font's fixed array, so it stays valid while other glyphs are read.
            // Lines of "cap" or "kern" leave it alone, and strokes after them still go to the same
            // glyph.
            current = &font.glyphs[c];
            current->advance = advance;
            // A glyph defined again replaces the earlier one instead of adding to its strokes.
            current->strokes.clear();
            continue;
        }
        if (!current) {
            why = path + ":" + std::to_string(lineNo) + ": stroke before any glyph";
            return false;
        }
        std::vector<float> pts;
        // The line is parsed afresh because the first number has already been taken as a word.
        std::istringstream nums(line);
        float v;
        while (nums >> v) pts.push_back(v);
        // Stopping before the end of the line means something that is not a number, which is also
        // how a misspelt keyword is caught. Two numbers are enough: a single point is a valid
        // stroke.
        if (!nums.eof() || pts.size() < 2 || pts.size() % 2) {
            why = path + ":" + std::to_string(lineNo) + ": a stroke is pairs of numbers";
            return false;
        }
        current->strokes.push_back(pts);
    }
    return true;
}

namespace {

// One straight piece of a stroke's centre line, in pixels; the stroke's thickness is applied
// later, in StrokeTextField.
struct Segment {
    float ax, ay, bx, by;
};

// The text's strokes as pixel-space segments.
std::vector<Segment> LayOut(const StrokeFont& font, const std::string& text, const StrokeLayout& l, float& width) {
    std::vector<Segment> segs;
    float pen = 0;
    // The seed comes from the layout alone, so every call with the same layout starts from the
    // same state. The unsigned product may wrap, which is well defined.
    Rng rng{unsigned(l.jitterSeed) * 2654435761u + 12345u};
    char previous = 0;
    for (char ch : text) {
        // Kerning moves the pen before the letter is placed, so a negative amount pulls it towards
        // its neighbour. The first letter is compared with a zero byte and so gets none.
        for (const auto& [pair, amount] : font.kerning)
            if (pair[0] == previous && pair[1] == ch) pen += amount;
        previous = ch;
        int c = (unsigned char)ch;
        // A character the font file does not define keeps the default advance and has no strokes,
        // so it leaves a gap.
        const StrokeGlyph& g = font.glyphs[c < 128 ? c : '?'];
        float angle = 0, dx = 0, dy = 0;
        if (l.jitterSeed > 0) {
            // Three numbers are drawn for each letter, spaces included. Changing their order or
            // number changes the look of every uneven text. With jitter 1 the tilt scales to 0.06
            // radians, about 3.4 degrees.
            angle = rng.Range(-1, 1) * 0.06f * l.jitter;
            dx = rng.Range(-1, 1) * 0.15f * l.jitter;
            dy = rng.Range(-1, 1) * 0.25f * l.jitter;
        }
        // Letters tilt about the middle of their own cell, so the tilt does not swing them away
        // from their place in the line.
        float cx = g.advance / 2, cy = font.capHeight / 2;
        auto place = [&](float x, float y, float& ox, float& oy) {
            float rx = x - cx, ry = y - cy;
            float tx = rx * std::cos(angle) - ry * std::sin(angle) + cx + dx;
            float ty = rx * std::sin(angle) + ry * std::cos(angle) + cy + dy;
            // The slant grows with the height above the base line. With cap height 6, unit 10 and
            // slant 0.2, the top of a letter moves 6 * 10 * 0.2 = 12 pixels right, the base line
            // stays, and parts below it move left.
            ox = l.x + (pen + tx) * l.unit + (font.capHeight - ty) * l.unit * l.slant;
            oy = l.y + ty * l.unit;
        };
        for (const auto& s : g.strokes) {
            size_t n = s.size() / 2;
            // A stroke of n points gives n - 1 segments. A lone point gives one segment whose two
            // ends are equal; without the extra condition it would vanish.
            for (size_t i = 0; i + 1 < n || (n == 1 && i == 0); ++i) {
                Segment seg;
                size_t j = n == 1 ? 0 : i + 1;
                place(s[2 * i], s[2 * i + 1], seg.ax, seg.ay);
                place(s[2 * j], s[2 * j + 1], seg.bx, seg.by);
                segs.push_back(seg);
            }
        }
        pen += g.advance + l.spacing;
    }
    // Takes back the spacing added after the last letter: two letters of advance 4 with spacing 1
    // and unit 10 are (10 - 1) * 10 = 90 pixels wide. Slant, stroke thickness and jitter are not
    // included, so the ink can reach past this width.
    width = (pen - l.spacing) * l.unit;
    return segs;
}

}  // namespace

float StrokeTextWidth(const StrokeFont& font, const std::string& text, const StrokeLayout& layout) {
    float w = 0;
    LayOut(font, text, layout, w);
    return w;
}

std::vector<float> StrokeTextField(const StrokeFont& font, const std::string& text, const StrokeLayout& layout,
                                   int width, int height) {
    float textWidth = 0;
    std::vector<Segment> segs = LayOut(font, text, layout, textWidth);
    // Pixels that no segment's box covers keep this large value and read as far outside the text.
    std::vector<float> field(size_t(width) * size_t(height), 1e6f);
    const float reach = 64;  // the field is exact this far out from a stroke
    for (const Segment& s : segs) {
        // Only a box around each segment is visited, to save time. A stroke from x 100 to 150 with
        // half-width 4 covers columns 32 to 217. For a segment far off the canvas the clamped
        // range is empty and the loops do nothing.
        int x0 = std::max(0, int(std::floor(std::min(s.ax, s.bx) - layout.halfWidth - reach)));
        int x1 = std::min(width, int(std::ceil(std::max(s.ax, s.bx) + layout.halfWidth + reach)));
        int y0 = std::max(0, int(std::floor(std::min(s.ay, s.by) - layout.halfWidth - reach)));
        int y1 = std::min(height, int(std::ceil(std::max(s.ay, s.by) + layout.halfWidth + reach)));
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                // Measured from the pixel's centre to the centre line, less the half-width: 3
                // pixels from the line with half-width 4 gives -1, inside the stroke. Keeping the
                // smallest value over all segments joins the strokes into one shape.
                float d = SdSegment(x + 0.5f, y + 0.5f, s.ax, s.ay, s.bx, s.by) - layout.halfWidth;
                float& f = field[size_t(y) * size_t(width) + size_t(x)];
                f = std::min(f, d);
            }
    }
    return field;
}
