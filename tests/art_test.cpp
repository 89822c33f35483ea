// The game's images as the build generates them into the game folder: each
// file the game loads exists, is an uncompressed 24-bit BMP, is large enough
// for the size the game draws it at, and keeps the rules of its colour key.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "render/image_io.h"
#include "tests/build_paths.h"

namespace {

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;  // rows top first
    const unsigned char* At(int x, int y) const { return &rgb[(size_t(y) * size_t(width) + size_t(x)) * 3]; }
    bool Is(int x, int y, int r, int g, int b) const {
        const unsigned char* p = At(x, y);
        return p[0] == r && p[1] == g && p[2] == b;
    }
};

uint32_t Le32(const std::vector<unsigned char>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

// Reads Data/Images/<name> of the game folder; adds a failure and returns false
// when it is missing, not a BMP, not 24-bit or compressed.
bool Load(const std::string& name, Picture& pic) {
    std::string path = std::string(GameDir) + "/Data/Images/" + name;
    std::vector<unsigned char> bytes;
    if (!ReadWholeFile(path, bytes)) {
        ADD_FAILURE() << "missing " << path;
        return false;
    }
    if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M') {
        ADD_FAILURE() << name << " is not a BMP file";
        return false;
    }
    EXPECT_EQ(bytes[28] | bytes[29] << 8, 24) << name << ": bits per pixel";
    EXPECT_EQ(Le32(bytes, 30), 0u) << name << ": compression";
    std::vector<unsigned char> bottomUp;
    std::string why;
    if (!DecodeBmp(bytes.data(), bytes.size(), pic.width, pic.height, bottomUp, why)) {
        ADD_FAILURE() << name << ": " << why;
        return false;
    }
    pic.rgb.resize(bottomUp.size());
    size_t row = size_t(pic.width) * 3;
    for (int y = 0; y < pic.height; ++y)
        std::copy_n(&bottomUp[size_t(pic.height - 1 - y) * row], row, &pic.rgb[size_t(y) * row]);
    return true;
}

bool PowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

struct Key {
    int r, g, b;
};
constexpr Key kWhite{255, 255, 255}, kRed{255, 0, 0}, kBlue{0, 0, 255}, kBlack{0, 0, 0};

// A keyed picture: what shows, where it lies, and whether the figure holds
// holes of the key colour (which the game would make see-through) or a fringe
// of colours next to the key (a halo around the figure).
struct KeyStats {
    int shown = 0, keyed = 0;
    int shownOutside = 0;  // shown pixels outside the drawn w x h corner
    int enclosed = 0;      // key pixels that no path of key pixels joins to the edge
    int fringe = 0;        // shown pixels beside the key that are within 24 of it
};

KeyStats Examine(const Picture& p, Key key, int drawW, int drawH) {
    KeyStats s;
    auto isKey = [&](int x, int y) { return p.Is(x, y, key.r, key.g, key.b); };
    std::vector<char> reached(size_t(p.width) * size_t(p.height), 0);
    std::vector<std::pair<int, int>> stack;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            bool edge = x == 0 || y == 0 || x == p.width - 1 || y == p.height - 1;
            if (edge && isKey(x, y)) {
                reached[size_t(y) * size_t(p.width) + size_t(x)] = 1;
                stack.push_back({x, y});
            }
        }
    while (!stack.empty()) {
        auto [x, y] = stack.back();
        stack.pop_back();
        const int dx[4] = {1, -1, 0, 0}, dy[4] = {0, 0, 1, -1};
        for (int k = 0; k < 4; ++k) {
            int nx = x + dx[k], ny = y + dy[k];
            if (nx < 0 || ny < 0 || nx >= p.width || ny >= p.height) continue;
            char& r = reached[size_t(ny) * size_t(p.width) + size_t(nx)];
            if (!r && isKey(nx, ny)) r = 1, stack.push_back({nx, ny});
        }
    }
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            if (isKey(x, y)) {
                ++s.keyed;
                if (!reached[size_t(y) * size_t(p.width) + size_t(x)]) ++s.enclosed;
                continue;
            }
            ++s.shown;
            if (x >= drawW || y >= drawH) ++s.shownOutside;
            bool besideKey = (x > 0 && isKey(x - 1, y)) || (x + 1 < p.width && isKey(x + 1, y)) ||
                             (y > 0 && isKey(x, y - 1)) || (y + 1 < p.height && isKey(x, y + 1));
            const unsigned char* c = p.At(x, y);
            if (besideKey && std::abs(c[0] - key.r) <= 24 && std::abs(c[1] - key.g) <= 24 && std::abs(c[2] - key.b) <= 24)
                ++s.fringe;
        }
    return s;
}

