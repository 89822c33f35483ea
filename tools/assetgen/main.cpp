// assetgen: makes every image of the game from the sources in assets/.
//
//   assetgen <assets dir> <Data/Images dir> [stamp file]
//       writes all images (and touches the stamp file when given)
//   assetgen --contact-sheet <out.png> <Data/Images dir>
//       one PNG of every image with its name
//   assetgen --zoom <out.png> <scale> <file.bmp>...
//       the files side by side, magnified
//   assetgen --icons <assets dir> <out dir> [stamp file]
//       the desktop icon, <out dir>/<n>x<n>/apps/zorblat.png
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tools/assetgen/art.h"
#include "tools/assetgen/icon.h"
#include "tools/assetgen/sheet.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: assetgen <assets dir> <Data/Images dir> [stamp file]\n"
                 "       assetgen --contact-sheet <out.png> <Data/Images dir>\n"
                 "       assetgen --zoom <out.png> <scale> <file.bmp>...\n"
                 "       assetgen --icons <assets dir> <out dir> [stamp file]\n");
    return 2;
}

int Generate(const std::string& assets, const std::string& images, const std::string& stamp) {
    auto start = std::chrono::steady_clock::now();
    ArtJob job;
    job.assetsDir = assets;
    job.imagesDir = images;
    std::string why;
    if (!LoadStrokeFont(assets + "/fonts/strokes.txt", job.font, why)) {
        std::fprintf(stderr, "assetgen: %s\n", why.c_str());
        return 1;
    }
    if (!MakeFigures(job) || !MakeProps(job) || !MakeSkins(job) || !MakeMenuArt(job)) {
        std::fprintf(stderr, "assetgen: %s\n", job.error.c_str());
        return 1;
    }
    if (!stamp.empty()) {
        std::ofstream out(stamp);
        out << job.written << " images\n";
        if (!out) {
            std::fprintf(stderr, "assetgen: cannot write %s\n", stamp.c_str());
            return 1;
        }
    }
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("assetgen: %d images in %s (%.0f ms)\n", job.written, images.c_str(), ms);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string why;
    if (args.size() == 3 && args[0] == "--contact-sheet") {
        if (!MakeContactSheet(args[2], args[1], why)) {
            std::fprintf(stderr, "assetgen: %s\n", why.c_str());
            return 1;
        }
        return 0;
    }
    if (args.size() >= 4 && args[0] == "--zoom") {
        int scale = std::atoi(args[2].c_str());
        if (scale < 1 || scale > 16) return Usage();
        if (!MakeZoomSheet(std::vector<std::string>(args.begin() + 3, args.end()), scale, args[1], why)) {
            std::fprintf(stderr, "assetgen: %s\n", why.c_str());
            return 1;
        }
        return 0;
    }
    if ((args.size() == 3 || args.size() == 4) && args[0] == "--icons") {
        if (!MakeIcons(args[1], args[2], why)) {
            std::fprintf(stderr, "assetgen: %s\n", why.c_str());
            return 1;
        }
        if (args.size() == 4) std::ofstream(args[3]) << "icons\n";
        return 0;
    }
    if (args.size() == 2 || args.size() == 3) return Generate(args[0], args[1], args.size() == 3 ? args[2] : "");
    return Usage();
}
