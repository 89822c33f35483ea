/*
 * Checks a shared level (its name, author, level text and proof) and carries it in two forms: a
 * text file closed by a checksum line, and a short code of Base64 characters over packed bytes.
 * Both writers bring line ends to LF but do not run the checks, so a caller should pass
 * CheckBundle first. Both readers undo the form, compare the checksum and then run CheckBundle
 * themselves. They fill the caller's bundle as their last step, so on failure it is unchanged and
 * the reason is in "why".
 */
#include "profile/level_bundle.h"

#include <array>
#include <vector>

namespace {

constexpr const char* FileHeader = "zorblat-level 1";
// The header without its version: a first line that starts so but differs from FileHeader is
// reported as another version's, not as a foreign file.
constexpr const char* FileMagic = "zorblat-level ";
// These three limits are tied to the field widths in PackLz: a distance of 1 to 4096 is stored
// less 1 in 12 bits, a length of 3 to 18 less 3 in 4 bits.
constexpr size_t LzWindow = 4096;
constexpr size_t LzMinCopy = 3;
constexpr size_t LzMaxCopy = 18;

bool Printable(char c) { return c >= 0x20 && c <= 0x7e; }
bool Digit(char c) { return c >= '0' && c <= '9'; }
bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// A line of the player's text, cut short for a message.
std::string Shown(const std::string& line) {
    std::string shown;
    for (char c : line) shown += Printable(c) ? c : '?';
    return shown.size() > 40 ? shown.substr(0, 40) + "..." : shown;
}

// The text split into lines, each without its LF (CR LF counts as LF); a last
// line without LF counts, an empty text has none.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        // The test end > start keeps an empty line from looking at the character before it, which
        // belongs to the line above. One CR at most is dropped.
        size_t cut = end > start && text[end - 1] == '\r' ? end - 1 : end;
        lines.push_back(text.substr(start, cut - start));
        start = end + 1;
    }
    return lines;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// Gives the last line its LF too: "a\r\nb" becomes "a\nb\n", while an empty text stays empty.
std::string Normalized(const std::string& text) { return Joined(Lines(text)); }

