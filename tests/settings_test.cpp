// The profile file: its exact layout, the hidden passed flags, the rules for
// damaged and missing numbers, and saves that survive being killed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "profile/settings.h"
#include "render/punk.h"
#include "tests/test_support.h"

namespace fs = std::filesystem;

namespace {

// Passed to ParseSettingsText as its question whether a level has a ghost file. With this answer
// the parity of a flag's number alone decides whether the level counts as passed.
bool AllGhosts(int, int) { return true; }
// With this answer no flag can load as passed, whatever its number: 7 is odd, yet
// FlagNumbersAndGhostFiles expects false for it.
bool NoGhosts(int, int) { return false; }

// Positions of the fields among the file's 103 numbers.
enum : int {
    AtLighting = 0,
    AtSkin = 1,
    // Nine numbers, red, green and blue for hair, clothes and shoes in turn, so shoes blue is at 2
    // + 8 = 10.
    AtColours = 2,
    AtGhostShown = 11,
    AtTransparency = 12,
    // The flags fill 13 to 42, six for the old pack and then 24 for the new one. The counters
    // follow as whole blocks, wins before losses for each pack, and the last one is at 79 + 23 =
    // 102.
    AtOldFlags = 13,
    AtNewFlags = 19,
    AtOldWins = 43,
    AtOldLosses = 49,
    AtNewWins = 55,
    AtNewLosses = 79,
};

// A profile with a different value in every stored field.
Settings Profile(int seed) {
    Settings s;
    // Gives the fields that the file does not hold a defined value too; the lines below then
    // replace the stored ones.
    SetStartValues(s);
    // The remainders keep lighting within 1 to 4 and skin within 1 to 3, because a load turns
    // values outside those ranges into 1 and a round trip would then fail. Seed 5 gives lighting 2
    // and skin 3.
    s.lightingMode = 1 + seed % 4;
    s.skin = 1 + seed % 3;
    s.ghostShown = seed % 2 == 0;
    s.ghostTransparency = (unsigned char)(30 + seed);
    s.hairColour = {float(seed), 10.0f + seed, 20.0f + seed};
    s.clothesColour = {30.0f + seed, 40.0f + seed, 50.0f + seed};
    s.shoesColour = {60.0f + seed, 70.0f + seed, 255};
    for (int n = 0; n < 6; ++n) {
        s.oldPackPassed[n] = (n + seed) % 2 == 0;
        // The factors set the blocks and the seeds apart: with seed 5 the old wins start at 500,
        // the old losses at 1000, the new wins at 1500 and the new losses at 2000. With seed 0 all
        // four blocks start at 0.
        s.oldPackWins[n] = 100 * seed + n;
        s.oldPackLosses[n] = 200 * seed + n;
    }
    for (int n = 0; n < 24; ++n) {
        s.newPackPassed[n] = (n + seed) % 3 == 0;
        s.newPackWins[n] = 300 * seed + n;
        s.newPackLosses[n] = 400 * seed + n;
    }
    return s;
}

// Empty when the fields the file holds are equal, otherwise the first difference.
std::string StoredDifference(const Settings& a, const Settings& b) {
    // Whatever is written here ends the search: the later loops run only while the text is empty,
    // so the result names one field. Sprites, ghostSource and the current level are not compared,
    // as the file does not hold them.
    std::ostringstream d;
    if (a.lightingMode != b.lightingMode) d << "lightingMode " << a.lightingMode << " vs " << b.lightingMode;
    else if (a.skin != b.skin) d << "skin";
    else if (a.ghostShown != b.ghostShown) d << "ghostShown";
    else if (a.ghostTransparency != b.ghostTransparency) d << "ghostTransparency";
    const Colour* ca[] = {&a.hairColour, &a.clothesColour, &a.shoesColour};
    const Colour* cb[] = {&b.hairColour, &b.clothesColour, &b.shoesColour};
    for (int i = 0; i < 3 && d.str().empty(); ++i)
        if (ca[i]->red != cb[i]->red || ca[i]->green != cb[i]->green || ca[i]->blue != cb[i]->blue)
            d << "colour " << i;
    for (int n = 0; n < 6 && d.str().empty(); ++n)
        if (a.oldPackPassed[n] != b.oldPackPassed[n] || a.oldPackWins[n] != b.oldPackWins[n] ||
            a.oldPackLosses[n] != b.oldPackLosses[n])
            d << "old pack level " << n + 1;
    for (int n = 0; n < 24 && d.str().empty(); ++n)
        if (a.newPackPassed[n] != b.newPackPassed[n] || a.newPackWins[n] != b.newPackWins[n] ||
            a.newPackLosses[n] != b.newPackLosses[n])
            d << "new pack level " << n + 1;
    return d.str();
}

// Reads up to the first thing that is not a number. The wide type lets tests put values beyond
// int, such as 99999999999, into the list and write them out again with Join.
std::vector<long long> Numbers(const std::string& text) {
    std::istringstream in(text);
    std::vector<long long> out;
    long long v;
    while (in >> v) out.push_back(v);
    return out;
}

// Turns an edited list back into text for ParseSettingsText. The line breaks of the real layout
// are lost, which does no harm because the parser takes any white space as a separator.
std::string Join(const std::vector<long long>& numbers) {
    std::string out;
    for (long long v : numbers) out += std::to_string(v) + " ";
    return out;
}

// Keeps empty lines, since the layout has some, but adds none after a final line break: "a\n\nb\n"
// gives "a", "" and "b". A last line without a break is kept as well.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
        lines.push_back(text.substr(start, nl - start));
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

// A record whose counters hold a mark, to see which ones a load leaves alone.
Settings Marked() {
    Settings s;
    SetStartValues(s);
    // No counter from Profile is negative for the seeds used here, so -77 can only mean that the
    // load did not touch this counter.
    for (int& c : s.oldPackWins) c = -77;
    for (int& c : s.oldPackLosses) c = -77;
    for (int& c : s.newPackWins) c = -77;
    for (int& c : s.newPackLosses) c = -77;
    return s;
}

}  // namespace

