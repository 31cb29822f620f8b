/*
 * Validates a packed animation held in memory and works out where each frame's compressed block
 * begins. Parse checks the fixed header, then the room for the size table, then each block, and
 * writes to its outputs only after the last check.
 */
#include "framework/displayobj/animations/CKpafFile.h"

#include <cstring>
#include <utility>

namespace libzarn {

namespace {

// Built byte by byte, so it works at any alignment and on hosts of either byte order.
int32_t ReadInt32(const uint8_t* p)
{
    const uint32_t value = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
    return static_cast<int32_t>(value);
}

} // namespace

bool CKpafFile::Parse(const uint8_t* bytes, size_t length, int maxSide, SHeader& header, std::vector<int32_t>& sizes,
                      std::vector<size_t>& offsets)
{
    if (!bytes || length <= HEADER_SIZE || std::memcmp(bytes, "KPAF", 4) != 0)
        return false;
    SHeader read;
    read.frames = ReadInt32(bytes + 12);
    read.width = ReadInt32(bytes + 16);
    read.height = ReadInt32(bytes + 20);
    read.fps = ReadInt32(bytes + 24);
    if (read.frames < 1 || read.width < 1 || read.height < 1 || read.width > maxSide || read.height > maxSide)
        return false;
    // Widened before multiplying, as the product could overflow an int32. The limit also lets a
    // frame's byte count fit the int that the decoder takes.
    if (static_cast<long long>(read.width) * read.height * 4 > MAX_FRAME_BYTES)
        return false;
    const unsigned long long tableEnd = HEADER_SIZE + 4ULL * static_cast<unsigned long long>(read.frames);
    // Checked before the vectors are sized, so a huge frame count in a short file cannot cause a
    // huge allocation.
    if (length <= tableEnd)
        return false;
    std::vector<int32_t> readSizes(static_cast<size_t>(read.frames));
    std::vector<size_t> readOffsets(static_cast<size_t>(read.frames));
    unsigned long long offset = tableEnd;
    for (size_t i = 0; i < readSizes.size(); ++i) {
        const int32_t size = ReadInt32(bytes + HEADER_SIZE + 4 * i);
        // An empty or negative block would let the offsets of later frames run before the blocks.
        if (size < 1)
            return false;
        readSizes[i] = size;
        readOffsets[i] = static_cast<size_t>(offset);
        // Three blocks of 100, 50 and 70 bytes start at 40, 140 and 190, and the file must be
        // exactly 260 bytes long.
        offset += static_cast<unsigned long long>(size);
        if (offset > length)
            return false;
    }
    if (offset != length)
        return false;
    header = read;
    sizes = std::move(readSizes);
    offsets = std::move(readOffsets);
    return true;
}

} // namespace libzarn