// Every image file the game loads, by the names it uses.
TEST(ArtFiles, EveryImageTheGameLoadsIsAnUncompressed24BitBmp) {
    const char* const names[] = {
        "Box.bmp", "Boxinfire.bmp", "Police.bmp", "Police_l.bmp", "Trampoline.bmp", "Exit.bmp",
        "ghost_r.bmp", "ghost_l.bmp", "ghost_s.bmp", "Metal.bmp", "Gothic_ram.bmp", "Gothic_ram2.bmp",
        "Transparensy.bmp", "ZB.bmp", "bTov.bmp", "V.R.N.bmp",
        "Punk/punkHair_l.bmp", "Punk/punkHair_s.bmp", "Punk/punkHair_r.bmp",
        "Punk/punkClo_l.bmp", "Punk/punkClo_s.bmp", "Punk/punkClo_r.bmp",
        "Punk/punkSho_l.bmp", "Punk/punkSho_s.bmp", "Punk/punkSho_r.bmp",
        "Punk/punk_l.bmp", "Punk/punk_s.bmp", "Punk/punk_r.bmp",
        "Punk/Vexdal_(r).bmp", "Punk/Vexdal_ (l).bmp", "Punk/Vexdal_ stop.bmp",
        "V.R.N_skin/24.bmp", "V.R.N_skin/25.bmp", "V.R.N_skin/GuardLight.bmp", "V.R.N_skin/Background.bmp",
        "Original_skin/24.bmp", "Original_skin/25.bmp", "Original_skin/GuardLight.bmp", "Original_skin/Background.bmp",
        "F_Yea_skin/24.bmp", "F_Yea_skin/25.bmp", "F_Yea_skin/GuardLight.bmp", "F_Yea_skin/Background.bmp",
        "Custom_Menu/karPhai.bmp", "Custom_Menu/karPclo.bmp", "Custom_Menu/karPsho.bmp",
        "Custom_Menu/hCol.bmp", "Custom_Menu/sCol.bmp", "Custom_Menu/shCol.bmp",
        "Custom_Menu/R.bmp", "Custom_Menu/G.bmp", "Custom_Menu/B.bmp",
    };
    for (const char* name : names) {
        SCOPED_TRACE(name);
        Picture p;
        Load(name, p);
    }
}

// Sprites drawn unscaled from their top-left corner, keyed by one colour.
struct SpriteCase {
    const char* name;
    Key key;
    int drawW, drawH;
    bool solidFigure;  // one figure: no see-through holes, no halo
};

const SpriteCase kSprites[] = {
    {"Box.bmp", kWhite, 60, 50, true},
    {"Boxinfire.bmp", kWhite, 60, 50, true},
    {"Police.bmp", kWhite, 60, 80, true},
    {"Police_l.bmp", kWhite, 60, 80, true},
    {"Exit.bmp", kRed, 100, 100, true},
    {"ghost_r.bmp", kRed, 60, 80, true},
    {"ghost_l.bmp", kRed, 60, 80, true},
    {"ghost_s.bmp", kRed, 60, 80, true},
    {"Punk/Vexdal_(r).bmp", kWhite, 60, 80, true},
    {"Punk/Vexdal_ (l).bmp", kWhite, 60, 80, true},
    {"Punk/Vexdal_ stop.bmp", kWhite, 60, 80, true},
    {"Custom_Menu/R.bmp", kWhite, 30, 30, true},
    {"Custom_Menu/G.bmp", kWhite, 30, 30, true},
    {"Custom_Menu/B.bmp", kWhite, 30, 30, true},
    {"Gothic_ram.bmp", kWhite, 200, 200, false},
};

TEST(ArtSprites, KeyedFiguresFitTheirDrawnSizeWithoutHolesOrHalos) {
    for (const SpriteCase& c : kSprites) {
        SCOPED_TRACE(c.name);
        Picture p;
        if (!Load(c.name, p)) continue;
        EXPECT_GE(p.width, c.drawW);
        EXPECT_GE(p.height, c.drawH);
        KeyStats s = Examine(p, c.key, c.drawW, c.drawH);
        EXPECT_GT(s.shown, c.drawW * c.drawH / 10) << "too little of the picture shows";
        EXPECT_GT(s.keyed, 0) << "nothing is keyed out";
        EXPECT_EQ(s.shownOutside, 0) << "pixels outside the drawn corner are never seen";
        if (c.solidFigure) {
            EXPECT_EQ(s.enclosed, 0) << "key-coloured holes inside the figure";
            EXPECT_EQ(s.fringe, 0) << "a halo of near-key colours around the figure";
        }
    }
}

