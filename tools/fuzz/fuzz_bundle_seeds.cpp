// Seeds for the bundle fuzzer, made with the bundle's own writers from the
// level folders: fuzz_bundle_seeds <levels folder> <seed folder>. Each level
// gives its bundle file, the same with CR LF line ends, its chat code, the
// code wrapped as a chat client would, and the code's raw payload.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "profile/level_bundle.h"
#include "profile/level_folder.h"

namespace fs = std::filesystem;

namespace {

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool Write(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    return bool(out);
}

int Base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    return c == '-' ? 62 : 63;
}

std::string Payload(const std::string& code) {
    std::string bytes;
    uint32_t bits = 0;
    int held = 0;
    for (char c : code.substr(4)) {
        bits = bits << 6 | uint32_t(Base64Value(c));
        held += 6;
        if (held >= 8) bytes += char(bits >> (held -= 8) & 0xff);
    }
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: fuzz_bundle_seeds <levels folder> <seed folder>\n");
        return 2;
    }
    int n = 0;
    bool ok = true;
    for (const auto& entry : fs::recursive_directory_iterator(argv[1])) {
        if (entry.path().filename() != LevelFileName(LevelFile::Level)) continue;
        fs::path folder = entry.path().parent_path(), proof = folder / LevelFileName(LevelFile::Solution);
        if (!fs::exists(proof)) continue;
        ++n;
        LevelBundle bundle{folder.filename().string(), n % 2 ? "the studio" : "", ReadText(entry.path()),
                           ReadText(proof)};
        std::string file = FormatBundle(bundle), code = BundleCode(bundle), crlf, wrapped;
        for (char c : file) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
        for (size_t i = 0; i < code.size(); ++i) wrapped += code[i] + std::string(i % 60 == 59 ? "\n" : "");
        fs::path out = fs::path(argv[2]) / ("level" + std::to_string(n));
        ok = Write(out.string() + ".zlevel", file) && Write(out.string() + "-crlf.zlevel", crlf) &&
             Write(out.string() + ".code", code) && Write(out.string() + "-wrapped.code", wrapped) &&
             Write(out.string() + ".payload", Payload(code)) && ok;
    }
    std::printf("fuzz_bundle_seeds: %d levels\n", n);
    return ok && n > 0 ? 0 : 1;
}
