#pragma once
// The Ogg Vorbis decoder: vorbisfile reads the encoded bytes (memory or an open file) through callbacks, and
// StreamRawData hands out signed 16-bit little-endian PCM in chunks. Streams of more than two channels are refused.

#include <vorbis/vorbisfile.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/sounds/CEncodedSoundData.h"
#include "framework/sounds/ISoundDataProvider.h"

namespace libzarn {

class COggDataProvider : public ISoundDataProvider {
public:
    // Exactly one of the two is set. Null when vorbisfile cannot open the data, or the stream has more than two
    // channels or no sample rate.
    static std::shared_ptr<COggDataProvider> Create(std::shared_ptr<CKtvBlob> spData, std::shared_ptr<CKtvFile> spFile);
    ~COggDataProvider() override;
    COggDataProvider(const COggDataProvider&) = delete;
    COggDataProvider& operator=(const COggDataProvider&) = delete;

    int64_t GetDuration() override { return m_nDuration; }
    SSoundDataRawFormat GetSoundDataRawFormat() override { return m_format; }
    bool IsFileStreaming() override { return m_data.IsFile(); }
    const unsigned char* GetRawData() override { return m_vecRawData.data(); }
    int32_t GetRawDataSize() override { return m_nRawDataSize; }
    bool IsStreaming() override { return true; }
    bool IsEndOfStream() override { return m_bEndOfStream && m_vecPending.empty(); }
    void Seek(float fSeconds) override;
    // Ends the stream at its end, at an error, and after more than 16 holes in a row. A chunk ends early where the
    // format changes (a chained stream); the rest follows in the next chunk.
    int32_t StreamRawData(int32_t nBytes) override;

private:
    explicit COggDataProvider(CEncodedSoundData data);
    bool Open();
    // False when the format cannot be played.
    static bool ReadFormat(const vorbis_info* pInfo, SSoundDataRawFormat& format);

    static size_t ReadCallback(void* pOut, size_t nSize, size_t nCount, void* pSource);
    static int SeekCallback(void* pSource, ogg_int64_t nOffset, int nWhence);
    static int CloseCallback(void* pSource);
    static long TellCallback(void* pSource);

    CEncodedSoundData m_data;
    SSoundDataRawFormat m_format;
    std::vector<unsigned char> m_vecRawData;
    int32_t m_nRawDataSize = 0;
    bool m_bEndOfStream = false;
    OggVorbis_File m_vorbisFile{};
    bool m_bOpen = false;
    int64_t m_nPosition = 0;
    // The logical stream of the last read; -1 before the first read after opening or seeking.
    int m_nCurrentSection = -1;
    int64_t m_nDuration = 0;
    // PCM of another format, read at the end of the last chunk, that starts the next one.
    std::vector<unsigned char> m_vecPending;
    SSoundDataRawFormat m_pendingFormat;
};

} // namespace libzarn