TEST(SettingsFile, LayoutLinesAndFormats) {
    // Seed 5 gives the numbers in the expected text below: lighting 2, skin 3, hair 5 15 25, ghost
    // hidden (5 is odd) and transparency 30 + 5 = 35.
    Settings s = Profile(5);
    // The two extremes of int, one inside a line and one as the last number of the file, must be
    // written out in full and with the sign.
    s.oldPackWins[2] = INT_MAX;
    s.newPackLosses[23] = INT_MIN;
    std::string text = FormatSettingsText(s);
    std::vector<std::string> lines = Lines(text);
    ASSERT_EQ(lines.size(), 26u) << text;
    EXPECT_EQ(text.back(), '\n');
    EXPECT_EQ(text.find('\r'), std::string::npos);
    const std::string head = "2 3\n\n5 15 25\n35 45 55\n65 75 255\n\n0 35\n\n";
    EXPECT_EQ(text.substr(0, head.size()), head);
    // How many numbers each line holds, 0 for a blank line. They add up to 2 + 9 + 2 + 30 + 12 +
    // 24 + 24 = 103.
    const int counts[26] = {2, 0, 3, 3, 3, 0, 2, 0, 6, 6, 6, 6, 6, 0, 6, 6, 0, 6, 6, 6, 6, 0, 6, 6, 6, 6};
    for (int i = 0; i < 26; ++i) {
        EXPECT_EQ(Numbers(lines[i]).size(), size_t(counts[i])) << "line " << i + 1;
        // Empty lines are taken out first because back() on an empty string is undefined.
        if (counts[i] == 0) EXPECT_EQ(lines[i], "") << "line " << i + 1;
        else EXPECT_EQ(lines[i].back() == ' ', i >= 8) << "line " << i + 1;
    }
    EXPECT_EQ(lines[13], "");
    EXPECT_EQ(lines[14], "500 501 2147483647 503 504 505 ");
    EXPECT_EQ(lines[15], "1000 1001 1002 1003 1004 1005 ");
    EXPECT_EQ(lines[25], "2018 2019 2020 2021 2022 -2147483648 ");
    EXPECT_EQ(Numbers(text).size(), size_t(SettingsFileNumbers));
}

TEST(SettingsFile, FlagsDrawOneRandomNumberEachOldPackFirst) {
    Settings s = Profile(2);
    // The same seed is set twice: once for the save, once to replay its draws below. The draw that
    // follows the save must then match the one after the replay, which holds only if the save drew
    // exactly 30 times.
    std::srand(1234);
    std::vector<long long> n = Numbers(FormatSettingsText(s));
    int following = std::rand();
    std::srand(1234);
    for (int i = 0; i < 30; ++i) {
        // The number written is the draw, or one more where the parity has to change: a draw of
        // 417 stays 417 for a passed level and becomes 418 for one not passed. A draw of 999 can
        // thus become 1000, the highest value possible.
        long long r = std::rand() % 1000;
        bool passed = i < 6 ? s.oldPackPassed[i] : s.newPackPassed[i - 6];
        long long v = n[AtOldFlags + i];
        EXPECT_TRUE(v == r || v == r + 1) << "flag " << i;
        EXPECT_EQ(v % 2 == 1, passed) << "flag " << i;
        EXPECT_TRUE(v >= 0 && v <= 1000);
    }
    EXPECT_EQ(std::rand(), following) << "exactly 30 draws";
}

