// ktv_imagegen: draws the client's images into a bundle folder. "ktv_imagegen -o BUNDLE" writes every image;
// "ktv_imagegen --list" prints their paths, one a line.

#include <cstdio>
#include <string>

#include "tools/imagegen/CBundleImages.h"
#include "tools/imagegen/CPngFile.h"

int main(int argc, char** argv)
{
    const std::string arg = argc > 1 ? argv[1] : "";
    if (arg == "--list" && argc == 2) {
        for (const CBundleImages::SImage& image : CBundleImages::DrawAll())
            std::printf("%s\n", image.strPath.c_str());
        return 0;
    }
    if (arg != "-o" || argc != 3) {
        std::fprintf(stderr, "usage: ktv_imagegen -o BUNDLE | --list\n");
        return 2;
    }
    for (const CBundleImages::SImage& image : CBundleImages::DrawAll()) {
        std::string strError;
        if (!CPngFile::Write(image.canvas, std::string(argv[2]) + "/" + image.strPath, strError)) {
            std::fprintf(stderr, "ktv_imagegen: %s\n", strError.c_str());
            return 1;
        }
    }
    return 0;
}
