// The MP3 stand-in's ID3v2 tag size and its answer to bytes without a whole frame.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include <standin/mp3.h>

namespace {

using Bytes = std::vector<uint8_t>;

TEST(Mp3StandinTest, Id3v2TagSize)
{
    // The size bytes carry seven bits each, so 0x02, 0x01 means 2 * 128 + 1 = 257, plus 10 for the
    // header. The footer flag 0x10 adds another 10: 10 + 5 + 10 = 25. A header that breaks the
    // format counts as no tag and gives 0.
    const struct {
        const char* pszName;
        Bytes header;
        size_t nSize;
    } cases[] = {
        {"no tag", {'A', 'B', 'C', 4, 0, 0, 0, 0, 0, 0}, 0},
        {"empty body", {'I', 'D', '3', 4, 0, 0, 0, 0, 0, 0}, 10},
        {"syncsafe size", {'I', 'D', '3', 3, 0, 0, 0, 0, 0x02, 0x01}, 10 + 257},
        {"largest size", {'I', 'D', '3', 4, 0, 0, 0x7F, 0x7F, 0x7F, 0x7F}, 10 + 0x0FFFFFFF},
        {"footer", {'I', 'D', '3', 4, 0, 0x10, 0, 0, 0, 5}, 25},
        {"version 0xFF", {'I', 'D', '3', 0xFF, 0, 0, 0, 0, 0, 5}, 0},
        {"size byte with its top bit", {'I', 'D', '3', 4, 0, 0, 0, 0, 0x80, 5}, 0},
        {"too short", {'I', 'D', '3', 4, 0, 0, 0, 0, 0}, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(standin::mp3::id3v2_tag_size(c.header.data(), c.header.size()), c.nSize) << c.pszName;
    // A null pointer gives 0 even with a plausible length.
    EXPECT_EQ(standin::mp3::id3v2_tag_size(nullptr, 10), 0u);
}

TEST(Mp3StandinTest, BytesWithoutAWholeFrameAreAllUsedAndGiveNoAudio)
{
    standin::mp3::Decoder* pDecoder = standin::mp3::mp3_create();
    ASSERT_NE(pDecoder, nullptr);
    // The limit is in bytes and the samples are 16 bits wide, hence the division by two.
    int16_t pcm[standin::mp3::kMaxFramePcmBytes / 2];
    // A header of a 417-byte frame with only 100 bytes behind it, and plain junk.
    Bytes cut = {0xFF, 0xFB, 0x90, 0x00};
    cut.resize(100, 0x11);
    const Bytes junk(300, 0xFF);
    for (const Bytes* pBytes : {static_cast<const Bytes*>(&cut), &junk}) {
        standin::mp3::FrameInfo info;
        // A value that is not zero, so the check below proves that the decoder wrote the field.
        info.audio_bytes = 99;
        EXPECT_EQ(standin::mp3::mp3_decode(pDecoder, pBytes->data(), static_cast<int>(pBytes->size()), pcm, &info),
                  static_cast<int>(pBytes->size()));
        EXPECT_EQ(info.audio_bytes, 0);
    }
    standin::mp3::FrameInfo info;
    EXPECT_EQ(standin::mp3::mp3_decode(pDecoder, nullptr, 0, pcm, &info), 0);
    standin::mp3::mp3_done(pDecoder);
    // Releasing null is allowed.
    standin::mp3::mp3_done(nullptr);
}

} // namespace
