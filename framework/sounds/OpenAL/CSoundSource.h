#pragma once
// One playable sound over OpenAL: encoded data with its decoder, an OpenAL source made on the first play, one whole
// buffer or two streaming buffers refilled in turn, and the settings of the current play. Connected once, played
// any number of times; every call but SetVolume runs under the sounds manager's lock. The audio thread never reads
// or owns the play's stage: the main thread hands its visibility over once a frame.

#include <AL/al.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/sounds/ISound.h"
#include "framework/sounds/ISoundDataProvider.h"
#include "framework/sounds/ISoundInternal.h"
#include "shared/files/CKtvBlob.h"
#include "shared/files/CKtvFile.h"
#include "shared/text/TKtvString.h"

namespace libzarn {

class IStage;

class CSoundSource : public ISound, public ISoundInternal {
public:
    static constexpr int32_t FORMAT_NONE = -1;
    static constexpr int32_t FORMAT_WAV = 0;
    static constexpr int32_t FORMAT_MP3 = 1;
    static constexpr int32_t FORMAT_OGG = 2;
    // PCM bytes decoded into one streaming buffer: half a second of 44.1 kHz 16-bit stereo.
    static constexpr int32_t STREAM_BUFFER_BYTES = 88200;
    // The file name of a sound connected to bytes in memory.
    static constexpr const char* MEMORY_DATA_MARKER = "<memory>";

    CSoundSource() = default;
    ~CSoundSource() override;
    CSoundSource(const CSoundSource&) = delete;
    CSoundSource& operator=(const CSoundSource&) = delete;

    int64_t GetDuration() override;
    void SetVolume(float fVolume) override { m_fVolume = fVolume; }

    bool SetFilename(const TKtvString<char>& strPath, bool bStream) override;
    bool SetSoundDataBuffer(const CKtvBlob& data, int32_t nFormatType) override;
    bool SetRawDataProvider(const std::shared_ptr<ISoundDataProvider>& spProvider) override;
    bool IsPlaying() override;
    bool IsPaused() override;
    bool Play(int64_t llPlayAfterSoundID) override;
    bool Stop() override;
    bool Pause(bool bPause) override;
    bool IsLooping() override { return m_bLooping; }
    void SetLooping(bool bLooping) override { m_bLooping = bLooping; }
    void SetPlayingVolume(float fVolume) override { m_fPlayingVolume = fVolume; }
    float GetPlayingRealVolume() override { return m_fPlayingVolume * m_fVolume; }
    bool IsFinished() override;
    void ProcessPlay(void* pForegroundWindow) override;
    int64_t GetSystemInternalID() override { return m_llSystemInternalID; }
    void SetSystemInternalID(int64_t llID) override { m_llSystemInternalID = llID; }
    int64_t GetPlayAfterSoundID() override { return m_llPlayAfterSoundID; }
    void* GetPlayWindow() override { return m_pPlayWindow; }
    void SetPlayWindow(void* pWindow) override { m_pPlayWindow = pWindow; }
    void SetPlayStage(const std::shared_ptr<IStage>& spStage) override;
    std::shared_ptr<IStage> UpdateStageVisibility() override;
    std::shared_ptr<ISound> Clone() override;

    // For tests and diagnostics.
    int32_t GetSoundFormatType() const { return m_nSoundFormatType; }
    ALuint GetOpenALSource() const { return m_uSource; }
    int32_t GetBuffersCount() const { return m_nBuffersCount; }
    const std::shared_ptr<ISoundDataProvider>& GetDataProvider() const { return m_spDataProvider; }
    // The PCM last given to streaming buffer 0 or 1.
    const std::vector<unsigned char>& GetStreamBuffer(int nIndex) const { return m_vecStreamBuffers[nIndex & 1]; }

    // The OpenAL format of PCM with these bits and channels.
    static ALenum OpenALFormat(int32_t nBitsPerSample, int32_t nChannels);
    // The format type of a path ("mp3", "wav", "ogg" as the first three characters after the last full stop,
    // letter case kept), or FORMAT_NONE.
    static int32_t FormatTypeOfPath(const TKtvString<char>& strPath);

private:
    // A decoder of the format over the bytes or the file; null for WAV or when the data cannot be decoded.
    static std::shared_ptr<ISoundDataProvider> MakeDecoder(int32_t nFormatType, const std::shared_ptr<CKtvBlob>& spData,
                                                           const std::shared_ptr<CKtvFile>& spFile);
    void MakeBuffers();
    void PrepareSource(int64_t llPlayAfterSoundID);
    // Decodes the next chunk into the buffer (index 0 or 1); a looping sound continues from the start without a
    // gap. Returns the bytes given to OpenAL, 0 when none.
    int32_t StreamStep(ALuint uBuffer, int nIndex);
    void RefillProcessedBuffer();
    void ApplyGain(float fGain);
    void ReleaseSource();

    TKtvString<char> m_strFilename;
    int32_t m_nSoundFormatType = FORMAT_NONE;
    std::atomic<float> m_fVolume{1.0f};
    float m_fPlayingVolume = 1.0f;
    bool m_bLooping = false;
    int64_t m_llSystemInternalID = -1;
    int64_t m_llPlayAfterSoundID = -1;
    void* m_pPlayWindow = nullptr;
    // Read and locked by the main thread only; the audio thread reads the visibility handed over.
    std::weak_ptr<IStage> m_wpPlayStage;
    std::atomic<bool> m_bStageVisible{true};
    std::shared_ptr<CKtvBlob> m_spSoundData;
    std::shared_ptr<CKtvFile> m_spFile;
    std::shared_ptr<ISoundDataProvider> m_spDataProvider;
    std::vector<unsigned char> m_vecStreamBuffers[2];
    int32_t m_nBuffersCount = 0;
    ALuint m_uSource = 0;
    ALuint m_uBuffers[2] = {0, 0};
    float m_fAppliedGain = -1.0f;
};

} // namespace libzarn
