// The MP3 decoder over the frame-decoding stand-in, checked against a bare libmpg123 decode of the same tones.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/sounds/platform/CMP3DataProvider.h"
#include "framework/tests/sounds/support/DecodeAll.h"
#include "framework/tests/sounds/support/SoundFixtures.h"
#include "shared/files/CKtvFile.h"

namespace {

using libzarn::CMP3DataProvider;
using libzarn::SSoundDataRawFormat;
using soundfixtures::Bytes;
using soundfixtures::SToneDescription;

// The bytes are copied into a blob and Create gets no file, so the provider decodes from memory.
// The result is null when Create finds no audio frame, and the bad-data test relies on that.
std::shared_ptr<CMP3DataProvider> FromBytes(const Bytes& data)
{
    auto spBlob = std::make_shared<CKtvBlob>();
    spBlob->GetVector() = data;
    return CMP3DataProvider::Create(spBlob, nullptr);
}

// A valid header (MPEG-1 layer III, 128 kbit/s, 44.1 kHz) that no second frame follows: a false sync.
const Bytes kFalseSync = {'j', 'u', 'n', 'k', 0xFF, 0xFB, 0x90, 0x00, 'n', 'o', 't', ' ', 'a', 'u', 'd', 'i', 'o'};

struct SPrefixCase {
    const char* pszName;
    Bytes prefix;
};

TEST(MP3DataProviderTest, SamplesEqualABareDecodeWhateverPrecedesTheFirstFrame)
{
    // The tone is 0.6 s at 44100 Hz, 26460 frames of 4 bytes, so at least 105840 bytes of PCM are
    // expected. The size check below stops an empty or cut reference from matching an equally
    // empty result.
    const Bytes mp3 = soundfixtures::EncodeMp3(SToneDescription{2, 44100, 0.6, 440.0, 0.5});
    const soundfixtures::SDecoded reference = soundfixtures::DecodeMp3WithLibrary(mp3);
    ASSERT_GT(reference.pcm.size(), 100000u);

    // The 3000 filler bytes hold no 0xFF, so the only sync pattern before the real audio is the
    // false one in the 17 bytes after them.
    const Bytes junk = soundfixtures::Concat(Bytes(3000, 0x55), kFalseSync);
    const SPrefixCase cases[] = {
        {"nothing", {}},
        {"tag", soundfixtures::MakeId3v2Tag(300, false)},
        {"tag with footer", soundfixtures::MakeId3v2Tag(300, true)},
        {"two tags",
         soundfixtures::Concat(soundfixtures::MakeId3v2Tag(20, true), soundfixtures::MakeId3v2Tag(5000, false))},
        {"junk with a false sync", junk},
        {"tag then junk", soundfixtures::Concat(soundfixtures::MakeId3v2Tag(64, false), kFalseSync)},
    };
    for (const SPrefixCase& c : cases) {
        auto spProvider = FromBytes(soundfixtures::Concat(c.prefix, mp3));
        ASSERT_NE(spProvider, nullptr) << c.pszName;
        // The format has to be known right after Create, before the first StreamRawData call.
        EXPECT_EQ(spProvider->GetSoundDataRawFormat(), (SSoundDataRawFormat{2, 44100, 16})) << c.pszName;
        const soundfixtures::SDrained drained = soundfixtures::DecodeAll(*spProvider);
        // The drain also stops on an empty chunk without end of stream or at its call limit;
        // bEnded is true only when the provider itself reports the end.
        EXPECT_TRUE(drained.bEnded) << c.pszName;
        EXPECT_EQ(drained.pcm, reference.pcm) << c.pszName;
        // DecodeAll asks for 88200 bytes at a time, half a second in this format. A chunk may be
        // shorter but never longer than the request.
        for (const soundfixtures::SChunk& chunk : drained.chunks)
            EXPECT_LE(chunk.nBytes, 88200) << c.pszName;
        EXPECT_EQ(spProvider->GetDuration(), 0) << c.pszName;
    }
}

TEST(MP3DataProviderTest, RewindDeliversTheFirstFrameAgain)
{
    // The tag in front means that the first frame is not at offset 0, so a rewind has to find the
    // audio again behind the tag.
    const Bytes mp3 = soundfixtures::Concat(soundfixtures::MakeId3v2Tag(100, false),
                                            soundfixtures::EncodeMp3(SToneDescription{1, 22050, 0.5, 330.0, 0.5}, 64));
    auto spProvider = FromBytes(mp3);
    ASSERT_NE(spProvider, nullptr);
    EXPECT_EQ(spProvider->GetSoundDataRawFormat(), (SSoundDataRawFormat{1, 22050, 16}));
    const soundfixtures::SDrained first = soundfixtures::DecodeAll(*spProvider);
    // A drained provider keeps returning 0 until Seek is called; it does not start over by itself.
    EXPECT_EQ(spProvider->StreamRawData(88200), 0);
    // 3.5 s lies far past this half-second tone, yet the whole sound is expected again: Seek goes
    // back to the start whatever time it is given.
    for (float fSeconds : {0.0f, 3.5f}) {
        spProvider->Seek(fSeconds);
        EXPECT_FALSE(spProvider->IsEndOfStream());
        EXPECT_EQ(soundfixtures::DecodeAll(*spProvider).pcm, first.pcm) << fSeconds;
    }
}

// A chunk never mixes formats: where a second stream of another rate follows, the chunk ends there.
TEST(MP3DataProviderTest, AFormatChangeEndsTheChunk)
{
    // The first stream is 0.2 s, 35280 bytes of PCM plus encoder padding, well below the 88200
    // requested. The first chunk would therefore run on into the second stream if the format
    // change did not end it.
    const Bytes first = soundfixtures::EncodeMp3(SToneDescription{2, 44100, 0.2, 440.0, 0.5});
    const Bytes second = soundfixtures::EncodeMp3(SToneDescription{1, 22050, 0.3, 440.0, 0.5}, 64);
    auto spProvider = FromBytes(soundfixtures::Concat(first, second));
    ASSERT_NE(spProvider, nullptr);
    const soundfixtures::SDrained drained = soundfixtures::DecodeAll(*spProvider);
    ASSERT_GE(drained.chunks.size(), 2u);
    EXPECT_EQ(drained.chunks[0].nBytes, static_cast<int>(soundfixtures::DecodeMp3WithLibrary(first).pcm.size()));
    EXPECT_EQ(drained.chunks[0].format, (SSoundDataRawFormat{2, 44100, 16}));
    for (size_t i = 1; i < drained.chunks.size(); ++i)
        EXPECT_EQ(drained.chunks[i].format, (SSoundDataRawFormat{1, 22050, 16})) << i;
}

struct SBadCase {
    const char* pszName;
    Bytes data;
};

TEST(MP3DataProviderTest, DataWithoutAnAudioFrameMakesNoDecoder)
{
    const Bytes mp3 = soundfixtures::EncodeMp3(SToneDescription{2, 44100, 0.2, 440.0, 0.5});
    // In the oversized case the header declares 0x0FFFFFFF bytes, the largest size that its four
    // 7-bit fields can hold.
    const SBadCase cases[] = {
        {"junk", Bytes(5000, 0x42)},
        {"false sync only", kFalseSync},
        {"tag only", soundfixtures::MakeId3v2Tag(50, true)},
        // The tag claims more than the data holds, so the audio behind it is inside the tag.
        {"tag size past the data", soundfixtures::Concat(soundfixtures::MakeId3v2Tag(0, false, 0x0FFFFFFF), mp3)},
        {"truncated first frame", Bytes(mp3.begin(), mp3.begin() + 200)},
    };
    for (const SBadCase& c : cases)
        EXPECT_EQ(FromBytes(c.data), nullptr) << c.pszName;
    // With neither blob nor file there is no source at all, and Create answers null here too.
    EXPECT_EQ(CMP3DataProvider::Create(nullptr, nullptr), nullptr);
}

TEST(MP3DataProviderTest, AFileDecodesLikeTheSameBytesInMemory)
{
    // Longer than one read window of the file, so the window moves.
    const Bytes mp3 = soundfixtures::Concat(soundfixtures::MakeId3v2Tag(1000, true),
                                            soundfixtures::EncodeMp3(SToneDescription{2, 44100, 10.0, 440.0, 0.5}));
    // Two windows are 131070 bytes. The assertion keeps the test meaningful: a smaller encoding
    // could fit without the window moving.
    ASSERT_GT(mp3.size(), 65535u * 2);
    const std::string strPath = soundfixtures::MakeTempFolder("mp3file") + "/tone.mp3";
    soundfixtures::WriteFile(strPath, mp3);
    auto spFile = std::make_shared<CKtvFile>(strPath, CKtvFileAccessMode::READ | CKtvFileAccessMode::BINARY);
    ASSERT_TRUE(spFile->OpenFile());
    // Here the blob is null and the opened file is the source, the reverse of FromBytes.
    auto spFromFile = CMP3DataProvider::Create(nullptr, spFile);
    ASSERT_NE(spFromFile, nullptr);
    EXPECT_TRUE(spFromFile->IsFileStreaming());
    auto spFromMemory = FromBytes(mp3);
    EXPECT_FALSE(spFromMemory->IsFileStreaming());
    // Only the joined samples are compared, so the two sources may cut their chunks at different
    // places.
    EXPECT_EQ(soundfixtures::DecodeAll(*spFromFile).pcm, soundfixtures::DecodeAll(*spFromMemory).pcm);
}

} // namespace
