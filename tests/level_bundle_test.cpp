// A shared level as a file and as a chat code: every level of the game goes
// both ways and comes back the same, and damaged, hostile or unshareable
// input is refused with a reason a player can read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "profile/level_bundle.h"
#include "tests/build_paths.h"

namespace {

// Read as binary so that line ends arrive as they are stored. A file that cannot be opened gives
// an empty string and no error here, so a wrong path shows up only in the test that uses the
// level.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Six levels of the first pack, then 24 of the second. The order matters to the whitespace test,
// which takes index 7: level 2 of the second pack.
std::vector<LevelBundle> GameLevels() {
    std::vector<LevelBundle> levels;
    auto add = [&](const std::string& pack, int n) {
        std::string folder = std::string(SourceDir) + "/levels/" + pack + "/level" + std::to_string(n);
        levels.push_back({pack + " level " + std::to_string(n), "the studio", ReadText(folder + "/level.txt"),
                          ReadText(folder + "/solution.txt")});
    };
    for (int n = 1; n <= 6; ++n) add("ZB1", n);
    for (int n = 1; n <= 24; ++n) add("ZB_V.R.N", n);
    return levels;
}

// Four level lines and two proof lines, so its file holds "level 4" and "proof 2". The tests of
// damaged files look for those words and for these exact lines, so a change here must be carried
// over there.
LevelBundle Small() { return {"Tower", "Mo", "0 0\n80 710\n1\n0 1000 760\n", "17 R\n6 RU\n"}; }

// Compares all four texts byte for byte, line ends included.
bool Same(const LevelBundle& a, const LevelBundle& b) {
    return a.name == b.name && a.author == b.author && a.levelText == b.levelText && a.proofText == b.proofText;
}

// The file text with its end line written afresh for what precedes it, so a
// change reaches the checks behind the checksum.
std::string Resealed(const std::string& text) {
    // Cuts at the last "end ", so the same letters earlier in the text do no harm. The checksum
    // covers everything before that line.
    std::string body = text.substr(0, text.rfind("end "));
    char crc[16];
    std::snprintf(crc, sizeof crc, "%08x", Crc32(body));
    return body + "end " + crc + "\n";
}

// Changes the first match only. A missing match fails the test, since otherwise a case would
// quietly try the undamaged text.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// A code for any payload: the declared size as LEB128, the packed bytes, the CRC given.
std::string CodeOf(size_t declared, const std::string& packed, uint32_t crc) {
    std::string payload;
    // Seven bits to a byte, lowest first, with the top bit set while more follow: 300 becomes AC
    // 02. A size of 0 still writes one byte, because the test for the end comes after the write.
    for (size_t n = declared;; n >>= 7) {
        payload += char((n & 0x7f) | (n >= 0x80 ? 0x80 : 0));
        if (n < 0x80) break;
    }
    payload += packed;
    // Lowest byte first: 12345678 in hex is written 78 56 34 12. Nothing here checks that size,
    // bytes and checksum agree, which lets a case make just one of them wrong.
    for (int k = 0; k < 4; ++k) payload += char(crc >> (8 * k) & 0xff);
    return BundleCodeMarker + Base64UrlEncode(payload);
}

struct BadCase {
    const char* what;
    std::string input;
    const char* reason;  // words the reason must hold
};

// Takes the reader as a function pointer, so files and codes are held to the same demands: a
// refusal, the expected words in the reason, and a reason that fits on one line.
void ExpectRefused(const std::vector<BadCase>& cases, bool (*read)(const std::string&, LevelBundle&, std::string&)) {
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Filled beforehand to show that a refused read leaves the caller's bundle alone.
        LevelBundle bundle = {"untouched", "", "", ""};
        std::string why;
        EXPECT_FALSE(read(c.input, bundle, why));
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
        EXPECT_EQ(why.find('\n'), std::string::npos) << why;
        EXPECT_EQ(bundle.name, "untouched");
    }
}

}  // namespace