TEST(SettingsFile, RoundTripKeepsEveryStoredField) {
    // These seeds cover lighting 1, 2, 3 and 4, the three skins, and the ghost both shown and
    // hidden. Seed 0 gives wins and losses the same numbers, so it takes the other seeds to notice
    // the two being swapped.
    for (int seed : {0, 1, 2, 7}) {
        Settings s = Profile(seed);
        Settings back = Marked();
        EXPECT_EQ(ParseSettingsText(FormatSettingsText(s), back, AllGhosts), SettingsFileNumbers);
        EXPECT_EQ(StoredDifference(s, back), "") << "seed " << seed;
        // Windows writes the file in text mode, with CR LF line ends.
        std::string crlf;
        for (char c : FormatSettingsText(s)) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
        // A fresh record, or values left from the first parse could hide a number that the CR LF
        // text failed to deliver.
        back = Marked();
        EXPECT_EQ(ParseSettingsText(crlf, back, AllGhosts), SettingsFileNumbers);
        EXPECT_EQ(StoredDifference(s, back), "") << "seed " << seed << ", CR LF";
    }
}

TEST(SettingsFile, ColourIsTruncatedOnSave) {
    Settings s = Profile(0);
    // Rounding would give 128 and 255 for the first and last value; cutting off the fraction gives
    // 127 and 254.
    s.hairColour = {127.9f, 0.5f, 254.99f};
    std::vector<long long> n = Numbers(FormatSettingsText(s));
    EXPECT_EQ(n[AtColours + 0], 127);
    EXPECT_EQ(n[AtColours + 1], 0);
    EXPECT_EQ(n[AtColours + 2], 254);
    Settings back = Marked();
    ParseSettingsText(Join(n), back, AllGhosts);
    EXPECT_EQ(back.hairColour.red, 127.0f);
}

TEST(SettingsFile, FlagNumbersAndGhostFiles) {
    struct Case {
        long long number;
        bool withGhost;
        bool passed;
    };
    // A level counts as passed only with an odd positive number and a ghost file. -3 is odd but
    // does not count; in C++ -3 % 2 is -1, not 1.
    const Case cases[] = {
        {7, true, true},     {8, true, false},      {1000, true, false}, {0, true, false},
        {-3, true, false},   {999, true, true},     {1, true, true},     {7, false, false},
        {8, false, false},   {-3, false, false},    {1000, false, false}, {0, false, false},
    };
    std::vector<long long> base = Numbers(FormatSettingsText(Profile(0)));
    for (const Case& c : cases)
        for (int at : {AtOldFlags + 2, AtNewFlags + 16}) {
            // One flag is changed in each pack: number 15 is level 3 of the old pack, number 35 is
            // level 17 of the new one. The rest of the file stays valid.
            std::vector<long long> n = base;
            n[at] = c.number;
            Settings s = Marked();
            ParseSettingsText(Join(n), s, c.withGhost ? AllGhosts : NoGhosts);
            bool got = at < AtNewFlags ? s.oldPackPassed[2] : s.newPackPassed[16];
            EXPECT_EQ(got, c.passed) << c.number << (c.withGhost ? " with" : " without") << " ghost, at " << at;
        }
}

TEST(SettingsFile, OptionValuesAsLoaded) {
    struct Case {
        // The position of the one number replaced. The expected values after it cover all four
        // options, so a change that spills over into another option shows up too.
        int at;
        long long number;
        int lighting, skin, shown, transparency;
    };
    // lighting and skin out of range fall back to 1; skin 3 stays 3.
    const Case cases[] = {
        {AtGhostShown, 2, 1, 1, 0, 100},       {AtGhostShown, 1, 1, 1, 1, 100},
        {AtGhostShown, -1, 1, 1, 0, 100},      {AtTransparency, 300, 1, 1, 1, 44},
        {AtTransparency, -1, 1, 1, 1, 255},    {AtTransparency, 255, 1, 1, 1, 255},
        {AtLighting, 4, 4, 1, 1, 100},         {AtLighting, 5, 1, 1, 1, 100},
        {AtLighting, 0, 1, 1, 1, 100},         {AtLighting, -2, 1, 1, 1, 100},
        {AtSkin, 3, 1, 3, 1, 100},             {AtSkin, 4, 1, 1, 1, 100},
        {AtSkin, 0, 1, 1, 1, 100},             {AtSkin, 99999999999LL, 1, 1, 1, 100},
    };
    Settings start;
    // The columns that a case does not aim at expect these start values: lighting 1, skin 1, ghost
    // shown, transparency 100.
    SetStartValues(start);
    std::vector<long long> base = Numbers(FormatSettingsText(start));
    for (const Case& c : cases) {
        std::vector<long long> n = base;
        n[c.at] = c.number;
        Settings s = Marked();
        // A value out of range is still a number that was read, so the count stays full; only text
        // that is no number ends the reading.
        EXPECT_EQ(ParseSettingsText(Join(n), s, AllGhosts), SettingsFileNumbers);
        EXPECT_EQ(s.lightingMode, c.lighting) << c.at << ": " << c.number;
        EXPECT_EQ(s.skin, c.skin) << c.at << ": " << c.number;
        // Only 1 means shown; 2 and -1 both load as hidden.
        EXPECT_EQ(s.ghostShown, c.shown != 0) << c.at << ": " << c.number;
        // Transparency keeps the low eight bits instead of falling back to a default: 300 - 256 =
        // 44, and -1 becomes 255.
        EXPECT_EQ(s.ghostTransparency, c.transparency) << c.at << ": " << c.number;
    }
    EXPECT_FALSE(AllNewPackPassed(start)) << "a stored skin 3 does not unlock the third skin by itself";
}

