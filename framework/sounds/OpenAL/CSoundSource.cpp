/*
 * Plays one sound through one OpenAL source. A Set method connects it to a decoder and MakeBuffers
 * creates the buffers; Play then makes the source and, for a stream, fills two buffers, which
 * ProcessPlay refills in turn as OpenAL finishes them. Stop deletes the source and rewinds the
 * decoder but keeps the buffers for the next play. A source id of 0 means that there is no play,
 * and the calls that need a source test for it first.
 */
#include "framework/sounds/OpenAL/CSoundSource.h"

#include <cstring>

#include "framework/sounds/COggDataProvider.h"
#include "framework/sounds/OpenAL/CSoundOutputPause.h"
#include "framework/sounds/platform/CMP3DataProvider.h"
#include "framework/stage/IStage.h"
#include "shared/files/CKtvFileAccessMode.h"
#include "shared/files/KtvPathFunctions.h"

namespace libzarn {

// The source goes first, because OpenAL refuses to delete a buffer that is still attached to a
// source.
CSoundSource::~CSoundSource()
{
    ReleaseSource();
    if (m_uBuffers[0] != 0)
        alDeleteBuffers(1, &m_uBuffers[0]);
    if (m_uBuffers[1] != 0 && m_uBuffers[1] != m_uBuffers[0])
        alDeleteBuffers(1, &m_uBuffers[1]);
}

int64_t CSoundSource::GetDuration()
{
    return m_spDataProvider ? m_spDataProvider->GetDuration() : 0;
}

ALenum CSoundSource::OpenALFormat(int32_t nBitsPerSample, int32_t nChannels)
{
    if (nBitsPerSample == 16)
        return nChannels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    if (nBitsPerSample == 8 && nChannels == 2)
        return AL_FORMAT_STEREO8;
    return AL_FORMAT_MONO8;
}

// Compares just the three characters after the last full stop, with case: "a.ogg" has its stop at
// 1 and 5 - 1 - 1 = 3 characters left, so it is Ogg, while "a.OGG" gives FORMAT_NONE.
int32_t CSoundSource::FormatTypeOfPath(const TKtvString<char>& strPath)
{
    const auto nDot = strPath.find_last_of('.');
    if (nDot == TKtvString<char>::npos || strPath.size() - nDot - 1 < 3)
        return FORMAT_NONE;
    const std::string strExtension = strPath.substr(nDot + 1, 3);
    if (strExtension == "mp3")
        return FORMAT_MP3;
    if (strExtension == "wav")
        return FORMAT_WAV;
    if (strExtension == "ogg")
        return FORMAT_OGG;
    return FORMAT_NONE;
}

// Null for WAV as well as for a failed decode, so callers treat null as a failure only when the
// type is not WAV.
std::shared_ptr<ISoundDataProvider> CSoundSource::MakeDecoder(int32_t nFormatType,
                                                              const std::shared_ptr<CKtvBlob>& spData,
                                                              const std::shared_ptr<CKtvFile>& spFile)
{
    if (nFormatType == FORMAT_MP3)
        return CMP3DataProvider::Create(spData, spFile);
    if (nFormatType == FORMAT_OGG)
        return COggDataProvider::Create(spData, spFile);
    return {};
}

bool CSoundSource::SetFilename(const TKtvString<char>& strPath, bool bStream)
{
    if (!m_strFilename.empty() || m_spDataProvider || !KtvFileExists(strPath))
        return false;
    const int32_t nFormatType = FormatTypeOfPath(strPath);
    if (nFormatType == FORMAT_NONE)
        return false;
    auto spFile = std::make_shared<CKtvFile>(strPath, CKtvFileAccessMode::READ | CKtvFileAccessMode::BINARY);
    // An empty file holds no sound of any kind.
    if (!spFile->OpenFile() || spFile->GetSize() <= 0)
        return false;
    std::shared_ptr<CKtvBlob> spData;
    if (!bStream) {
        // The read below takes its length as an unsigned int, so a larger size would be cut short
        // by the cast.
        if (static_cast<uint64_t>(spFile->GetSize()) > UINT32_MAX)
            return false;
        spData = std::make_shared<CKtvBlob>(static_cast<unsigned long>(spFile->GetSize()));
        if (spFile->Read(spData->GetData(), static_cast<unsigned int>(spData->GetSize())) != spData->GetSize())
            return false;
        // From here exactly one of spData and spFile is set, as the decoders require.
        spFile.reset();
    }
    std::shared_ptr<ISoundDataProvider> spProvider = MakeDecoder(nFormatType, spData, spFile);
    // A file of a decodable kind that does not decode leaves the sound unconnected.
    if (nFormatType != FORMAT_WAV && !spProvider)
        return false;
    // Members change only after every check has passed, so a failed call leaves the sound
    // unconnected and another attempt is possible.
    m_spSoundData = std::move(spData);
    m_spFile = std::move(spFile);
    m_spDataProvider = std::move(spProvider);
    m_nSoundFormatType = nFormatType;
    m_strFilename = strPath;
    MakeBuffers();
    return true;
}

bool CSoundSource::SetSoundDataBuffer(const CKtvBlob& data, int32_t nFormatType)
{
    if (!m_strFilename.empty() || m_spDataProvider || data.IsEmpty())
        return false;
    if (nFormatType != FORMAT_WAV && nFormatType != FORMAT_MP3 && nFormatType != FORMAT_OGG)
        return false;
    // The decoder goes on reading these bytes during playback, so the sound holds its own blob and
    // does not depend on the caller's.
    auto spData = std::make_shared<CKtvBlob>(data);
    std::shared_ptr<ISoundDataProvider> spProvider = MakeDecoder(nFormatType, spData, nullptr);
    if (nFormatType != FORMAT_WAV && !spProvider)
        return false;
    m_spSoundData = std::move(spData);
    m_spDataProvider = std::move(spProvider);
    m_nSoundFormatType = nFormatType;
    // The marker stands in for a path in the "already connected" test at the top. For WAV, which
    // gets no decoder, the name is the only one of the two tested members that is set.
    m_strFilename = MEMORY_DATA_MARKER;
    MakeBuffers();
    return true;
}

bool CSoundSource::SetRawDataProvider(const std::shared_ptr<ISoundDataProvider>& spProvider)
{
    // A second decoder would orphan the buffers made for the first.
    if (!spProvider || m_spDataProvider)
        return false;
    m_spDataProvider = spProvider;
    m_nSoundFormatType = FORMAT_WAV;
    MakeBuffers();
    return true;
}

// The buffer count doubles as the playing mode for the rest of the class: 0 is not playable, 1 is
// a sound uploaded whole, 2 is a stream.
void CSoundSource::MakeBuffers()
{
    if (!m_spDataProvider || m_nBuffersCount != 0)
        return;
    if (m_spDataProvider->IsStreaming()) {
        alGenBuffers(2, m_uBuffers);
        m_nBuffersCount = 2;
        return;
    }
    alGenBuffers(1, m_uBuffers);
    m_nBuffersCount = 1;
    if (m_uBuffers[0] == 0)
        return;
    const SSoundDataRawFormat format = m_spDataProvider->GetSoundDataRawFormat();
    // alBufferData copies the PCM, so a sound that is not streamed needs a single upload for all
    // its plays.
    alBufferData(m_uBuffers[0], OpenALFormat(format.m_nBitsPerSample, format.m_nChannels),
                 m_spDataProvider->GetRawData(), m_spDataProvider->GetRawDataSize(), format.m_nSampleRate);
}

bool CSoundSource::IsPlaying()
{
    if (m_uSource == 0)
        return false;
    ALint nState = 0;
    alGetSourcei(m_uSource, AL_SOURCE_STATE, &nState);
    return nState == AL_PLAYING;
}

bool CSoundSource::IsPaused()
{
    if (m_uSource == 0)
        return false;
    ALint nState = 0;
    alGetSourcei(m_uSource, AL_SOURCE_STATE, &nState);
    return nState == AL_PAUSED;
}

// Only AL_STOPPED counts as finished. A source prepared but not yet started is in AL_INITIAL and a
// paused one in AL_PAUSED, so neither is taken for ended.
bool CSoundSource::IsFinished()
{
    if (m_uSource == 0)
        return true;
    ALint nState = 0;
    alGetSourcei(m_uSource, AL_SOURCE_STATE, &nState);
    return nState == AL_STOPPED;
}

void CSoundSource::PrepareSource(int64_t llPlayAfterSoundID)
{
    if (m_uSource == 0) {
        ALuint uSource = 0;
        alGenSources(1, &uSource);
        m_uSource = uSource;
        if (m_uSource == 0)
            return;
        // Reported before anything is played on the source, so a paused device is running again by
        // the time alSourcePlay is called.
        CSoundOutputPause::SourceMade();
    }
    // With AL_LOOPING set, OpenAL would repeat the queued buffers and never mark them processed,
    // so ProcessPlay would have nothing to refill.
    const bool bStreaming = m_nBuffersCount == 2;
    if (!bStreaming)
        alSourcei(m_uSource, AL_BUFFER, static_cast<ALint>(m_uBuffers[0]));
    // Streams loop by rewinding their decoder, never by OpenAL.
    alSourcei(m_uSource, AL_LOOPING, m_bLooping && !bStreaming ? AL_TRUE : AL_FALSE);
    ALint nState = 0;
    alGetSourcei(m_uSource, AL_SOURCE_STATE, &nState);
    // A waiting stream is not decoded yet; the later Play(-1) comes through here again and fills
    // it. A paused source keeps its queue, so that playing it continues where it stopped.
    if (llPlayAfterSoundID > 0 || nState == AL_PAUSED || !bStreaming)
        return;
    // Empties the queue left by a play that ran out; OpenAL rejects new data for a buffer that is
    // still queued.
    alSourcei(m_uSource, AL_BUFFER, 0);
    for (int i = 0; i < 2; ++i) {
        // A short sound may fit into the first buffer; the second then gets 0 bytes and stays out
        // of the queue.
        if (StreamStep(m_uBuffers[i], i) > 0)
            alSourceQueueBuffers(m_uSource, 1, &m_uBuffers[i]);
    }
}

// Called once for an immediate play and twice for a waiting one: Play(7) makes the source and sets
// its gain without starting it, and Play(-1) later finds it not playing, passes the first check
// and starts it.
bool CSoundSource::Play(int64_t llPlayAfterSoundID)
{
    if (!m_spDataProvider || m_nBuffersCount == 0 || IsPlaying())
        return false;
    m_llPlayAfterSoundID = llPlayAfterSoundID;
    PrepareSource(llPlayAfterSoundID);
    if (m_uSource == 0)
        return false;
    // A play tied to a window starts muted; the next ProcessPlay raises the gain if that window is
    // in front and the stage is visible.
    ApplyGain(m_pPlayWindow ? 0.0f : GetPlayingRealVolume());
    if (llPlayAfterSoundID < 1)
        alSourcePlay(m_uSource);
    return true;
}

// Remembers the gain so that ProcessPlay can skip the OpenAL call when nothing has changed.
void CSoundSource::ApplyGain(float fGain)
{
    alSourcef(m_uSource, AL_GAIN, fGain);
    m_fAppliedGain = fGain;
}

// Fills one buffer with the next PCM and returns its byte count; 0 means that there is nothing to
// queue.
int32_t CSoundSource::StreamStep(ALuint uBuffer, int nIndex)
{
    if (!m_spDataProvider || m_uSource == 0 || uBuffer == 0)
        return 0;
    ISoundDataProvider& provider = *m_spDataProvider;
    int32_t nBytes = provider.StreamRawData(STREAM_BUFFER_BYTES);
    if (nBytes == 0) {
        if (!m_bLooping)
            return 0;
        // The stream was already at its end, so a looping sound rewinds and tries once more. A
        // second 0 means that the start delivers nothing either, and giving up avoids an endless
        // loop.
        provider.Seek(0.0f);
        nBytes = provider.StreamRawData(STREAM_BUFFER_BYTES);
        if (nBytes == 0)
            return 0;
    }
    std::vector<unsigned char>& vecStaging = m_vecStreamBuffers[nIndex];
    // Copied out because the next StreamRawData replaces the decoder's raw data. The format is
    // read here too, before the rewind below can change it.
    vecStaging.assign(provider.GetRawData(), provider.GetRawData() + nBytes);
    const SSoundDataRawFormat format = provider.GetSoundDataRawFormat();
    if (provider.IsEndOfStream() && m_bLooping) {
        // The buffer is completed from the start, so the loop point has no gap.
        provider.Seek(0.0f);
        // If the buffer size were 1000 and 300 bytes were left, this would ask for 700 from the
        // start. It rewinds once per call: a clip of 300 bytes in all would give a buffer of 600.
        // An OpenAL buffer has a single format, so the addition must match the first part.
        const int32_t nMore = provider.StreamRawData(STREAM_BUFFER_BYTES - nBytes);
        if (nMore > 0 && provider.GetSoundDataRawFormat() == format)
            vecStaging.insert(vecStaging.end(), provider.GetRawData(), provider.GetRawData() + nMore);
    }
    alBufferData(uBuffer, OpenALFormat(format.m_nBitsPerSample, format.m_nChannels), vecStaging.data(),
                 static_cast<ALsizei>(vecStaging.size()), format.m_nSampleRate);
    return static_cast<int32_t>(vecStaging.size());
}

void CSoundSource::ProcessPlay(void* pForegroundWindow)
{
    if (!m_spDataProvider || m_uSource == 0)
        return;
    // A play without a window is always audible, whatever its stage; with one, both the stage and
    // the window in front count.
    const bool bAudible = m_pPlayWindow == nullptr || (m_bStageVisible && m_pPlayWindow == pForegroundWindow);
    if (bAudible) {
        const float fGain = GetPlayingRealVolume();
        if (fGain != m_fAppliedGain)
            ApplyGain(fGain);
    } else if (m_fAppliedGain != 0.0f) {
        ApplyGain(0.0f);
    }
    if (m_nBuffersCount != 2)
        return;
    ALint nProcessed = 0;
    alGetSourcei(m_uSource, AL_BUFFERS_PROCESSED, &nProcessed);
    // Handles up to two finished buffers per step: with 2 processed both conditions hold and two
    // are refilled, with 1 only the second does. The oldest leaves the queue first and goes back
    // to its end, which keeps the PCM in order.
    if (nProcessed >= 2)
        RefillProcessedBuffer();
    if (nProcessed >= 1)
        RefillProcessedBuffer();
}

void CSoundSource::SetPlayStage(const std::shared_ptr<IStage>& spStage)
{
    m_wpPlayStage = spStage;
    m_bStageVisible = !spStage || spStage->GetVisible();
}

std::shared_ptr<IStage> CSoundSource::UpdateStageVisibility()
{
    // The local reference keeps the stage alive through the GetVisible call, even if its last
    // owner lets go meanwhile.
    std::shared_ptr<IStage> spStage = m_wpPlayStage.lock();
    m_bStageVisible = !spStage || spStage->GetVisible();
    return spStage;
}

void CSoundSource::RefillProcessedBuffer()
{
    ALuint uBuffer = 0;
    alSourceUnqueueBuffers(m_uSource, 1, &uBuffer);
    // The id stays 0 when the unqueue fails, and there is then no buffer to fill.
    if (uBuffer == 0)
        return;
    const int nIndex = uBuffer == m_uBuffers[0] ? 0 : 1;
    // At the end of the data the buffer is left out. The queue then drains, OpenAL stops the
    // source, and IsFinished turns true.
    if (StreamStep(uBuffer, nIndex) > 0)
        alSourceQueueBuffers(m_uSource, 1, &uBuffer);
}

// Stopping comes before detaching, since OpenAL does not allow AL_BUFFER to change on a playing
// source. Clearing the id makes a second call do nothing, so each SourceMade is matched by at most
// one SourceDeleted.
void CSoundSource::ReleaseSource()
{
    if (m_uSource == 0)
        return;
    alSourceStop(m_uSource);
    alSourcei(m_uSource, AL_BUFFER, 0);
    alDeleteSources(1, &m_uSource);
    m_uSource = 0;
    CSoundOutputPause::SourceDeleted();
}

bool CSoundSource::Stop()
{
    if (m_uSource == 0)
        return false;
    ReleaseSource();
    // The decoder has run ahead of what was heard; without the rewind the next play would start
    // from there.
    if (m_spDataProvider)
        m_spDataProvider->Seek(0.0f);
    return true;
}

bool CSoundSource::Pause(bool bPause)
{
    if (bPause && IsPlaying()) {
        alSourcePause(m_uSource);
        return true;
    }
    // Continues only a source that is really paused, so a play still waiting for its turn cannot
    // be started this way.
    if (!bPause && IsPaused()) {
        alSourcePlay(m_uSource);
        return true;
    }
    return false;
}

std::shared_ptr<ISound> CSoundSource::Clone()
{
    auto spClone = std::make_shared<CSoundSource>();
    spClone->m_fVolume = m_fVolume.load();
    spClone->m_strFilename = m_strFilename;
    spClone->m_nSoundFormatType = m_nSoundFormatType;
    spClone->m_spSoundData = m_spSoundData;
    spClone->m_spFile = m_spFile;
    if (m_nSoundFormatType == FORMAT_MP3 || m_nSoundFormatType == FORMAT_OGG) {
        // The encoded bytes or the open file are shared, but the clone gets a decoder of its own,
        // because the position in the stream belongs to the decoder. The blob is passed only when
        // there is no file, which keeps to one source of data.
        spClone->m_spDataProvider = MakeDecoder(m_nSoundFormatType, m_spFile ? nullptr : m_spSoundData, m_spFile);
        spClone->MakeBuffers();
    }
    return spClone;
}

} // namespace libzarn