TEST(ArtSprites, GhostsStandOnPureRed) {
    for (const char* name : {"ghost_r.bmp", "ghost_l.bmp", "ghost_s.bmp"}) {
        SCOPED_TRACE(name);
        Picture p;
        if (!Load(name, p)) continue;
        for (auto [x, y] : {std::pair{0, 0}, {59, 0}, {0, 79}, {59, 79}}) EXPECT_TRUE(p.Is(x, y, 255, 0, 0));
    }
}

// The intro stretches the crate over 60 x 60 into the square it photographs
// for the fire frames, which then lose every pixel darker than 70 in all
// three channels: the crate must come through whole, outline included.
TEST(ArtSprites, CrateSurvivesTheFireFramesDarkKey) {
    Picture p;
    if (!Load("Box.bmp", p)) return;
    int lost = 0;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const unsigned char* c = p.At(x, y);
            if (!p.Is(x, y, 255, 255, 255) && c[0] < 70 && c[1] < 70 && c[2] < 70) ++lost;
        }
    EXPECT_EQ(lost, 0);
}

// The punk's layers: hair, clothes and shoes are tinted (every channel below
// 255 takes the chosen colour), so no shown pixel of theirs has a 255 channel;
// the body is drawn last and leaves white holes where they must show; the
// composed sprites key out (2, 1, 0), so the body never uses that colour.
TEST(ArtPunk, LayersTintCleanlyAndTheBodyLeavesRoomForThem) {
    for (const char* pose : {"_l", "_s", "_r"}) {
        SCOPED_TRACE(pose);
        Picture body, layers[3];
        const char* names[3] = {"punkHair", "punkClo", "punkSho"};
        if (!Load(std::string("Punk/punk") + pose + ".bmp", body)) continue;
        bool ok = true;
        for (int i = 0; i < 3; ++i) ok = Load(std::string("Punk/") + names[i] + pose + ".bmp", layers[i]) && ok;
        if (!ok) continue;
        std::vector<char> covered(size_t(body.width) * size_t(body.height), 0);
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(names[i]);
            const Picture& l = layers[i];
            ASSERT_EQ(l.width, body.width);
            ASSERT_EQ(l.height, body.height);
            int shown = 0, with255 = 0, hidden = 0;
            for (int y = 0; y < l.height; ++y)
                for (int x = 0; x < l.width; ++x) {
                    if (l.Is(x, y, 255, 255, 255)) continue;
                    ++shown;
                    covered[size_t(y) * size_t(l.width) + size_t(x)] = 1;
                    const unsigned char* c = l.At(x, y);
                    if (c[0] == 255 || c[1] == 255 || c[2] == 255) ++with255;
                    if (!body.Is(x, y, 255, 255, 255)) ++hidden;
                    EXPECT_TRUE(x < 60 && y < 80) << "layer pixel outside the drawn 60 x 80";
                }
            EXPECT_GT(shown, 40);
            EXPECT_EQ(with255, 0) << "a channel at 255 would not take the tint";
            EXPECT_EQ(hidden, 0) << "the body covers part of this layer";
        }
        int bodyShown = 0;
        for (int y = 0; y < body.height; ++y)
            for (int x = 0; x < body.width; ++x) {
                EXPECT_FALSE(body.Is(x, y, 2, 1, 0)) << "the composite's key colour at " << x << "," << y;
                if (!body.Is(x, y, 255, 255, 255)) ++bodyShown, covered[size_t(y) * size_t(body.width) + size_t(x)] = 1;
            }
        EXPECT_GT(bodyShown, 400);
        // The four layers together make one figure without see-through holes.
        Picture all = body;
        for (size_t i = 0; i < covered.size(); ++i)
            if (covered[i]) all.rgb[i * 3] = 0, all.rgb[i * 3 + 1] = 0, all.rgb[i * 3 + 2] = 0;
        KeyStats s = Examine(all, kWhite, 60, 80);
        EXPECT_EQ(s.enclosed, 0);
        EXPECT_EQ(s.shownOutside, 0);
    }
}