TEST(SettingsFile, OutOfRangeNumbersStayDefined) {
    Settings start;
    SetStartValues(start);
    std::vector<long long> n = Numbers(FormatSettingsText(start));
    // Colours wrap to their low byte, so 300 loads as 44 and -1 as 255. Counters behave
    // differently: they are held at the limits of int.
    n[AtColours + 0] = 300;
    n[AtColours + 1] = -1;
    n[AtColours + 2] = 99999999999LL;
    n[AtOldWins] = 99999999999LL;
    n[AtOldWins + 1] = -99999999999LL;
    n[AtNewLosses] = 2147483647;
    n[AtNewLosses + 1] = -2147483648LL;
    std::string text = Join(n);
    Settings s = Marked();
    ASSERT_EQ(ParseSettingsText(text, s, AllGhosts), SettingsFileNumbers);
    EXPECT_EQ(s.hairColour.red, 44.0f);
    EXPECT_EQ(s.hairColour.green, 255.0f);
    EXPECT_EQ(s.hairColour.blue, 255.0f);
    EXPECT_EQ(s.oldPackWins[0], INT_MAX);
    EXPECT_EQ(s.oldPackWins[1], INT_MIN);
    EXPECT_EQ(s.newPackLosses[0], INT_MAX);
    EXPECT_EQ(s.newPackLosses[1], INT_MIN);
    // A counter at its top stays there, since one more would overflow a signed int, which is
    // undefined. At the lowest value it counts up as usual.
    CountOne(s.oldPackWins[0]);
    EXPECT_EQ(s.oldPackWins[0], INT_MAX);
    CountOne(s.oldPackWins[1]);
    EXPECT_EQ(s.oldPackWins[1], INT_MIN + 1);
    // Huge numbers with many digits, signs and line endings of other systems.
    std::string odd = "+3 0002 " + std::string(400, '9') + " -" + std::string(40, '9') + "\r\n";
    Settings t = Marked();
    // A plus sign, leading zeros and 400 digits each still make one number, so four are read.
    EXPECT_EQ(ParseSettingsText(odd, t, AllGhosts), 4);
    EXPECT_EQ(t.lightingMode, 3);
    EXPECT_EQ(t.skin, 2);
    EXPECT_EQ(t.hairColour.red, 255.0f);
    // The number is held at INT_MIN before its low byte is taken, which gives 0. Taking the low
    // byte of the 40-digit number itself would give 1.
    EXPECT_EQ(t.hairColour.green, float(INT_MIN & 0xff));
}

TEST(SettingsFile, TruncatedAfterAnyNumber) {
    Settings full = Profile(3);
    // Fixes the random part of the flag numbers, so the text and the places where it is cut are
    // the same on each run.
    std::srand(99);
    std::string text = FormatSettingsText(full);
    // Ends of the k-th number in the text.
    std::vector<size_t> ends;
    // A number ends where a character that is no separator is followed by a separator or by the
    // end of the text. The position stored is one past its last digit, ready for use as a length:
    // "2 3\n" gives 1 and 3.
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] != ' ' && text[i] != '\n' && (i + 1 == text.size() || text[i + 1] == ' ' || text[i + 1] == '\n'))
            ends.push_back(i + 1);
    ASSERT_EQ(ends.size(), size_t(SettingsFileNumbers));
    for (int k = 0; k <= SettingsFileNumbers; ++k) {
        // The cut falls right behind the k-th number and never inside one. k = 0 is handled apart
        // because there is no entry before the first.
        std::string cut = text.substr(0, k == 0 ? 0 : ends[size_t(k - 1)]);
        Settings s = Marked();
        ASSERT_EQ(ParseSettingsText(cut, s, AllGhosts), k);
        // The number at position p has been read when k > p. Past the cut, lighting and skin fall
        // back to 1, while colours, ghost options and flags become 0 or false.
        EXPECT_EQ(s.lightingMode, k > AtLighting ? full.lightingMode : 1) << k;
        EXPECT_EQ(s.skin, k > AtSkin ? full.skin : 1) << k;
        EXPECT_EQ(s.hairColour.red, k > AtColours ? full.hairColour.red : 0.0f) << k;
        EXPECT_EQ(s.shoesColour.blue, k > AtColours + 8 ? full.shoesColour.blue : 0.0f) << k;
        EXPECT_EQ(s.ghostShown, k > AtGhostShown ? full.ghostShown : false) << k;
        EXPECT_EQ(s.ghostTransparency, k > AtTransparency ? full.ghostTransparency : 0) << k;
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(s.oldPackPassed[i], k > AtOldFlags + i && full.oldPackPassed[i]) << k;
            // Counters past the cut keep what the record held before, here the mark; unlike the
            // options they are not reset.
            EXPECT_EQ(s.oldPackWins[i], k > AtOldWins + i ? full.oldPackWins[i] : -77) << k;
            EXPECT_EQ(s.oldPackLosses[i], k > AtOldLosses + i ? full.oldPackLosses[i] : -77) << k;
        }
        for (int i = 0; i < 24; ++i) {
            EXPECT_EQ(s.newPackPassed[i], k > AtNewFlags + i && full.newPackPassed[i]) << k;
            EXPECT_EQ(s.newPackWins[i], k > AtNewWins + i ? full.newPackWins[i] : -77) << k;
            EXPECT_EQ(s.newPackLosses[i], k > AtNewLosses + i ? full.newPackLosses[i] : -77) << k;
        }
    }
}

