// ktv_soundgen: synthesises the client's table sounds into a bundle folder. "ktv_soundgen -o BUNDLE" writes every
// sound as Ogg Vorbis (folders are made); "ktv_soundgen --list" prints their paths, one a line.

#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/soundgen/CBundleSounds.h"
#include "tools/soundgen/COggVorbisFile.h"

int main(int argc, char** argv)
{
    const std::string strFirst = argc > 1 ? argv[1] : "";
    if (argc == 2 && strFirst == "--list") {
        for (const CBundleSounds::SSound& sound : CBundleSounds::MakeAll())
            std::printf("%s\n", sound.strPath.c_str());
        return 0;
    }
    if (argc != 3 || strFirst != "-o") {
        std::fprintf(stderr, "usage: ktv_soundgen -o BUNDLE | ktv_soundgen --list\n");
        return 2;
    }
    const std::filesystem::path folder(argv[2]);
    for (const CBundleSounds::SSound& sound : CBundleSounds::MakeAll()) {
        const std::filesystem::path path = folder / sound.strPath;
        std::error_code ec;
        std::filesystem::create_directories(path.parent_path(), ec);
        std::string strError;
        if (!COggVorbisFile::Write(sound.vecSamples, CBundleSounds::SAMPLE_RATE, path.string(), strError)) {
            std::fprintf(stderr, "ktv_soundgen: %s\n", strError.c_str());
            return 1;
        }
    }
    return 0;
}