// Pictures drawn repeating across or down have power-of-two sides.
TEST(ArtStrips, RepeatedStripsHavePowerOfTwoSides) {
    struct Strip {
        const char* name;
        int minW, minH;
    };
    const Strip strips[] = {
        {"Trampoline.bmp", 1, 8},       {"V.R.N_skin/24.bmp", 1, 8},   {"V.R.N_skin/25.bmp", 5, 1},
        {"Original_skin/24.bmp", 1, 8}, {"Original_skin/25.bmp", 5, 1}, {"F_Yea_skin/24.bmp", 1, 8},
        {"F_Yea_skin/25.bmp", 5, 1},
    };
    for (const Strip& s : strips) {
        SCOPED_TRACE(s.name);
        Picture p;
        if (!Load(s.name, p)) continue;
        EXPECT_TRUE(PowerOfTwo(p.width)) << p.width;
        EXPECT_TRUE(PowerOfTwo(p.height)) << p.height;
        EXPECT_GE(p.width, s.minW);
        EXPECT_GE(p.height, s.minH);
    }
}

// Pictures stretched over a rectangle or shown opaque: they only have to be
// there and be readable.
TEST(ArtBackdrops, StretchedPicturesLoad) {
    for (const char* name : {"V.R.N_skin/Background.bmp", "Original_skin/Background.bmp", "F_Yea_skin/Background.bmp",
                             "V.R.N.bmp", "Custom_Menu/karPhai.bmp", "Custom_Menu/karPclo.bmp",
                             "Custom_Menu/karPsho.bmp", "Gothic_ram2.bmp"}) {
        SCOPED_TRACE(name);
        Picture p;
        if (Load(name, p)) EXPECT_GE(p.width * p.height, 64 * 64);
    }
}

// The metal backdrop lies under (or, at alpha 200, over) every menu, so it
// stays dark enough for the orange texts, the dark-red loading line and the
// grey buttons.
TEST(ArtBackdrops, MetalIsDarkEnoughForTheMenuTexts) {
    Picture p;
    if (!Load("Metal.bmp", p)) return;
    double sum = 0;
    for (size_t i = 0; i < p.rgb.size(); i += 3) sum += 0.3 * p.rgb[i] + 0.59 * p.rgb[i + 1] + 0.11 * p.rgb[i + 2];
    double mean = sum / double(p.width * p.height);
    EXPECT_GT(mean, 25);
    EXPECT_LT(mean, 100);
}

// The title image is keyed by black, the logo by pure blue: both must use
// their key and keep a picture.
TEST(ArtBackdrops, TitleAndLogoUseTheirKeys) {
    Picture title, logo;
    if (Load("ZB.bmp", title)) {
        KeyStats s = Examine(title, kBlack, title.width, title.height);
        EXPECT_GT(s.keyed, title.width * title.height / 2);
        EXPECT_GT(s.shown, 10000);
    }
    if (Load("bTov.bmp", logo)) {
        KeyStats s = Examine(logo, kBlue, logo.width, logo.height);
        EXPECT_GT(s.keyed, 1000);
        EXPECT_GT(s.shown, 10000);
        EXPECT_EQ(s.enclosed, 0);
        EXPECT_EQ(s.fringe, 0);
    }
}

// The ghost screen's title keeps only pixels that are at most 10 in some
// channel, and the game draws its top-left 512 x 100.
TEST(ArtBackdrops, GhostTitleShowsOnlyInItsDrawnCorner) {
    Picture p;
    if (!Load("Transparensy.bmp", p)) return;
    ASSERT_GE(p.width, 512);
    ASSERT_GE(p.height, 100);
    int shown = 0, shownOutside = 0;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const unsigned char* c = p.At(x, y);
            bool keyed = c[0] > 10 && c[1] > 10 && c[2] > 10;
            if (keyed) continue;
            ++shown;
            if (x >= 512 || y >= 100) ++shownOutside;
        }
    EXPECT_GT(shown, 3000);
    EXPECT_EQ(shownOutside, 0);
}

// Captions are drawn stretched above the slider panels, which cover them from
// y 240 down: the words keep to the part that stays in view.
TEST(ArtCustomization, CaptionsStayAboveThePanels) {
    struct Caption {
        const char* name;
        int top, size;  // drawn at y = top, size x size
    };
    for (const Caption& c : {Caption{"Custom_Menu/hCol.bmp", 150, 200}, Caption{"Custom_Menu/sCol.bmp", 150, 220},
                             Caption{"Custom_Menu/shCol.bmp", 150, 220}}) {
        SCOPED_TRACE(c.name);
        Picture p;
        if (!Load(c.name, p)) continue;
        int lastVisibleRow = (240 - c.top) * p.height / c.size;
        int shown = 0, hidden = 0;
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) {
                if (p.Is(x, y, 255, 255, 255)) continue;
                ++shown;
                if (y >= lastVisibleRow) ++hidden;
            }
        EXPECT_GT(shown, 500);
        EXPECT_EQ(hidden, 0);
        KeyStats s = Examine(p, kWhite, p.width, p.height);
        EXPECT_EQ(s.fringe, 0);
    }
}