TEST(SettingsFile, UnreadableNumberEndsTheReading) {
    struct Case {
        const char* text;
        int count;
        int lighting, skin;
        float hairRed, hairGreen;
    };
    // Reading stops at the first character that cannot belong to a decimal number, and digits
    // before it still count: "1.5" gives 1, "12abc" gives 12 and "0x10" gives 0. Nothing behind
    // that point is read, even if it is a number.
    const Case cases[] = {
        {"", 0, 1, 1, 0, 0},
        {"3 x 5 6 7", 1, 3, 1, 0, 0},
        {"2 3 1.5 9 9", 3, 2, 3, 1, 0},
        {"4 2 12abc 9", 3, 4, 2, 12, 0},
        {"4 - 9 9", 1, 4, 1, 0, 0},
        {"4 2 0x10 9", 3, 4, 2, 0, 0},
        {"\t4\r\n\v2\f 7", 3, 4, 2, 7, 0},
    };
    for (const Case& c : cases) {
        Settings s = Marked();
        // Set to something other than 0, so that an expected 0 proves that the parser cleared the
        // colour and did not just leave it.
        s.hairColour = {9, 9, 9};
        EXPECT_EQ(ParseSettingsText(c.text, s, AllGhosts), c.count) << c.text;
        EXPECT_EQ(s.lightingMode, c.lighting) << c.text;
        EXPECT_EQ(s.skin, c.skin) << c.text;
        EXPECT_EQ(s.hairColour.red, c.hairRed) << c.text;
        EXPECT_EQ(s.hairColour.green, c.hairGreen) << c.text;
        // The record starts with the ghost shown; none of these texts reaches that number, so it
        // must come out hidden.
        EXPECT_FALSE(s.ghostShown) << c.text;
        EXPECT_EQ(s.oldPackWins[0], -77) << c.text;
    }
}

TEST(SettingsFile, AllNewPackPassed) {
    Settings s;
    SetStartValues(s);
    for (bool& f : s.newPackPassed) f = true;
    EXPECT_TRUE(AllNewPackPassed(s));
    // The last and the first flag are cleared in turn, to catch a loop that stops one short or
    // starts one late.
    s.newPackPassed[23] = false;
    EXPECT_FALSE(AllNewPackPassed(s)) << "the first 23 only";
    s.newPackPassed[23] = true;
    s.newPackPassed[0] = false;
    EXPECT_FALSE(AllNewPackPassed(s)) << "the last 23 only";
    for (bool& f : s.oldPackPassed) f = true;
    s.newPackPassed[0] = true;
    EXPECT_TRUE(AllNewPackPassed(s));
}

// A game folder with the punk's images, entered as the working directory.
class SettingsFolder : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureHeadlessGl();
        // Remembered before the folder is entered, so that TearDown can go back for the tests that
        // run afterwards.
        previous = fs::current_path();
        dir = MakeScratchDir("settings");
        fs::create_directories(dir + "/Data/Images/Punk");
        const char* poses[] = {"l", "s", "r"};
        for (const char* p : poses) {
            std::string base = dir + "/Data/Images/Punk/";
            // Hair on the top ten rows, the body on the bottom ten; white elsewhere.
            WriteTestBmp(base + "punkHair_" + p + ".bmp", 60, 80,
                         [](int, int y) { return y < 10 ? Rgb{50, 50, 50} : Rgb{255, 255, 255}; });
            WriteTestBmp(base + "punk_" + p + ".bmp", 60, 80,
                         [](int, int y) { return y >= 70 ? Rgb{100, 90, 80} : Rgb{255, 255, 255}; });
            for (const char* layer : {"punkClo_", "punkSho_"})
                WriteTestBmp(base + layer + p + ".bmp", 4, 4, [](int, int) { return Rgb{255, 255, 255}; });
        }
        // The uneven spacing belongs to the file names. These images are 8 pixels wide, which lets
        // the tests tell them from composed sprites of PunkSpriteSize.
        for (const char* name : {"Vexdal_(r).bmp", "Vexdal_ (l).bmp", "Vexdal_ stop.bmp"})
            WriteTestBmp(dir + "/Data/Images/Punk/" + name, 8, 8, [](int, int) { return Rgb{1, 2, 3}; });
        // SaveSettings and LoadSettings are given no path and work on Data/ below the working
        // directory, so each test in this fixture depends on this step.
        fs::current_path(dir);
    }
    void TearDown() override { fs::current_path(previous); }

    // Levels are counted from 1 here and from 0 in the record: ("ZB_V.R.N", 17) belongs to
    // newPackPassed[16], ("ZB1", 1) to oldPackPassed[0].
    void AddGhost(const std::string& packFolder, int level) {
        std::string folder = dir + "/Data/levels/" + packFolder + "/level" + std::to_string(level);
        fs::create_directories(folder);
        WriteText(folder + "/ghost.pg", "1\n0 0 0 0\n");
    }
    std::string SavedText() { return ReadText(dir + "/Data/settings.save"); }

    fs::path previous;
    std::string dir;
};

