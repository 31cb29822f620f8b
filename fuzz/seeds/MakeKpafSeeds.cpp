// Writes the seeds of the packed animation fuzz target into fuzz/corpus/framework_kpaf/: small valid files (one
// frame, several frames, ping-pong sized), one with an undecodable block and one whose size table is unbalanced.
// Build: g++ -std=c++20 -I. fuzz/seeds/MakeKpafSeeds.cpp -llz4 -o /tmp/make_kpaf_seeds && /tmp/make_kpaf_seeds DIR

#include <cstdio>
#include <string>

#include "framework/tests/support/KpafWriter.h"

namespace {

void Write(const std::string& dir, const char* name, const std::vector<uint8_t>& bytes)
{
    const std::string path = dir + "/" + name;
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
}

} // namespace

int main(int argc, char** argv)
{
    const std::string dir = argc > 1 ? argv[1] : "fuzz/corpus/framework_kpaf";
    Write(dir, "one_frame_2x2.kpaf", ktvtest::WriteSolidKpaf(2, 2, 25, 1));
    Write(dir, "four_frames_4x4.kpaf", ktvtest::WriteSolidKpaf(4, 4, 30, 4));
    Write(dir, "no_rate_3x1.kpaf", ktvtest::WriteSolidKpaf(3, 1, 0, 3));
    std::vector<uint8_t> broken = ktvtest::WriteSolidKpaf(4, 2, 25, 2);
    broken.back() ^= 0xFF;
    broken[broken.size() - 2] = 0xF0;
    Write(dir, "broken_block.kpaf", broken);
    std::vector<uint8_t> unbalanced = ktvtest::WriteSolidKpaf(2, 2, 25, 2);
    ktvtest::PutInt32(unbalanced, 28, -1);
    Write(dir, "unbalanced_sizes.kpaf", unbalanced);
    return 0;
}