bool ReservedName(const std::string& name) {
    // Windows reserves device names in either case and with an ending, so "con.txt" and "Aux .x"
    // are both cut and raised to the bare name before the comparison. COM1 to COM9 and LPT1 to
    // LPT9 are caught; "COM10" is not a match.
    std::string stem = name.substr(0, name.find('.'));
    while (!stem.empty() && stem.back() == ' ') stem.pop_back();
    for (char& c : stem)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    if (stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL") return true;
    return stem.size() == 4 && (StartsWith(stem, "COM") || StartsWith(stem, "LPT")) && stem[3] >= '1' &&
           stem[3] <= '9';
}

// The limit counts bytes and is inclusive. An author may be empty and has to pass the length,
// character and outer space rules; a name must also do as a file name, hence the further tests
// behind isName.
bool CheckText(const std::string& what, const std::string& text, size_t longest, bool isName, std::string& why) {
    if (text.empty() && isName) {
        why = "the level has no name";
        return false;
    }
    if (text.size() > longest) {
        why = "the " + what + " is too long (over " + std::to_string(longest) + " characters)";
        return false;
    }
    for (char c : text)
        if (!Printable(c)) {
            why = "the " + what + " holds a character that is not plain text (letters, digits, punctuation)";
            return false;
        }
    // An empty author ends here, because front() and back() below need at least one character.
    if (text.empty()) return true;
    if (text.front() == ' ' || text.back() == ' ') {
        why = "the " + what + " starts or ends with a space";
        return false;
    }
    if (!isName) return true;
    for (char c : text)
        for (char bad : std::string("/\\:*?\"<>|"))
            if (c == bad) {
                why = "the name holds a character a file name cannot: " + std::string(1, c);
                return false;
            }
    if (text.front() == '.' || text.back() == '.') {
        why = "the name starts or ends with a dot, which a file name cannot";
        return false;
    }
    if (ReservedName(text)) {
        why = "the name \"" + text + "\" is reserved for devices on Windows";
        return false;
    }
    return true;
}

// Expects normalized text, as a CR would be refused. It looks at the characters and asks for one
// digit somewhere; whether the numbers make up a playable level is not examined.
bool CheckLevel(const std::string& text, std::string& why) {
    if (text.size() > MaxBundleLevel) {
        why = "the level is too big (over " + std::to_string(MaxBundleLevel / 1024) + " KB)";
        return false;
    }
    bool anyDigit = false;
    for (char c : text) {
        anyDigit = anyDigit || Digit(c);
        if (!Digit(c) && c != '+' && c != '-' && c != '.' && c != ' ' && c != '\n') {
            // A character that cannot be shown is given by its number, so a tab reads "a code 9".
            // The cast keeps bytes above 127 from coming out negative.
            why = "the level holds a character a level cannot: " +
                  (Printable(c) ? std::string(1, c) : "a code " + std::to_string(static_cast<unsigned char>(c)));
            return false;
        }
    }
    if (!anyDigit) {
        why = "the level is empty";
        return false;
    }
    return true;
}

bool Blank(char c) { return c == ' ' || c == '\t'; }

// One proof line's frames (0 for a blank or comment line); false when the
// line is not "<frames> <keys>".
bool ProofLine(const std::string& line, long& frames) {
    frames = 0;
    size_t i = 0;
    while (i < line.size() && Blank(line[i])) ++i;
    if (i == line.size()) return true;
    if (line[i] == '#') {
        for (char c : line)
            if (!Printable(c) && c != '\t') return false;
        return true;
    }
    size_t digits = 0;
    while (i < line.size() && Digit(line[i])) {
        // Six digits at most, leading zeros included, keep the sum far from overflow before the
        // range is tested below.
        if (++digits > 6) return false;
        frames = frames * 10 + (line[i++] - '0');
    }
    if (frames < 1 || frames > MaxBundleProofFrames || i == line.size() || !Blank(line[i])) return false;
    while (i < line.size() && Blank(line[i])) ++i;
    size_t keys = i;
    // The dash stands alone for no key: "12 -" and "30 RU" pass, while "12 -L" fails at the end
    // because the L is left over.
    if (i < line.size() && line[i] == '-') ++i;
    else
        while (i < line.size() && (line[i] == 'L' || line[i] == 'R' || line[i] == 'U')) ++i;
    if (i == keys) return false;
    while (i < line.size() && Blank(line[i])) ++i;
    return i == line.size();
}

bool CheckProof(const std::string& text, std::string& why) {
    // The size is tested before the text is split, which bounds the memory the lines can take.
    if (text.size() > MaxBundleProof) {
        why = "the proof is too big (over " + std::to_string(MaxBundleProof / 1024) + " KB)";
        return false;
    }
    std::vector<std::string> lines = Lines(text);
    if (long(lines.size()) > MaxBundleProofLines) {
        why = "the proof has too many lines (over " + std::to_string(MaxBundleProofLines) + ")";
        return false;
    }
    long total = 0;
    for (size_t n = 0; n < lines.size(); ++n) {
        long frames = 0;
        if (!ProofLine(lines[n], frames)) {
            why = "proof line " + std::to_string(n + 1) + " is not \"<frames> <keys>\": " + Shown(lines[n]);
            return false;
        }
        total += frames;
        // Tested after every line, so the sum stops growing as soon as it passes the limit,
        // however many lines follow.
        if (total > MaxBundleProofFrames) {
            why = "the proof is too long (over " + std::to_string(MaxBundleProofFrames) + " frames, an hour of play)";
            return false;
        }
    }
    // A counted line has at least 1 frame, so a sum of 0 means there were just blank lines and
    // comments, or nothing.
    if (total == 0) {
        why = "the proof is empty (it holds no winning run)";
        return false;
    }
    return true;
}

std::string Hex8(uint32_t value) {
    static const char digits[] = "0123456789abcdef";
    std::string hex(8, '0');
    // Fills from the right and keeps leading zeros, so 0x1a2b gives "00001a2b". ReadBundle
    // compares this text exactly, and capital letters would not match.
    for (int i = 7; i >= 0; --i, value >>= 4) hex[size_t(i)] = digits[value & 15];
    return hex;
}

// A section's header "<word> <count>": the count, or -1 when the line is not one.
long SectionCount(const std::string& line, const char* word) {
    std::string prefix = std::string(word) + " ";
    if (!StartsWith(line, prefix.c_str())) return -1;
    std::string digits = line.substr(prefix.size());
    // Refusing leading zeros leaves one spelling for a count, the one FormatBundle writes: "level
    // 0" gives 0, "level 07" gives -1.
    if (digits.empty() || digits.size() > 6 || (digits.size() > 1 && digits[0] == '0')) return -1;
    long count = 0;
    for (char c : digits) {
        if (!Digit(c)) return -1;
        count = count * 10 + (c - '0');
    }
    return count;
}

// The URL form of the alphabet. The order here and the ranges in Base64Value must agree, as one
// encodes and the other decodes.
const char Base64Url[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

int Base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '-') return 62;
    if (c == '_') return 63;
    return -1;
}