// The intro photographs its fire through the picture frame: the square at
// (12, 42)-(139, 169) of the frame becomes every burning box, after pixels
// darker than 70 are dropped. Nothing of the frame may show there. The
// customization screen shows the punk at (50, 50)-(110, 130) inside it.
TEST(ArtFrames, PictureFrameLeavesTheFireAndThePunkClear) {
    Picture p;
    if (!Load("Gothic_ram.bmp", p)) return;
    ASSERT_GE(p.width, 200);
    ASSERT_GE(p.height, 200);
    int inFire = 0, overPunk = 0;
    for (int y = 42; y < 170; ++y)
        for (int x = 12; x < 140; ++x) {
            const unsigned char* c = p.At(x, y);
            bool clear = p.Is(x, y, 255, 255, 255) || (c[0] < 70 && c[1] < 70 && c[2] < 70);
            if (!clear) ++inFire;
        }
    for (int y = 50; y < 130; ++y)
        for (int x = 50; x < 110; ++x)
            if (!p.Is(x, y, 255, 255, 255)) ++overPunk;
    EXPECT_EQ(inFire, 0);
    EXPECT_EQ(overPunk, 0);
}

// The slider frame is stretched over (135, 245)-(1275, 415); the knob moves
// over x 175 to 835 between y 275 and 360 (the rail at 355), which stay clear.
TEST(ArtFrames, SliderFrameLeavesTheKnobAndRailClear) {
    Picture p;
    if (!Load("Gothic_ram2.bmp", p)) return;
    int blocked = 0, frame = 0;
    for (int sy = 275; sy < 361; ++sy)
        for (int sx = 175; sx < 836; ++sx) {
            int x = (sx - 135) * p.width / 1140, y = (sy - 245) * p.height / 170;
            if (!p.Is(x, y, 255, 255, 255)) ++blocked;
        }
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) frame += !p.Is(x, y, 255, 255, 255);
    EXPECT_EQ(blocked, 0);
    EXPECT_GT(frame, p.width * p.height / 20);
}

// Light cones: the game sets alpha = (green + 10) mod 256 and then drops
// pixels below (20, 20, 20), and draws the top-left 150 x 75 at each guard.
TEST(ArtCones, ConesFadeOutAtTheirEdgesAndNeverWrapAround) {
    for (const char* name : {"V.R.N_skin/GuardLight.bmp", "F_Yea_skin/GuardLight.bmp"}) {
        SCOPED_TRACE(name);
        Picture p;
        if (!Load(name, p)) continue;
        ASSERT_GE(p.width, 150);
        ASSERT_GE(p.height, 75);
        int strong = 0, wrapped = 0, hardEdge = 0, opaque = 0;
        for (int y = 0; y < 75; ++y)
            for (int x = 0; x < 150; ++x) {
                const unsigned char* c = p.At(x, y);
                if (c[0] < 20 && c[1] < 20 && c[2] < 20) continue;
                int alpha = (c[1] + 10) % 256;
                if (c[1] >= 246) ++wrapped;
                if (alpha >= 60) ++strong;
                if (alpha > 200) ++opaque;
                if ((x == 0 || x == 149 || y == 0) && alpha >= 40) ++hardEdge;
            }
        EXPECT_GT(strong, 500) << "the cone hardly shows";
        EXPECT_EQ(wrapped, 0) << "green of 246 and more turns almost transparent";
        EXPECT_EQ(opaque, 0) << "the cone would hide what is behind it";
        EXPECT_EQ(hardEdge, 0) << "the edge of the 150 x 75 rectangle shows";
    }
    // The Original skin's cone is blended at alpha 50 over the V.R.N cone on
    // black and keyed like the others: outside the V.R.N cone it must stay
    // dark, or the composite would show the rectangle.
    Picture vrn, original;
    if (!Load("V.R.N_skin/GuardLight.bmp", vrn) || !Load("Original_skin/GuardLight.bmp", original)) return;
    ASSERT_GE(original.width, 150);
    ASSERT_GE(original.height, 75);
    int spill = 0;
    for (int y = 0; y < 75; ++y)
        for (int x = 0; x < 150; ++x) {
            const unsigned char* v = vrn.At(x, y);
            const unsigned char* o = original.At(x, y);
            bool outside = v[0] < 20 && v[1] < 20 && v[2] < 20;
            if (outside && (o[0] > 40 || o[1] > 40 || o[2] > 40)) ++spill;
        }
    EXPECT_EQ(spill, 0);
}

}  // namespace