TEST_F(SettingsFolder, StartValuesAndAMissingFile) {
    Settings s;
    SetStartSettings(s);
    EXPECT_EQ(s.lightingMode, 1);
    EXPECT_EQ(s.skin, 1);
    EXPECT_TRUE(s.ghostShown);
    EXPECT_EQ(s.ghostTransparency, 100);
    EXPECT_EQ(s.ghostSource, 1);
    EXPECT_EQ(s.currentLevel, 0);
    EXPECT_EQ(s.currentPack, 0);
    ASSERT_NE(s.punkRight, nullptr);
    // Width 8 and the value 1 come from the Vexdal images: the start settings carry those until a
    // load puts composed sprites in their place.
    EXPECT_EQ(s.punkRight->width, 8);
    EXPECT_EQ(s.punkStanding->pixels[0], 1);

    Settings expected = s;
    // A missing file is not treated as an empty one: parsing empty text would hide the ghost and
    // set its transparency to 0, whereas here both keep their start values.
    LoadSettings(s);
    EXPECT_EQ(StoredDifference(s, expected), "") << "a missing file loads as the start values";
    ASSERT_EQ(s.punkLeft->width, PunkSpriteSize) << "the sprites are composed all the same";
    EXPECT_FALSE(fs::exists(dir + "/Data/settings.save"));
    EXPECT_TRUE(SaveSettings(s));
    Settings back = Marked();
    EXPECT_EQ(ParseSettingsText(SavedText(), back, AllGhosts), SettingsFileNumbers);
    EXPECT_EQ(StoredDifference(back, expected), "");
    ReplacePunkSprites(s, nullptr, nullptr, nullptr);
}

TEST_F(SettingsFolder, LoadReadsTheFileAndComposesFromItsColours) {
    // Just one level in each pack gets a ghost file. The text below also holds odd flags for old
    // levels 2 and 3, which must therefore load as not passed.
    AddGhost("ZB1", 1);
    AddGhost("ZB_V.R.N", 17);
    Settings s;
    SetStartSettings(s);
    WriteText(dir + "/Data/settings.save",
              "3 2\n\n10 20 30\n0 0 0\n0 0 0\n\n1 77\n\n"
              "7 9 11 0 0 0 \n" +
                  std::string("0 0 0 0 0 0 \n0 0 0 0 0 0 \n0 0 0 0 3 0 \n0 0 0 0 0 0 \n\n") +
                  "5 0 0 0 0 0 \n0 6 0 0 0 0 \n\n"
                  "0 0 0 0 0 0 \n0 0 0 0 0 0 \n0 0 0 0 0 8 \n0 0 0 0 0 0 \n\n"
                  "0 0 0 0 0 0 \n0 0 0 0 0 0 \n0 0 0 0 0 0 \n0 0 0 0 0 9 \n");
    LoadSettings(s);
    EXPECT_EQ(s.lightingMode, 3);
    EXPECT_EQ(s.skin, 2);
    EXPECT_EQ(s.ghostTransparency, 77);
    EXPECT_TRUE(s.oldPackPassed[0]) << "odd with its ghost file";
    EXPECT_FALSE(s.oldPackPassed[1]) << "odd without a ghost file";
    EXPECT_FALSE(s.oldPackPassed[2]) << "level 3 has no ghost.pg";
    // The 3 is the fifth number in the third line of new flags: 2 * 6 + 4 = 16.
    EXPECT_TRUE(s.newPackPassed[16]);
    EXPECT_EQ(s.oldPackWins[0], 5);
    EXPECT_EQ(s.oldPackLosses[1], 6);
    EXPECT_EQ(s.newPackWins[17], 8);
    EXPECT_EQ(s.newPackLosses[23], 9);
    ASSERT_EQ(s.punkRight->width, PunkSpriteSize);
    // Rows are stored from the bottom up with four bytes a pixel, so the top row is the last one
    // in memory. It lies in the hair layer and must show the file's hair colour, 10 20 30.
    const unsigned char* topLeft = s.punkRight->pixels + size_t(PunkSpriteSize - 1) * PunkSpriteSize * 4;
    EXPECT_EQ(topLeft[0], 10);
    EXPECT_EQ(topLeft[1], 20);
    EXPECT_EQ(topLeft[2], 30);
    EXPECT_EQ(topLeft[3], 255);

    // The save that follows writes the flags of levels without ghosts as not passed.
    ASSERT_TRUE(SaveSettings(s));
    // The odd 9 of old level 2 is now an even number. The flag is lost for good: a ghost file
    // added later would not bring it back.
    std::vector<long long> n = Numbers(SavedText());
    EXPECT_EQ(n[AtOldFlags + 0] % 2, 1);
    EXPECT_EQ(n[AtOldFlags + 1] % 2, 0);
    EXPECT_EQ(n[AtOldFlags + 2] % 2, 0);
    ReplacePunkSprites(s, nullptr, nullptr, nullptr);
}

