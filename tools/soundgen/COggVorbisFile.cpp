/*
 * Encodes a vector of float samples as a one-channel Ogg Vorbis file in a single call. Samples
 * pass in blocks through the encoder's analysis buffer, Drain turns finished blocks into packets
 * and pages, and WritePage puts those on disk. SEncoder holds the library state they share and
 * releases it on every return.
 */
#include "tools/soundgen/COggVorbisFile.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include <vorbis/vorbisenc.h>

namespace {

constexpr int kSerialNumber = 0x4b545653;
constexpr float kQuality = 0.4f;
// Samples handed over per round, not the codec's own block size.
constexpr long kBlock = 1024;

// The encoder's state, released in reverse order of its making.
struct SEncoder {
    vorbis_info info{};
    // Zeroed because the destructor clears it even when the settings were refused before
    // vorbis_comment_init ran.
    vorbis_comment comment{};
    vorbis_dsp_state dsp{};
    vorbis_block block{};
    ogg_stream_state stream{};
    bool bDsp = false;
    ~SEncoder()
    {
        if (bDsp) {
            ogg_stream_clear(&stream);
            vorbis_block_clear(&block);
            vorbis_dsp_clear(&dsp);
        }
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
};

bool WritePage(std::FILE* pFile, const ogg_page& page)
{
    return std::fwrite(page.header, 1, static_cast<size_t>(page.header_len), pFile) ==
               static_cast<size_t>(page.header_len) &&
           std::fwrite(page.body, 1, static_cast<size_t>(page.body_len), pFile) == static_cast<size_t>(page.body_len);
}

// Hands the encoder's finished blocks to the stream and writes the full pages.
bool Drain(SEncoder& enc, std::FILE* pFile)
{
    ogg_packet packet;
    ogg_page page;
    while (vorbis_analysis_blockout(&enc.dsp, &enc.block) == 1) {
        // No packet is taken here: the bitrate calls below deliver it.
        vorbis_analysis(&enc.block, nullptr);
        vorbis_bitrate_addblock(&enc.block);
        while (vorbis_bitrate_flushpacket(&enc.dsp, &packet)) {
            ogg_stream_packetin(&enc.stream, &packet);
            // Yields a page only once enough data has gathered; the rest waits in the stream for a
            // later call or the final flush.
            while (ogg_stream_pageout(&enc.stream, &page))
                if (!WritePage(pFile, page))
                    return false;
        }
    }
    return true;
}

} // namespace

bool COggVorbisFile::Write(const std::vector<float>& vecSamples, int nSampleRate, const std::string& strPath,
                           std::string& strError)
{
    SEncoder enc;
    vorbis_info_init(&enc.info);
    if (vorbis_encode_init_vbr(&enc.info, 1, nSampleRate, kQuality) != 0) {
        strError = "the Vorbis encoder refused its settings";
        return false;
    }
    vorbis_comment_init(&enc.comment);
    vorbis_analysis_init(&enc.dsp, &enc.info);
    vorbis_block_init(&enc.dsp, &enc.block);
    ogg_stream_init(&enc.stream, kSerialNumber);
    enc.bDsp = true;
    // Opened after the settings are accepted, so a refusal leaves an existing file untouched.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(strPath.c_str(), "wb"), &std::fclose);
    if (!file) {
        strError = "cannot write " + strPath;
        return false;
    }
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&enc.dsp, &enc.comment, &header, &comments, &codebooks);
    ogg_stream_packetin(&enc.stream, &header);
    ogg_stream_packetin(&enc.stream, &comments);
    ogg_stream_packetin(&enc.stream, &codebooks);
    ogg_page page;
    bool bOk = true;
    // Flushing forces the three headers out now, so that audio starts on a fresh page as the
    // Vorbis mapping demands.
    while (bOk && ogg_stream_flush(&enc.stream, &page))
        bOk = WritePage(file.get(), page);
    for (size_t nDone = 0; bOk && nDone < vecSamples.size();) {
        // The last block may be short: 2205 samples go as 1024, 1024 and 157.
        const long nCount = static_cast<long>(std::min<size_t>(kBlock, vecSamples.size() - nDone));
        float** ppBuffer = vorbis_analysis_buffer(&enc.dsp, static_cast<int>(nCount));
        for (long i = 0; i < nCount; ++i)
            ppBuffer[0][i] = vecSamples[nDone + static_cast<size_t>(i)];
        vorbis_analysis_wrote(&enc.dsp, static_cast<int>(nCount));
        nDone += static_cast<size_t>(nCount);
        bOk = Drain(enc, file.get());
    }
    // A count of zero tells the encoder that the input has ended, so the next Drain gets the
    // remaining blocks, the last one marked as end of stream.
    vorbis_analysis_wrote(&enc.dsp, 0);
    bOk = bOk && Drain(enc, file.get());
    while (bOk && ogg_stream_flush(&enc.stream, &page))
        bOk = WritePage(file.get(), page);
    if (!bOk)
        strError = "cannot write " + strPath;
    return bOk;
}