// False on a character outside the alphabet, a length no bytes give, or
// leftover bits that are not zero.
bool Base64Decode(const std::string& text, std::string& bytes) {
    bytes.clear();
    // Four characters carry three bytes; two left over give one byte and three give two, but a
    // single one has 6 bits, too few for a byte.
    if (text.size() % 4 == 1) return false;
    uint32_t bits = 0;
    int held = 0;
    for (char c : text) {
        int v = Base64Value(c);
        if (v < 0) return false;
        bits = (bits << 6) | uint32_t(v);
        held += 6;
        if (held >= 8) {
            held -= 8;
            bytes += char((bits >> held) & 0xff);
        }
    }
    // "QUI" decodes to "AB" with two zero bits over. "QUJ" would give the same bytes with 01 over
    // and is refused, so that one byte string has one spelling.
    return (bits & ((1u << held) - 1)) == 0;
}

const char* const Damaged = "the code is damaged (some of it is missing or changed)";

}  // namespace

uint32_t Crc32(const std::string& bytes) {
    // The table for the common reflected CRC-32, built once on the first call. With the start
    // value and final inversion below, "123456789" gives cbf43926 and an empty text gives 0.
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    uint32_t crc = 0xffffffffu;
    for (unsigned char b : bytes) crc = table[(crc ^ b) & 0xff] ^ (crc >> 8);
    return crc ^ 0xffffffffu;
}

LevelBundle NormalizedBundle(const LevelBundle& bundle) {
    return {bundle.name, bundle.author, Normalized(bundle.levelText), Normalized(bundle.proofText)};
}

bool CheckBundle(const LevelBundle& given, std::string& why) {
    // Works on a normalized copy, so CR LF line ends in the given texts are no fault and the
    // caller's bundle stays as it is. The tests stop at the first failure, whose reason is the one
    // reported.
    LevelBundle bundle = NormalizedBundle(given);
    return CheckText("name", bundle.name, MaxBundleName, true, why) &&
           CheckText("author", bundle.author, MaxBundleAuthor, false, why) && CheckLevel(bundle.levelText, why) &&
           CheckProof(bundle.proofText, why);
}

bool CheckLevelName(const std::string& name, std::string& why) {
    return CheckText("name", name, MaxBundleName, true, why);
}

bool CheckLevelAuthor(const std::string& author, std::string& why) {
    return CheckText("author", author, MaxBundleAuthor, false, why);
}

std::string FormatBundle(const LevelBundle& bundle) {
    std::vector<std::string> level = Lines(bundle.levelText), proof = Lines(bundle.proofText);
    std::string text = std::string(FileHeader) + "\n";
    text += "name " + bundle.name + "\n";
    text += bundle.author.empty() ? "author\n" : "author " + bundle.author + "\n";
    // The line counts let the reader take a section's lines unread, so a proof comment or any
    // other content cannot be mistaken for a header or the end line.
    text += "level " + std::to_string(level.size()) + "\n" + Joined(level);
    text += "proof " + std::to_string(proof.size()) + "\n" + Joined(proof);
    // The checksum covers everything before the end line, headers included.
    return text + "end " + Hex8(Crc32(text)) + "\n";
}