TEST_F(SettingsFolder, TwoSavesDifferOnlyInFlagNumbersOfTheSameParity) {
    Settings s = Profile(4);
    ASSERT_TRUE(SaveSettings(s));
    std::string first = SavedText();
    ASSERT_TRUE(SaveSettings(s));
    std::string second = SavedText();
    std::vector<long long> a = Numbers(first), b = Numbers(second);
    ASSERT_EQ(a.size(), size_t(SettingsFileNumbers));
    ASSERT_EQ(b.size(), size_t(SettingsFileNumbers));
    int differing = 0;
    for (int i = 0; i < SettingsFileNumbers; ++i) {
        // Flags fill the positions from the first old flag up to the first old counter, 13 to 42.
        bool flag = i >= AtOldFlags && i < AtOldWins;
        if (!flag) EXPECT_EQ(a[i], b[i]) << "number " << i;
        if (flag) EXPECT_EQ(a[i] % 2, b[i] % 2) << "number " << i;
        differing += a[i] != b[i];
    }
    // Two draws of the same parity agree about once in 500 times, so nearly all 30 flags should
    // differ; 20 leaves ample room for chance.
    EXPECT_GT(differing, 20) << "fresh random numbers on every save";
    EXPECT_EQ(Lines(first).size(), Lines(second).size());
}

TEST_F(SettingsFolder, FailedWriteKeepsTheOldFileAndSaysSo) {
    Settings s = Profile(1);
    ASSERT_TRUE(SaveSettings(s));
    std::string old = SavedText();
    // A folder where the temporary file would go makes the write fail.
    std::string blocker = dir + "/Data/settings.save.tmp" + std::to_string(getpid());
    fs::create_directories(blocker);
    testing::internal::CaptureStderr();
    // A different profile from the one on disk, so that even a partly successful write would
    // change the file.
    EXPECT_FALSE(SaveSettings(Profile(2)));
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("settings.save"), std::string::npos) << err;
    EXPECT_EQ(SavedText(), old);
    // Out of the way again, so that the next failure comes from the folder in place of the file
    // and not from this one.
    fs::remove_all(blocker);

    // A folder in place of the file: nothing to read, and nothing written over it.
    fs::remove(dir + "/Data/settings.save");
    // With something inside, the folder can be neither replaced by a rename nor deleted by a plain
    // remove.
    fs::create_directories(dir + "/Data/settings.save/inside");
    Settings t;
    SetStartSettings(t);
    Settings expected = t;
    LoadSettings(t);
    EXPECT_EQ(StoredDifference(t, expected), "");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(SaveSettings(t));
    EXPECT_FALSE(testing::internal::GetCapturedStderr().empty());
    EXPECT_TRUE(fs::is_directory(dir + "/Data/settings.save/inside"));
    ReplacePunkSprites(t, nullptr, nullptr, nullptr);
}

