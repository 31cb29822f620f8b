#pragma once
// The MP3 decoder: skips the ID3v2 tags at the start, then decodes frame by frame into 16-bit PCM. The first frame,
// decoded when the stream opens (and again at each rewind) to learn the format, is delivered first, so a start or a
// loop loses no audio. Every call into the frame decoder of every instance is serialised by one lock.

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include <standin/mp3.h>

#include "framework/sounds/CEncodedSoundData.h"
#include "framework/sounds/ISoundDataProvider.h"

namespace libzarn {

class CMP3DataProvider : public ISoundDataProvider {
public:
    // Exactly one of the two is set. Null when no audio frame is found after the tags.
    static std::shared_ptr<CMP3DataProvider> Create(std::shared_ptr<CKtvBlob> spData, std::shared_ptr<CKtvFile> spFile);
    ~CMP3DataProvider() override;
    CMP3DataProvider(const CMP3DataProvider&) = delete;
    CMP3DataProvider& operator=(const CMP3DataProvider&) = delete;

    int64_t GetDuration() override { return 0; }
    SSoundDataRawFormat GetSoundDataRawFormat() override { return m_format; }
    bool IsFileStreaming() override { return m_data.IsFile(); }
    const unsigned char* GetRawData() override { return m_vecRawData.data(); }
    int32_t GetRawDataSize() override { return m_nRawDataSize; }
    bool IsStreaming() override { return true; }
    bool IsEndOfStream() override { return m_bEndOfStream && PendingBytes() == 0; }
    // Any value rewinds to the start.
    void Seek(float fSeconds) override;
    // Whole frames while another one still fits; a chunk ends early where the format changes.
    int32_t StreamRawData(int32_t nBytes) override;

    // The byte position in the encoded data, for tests.
    int64_t GetPosition() const { return m_nPosition; }

private:
    explicit CMP3DataProvider(CEncodedSoundData data);
    // Skips the tags and decodes the first frame into the pending PCM; false when there is no audio frame.
    bool HeaderStep();
    // Decodes the frame at the position into the pending PCM; false when none was decoded.
    bool FrameStep();
    size_t PendingBytes() const { return m_vecPending.size() - m_nPendingOffset; }
    // The encoded bytes from the position: the rest of the memory, or a window read from the file.
    const unsigned char* EncodedAt(int64_t nPosition, int& nAvailable);

    CEncodedSoundData m_data;
    SSoundDataRawFormat m_format;
    std::vector<unsigned char> m_vecRawData;
    int32_t m_nRawDataSize = 0;
    int64_t m_nPosition = 0;
    bool m_bEndOfStream = false;
    standin::mp3::Decoder* m_pDecoder = nullptr;
    standin::mp3::FrameInfo m_info;
    // The decoded frame not yet delivered, and its format.
    std::vector<unsigned char> m_vecPending;
    size_t m_nPendingOffset = 0;
    SSoundDataRawFormat m_pendingFormat;
    // Encoded bytes read ahead from the file, starting at m_nWindowStart.
    std::vector<unsigned char> m_vecWindow;
    int64_t m_nWindowStart = 0;

    static std::recursive_mutex ms_mutexMP3LibAccess;
};

} // namespace libzarn