bool ReadBundle(const std::string& text, LevelBundle& bundle, std::string& why) {
    if (text.size() > MaxBundleFile) {
        why = "the file is too big to be a shared level (over " + std::to_string(MaxBundleFile / 1024) + " KB)";
        return false;
    }
    std::vector<std::string> lines = Lines(text);
    if (lines.empty() || !StartsWith(lines[0], FileMagic)) {
        why = "this is not a shared level file (it should start with \"" + std::string(FileHeader) + "\")";
        return false;
    }
    if (lines[0] != FileHeader) {
        why = "the level was shared by another version of the game (its format is \"" + Shown(lines[0]) +
              "\", this game reads \"" + FileHeader + "\")";
        return false;
    }
    LevelBundle read;
    bool haveName = false, haveAuthor = false, haveLevel = false, haveProof = false;
    // Rebuilt from the split lines with LF ends, so a file whose line ends became CR LF on the way
    // still matches its checksum.
    std::string body = std::string(FileHeader) + "\n";
    size_t n = 1;
    for (; n < lines.size(); ++n) {
        const std::string& line = lines[n];
        if (StartsWith(line, "end ") || line == "end") break;
        long count = -1;
        // The four parts may come in any order, but once each: a repeated one fails its "have"
        // test, falls through to the last branch and is reported as not understood.
        if (!haveName && (line == "name" || StartsWith(line, "name "))) {
            read.name = line.size() > 5 ? line.substr(5) : "";
            haveName = true;
        } else if (!haveAuthor && (line == "author" || StartsWith(line, "author "))) {
            read.author = line.size() > 7 ? line.substr(7) : "";
            haveAuthor = true;
        } else if (!haveLevel && (count = SectionCount(line, "level")) >= 0) {
            haveLevel = true;
        } else if (!haveProof && (count = SectionCount(line, "proof")) >= 0) {
            haveProof = true;
        } else {
            why = "the file is damaged (line " + std::to_string(n + 1) + " is not understood: " + Shown(line) + ")";
            return false;
        }
        body += line + "\n";
        // Name and author lines leave count at -1 and have no lines of their own to take.
        if (count < 0) continue;
        // Asks how many lines remain after the header, which keeps the indexes below inside the
        // list. Since n is below lines.size(), the subtraction cannot wrap.
        if (size_t(count) > lines.size() - n - 1) {
            why = "the file is damaged (it ends inside its " + std::string(line[0] == 'l' ? "level" : "proof") +
                  " section)";
            return false;
        }
        std::string section;
        for (long k = 0; k < count; ++k) section += lines[n + 1 + size_t(k)] + "\n";
        body += section;
        (line[0] == 'l' ? read.levelText : read.proofText) = section;
        n += size_t(count);
    }
    const char* missing = !haveName ? "name line" : !haveAuthor ? "author line" : !haveLevel ? "level section"
                          : !haveProof ? "proof section" : nullptr;
    if (missing) {
        why = "the file is damaged (it has no " + std::string(missing) + ")";
        return false;
    }
    if (n == lines.size()) {
        why = "the file is damaged (it has no end line: it may have been cut short)";
        return false;
    }
    // Empty lines after the end line are let through, as they carry nothing; other text there is
    // refused.
    for (size_t k = n + 1; k < lines.size(); ++k)
        if (!lines[k].empty()) {
            why = "the file is damaged (something follows its end line)";
            return false;
        }
    if (lines[n] != "end " + Hex8(Crc32(body))) {
        why = "the file is damaged (its checksum does not match)";
        return false;
    }
    // A matching checksum shows that the text arrived as it was written, not that its contents
    // keep the limits, so those are still checked.
    if (!CheckBundle(read, why)) return false;
    bundle = read;
    return true;
}