TEST(LevelBundle, EveryGameLevelComesBackTheSameAsFileAndAsCode) {
    std::vector<LevelBundle> levels = GameLevels();
    ASSERT_EQ(levels.size(), 30u);
    // Starts at the largest possible value so that the first code's length replaces it.
    size_t shortest = SIZE_MAX, longest = 0, fileBytes = 0, codeChars = 0;
    for (const LevelBundle& level : levels) {
        SCOPED_TRACE(level.name);
        std::string why;
        ASSERT_TRUE(CheckBundle(level, why)) << why;

        std::string file = FormatBundle(level);
        LevelBundle read;
        ASSERT_TRUE(ReadBundle(file, read, why)) << why;
        EXPECT_TRUE(Same(read, level));
        // The same file after an editor on Windows saved it with CR LF.
        std::string crlf;
        // The checksum was written for the LF text, so this read succeeds only if the carriage
        // returns are left out of the sum.
        for (char c : file) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
        LevelBundle fromCrlf;
        ASSERT_TRUE(ReadBundle(crlf, fromCrlf, why)) << why;
        EXPECT_TRUE(Same(fromCrlf, level));

        std::string code = BundleCode(level);
        // Searching backwards from position 0 can match only at the very start, so this asks
        // whether the code begins with the marker.
        ASSERT_EQ(code.rfind(BundleCodeMarker, 0), 0u);
        // Starts after the four characters of the marker, whose colon is not in the alphabet. What
        // follows must be URL-safe Base64 with no "=" padding.
        EXPECT_EQ(code.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_", 4),
                  std::string::npos);
        LevelBundle fromCode;
        ASSERT_TRUE(ReadBundleCode(code, fromCode, why)) << why;
        EXPECT_TRUE(Same(fromCode, level));
        fileBytes += file.size();
        codeChars += code.size();
        shortest = std::min(shortest, code.size());
        longest = std::max(longest, code.size());
    }
    // Printed for information only; no limit is set on these sizes here.
    std::printf("level codes of the 30 levels: %zu to %zu characters, %zu in all for %zu bytes of files\n", shortest,
                longest, codeChars, fileBytes);
}

// The largest bundle the rules allow, of the characters that pack worst,
// still goes both ways: the code's cap leaves room for it.
TEST(LevelBundle, TheLargestShareableBundleComesBack) {
    // A fixed seed gives the same characters on every run, so a failure can be repeated.
    std::mt19937 random(11);
    auto noise = [&](size_t length, const std::string& from) {
        std::string text;
        while (text.size() < length) text += from[random() % from.size()];
        return text;
    };
    // The 94 visible ASCII characters, without the space.
    std::string printable;
    for (char c = '!'; c <= '~'; ++c) printable += c;
    // Each part sits at or near its cap. Name and author are 32 characters, the name made of signs
    // a file name may hold; the level is exactly MaxBundleLevel bytes, with a leading 1 so that it
    // has a number. The proof then grows by comment lines of 100 bytes until another would not
    // fit.
    LevelBundle largest = {"a" + noise(30, "+,;=[]{}") + "z", "a" + noise(31, printable),
                           "1" + noise(MaxBundleLevel - 2, "+.") + "\n", "1 R\n"};
    while (largest.proofText.size() + 100 <= MaxBundleProof) largest.proofText += "#" + noise(98, printable) + "\n";
    std::string why;
    ASSERT_TRUE(CheckBundle(largest, why)) << why;
    LevelBundle fromFile, fromCode;
    ASSERT_TRUE(ReadBundle(FormatBundle(largest), fromFile, why)) << why;
    EXPECT_TRUE(Same(fromFile, largest));
    ASSERT_TRUE(ReadBundleCode(BundleCode(largest), fromCode, why)) << why;
    EXPECT_TRUE(Same(fromCode, largest));
    std::printf("the largest shareable bundle: a %zu-byte file, a %zu-character code\n", FormatBundle(largest).size(),
                BundleCode(largest).size());
}

// Only the line ends may change: CR goes and a missing last LF is added, while the comment and the
// blank line in the proof stay.
TEST(LevelBundle, TextsAreKeptLineByLineWithLfEnds) {
    LevelBundle loose = {"Loose", "", "0 0\r\n80 710", "17 R\r\n# a comment\n\n6 RU"};
    LevelBundle tidy = {"Loose", "", "0 0\n80 710\n", "17 R\n# a comment\n\n6 RU\n"};
    std::string why;
    LevelBundle fromFile, fromCode;
    ASSERT_TRUE(ReadBundle(FormatBundle(loose), fromFile, why)) << why;
    EXPECT_TRUE(Same(fromFile, tidy));
    // The two must format to the same bytes, so how a text was saved does not change the file or
    // its checksum.
    EXPECT_EQ(FormatBundle(loose), FormatBundle(tidy));
    EXPECT_EQ(FormatBundle(tidy).find('\r'), std::string::npos);
    ASSERT_TRUE(ReadBundleCode(BundleCode(loose), fromCode, why)) << why;
    EXPECT_TRUE(Same(fromCode, tidy));
}