// A process killed at any moment of a save leaves the old or the new profile,
// never a damaged one.
TEST_F(SettingsFolder, KilledSavesLeaveAWholeProfile) {
    // The two differ in lighting, skin, colours and counters, and their old pack flags are exact
    // opposites, so a mixture of both would match neither.
    const Settings a = Profile(1), b = Profile(2);
    ASSERT_TRUE(SaveSettings(a));
    std::mt19937 rng(7);
    int sawA = 0, sawB = 0;
    for (int round = 0; round < 150; ++round) {
        // The kill is timed from the child's first finished save, not from the
        // fork, which alone may take longer than the window in a slow build.
        int started[2];
        ASSERT_EQ(pipe(started), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(started[0]);
            SaveSettings(b);
            // Tells the parent that one save is complete. _exit ends the child without running the
            // exit handlers and flushing the output buffers it inherited from the test program.
            if (write(started[1], "s", 1) != 1) _exit(1);
            // Never returns; the parent's SIGKILL is what ends it. Since the file holds b at first
            // and i starts at 1, each save replaces one profile with the other.
            for (long i = 1;; ++i) SaveSettings(i % 2 ? a : b);
        }
        // Without this the parent would hold a writing end itself, and the read below would wait
        // forever if the child died before writing. As it is, the read returns 0 and saved is
        // false.
        close(started[1]);
        char byte;
        bool saved = read(started[0], &byte, 1) == 1;
        close(started[0]);
        // Up to 2999 microseconds, so that the kills fall at different points of a save.
        if (saved) usleep(useconds_t(rng() % 3000));
        kill(child, SIGKILL);
        int status = 0;
        // Must come before the file is read: after it the child can no longer change anything, and
        // its process number is free, so its temporary counts as left behind.
        waitpid(child, &status, 0);
        ASSERT_TRUE(saved) << "round " << round << ": the child ended before its first save";
        ASSERT_TRUE(WIFSIGNALED(status));

        std::string text = SavedText();
        Settings got = Marked();
        ASSERT_EQ(ParseSettingsText(text, got, AllGhosts), SettingsFileNumbers) << "round " << round << ":\n" << text;
        ASSERT_EQ(Lines(text).size(), 26u) << "round " << round;
        std::string fromA = StoredDifference(got, a), fromB = StoredDifference(got, b);
        ASSERT_TRUE(fromA.empty() || fromB.empty()) << "round " << round << ": " << fromA << " / " << fromB;
        // Adds 1 when the comparison found no difference. The child's first save always writes b,
        // so an a can only come from its later saves, which proves that kills do land in the loop.
        sawA += fromA.empty();
        sawB += fromB.empty();
    }
    EXPECT_GT(sawA, 0);
    EXPECT_GT(sawB, 0);
    // The next save clears the half-made files the killed saves left.
    ASSERT_TRUE(SaveSettings(a));
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(dir + "/Data")) left.push_back(entry.path().filename().string());
    // The order in which a directory is listed is not defined.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"Images", "settings.save"}));
    Settings got = Marked();
    ASSERT_EQ(ParseSettingsText(SavedText(), got, AllGhosts), SettingsFileNumbers);
    EXPECT_EQ(StoredDifference(got, a), "");
}

// A save removes the temporaries of earlier saves killed half-way, and only
// those: not a running process's, not another file's, not a folder, and a
// link without what it points to.
TEST_F(SettingsFolder, ASaveClearsOnlyTheTemporariesOfKilledSaves) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) _exit(0);
    // Collecting the child frees its number. Until then it would remain in the process table and
    // its temporary might pass for a running process's.
    waitpid(child, nullptr, 0);
    // The parent serves as the running process, because this process's own number is the name its
    // save uses for its own temporary file.
    const std::string dead = std::to_string(child), running = std::to_string(getppid());
    const std::string data = dir + "/Data/";
    const struct {
        // The suffix must be exactly a process number as a save writes it: no leading zero,
        // nothing behind it, and small enough for an int. 2147483647 just fits and is far above
        // the numbers Linux gives out, so no process has it.
        std::string name;
        bool cleared;
    } cases[] = {
        {"settings.save.tmp" + dead, true},
        {"settings.save.tmp2147483647", true},
        {"settings.save.tmp" + running, false},
        {"settings.save.tmp", false},
        {"settings.save.tmp0" + dead, false},
        {"settings.save.tmp" + dead + "x", false},
        {"settings.save.tmp99999999999", false},
        {"settings.save.old", false},
        {"ghost.pg.tmp" + dead, false},
        {"xsettings.save.tmp" + dead, false},
    };
    WriteText(data + "settings.save", "1 1\n");
    for (const auto& c : cases) WriteText(data + c.name, "half");
    fs::create_directories(data + "settings.save.tmp2147483646/inside");
    WriteText(dir + "/elsewhere.txt", "kept");
    fs::create_symlink(dir + "/elsewhere.txt", data + "settings.save.tmp2147483645");

    const Settings s = Profile(3);
    ASSERT_TRUE(SaveSettings(s));
    Settings got = Marked();
    ASSERT_EQ(ParseSettingsText(SavedText(), got, AllGhosts), SettingsFileNumbers);
    EXPECT_EQ(StoredDifference(got, s), "");
    for (const auto& c : cases) EXPECT_EQ(fs::exists(data + c.name), !c.cleared) << c.name;
    EXPECT_TRUE(fs::is_directory(data + "settings.save.tmp2147483646/inside"));
    // is_symlink looks at the link itself, whereas exists would follow it to its target.
    EXPECT_FALSE(fs::is_symlink(data + "settings.save.tmp2147483645"));
    EXPECT_EQ(ReadText(dir + "/elsewhere.txt"), "kept");
}