namespace {

// The sixteen characters a level and its proof are mostly made of.
constexpr char CommonBytes[] = "0123456789 \nLRU-";
// The price of each form in bits, with its marks: 1 + 4 for a common character, 2 + 8 for another
// byte, 2 + 12 + 4 for a copy. They must follow what PackLz writes, or it chooses copies that save
// nothing.
constexpr int LiteralBits = 5, RareLiteralBits = 10, CopyBits = 18;

int CommonIndex(char c) {
    // Stops at 16 so that the array's closing zero is not matched; a zero byte counts as a rare
    // literal.
    for (int i = 0; i < 16; ++i)
        if (CommonBytes[i] == c) return i;
    return -1;
}

int LiteralCost(char c) { return CommonIndex(c) >= 0 ? LiteralBits : RareLiteralBits; }

// Packs values into bytes with the lowest bit first, both within a value and within a byte;
// BitReader takes them back in the same order. Starting with used at 8 makes the first bit open a
// new byte, so nothing written means no bytes.
struct BitWriter {
    std::string bytes;
    int used = 8;  // bits used in the last byte
    void Put(uint32_t value, int count) {
        for (int i = 0; i < count; ++i) {
            if (used == 8) {
                bytes += '\0';
                used = 0;
            }
            if (value >> i & 1) bytes.back() = char(bytes.back() | (1 << used));
            ++used;
        }
    }
};

// Holds a reference, so the packed string must outlive the reader. When fewer bits are left than
// asked for, Get returns false and moves nothing.
struct BitReader {
    const std::string& bytes;
    size_t at = 0;  // the next bit
    bool Get(int count, uint32_t& value) {
        if (at + size_t(count) > bytes.size() * 8) return false;
        value = 0;
        for (int i = 0; i < count; ++i, ++at) value |= uint32_t(bytes[at / 8] >> (at % 8) & 1) << i;
        return true;
    }
};

}  // namespace

std::string PackLz(const std::string& bytes) {
    // Hash chains over the three bytes at each place find the longest copy
    // among the nearest candidates; a copy is taken when it costs fewer bits
    // than the literals it stands for.
    constexpr size_t HashSize = 1 << 12;
    constexpr int MaxTries = 64;
    // head holds the latest place for a hash and previous links a place to the one before it with
    // the same hash; -1 ends a chain.
    std::vector<long> head(HashSize, -1), previous(bytes.size(), -1);
    auto hash = [&](size_t i) {
        // Keeps the top 12 of the product's 32 bits, an index from 0 to 4095. Different bytes may
        // share an index, which costs time but no correctness, since the bytes themselves are
        // compared below.
        return ((uint32_t(uint8_t(bytes[i])) << 8 ^ uint32_t(uint8_t(bytes[i + 1])) << 4 ^ uint8_t(bytes[i + 2])) *
                2654435761u) >> 20 & (HashSize - 1);
    };
    auto insert = [&](size_t i) {
        if (i + LzMinCopy > bytes.size()) return;
        uint32_t h = hash(i);
        previous[i] = head[h];
        head[h] = long(i);
    };
    BitWriter out;
    for (size_t i = 0; i < bytes.size();) {
        size_t bestLength = 0, bestDistance = 0;
        int bestSaving = 0;
        if (i + LzMinCopy <= bytes.size()) {
            long candidate = head[hash(i)];
            for (int tries = 0; candidate >= 0 && tries < MaxTries; ++tries, candidate = previous[size_t(candidate)]) {
                size_t distance = i - size_t(candidate);
                // A chain runs from near to far, so once one candidate is out of the window the
                // rest are too.
                if (distance > LzWindow) break;
                size_t length = 0;
                int literals = 0;
                // The match may run on past i into the bytes it is itself describing. Ten "0"
                // characters become one literal (5 bits) and a copy of length 9 at distance 1 (18
                // bits), against 50 bits as literals.
                while (length < LzMaxCopy && i + length < bytes.size() &&
                       bytes[size_t(candidate) + length] == bytes[i + length])
                    literals += LiteralCost(bytes[i + length++]);
                // Three common characters cost 15 bits and are left as literals; four cost 20, so
                // a copy saves 2. On a tie the earlier candidate stays, which is the nearer one.
                if (length >= LzMinCopy && literals - CopyBits > bestSaving) {
                    bestSaving = literals - CopyBits;
                    bestLength = length;
                    bestDistance = distance;
                    if (length == LzMaxCopy) break;
                }
            }
        }
        if (bestLength > 0) {
            // The marks as the reader meets them, lowest bit first: 0 for a common character, 1
            // then 0 for a raw byte, 1 then 1 for a copy.
            out.Put(3, 2);
            out.Put(uint32_t(bestDistance - 1), 12);
            out.Put(uint32_t(bestLength - LzMinCopy), 4);
            // Places inside the copy are entered as well, so that later matches can start at them.
            for (size_t k = 0; k < bestLength; ++k) insert(i + k);
            i += bestLength;
        } else {
            int common = CommonIndex(bytes[i]);
            if (common >= 0) {
                out.Put(0, 1);
                out.Put(uint32_t(common), 4);
            } else {
                out.Put(1, 2);
                out.Put(uint8_t(bytes[i]), 8);
            }
            insert(i);
            ++i;
        }
    }
    return out.bytes;
}