TEST(LevelBundle, NamesAndAuthorsMustSuitEveryFileSystem) {
    struct Case {
        // The cases go in pairs around each limit: 32 characters pass and 33 do not; COM1 and LPT9
        // are reserved but COM0 and LPT10 are not. A reserved name is found in either case and
        // with an ending, as "Nul.txt" and "aux .x" show.
        std::string name, author;
        const char* reason;  // nullptr: shareable
    } cases[] = {
        {"Tower of Boxes", "", nullptr},
        {"a", "Mo", nullptr},
        {std::string(32, 'n'), std::string(32, 'a'), nullptr},
        {"v1.2 (hard) #3", "M.o.", nullptr},
        {"CONSOLE", "", nullptr},  // only the device names themselves are reserved
        {"COM0", "", nullptr},
        {"LPT10", "", nullptr},
        {"", "Mo", "no name"},
        {std::string(33, 'n'), "", "name is too long"},
        {"a/b", "", "the name holds a character a file name cannot: /"},
        {"a\\b", "", "cannot: \\"},
        {"C:", "", "cannot: :"},
        {"*", "", "cannot: *"},
        {"why?", "", "cannot: ?"},
        {"\"q\"", "", "cannot: \""},
        {"<a>", "", "cannot: <"},
        {"a|b", "", "cannot: |"},
        {" lead", "", "starts or ends with a space"},
        {"trail ", "", "starts or ends with a space"},
        {".hidden", "", "dot"},
        {"end.", "", "dot"},
        {"tab\there", "", "not plain text"},
        {"caf\xc3\xa9", "", "not plain text"},
        {"CON", "", "reserved"},
        {"con", "", "reserved"},
        {"Nul.txt", "", "reserved"},
        {"aux .x", "", "reserved"},
        {"COM1", "", "reserved"},
        {"lpt9", "", "reserved"},
        {"ok", std::string(33, 'a'), "author is too long"},
        {"ok", "Mo\x7f", "author holds a character that is not plain text"},
        {"ok", " Mo", "author starts or ends with a space"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("name \"" + c.name + "\", author \"" + c.author + "\"");
        LevelBundle bundle = Small();
        bundle.name = c.name;
        bundle.author = c.author;
        std::string why;
        LevelBundle read;
        // FormatBundle and BundleCode write out a bundle even if the check refuses it. That is how
        // the bad names reach the two readers below.
        EXPECT_EQ(CheckBundle(bundle, why), c.reason == nullptr) << why;
        // Both readers hold to the same rules as the check.
        EXPECT_EQ(ReadBundle(FormatBundle(bundle), read, why), c.reason == nullptr) << why;
        EXPECT_EQ(ReadBundleCode(BundleCode(bundle), read, why), c.reason == nullptr) << why;
        // The three calls share one reason string, so the words looked for here are those left
        // after the last call, the code reader's.
        if (c.reason) EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    }
}

TEST(LevelBundle, DamagedOrHostileFilesAreRefused) {
    const std::string good = FormatBundle(Small());
    // The altered level goes through FormatBundle, so its line count and checksum are right and
    // only the check of the level's own content can refuse it. withProof does the same for the
    // proof.
    auto withLevel = [](const std::string& level) {
        LevelBundle b = Small();
        b.levelText = level;
        return FormatBundle(b);
    };
    auto withProof = [](const std::string& proof) {
        LevelBundle b = Small();
        b.proofText = proof;
        return FormatBundle(b);
    };
    std::string manyLines;
    // The loop includes its upper bound, which makes one line more than the cap allows.
    for (int n = 0; n <= MaxBundleProofLines; ++n) manyLines += "1 R\n";
    // Cases wrapped in Resealed have a correct checksum and must be caught by a later check; those
    // with a bare Replaced must fail on the checksum itself. For the frame total, 100000 and 80001
    // are each within the cap and only their sum, 180001, is one over.
    ExpectRefused(
        {
            {"nothing", "", "not a shared level file"},
            {"another kind of file", "hello\nworld\n", "not a shared level file"},
            {"a newer format", Resealed(Replaced(good, "zorblat-level 1", "zorblat-level 2")), "another version"},
            {"a changed number", Replaced(good, "80 710", "80 711"), "the file is damaged (its checksum does not match)"},
            {"a changed checksum", Replaced(good, "end ", "end 0"), "checksum does not match"},
            {"cut short", good.substr(0, good.find("end ")), "no end line"},
            {"cut inside the proof", good.substr(0, good.find("6 RU")), "ends inside its proof section"},
            {"no proof section", Resealed(Replaced(good, "proof 2\n17 R\n6 RU\n", "")), "no proof section"},
            {"no level section", Resealed(Replaced(good, "level 4\n", "")), "line 4 is not understood"},
            {"no author line", Resealed(Replaced(good, "author Mo\n", "")), "no author line"},
            {"an unknown line", Resealed(Replaced(good, "author Mo\n", "author Mo\ncolour red\n")),
             "line 4 is not understood: colour red"},
            {"an empty name", Resealed(Replaced(good, "name Tower", "name")), "the level has no name"},
            {"a second name", Resealed(Replaced(good, "author Mo\n", "author Mo\nname Two\n")), "not understood"},
            {"a count with a sign", Resealed(Replaced(good, "level 4", "level +4")), "not understood"},
            {"more after the end", good + "level 1\n1\n", "follows its end line"},
            {"over the file cap", good + std::string(MaxBundleFile, '\n'), "too big to be a shared level"},
            {"a level over its cap", withLevel(std::string(MaxBundleLevel, '1') + "\n"), "level is too big"},
            {"a letter in the level", withLevel("0 0\n8x 710\n"), "a level cannot: x"},
            {"a tab in the level", withLevel("0\t0\n"), "a level cannot: a code 9"},
            {"no numbers in the level", withLevel(" \n\n"), "level is empty"},
            {"too many proof lines", withProof(manyLines), "too many lines"},
            {"too many frames", withProof("100000 R\n80001 L\n"), "too long (over 180000 frames"},
            {"a frame count over the cap", withProof("180001 R\n"), "proof line 1 is not"},
            {"unknown keys", withProof("17 R\n6 X\n"), "proof line 2 is not \"<frames> <keys>\": 6 X"},
            {"no keys", withProof("17\n"), "proof line 1"},
            {"no frames", withProof("0 R\n"), "proof line 1"},
            {"a signed count", withProof("+17 R\n"), "proof line 1"},
            {"a word too many", withProof("17 R L\n"), "proof line 1"},
            {"a proof of comments", withProof("# nothing yet\n\n"), "proof is empty"},
        },
        ReadBundle);
}

TEST(LevelBundle, DamagedOrHostileCodesAreRefused) {
    const std::string good = BundleCode(Small());
    std::string changed = good;
    // Picks a letter that differs from the one already there, so the code is changed whatever it
    // holds at its middle.
    changed[good.size() / 2] = changed[good.size() / 2] == 'A' ? 'B' : 'A';
    LevelBundle unshareable = Small();
    unshareable.name = "CON";
    LevelBundle extraZero = Small();
    // A zero byte inside the proof text is one more than the payload may hold, so the reader must
    // call the code damaged and not cut the proof short.
    extraZero.proofText += '\0';
    // 300 KB of one level line pack into a code under the cap, yet declare a
    // size far over the bundle's; and a stream that would write past what it declares.
    std::string flood;
    while (flood.size() < 300000) flood += "0 0 0\n";
    // The flood is 50000 lines of six bytes, exactly 300000, and so repetitive that it packs very
    // small.
    std::string floodPacked = PackLz(flood);
    // The declared gigabyte carries a wrong checksum, yet the reason must be "too big": the size
    // is judged first. The stream declared as 60000 bytes has the right checksum for its first
    // 60000, so only its running past that size can give it away.
    ExpectRefused(
        {
            {"nothing", "", "not a level code"},
            {"a chat line", "see you at 8", "not a level code"},
            {"a newer code", "ZL2:" + good.substr(4), "another version"},
            {"a changed character", changed, "the code is damaged"},
            {"cut short", good.substr(0, good.size() - 5), "the code is damaged"},
            {"a character outside the alphabet", good.substr(0, 10) + "+" + good.substr(10), "the code is damaged"},
            {"padding", good + "==", "the code is damaged"},
            {"a changed checksum", CodeOf(0, "", 1), "checksum does not match"},
            {"a fourth zero byte", BundleCode(extraZero), "the code is damaged"},
            {"a name the file system cannot take", BundleCode(unshareable), "reserved"},
            {"over the code cap", BundleCodeMarker + std::string(MaxBundleCodeChars + 1, 'A'), "too long"},
            {"a declared gigabyte", CodeOf(size_t(1) << 30, floodPacked, 0), "too big"},
            {"a declared 300 KB that unpacks so", CodeOf(flood.size(), floodPacked, Crc32(flood)), "too big"},
            {"a stream past its size", CodeOf(60000, floodPacked, Crc32(flood.substr(0, 60000))), "damaged"},
            {"a copy before the start", CodeOf(3, std::string("\x03\x00\x00", 3), 0), "damaged"},
        },
        ReadBundleCode);
    // Without this, the "too big" cases might be refused for the length of the code and prove
    // nothing about the declared size.
    EXPECT_LT(CodeOf(flood.size(), floodPacked, 0).size(), MaxBundleCodeChars);  // the flood itself fits the cap
}

TEST(LevelBundle, CodesReadThroughWhitespaceAndLineBreaks) {
    const std::string code = BundleCode(GameLevels()[7]);
    std::string wrapped = "  \r\n";
    // A line break follows every 17th character and a space and tab every fifth; where both fall
    // together, as at index 84, the line break wins.
    for (size_t i = 0; i < code.size(); ++i) wrapped += code[i] + std::string(i % 17 == 16 ? "\r\n" : i % 5 == 4 ? " \t" : "");
    wrapped += "\n\n ";
    LevelBundle plain, fromWrapped;
    std::string why;
    ASSERT_TRUE(ReadBundleCode(code, plain, why)) << why;
    ASSERT_TRUE(ReadBundleCode(wrapped, fromWrapped, why)) << why;
    EXPECT_TRUE(Same(plain, fromWrapped));
    // Whitespace does not count towards the cap: a wrapped long code still reads.
    std::string spaced;
    // The division rounds down, but each character also counts itself, so the total must pass the
    // cap. With a cap of 1000 and a code of 300, each gets 3 spaces and the text is 1200 long. The
    // spaces fall inside the marker too, so it must be recognised with them taken out.
    for (char c : code) spaced += std::string(1, c) + std::string(MaxBundleCodeChars / code.size(), ' ');
    ASSERT_GT(spaced.size(), MaxBundleCodeChars);
    EXPECT_TRUE(ReadBundleCode(spaced, fromWrapped, why)) << why;
}

TEST(LevelBundle, PackingUnpacksToTheSameBytes) {
    std::mt19937 random(7);
    std::string noise(20000, '\0');
    // Keeps the low byte of each number, so all byte values can turn up, zero included.
    for (char& c : noise) c = char(random());
    // The second half repeats what lies 5000 bytes back, too far for a copy to reach, so the
    // packer must not point at it.
    std::string farRepeat = noise.substr(0, 5000) + noise.substr(0, 5000);  // beyond the 4096-byte window
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"nothing", ""},
        {"one byte", "x"},
        {"a run that copies over itself", std::string(MaxBundleUnpacked, 'a')},
        {"noise", noise},
        {"a repeat farther than the window", farRepeat},
        {"zero bytes", std::string(100, '\0')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string packed = PackLz(c.bytes), unpacked;
        // The unpacker is told the size to expect; in a code, that is the declared size at the
        // front.
        ASSERT_TRUE(UnpackLz(packed, c.bytes.size(), unpacked));
        EXPECT_EQ(unpacked, c.bytes);
        // Ten bits a byte, rounded up to whole bytes, is the most packing may cost: one byte may
        // take (10 + 7) / 8 = 2, and an empty input must pack to nothing.
        EXPECT_LE(packed.size(), (c.bytes.size() * 10 + 7) / 8);  // a rare byte alone costs 10 bits
        // Bytes past the stream's end are damage.
        EXPECT_FALSE(UnpackLz(packed + '\0', c.bytes.size(), unpacked));
    }
    // Shows that packing really shrinks a text. The bound inside the loop would also hold for a
    // packer that stored every byte and found no repeats.
    EXPECT_LT(PackLz(std::string(MaxBundleUnpacked, 'a')).size(), MaxBundleUnpacked / 7);
}
