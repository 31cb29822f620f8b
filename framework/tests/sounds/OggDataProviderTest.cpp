// The Ogg Vorbis decoder over vorbisfile's callbacks, checked against a bare ov_read decode of the same tones.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/sounds/COggDataProvider.h"
#include "framework/tests/sounds/support/DecodeAll.h"
#include "framework/tests/sounds/support/SoundFixtures.h"
#include "shared/files/CKtvFile.h"

namespace {

using libzarn::COggDataProvider;
using libzarn::SSoundDataRawFormat;
using soundfixtures::Bytes;
using soundfixtures::SToneDescription;

// Copies the bytes into a blob and passes no file, so the decoder reads from memory. The result is
// null when Create refuses the data.
std::shared_ptr<COggDataProvider> FromBytes(const Bytes& data)
{
    auto spBlob = std::make_shared<CKtvBlob>();
    spBlob->GetVector() = data;
    return COggDataProvider::Create(spBlob, nullptr);
}

TEST(OggDataProviderTest, SamplesDurationAndFormatMatchABareDecode)
{
    const SToneDescription descs[] = {{2, 44100, 1.5, 440.0, 0.5}, {1, 22050, 0.7, 330.0, 0.4}, {2, 48000, 0.25, 880.0, 0.3}};
    for (const SToneDescription& desc : descs) {
        const Bytes ogg = soundfixtures::EncodeOgg(desc);
        const soundfixtures::SDecoded reference = soundfixtures::DecodeOggWithLibrary(ogg);
        auto spProvider = FromBytes(ogg);
        ASSERT_NE(spProvider, nullptr) << desc.nSampleRate;
        EXPECT_EQ(spProvider->GetSoundDataRawFormat(), (SSoundDataRawFormat{desc.nChannels, desc.nSampleRate, 16}));
        // Samples are 16 bits wide, so a frame takes 2 * nChannels bytes. For 1.5 s of stereo at
        // 44100 Hz, 264600 bytes are 66150 frames, and 66150 * 1000 / 44100 gives 1500 ms.
        const int64_t nFrames = static_cast<int64_t>(reference.pcm.size()) / (2 * desc.nChannels);
        EXPECT_EQ(spProvider->GetDuration(), nFrames * 1000 / desc.nSampleRate) << desc.nSampleRate;
        const soundfixtures::SDrained drained = soundfixtures::DecodeAll(*spProvider);
        EXPECT_TRUE(drained.bEnded);
        EXPECT_EQ(drained.pcm, reference.pcm) << desc.nSampleRate;
        // The stream has already reached its end here, so the seek must also clear that state;
        // otherwise the second decode would come back short or empty.
        spProvider->Seek(0.0f);
        EXPECT_EQ(soundfixtures::DecodeAll(*spProvider).pcm, reference.pcm) << "after rewinding";
    }
}

// The name goes into the failure message, as the cases run in a loop.
struct SBadCase {
    const char* pszName;
    Bytes data;
};

TEST(OggDataProviderTest, DataVorbisfileCannotOpenOrThatHasMoreThanTwoChannelsMakesNoDecoder)
{
    const Bytes ogg = soundfixtures::EncodeOgg(SToneDescription{2, 44100, 0.3, 440.0, 0.5});
    // The case with 58 bytes holds the first Ogg page: a 27-byte page header, one segment length
    // and the 30-byte Vorbis identification header. The comment and setup headers that a decoder
    // also needs are absent.
    const SBadCase cases[] = {
        {"junk", Bytes(4000, 0x4F)},
        {"one byte", Bytes(1, 'O')},
        {"first page only", Bytes(ogg.begin(), ogg.begin() + 58)},
        {"an MP3", soundfixtures::EncodeMp3(SToneDescription{2, 44100, 0.3, 440.0, 0.5})},
        {"six channels", soundfixtures::EncodeOgg(SToneDescription{6, 44100, 0.3, 440.0, 0.5})},
    };
    for (const SBadCase& c : cases)
        EXPECT_EQ(FromBytes(c.data), nullptr) << c.pszName;
    // With neither a blob nor a file there is nothing to read, and Create must answer with null.
    EXPECT_EQ(COggDataProvider::Create(nullptr, nullptr), nullptr);
}

// Damage after the headers must end the stream in a bounded number of calls, never loop on the error.
TEST(OggDataProviderTest, DamagedAudioEndsTheStream)
{
    const Bytes ogg = soundfixtures::EncodeOgg(SToneDescription{2, 44100, 2.0, 440.0, 0.5});
    const size_t nFullBytes = soundfixtures::DecodeOggWithLibrary(ogg).pcm.size();
    Bytes truncated(ogg.begin(), ogg.begin() + static_cast<std::ptrdiff_t>(ogg.size() / 2));
    Bytes scrambled = ogg;
    // XOR with a non-zero value changes each byte it touches, so from a third of the way on, one
    // byte in seven is certain to differ.
    for (size_t i = ogg.size() / 3; i < scrambled.size(); i += 7)
        scrambled[i] ^= 0xA5;
    Bytes zeroed = ogg;
    std::fill(zeroed.begin() + static_cast<std::ptrdiff_t>(ogg.size() / 4), zeroed.end(), 0);
    const SBadCase cases[] = {
        {"truncated", truncated},
        {"scrambled", scrambled},
        {"zeroed", zeroed},
        {"garbage after the end", soundfixtures::Concat(ogg, Bytes(20000, 0xEE))},
    };
    for (const SBadCase& c : cases) {
        auto spProvider = FromBytes(c.data);
        // Refusing damaged data outright is accepted too; the checks below apply only when a
        // decoder was made.
        if (!spProvider)
            continue;
        const soundfixtures::SDrained drained = soundfixtures::DecodeAll(*spProvider, 88200, 64);
        EXPECT_TRUE(drained.bEnded) << c.pszName;
        // Damage must not produce sound without limit. The slack of 88200 bytes is half a second
        // of 16-bit stereo at 44100 Hz, so a full decode of 352800 bytes gives a bound of 441000.
        EXPECT_LE(drained.pcm.size(), nFullBytes + 88200) << c.pszName;
    }
}

TEST(OggDataProviderTest, AFormatChangeInAChainedStreamEndsTheChunk)
{
    // 2.1 s of stereo fill four chunks and part of a fifth, which must end where the mono stream begins. (A much
    // shorter first link is not found by vorbisfile's own scan of a seekable chain.)
    const Bytes first = soundfixtures::EncodeOgg(SToneDescription{2, 44100, 2.1, 440.0, 0.5});
    const Bytes second = soundfixtures::EncodeOgg(SToneDescription{1, 22050, 1.0, 440.0, 0.5});
    auto spProvider = FromBytes(soundfixtures::Concat(first, second));
    ASSERT_NE(spProvider, nullptr);
    const soundfixtures::SDrained drained = soundfixtures::DecodeAll(*spProvider);
    const SSoundDataRawFormat stereo{2, 44100, 16}, mono{1, 22050, 16};
    size_t nChunk = 0;
    int nFirstBytes = 0, nSecondBytes = 0;
    // Counts the leading stereo chunks and leaves nChunk at the first chunk of another format,
    // where the second loop takes over.
    for (; nChunk < drained.chunks.size() && drained.chunks[nChunk].format == stereo; ++nChunk)
        nFirstBytes += drained.chunks[nChunk].nBytes;
    // 2.1 s of 16-bit stereo are 370440 bytes: four chunks of 88200 and a fifth of 17640. This has
    // to be an ASSERT, because the next line reads chunk 4.
    ASSERT_EQ(nChunk, 5u);
    EXPECT_LT(drained.chunks[4].nBytes, 88200);
    // From the format change on, a chunk that went back to stereo would fail here.
    for (; nChunk < drained.chunks.size(); ++nChunk) {
        EXPECT_EQ(drained.chunks[nChunk].format, mono) << nChunk;
        nSecondBytes += drained.chunks[nChunk].nBytes;
    }
    // Comparing each part with a separate decode of its link shows that no bytes are lost or
    // repeated where the two meet.
    EXPECT_EQ(nFirstBytes, static_cast<int>(soundfixtures::DecodeOggWithLibrary(first).pcm.size()));
    EXPECT_EQ(nSecondBytes, static_cast<int>(soundfixtures::DecodeOggWithLibrary(second).pcm.size()));
}

TEST(OggDataProviderTest, AFileDecodesLikeTheSameBytesInMemory)
{
    const Bytes ogg = soundfixtures::EncodeOgg(SToneDescription{2, 44100, 1.0, 440.0, 0.5});
    const std::string strPath = soundfixtures::MakeTempFolder("oggfile") + "/tone.ogg";
    soundfixtures::WriteFile(strPath, ogg);
    auto spFile = std::make_shared<CKtvFile>(strPath, CKtvFileAccessMode::READ | CKtvFileAccessMode::BINARY);
    ASSERT_TRUE(spFile->OpenFile());
    // A null blob with an open file selects the file as the source, which IsFileStreaming confirms
    // below.
    auto spFromFile = COggDataProvider::Create(nullptr, spFile);
    ASSERT_NE(spFromFile, nullptr);
    EXPECT_TRUE(spFromFile->IsFileStreaming());
    EXPECT_EQ(soundfixtures::DecodeAll(*spFromFile).pcm, soundfixtures::DecodeOggWithLibrary(ogg).pcm);
}

} // namespace