// The packed form has no end mark: the loop stops when size bytes are out, so size must be the
// exact length that was packed. On failure bytes may hold a part of the text.
bool UnpackLz(const std::string& packed, size_t size, std::string& bytes) {
    bytes.clear();
    bytes.reserve(size);
    BitReader in{packed};
    uint32_t kind = 0, value = 0, extra = 0;
    while (bytes.size() < size) {
        if (!in.Get(1, kind)) return false;
        if (kind == 0) {
            if (!in.Get(4, value)) return false;
            bytes += CommonBytes[value];
            continue;
        }
        if (!in.Get(1, kind)) return false;
        if (kind == 0) {
            if (!in.Get(8, value)) return false;
            bytes += char(value);
            continue;
        }
        if (!in.Get(12, value) || !in.Get(4, extra)) return false;
        size_t distance = size_t(value) + 1, length = size_t(extra) + LzMinCopy;
        // A copy may neither reach back before the first byte nor carry the output past size.
        if (distance > bytes.size() || length > size - bytes.size()) return false;
        size_t from = bytes.size() - distance;
        // Goes byte by byte because a copy longer than its distance reads bytes it has just added:
        // distance 1 and length 9 repeat the last byte nine times.
        for (size_t k = 0; k < length; ++k) bytes += bytes[from + k];
    }
    // Only zero bits may fill the last byte, and no byte may follow it.
    if ((in.at + 7) / 8 != packed.size()) return false;
    uint32_t rest = 0;
    return in.Get(int(packed.size() * 8 - in.at), rest) && rest == 0;
}

std::string Base64UrlEncode(const std::string& bytes) {
    std::string out;
    uint32_t bits = 0;
    int held = 0;
    for (unsigned char b : bytes) {
        bits = (bits << 8) | b;
        held += 8;
        while (held >= 6) {
            held -= 6;
            out += Base64Url[(bits >> held) & 63];
        }
    }
    // Fills the last character with zero bits on the right, as the decoder demands, and adds no
    // "=" padding: the single byte "A" gives "QQ".
    if (held > 0) out += Base64Url[(bits << (6 - held)) & 63];
    return out;
}

std::string BundleCode(const LevelBundle& bundle) {
    LevelBundle b = NormalizedBundle(bundle);
    // Zero bytes part the four fields. A bundle that passed CheckBundle holds none of its own, so
    // the reader can split at them.
    std::string text = b.name + '\0' + b.author + '\0' + b.levelText + '\0' + b.proofText;
    std::string payload;
    // The unpacked length goes first, seven bits a byte with the lowest first and the high bit set
    // while more follow: 300 is written as AC 02.
    for (size_t n = text.size();; n >>= 7) {
        payload += char((n & 0x7f) | (n >= 0x80 ? 0x80 : 0));
        if (n < 0x80) break;
    }
    payload += PackLz(text);
    // Taken over the unpacked text, so it also proves the unpacking right, and stored with its
    // lowest byte first.
    uint32_t crc = Crc32(text);
    for (int k = 0; k < 4; ++k) payload += char(crc >> (8 * k) & 0xff);
    return BundleCodeMarker + Base64UrlEncode(payload);
}

