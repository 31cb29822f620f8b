// Sound sources over the real OpenAL library on its null output: connecting, streaming buffers, looping without a
// gap, stopping, pausing, muting and clones.

#include <gtest/gtest.h>

#include <AL/al.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "framework/sounds/OpenAL/CSoundSource.h"
#include "framework/stage/CStage.h"
#include "framework/tests/sounds/support/COpenALTestEnvironment.h"
#include "framework/tests/sounds/support/SoundFixtures.h"

namespace {

using libzarn::CSoundSource;
using soundfixtures::Bytes;
using soundfixtures::SToneDescription;

// Drives CSoundSource directly, without the sounds manager, so these tests do by hand what a
// manager would: connect data, call Play, call ProcessPlay to move a play on, then Stop. Plays use
// the OpenAL library, and results are read back through GetStreamBuffer, the state queries or
// alGetSource calls on the source's own OpenAL name. Play takes the id of a play to wait for, and
// -1 starts at once. Expected samples come from decoding the same encoded bytes separately, so a
// wrong start, a gap or a wrong loop shows up as a difference in bytes.
class SoundSourceTest : public soundfixtures::COpenALTest {};

TEST(SoundSourceFormatTest, FormatTypeComesFromTheThreeCharactersAfterTheLastFullStop)
{
    // The match is exact and case-sensitive on just three characters. "a.mp3x" therefore still
    // counts as MP3 because the x is not looked at, while "a.og" is too short and "a.MP3" has the
    // wrong case. With "x.ogg.mp3" the last full stop decides, not the first.
    const struct {
        const char* pszPath;
        int32_t nType;
    } cases[] = {
        {"a.mp3", CSoundSource::FORMAT_MP3}, {"a.ogg", CSoundSource::FORMAT_OGG}, {"a.wav", CSoundSource::FORMAT_WAV},
        {"a.MP3", CSoundSource::FORMAT_NONE}, {"a.Ogg", CSoundSource::FORMAT_NONE}, {"a.og", CSoundSource::FORMAT_NONE},
        {"a.", CSoundSource::FORMAT_NONE}, {"noextension", CSoundSource::FORMAT_NONE},
        {"x.ogg.mp3", CSoundSource::FORMAT_MP3}, {"a.mp3x", CSoundSource::FORMAT_MP3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CSoundSource::FormatTypeOfPath(c.pszPath), c.nType) << c.pszPath;
}

TEST(SoundSourceFormatTest, OpenALFormatsByBitsAndChannels)
{
    EXPECT_EQ(CSoundSource::OpenALFormat(16, 2), AL_FORMAT_STEREO16);
    EXPECT_EQ(CSoundSource::OpenALFormat(16, 1), AL_FORMAT_MONO16);
    // Stereo needs exactly two channels; six fall back to mono rather than to an error, so a
    // caller has to refuse such data itself.
    EXPECT_EQ(CSoundSource::OpenALFormat(16, 6), AL_FORMAT_MONO16);
    EXPECT_EQ(CSoundSource::OpenALFormat(8, 2), AL_FORMAT_STEREO8);
    EXPECT_EQ(CSoundSource::OpenALFormat(8, 1), AL_FORMAT_MONO8);
    // Likewise 16-bit formats need exactly 16 bits: 24 bits with two channels gives 8-bit mono,
    // not 8-bit stereo.
    EXPECT_EQ(CSoundSource::OpenALFormat(24, 2), AL_FORMAT_MONO8);
}

TEST_F(SoundSourceTest, ConnectingToFiles)
{
    const std::string strFolder = soundfixtures::MakeTempFolder("connect");
    const Bytes mp3 = soundfixtures::EncodeMp3(SToneDescription{2, 44100, 0.3, 440.0, 0.5});
    const Bytes ogg = soundfixtures::EncodeOgg(SToneDescription{2, 44100, 0.3, 440.0, 0.5});
    // Connecting and playing are separate outcomes, hence two flags. The name picks the format and
    // the content is then checked for Ogg and MP3: junk, empty data and a six-channel Ogg fail at
    // SetFilename already. The .wav row holds MP3 bytes and still connects, so the name alone
    // decides there.
    const struct {
        const char* pszName;
        Bytes data;
        bool bStream;
        bool bConnects;
        bool bPlays;
    } cases[] = {
        {"tone.mp3", mp3, false, true, true},
        {"tone.mp3", mp3, true, true, true},
        {"tone.ogg", ogg, true, true, true},
        {"upper.MP3", mp3, false, false, false},
        // A WAV file connects but has no decoder, so it never plays.
        {"tone.wav", mp3, false, true, false},
        {"notogg.ogg", Bytes(3000, 0x33), false, false, false},
        {"six.ogg", soundfixtures::EncodeOgg(SToneDescription{6, 44100, 0.2, 440.0, 0.5}), true, false, false},
        {"junk.mp3", Bytes(3000, 0x33), true, false, false},
        {"empty.ogg", Bytes(), false, false, false},
    };
    for (const auto& c : cases) {
        const std::string strPath = strFolder + "/" + c.pszName;
        soundfixtures::WriteFile(strPath, c.data);
        // Each row needs a fresh source, because a connected one refuses any further data.
        CSoundSource source;
        EXPECT_EQ(source.SetFilename(strPath, c.bStream), c.bConnects) << c.pszName;
        // Play is also called on sources that failed to connect; it must return false there.
        EXPECT_EQ(source.Play(-1), c.bPlays) << c.pszName;
        if (c.bConnects) {
            // Connecting twice is refused.
            EXPECT_FALSE(source.SetFilename(strPath, c.bStream)) << c.pszName;
        }
    }
    // One object goes through all the refusals and still accepts valid data afterwards, so a
    // failed attempt must leave the source unconnected. The order matters: after the first success
    // a refusal would no longer say anything about the arguments.
    CSoundSource missing;
    EXPECT_FALSE(missing.SetFilename(strFolder + "/missing.ogg", false));
    EXPECT_FALSE(missing.SetSoundDataBuffer(CKtvBlob(), CSoundSource::FORMAT_OGG));
    CKtvBlob someBytes;
    someBytes.GetVector() = ogg;
    // The bytes are the valid Ogg accepted on the next call, so this refusal can come from the
    // type alone.
    EXPECT_FALSE(missing.SetSoundDataBuffer(someBytes, 3));
    EXPECT_TRUE(missing.SetSoundDataBuffer(someBytes, CSoundSource::FORMAT_OGG));
    EXPECT_FALSE(missing.SetSoundDataBuffer(someBytes, CSoundSource::FORMAT_OGG));
}

// The stream step completes a buffer that reaches the end of a looping stream from its start.
TEST_F(SoundSourceTest, LoopingOggHasNoGapAtTheLoopPoint)
{
    const Bytes ogg = soundfixtures::EncodeOgg(SToneDescription{2, 44100, 0.3, 440.0, 0.5});
    const Bytes pcm = soundfixtures::DecodeOggWithLibrary(ogg).pcm;
    // A stream buffer holds 88200 bytes, half a second of 16-bit stereo at 44100 Hz. The sound
    // must be shorter, or the loop point would not fall inside the first buffer and the unsigned
    // subtractions below would wrap.
    ASSERT_LT(pcm.size(), 88200u);
    auto spSource = MakeSource(ogg, CSoundSource::FORMAT_OGG);
    ASSERT_NE(spSource, nullptr);
    spSource->SetLooping(true);
    ASSERT_TRUE(spSource->Play(-1));
    Bytes expected = pcm;
    // With 0.3 s decoded to 13230 frames of 4 bytes, pcm has 52920 bytes, so the first buffer is
    // the whole sound plus its first 35280 bytes.
    expected.insert(expected.end(), pcm.begin(), pcm.begin() + static_cast<std::ptrdiff_t>(88200 - pcm.size()));
    EXPECT_EQ(spSource->GetStreamBuffer(0), expected);
    // The second buffer goes on where the first stopped and, at the end again, is completed by one more pass (which
    // is shorter than the rest of the buffer).
    const size_t nOffset = 88200 - pcm.size();
    // In the same example the second buffer starts at byte 35280 and takes the remaining 17640.
    // One full pass of 52920 follows, as 70560 bytes are free, and the buffer ends at 70560 bytes:
    // a buffer is completed by one restart at most, not filled by repeated ones.
    Bytes second(pcm.begin() + static_cast<std::ptrdiff_t>(nOffset), pcm.end());
    const size_t nMore = std::min(pcm.size(), 88200 - second.size());
    second.insert(second.end(), pcm.begin(), pcm.begin() + static_cast<std::ptrdiff_t>(nMore));
    EXPECT_EQ(spSource->GetStreamBuffer(1), second);
}

TEST_F(SoundSourceTest, MP3PlaysFromItsFirstFrameAlsoAfterStop)
{
    // The tag in front of the audio makes the decoder find the first frame at an offset other than
    // zero, and Stop has to lead back to that place.
    const Bytes mp3 = soundfixtures::Concat(soundfixtures::MakeId3v2Tag(200, true),
                                            soundfixtures::EncodeMp3(SToneDescription{2, 44100, 2.0, 440.0, 0.5}));
    const Bytes pcm = soundfixtures::DecodeMp3WithLibrary(mp3).pcm;
    auto spSource = MakeSource(mp3, CSoundSource::FORMAT_MP3);
    ASSERT_NE(spSource, nullptr);
    // The second pass is the real check on Stop: had the stream kept its position, the first
    // buffer would hold later samples than the start of pcm.
    for (int nPlay = 0; nPlay < 2; ++nPlay) {
        ASSERT_TRUE(spSource->Play(-1)) << nPlay;
        EXPECT_TRUE(spSource->IsPlaying());
        const Bytes& first = spSource->GetStreamBuffer(0);
        ASSERT_FALSE(first.empty());
        // This form of std::equal reads as many bytes from pcm as first holds, so pcm must be the
        // longer one. Two seconds are about 352800 bytes, far more than one buffer.
        EXPECT_TRUE(std::equal(first.begin(), first.end(), pcm.begin())) << nPlay;
        // Playing while playing is refused.
        EXPECT_FALSE(spSource->Play(-1));
        EXPECT_TRUE(spSource->Stop());
        EXPECT_FALSE(spSource->IsPlaying());
        EXPECT_TRUE(spSource->IsFinished());
    }
    // The loop has already stopped the source, and stopping it again reports false.
    EXPECT_FALSE(spSource->Stop());
}

TEST_F(SoundSourceTest, PauseKeepsThePosition)
{
    auto spSource =
        MakeSource(soundfixtures::EncodeOgg(SToneDescription{2, 44100, 2.0, 440.0, 0.5}), CSoundSource::FORMAT_OGG);
    ASSERT_NE(spSource, nullptr);
    EXPECT_FALSE(spSource->Pause(true)) << "nothing plays yet";
    ASSERT_TRUE(spSource->Play(-1));
    auto offset = [&spSource] {
        // Starting at -1 keeps a failed query from passing for progress in the waits below.
        ALint nOffset = -1;
        alGetSourcei(spSource->GetOpenALSource(), AL_SAMPLE_OFFSET, &nOffset);
        return nOffset;
    };
    // Pausing only after the position has moved makes a resume that restarts from zero
    // distinguishable from one that goes on.
    ASSERT_TRUE(WaitFor([&] { return offset() > 0; }));
    EXPECT_TRUE(spSource->Pause(true));
    EXPECT_TRUE(spSource->IsPaused());
    EXPECT_FALSE(spSource->Pause(true));
    const ALint nPaused = offset();
    // A source still running would advance by about 3528 samples in 80 ms at 44100 Hz, so a pause
    // without effect cannot go unnoticed.
    std::this_thread::sleep_for(std::chrono::milliseconds(80));
    EXPECT_EQ(offset(), nPaused);
    // A paused play must not count as finished, or it could be dropped before it is resumed.
    EXPECT_FALSE(spSource->IsFinished());
    EXPECT_TRUE(spSource->Pause(false));
    EXPECT_FALSE(spSource->Pause(false));
    EXPECT_TRUE(WaitFor([&] { return offset() > nPaused; }));
    spSource->Stop();
    EXPECT_FALSE(spSource->Pause(true));
}

TEST_F(SoundSourceTest, NonLoopingStreamFinishesWhenItsDataRunsOut)
{
    auto spSource =
        MakeSource(soundfixtures::EncodeOgg(SToneDescription{1, 22050, 0.2, 440.0, 0.5}), CSoundSource::FORMAT_OGG);
    ASSERT_NE(spSource, nullptr);
    EXPECT_TRUE(spSource->IsFinished()) << "no source yet";
    ASSERT_TRUE(spSource->Play(-1));
    // IsFinished is also true before the first play, so without this check the wait below could
    // succeed at once and prove nothing.
    EXPECT_FALSE(spSource->IsFinished());
    EXPECT_TRUE(WaitFor([&] {
        // No audio thread serves this source, so the test makes the update calls itself. The null
        // foreground does not mute it, as the play has no window.
        spSource->ProcessPlay(nullptr);
        return spSource->IsFinished();
    }));
}

TEST_F(SoundSourceTest, APlayAfterAnotherIsPreparedButSilent)
{
    auto spSource =
        MakeSource(soundfixtures::EncodeOgg(SToneDescription{2, 44100, 0.5, 440.0, 0.5}), CSoundSource::FORMAT_OGG);
    ASSERT_NE(spSource, nullptr);
    // A waiting play already has its OpenAL source but is neither playing nor finished; the last
    // part keeps it from being dropped as done while it waits.
    ASSERT_TRUE(spSource->Play(7));
    EXPECT_EQ(spSource->GetPlayAfterSoundID(), 7);
    EXPECT_NE(spSource->GetOpenALSource(), 0u);
    EXPECT_FALSE(spSource->IsPlaying());
    EXPECT_FALSE(spSource->IsFinished());
    // Since the waiting play does not count as playing, Play is accepted again, and -1 now starts
    // it.
    ASSERT_TRUE(spSource->Play(-1));
    EXPECT_TRUE(spSource->IsPlaying());
}

// Each row: the play's window and stage, the foreground window, and whether the play is heard.
TEST_F(SoundSourceTest, MutingByWindowAndStage)
{
    // The two integers serve only as distinct addresses to compare.
    int windowA = 0, windowB = 0;
    enum class EStage { None, Visible, Hidden, Gone };
    // A play without a window is heard whatever the foreground or stage. One with a window needs
    // that window in the foreground, so a null foreground mutes it, and also a stage that is not
    // hidden; a stage that has been destroyed counts as visible.
    const struct {
        void* pWindow;
        EStage eStage;
        void* pForeground;
        bool bAudible;
    } cases[] = {
        {nullptr, EStage::None, &windowB, true},    {nullptr, EStage::Hidden, nullptr, true},
        {&windowA, EStage::None, &windowA, true},   {&windowA, EStage::None, &windowB, false},
        {&windowA, EStage::None, nullptr, false},   {&windowA, EStage::Visible, &windowA, true},
        {&windowA, EStage::Hidden, &windowA, false}, {&windowA, EStage::Gone, &windowA, true},
        {&windowA, EStage::Visible, &windowB, false},
    };
    const Bytes ogg = soundfixtures::EncodeOgg(SToneDescription{2, 44100, 0.5, 440.0, 0.5});
    int nRow = 0;
    for (const auto& c : cases) {
        auto spSource = MakeSource(ogg, CSoundSource::FORMAT_OGG);
        ASSERT_NE(spSource, nullptr);
        spSource->SetVolume(0.5f);
        spSource->SetPlayingVolume(0.8f);
        spSource->SetPlayWindow(c.pWindow);
        std::shared_ptr<libzarn::CStage> spStage;
        if (c.eStage != EStage::None) {
            spStage = std::make_shared<libzarn::CStage>(nullptr);
            // Visibility is set before the stage is handed over, because a later change reaches
            // the audio step only with a frame, and none runs here.
            spStage->SetVisible(c.eStage != EStage::Hidden);
            spSource->SetPlayStage(spStage);
            if (c.eStage == EStage::Gone)
                spStage.reset();
        }
        ASSERT_TRUE(spSource->Play(-1));
        // This call applies the foreground window to the gain, so the gain is read after it.
        spSource->ProcessPlay(c.pForeground);
        float fGain = -1.0f;
        alGetSourcef(spSource->GetOpenALSource(), AL_GAIN, &fGain);
        // The gain is the product of both volumes, 0.5 * 0.8 = 0.4, and muting sets it to 0
        // without stopping the play.
        EXPECT_FLOAT_EQ(fGain, c.bAudible ? 0.4f : 0.0f) << "row " << nRow;
        EXPECT_TRUE(spSource->IsPlaying()) << "a muted play keeps playing, row " << nRow;
        ++nRow;
    }
}

TEST_F(SoundSourceTest, ACloneOfAStreamedMP3PlaysOnItsOwn)
{
    const std::string strPath = soundfixtures::MakeTempFolder("clone") + "/tone.mp3";
    soundfixtures::WriteFile(strPath, soundfixtures::EncodeMp3(SToneDescription{2, 44100, 2.0, 440.0, 0.5}));
    CSoundSource source;
    ASSERT_TRUE(source.SetFilename(strPath, true));
    source.SetVolume(0.25f);
    auto spClone = std::dynamic_pointer_cast<CSoundSource>(source.Clone());
    ASSERT_NE(spClone, nullptr);
    EXPECT_FLOAT_EQ(spClone->GetPlayingRealVolume(), 0.25f);
    EXPECT_EQ(spClone->GetSoundFormatType(), CSoundSource::FORMAT_MP3);
    // Each needs a provider of its own: with a shared one, reading for the first play would move
    // the position of the second, and the buffers compared below would differ.
    EXPECT_NE(spClone->GetDataProvider(), source.GetDataProvider());
    EXPECT_TRUE(spClone->GetDataProvider()->IsFileStreaming());

    ASSERT_TRUE(source.Play(-1));
    ASSERT_TRUE(spClone->Play(-1));
    EXPECT_EQ(spClone->GetStreamBuffer(0), source.GetStreamBuffer(0));
    EXPECT_EQ(spClone->GetStreamBuffer(1), source.GetStreamBuffer(1));
    EXPECT_NE(spClone->GetOpenALSource(), source.GetOpenALSource());
    EXPECT_TRUE(source.Stop());
    EXPECT_TRUE(spClone->IsPlaying());
    // The clone must still be able to update after the original has stopped.
    spClone->ProcessPlay(nullptr);
    EXPECT_TRUE(spClone->IsPlaying());

    // A WAV sound clones without a decoder.
    const std::string strWav = soundfixtures::MakeTempFolder("clonewav") + "/x.wav";
    soundfixtures::WriteFile(strWav, Bytes(100, 1));
    CSoundSource wav;
    ASSERT_TRUE(wav.SetFilename(strWav, false));
    // Cloning succeeds even without a data provider, so a caller learns that the sound cannot be
    // heard from Play returning false, not from a null clone.
    auto spWavClone = std::dynamic_pointer_cast<CSoundSource>(wav.Clone());
    ASSERT_NE(spWavClone, nullptr);
    EXPECT_EQ(spWavClone->GetDataProvider(), nullptr);
    EXPECT_FALSE(spWavClone->Play(-1));
}

} // namespace
