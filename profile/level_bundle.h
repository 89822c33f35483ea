// A shared level: the level, its name, its author and its proof (the winning
// keys at the headless pacing, 50 frames a second), carried either as one
// small file ("<name>.zlevel") or as a short code pasted into a chat.
//
// THE FILE (FormatBundle / ReadBundle). Plain ASCII text, LF line ends (a
// reader takes CR LF too), at most 64 KB:
//
//   zorblat-level 1          the format and its version
//   name Tower of Boxes      the name, 1-32 printable ASCII characters
//   author Mo                the author, 0-32 ("author" alone when none)
//   level 27                 the level section: the count of lines that follow
//   0 0                        ...the level file's lines, as they are
//   80 710
//   ...
//   proof 10                 the proof section: the count of lines that follow
//   17 R                       ...the solution file's lines, as they are
//   6 RU
//   ...
//   end 1a2b3c4d             CRC-32 (IEEE, as zip's) of every byte above,
//                            from "zorblat-level" to the LF before "end", in
//                            8 lowercase hex digits
//
// A reader takes the name, author, level and proof lines in any order, each
// once. Nothing may follow the end line but line ends. The sections keep their text
// line by line: every line ends with LF (CR LF becomes LF, a last line without
// one gets it), so a bundle read back holds its texts in that form.
//
// What a bundle may hold (CheckBundle; both readers refuse anything else):
// - name: 1-32 printable ASCII characters, none of / \ : * ? " < > |, not
//   starting or ending with a space or a dot, and not a name Windows reserves
//   (CON, PRN, AUX, NUL, COM1-COM9, LPT1-LPT9 in any case, alone or before a
//   dot), so it can name the level's file and folder on every system;
// - author: 0-32 printable ASCII characters, not starting or ending with a space;
// - level: 1 byte to 16 KB of digits, + - . spaces and line ends, with at
//   least one digit (its numbers are read later by the world's level reader);
// - proof: at most 5000 lines and 180000 frames (an hour at 50 frames a
//   second), each line "<frames> <keys>" (frames 1-180000 in digits; keys "-"
//   or letters from L, R, U), blank, or a comment starting with '#', and at
//   least one frame in all.
//
// THE CODE (BundleCode / ReadBundleCode). "ZL1:" then the payload in base64url
// (A-Z a-z 0-9 - _, no padding). A reader ignores whitespace and line breaks
// anywhere in it (chat clients wrap), and refuses more than 100000 code
// characters before decoding anything (every shareable bundle's code is well
// under it: at most about 82000). The payload, in bytes:
//
//   size    the unpacked text's length, a LEB128 number (7 bits a byte, low
//           first, high bit set on all but the last), at most 65536: a larger
//           one is refused before unpacking
//   packed  the unpacked text packed as below
//   crc     CRC-32 of the unpacked text, 4 bytes, low byte first
//
// The unpacked text is name, author, level and proof (the same texts as the
// file's, line ends LF) joined by single zero bytes: exactly three zeros.
//
// The packing, an LZSS with short codes for the characters levels and proofs
// are made of, is a stream of bits, each byte's low bit first, a field's low
// bit first. Items follow one another:
//   0  + 4 bits i               the character "0123456789 \nLRU-"[i]
//   10 + 8 bits b               the byte b
//   11 + 12 bits d + 4 bits n   a copy of n + 3 bytes (3-18) from d + 1 bytes
//                               back (1-4096); a copy may overlap what it writes
// (the first bit read decides 0 or 1x, the second 10 or 11). The stream ends
// when the declared size is reached: the rest of its last byte must be zero
// bits and no byte may follow; a copy reaching before the start or past the
// size is damage, as is a stream ending early.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

struct LevelBundle {
    std::string name, author, levelText, proofText;
};

// Limits of a bundle and of its two forms.
constexpr size_t MaxBundleFile = 64 * 1024;
constexpr size_t MaxBundleName = 32;
constexpr size_t MaxBundleAuthor = 32;
constexpr size_t MaxBundleLevel = 16 * 1024;
constexpr size_t MaxBundleProof = 32 * 1024;
constexpr long MaxBundleProofLines = 5000;
constexpr long MaxBundleProofFrames = 180000;
constexpr size_t MaxBundleUnpacked = 64 * 1024;
constexpr size_t MaxBundleCodeChars = 100000;
constexpr const char* BundleCodeMarker = "ZL1:";

// The bundle's texts with every line ending in LF (CR LF read as LF).
LevelBundle NormalizedBundle(const LevelBundle& bundle);
// True when a bundle may be shared (the rules above); else a reason for the player.
bool CheckBundle(const LevelBundle& bundle, std::string& why);
// The name's and the author's rules alone (a level's folder is named by its name).
bool CheckLevelName(const std::string& name, std::string& why);
bool CheckLevelAuthor(const std::string& author, std::string& why);

// The file's text; FormatBundle writes what it is given (CheckBundle first).
std::string FormatBundle(const LevelBundle& bundle);
// Reads a bundle file; false with a one-line reason for the player.
bool ReadBundle(const std::string& text, LevelBundle& bundle, std::string& why);

// The chat code of a bundle, on one line.
std::string BundleCode(const LevelBundle& bundle);
// Reads a chat code; false with a one-line reason for the player.
bool ReadBundleCode(const std::string& code, LevelBundle& bundle, std::string& why);

// CRC-32 (IEEE 802.3, reflected, as zip and PNG use).
uint32_t Crc32(const std::string& bytes);
// base64url without padding, as the code carries its payload.
std::string Base64UrlEncode(const std::string& bytes);
// The packing above: packs any bytes.
std::string PackLz(const std::string& bytes);
// Unpacks exactly `size` bytes from the whole of `packed`; false on damage.
bool UnpackLz(const std::string& packed, size_t size, std::string& bytes);