bool ReadBundleCode(const std::string& code, LevelBundle& bundle, std::string& why) {
    const std::string marker = BundleCodeMarker;
    const std::string tooLong = "the code is too long to be a level code (over " +
                                std::to_string(MaxBundleCodeChars) + " characters)";
    // Whitespace and line breaks go first, and a code over the cap is refused
    // before any of it is decoded.
    std::string compact;
    for (char c : code) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') continue;
        // Tested before adding, so a code of exactly the limit after its marker passes and one
        // character more is refused.
        if (compact.size() == MaxBundleCodeChars + marker.size()) {
            why = tooLong;
            return false;
        }
        compact += c;
    }
    // Loosely asks for "ZL" and a colon at index 6 or lower, so that a code with a different
    // marker gets the message about versions below rather than being called no code at all.
    if (!StartsWith(compact, "ZL") || compact.find(':') == std::string::npos || compact.find(':') > 6) {
        why = "this is not a level code (a level code starts with " + marker + ")";
        return false;
    }
    if (!StartsWith(compact, marker.c_str())) {
        why = "the code was made by another version of the game (it starts with " +
              Shown(compact.substr(0, compact.find(':') + 1)) + ", this game reads " + marker + ")";
        return false;
    }
    std::string payload;
    if (!Base64Decode(compact.substr(marker.size()), payload)) {
        why = Damaged;
        return false;
    }
    size_t size = 0, at = 0;
    for (int shift = 0;; shift += 7) {
        // Three length bytes at most, which reach 2097151; a fourth is refused before it is read.
        if (at >= payload.size() || shift > 14) {
            why = at >= payload.size() ? Damaged : "the code's level is too big (over 64 KB unpacked)";
            return false;
        }
        uint8_t b = uint8_t(payload[at++]);
        size |= size_t(b & 0x7f) << shift;
        if (!(b & 0x80)) break;
    }
    // Must come before UnpackLz, which reserves this many bytes at once.
    if (size > MaxBundleUnpacked) {
        why = "the code's level is too big (over 64 KB unpacked)";
        return false;
    }
    // Makes sure the four checksum bytes are there, so the length passed to substr below cannot
    // wrap around.
    if (payload.size() < at + 4) {
        why = Damaged;
        return false;
    }
    std::string text;
    if (!UnpackLz(payload.substr(at, payload.size() - at - 4), size, text)) {
        why = Damaged;
        return false;
    }
    uint32_t crc = 0;
    for (int k = 0; k < 4; ++k) crc |= uint32_t(uint8_t(payload[payload.size() - 4 + size_t(k)])) << (8 * k);
    if (crc != Crc32(text)) {
        why = "the code is damaged (its checksum does not match)";
        return false;
    }
    LevelBundle read;
    std::string* parts[] = {&read.name, &read.author, &read.levelText, &read.proofText};
    size_t start = 0;
    for (int p = 0; p < 4; ++p) {
        size_t end = p < 3 ? text.find('\0', start) : text.size();
        // The first three fields must end at a zero byte and the last must hold none, so exactly
        // three are accepted in all.
        if (end == std::string::npos || (p == 3 && text.find('\0', start) != std::string::npos)) {
            why = Damaged;
            return false;
        }
        *parts[p] = text.substr(start, end - start);
        start = end + 1;
    }
    // CheckBundle normalizes a copy of its own; doing it here too hands the caller the same form
    // that was checked.
    read = NormalizedBundle(read);
    if (!CheckBundle(read, why)) return false;
    bundle = read;
    return true;
}
