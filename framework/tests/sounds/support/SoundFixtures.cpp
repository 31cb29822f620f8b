/*
 * Makes test sounds in memory and decodes them independently of the providers under test. A
 * synthesised tone goes through the Vorbis or LAME encoder into a byte vector, which tests can
 * join with ID3v2 tags or other bytes, write to a temporary folder or hand to a provider. The
 * library decoders turn the same bytes into reference PCM. Encoder set-up failures throw, while an
 * Ogg stream that cannot be opened gives a result without samples.
 */
#include "framework/tests/sounds/support/SoundFixtures.h"

#include <lame/lame.h>
#include <mpg123.h>
#include <unistd.h>
#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "shared/memory/KtvSanitizerBuild.h"

#if defined(KTV_ASAN_BUILD)
#include <sanitizer/lsan_interface.h>
#endif

namespace soundfixtures {

namespace {

// Debian's libvorbisenc 1.3.7 loses a block of its setup when it encodes more than two channels; allocations made
// while this guard lives are not reported as leaks (the decoders under test are checked as usual).
class CLibraryLeakPause {
public:
    // Disable and enable calls have to balance, so constructor and destructor test the same stored
    // flag. Without KTV_ASAN_BUILD the guard does nothing.
    explicit CLibraryLeakPause(bool bActive) : m_bActive(bActive)
    {
#if defined(KTV_ASAN_BUILD)
        if (m_bActive)
            __lsan_disable();
#endif
    }
    ~CLibraryLeakPause()
    {
#if defined(KTV_ASAN_BUILD)
        if (m_bActive)
            __lsan_enable();
#endif
    }
    // A copy would run the destructor a second time and enable leak checks once too often.
    CLibraryLeakPause(const CLibraryLeakPause&) = delete;
    CLibraryLeakPause& operator=(const CLibraryLeakPause&) = delete;

private:
    bool m_bActive;
};

} // namespace

std::vector<int16_t> SynthesiseTone(const SToneDescription& desc)
{
    // A fraction of a frame is dropped: 0.6 s at 44100 Hz gives 26460 frames. A frame holds one
    // sample per channel, interleaved.
    const size_t nFrames = static_cast<size_t>(desc.dSeconds * desc.nSampleRate);
    std::vector<int16_t> samples(nFrames * static_cast<size_t>(desc.nChannels));
    for (size_t i = 0; i < nFrames; ++i) {
        for (int c = 0; c < desc.nChannels; ++c) {
            // The channels get different pitches so that swapped channels show up in the samples.
            // c / 2 is an integer division: from 440 Hz, channels 0 to 3 get 440, 660, 880 and
            // 1320 Hz.
            const double dFrequency = desc.dFrequency * (c % 2 ? 1.5 : 1.0) * (1.0 + c / 2);
            const double dValue = desc.dAmplitude * std::sin(2.0 * M_PI * dFrequency * static_cast<double>(i) /
                                                             desc.nSampleRate);
            // The cast cuts towards zero, so amplitude 0.5 peaks at 16383. An amplitude above 1
            // would leave the int16_t range.
            samples[i * static_cast<size_t>(desc.nChannels) + static_cast<size_t>(c)] =
                static_cast<int16_t>(dValue * 32767.0);
        }
    }
    return samples;
}

Bytes EncodeOgg(const SToneDescription& desc)
{
    const std::vector<int16_t> samples = SynthesiseTone(desc);
    // Declared before the encoder set-up so that it covers the library's allocations up to the
    // return; mono and stereo stay under the leak check.
    const CLibraryLeakPause leakPause(desc.nChannels > 2);
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, desc.nChannels, desc.nSampleRate, 0.4f) != 0)
        throw std::runtime_error("vorbis_encode_init_vbr failed");
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    // The serial number depends only on the format, 56447 for 44100 Hz stereo, so it does not vary
    // between runs.
    ogg_stream_init(&stream, 12345 + desc.nSampleRate + desc.nChannels);
    Bytes out;
    // The page points into memory that libogg reuses, so header and body are copied out before the
    // next call on the stream.
    auto append = [&out](const ogg_page& page) {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    };
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    ogg_page page;
    // Flushing, rather than waiting for full pages, closes the header pages here, so that audio
    // begins on a fresh page as Vorbis requires.
    while (ogg_stream_flush(&stream, &page) != 0)
        append(page);

    const size_t nFrames = samples.size() / static_cast<size_t>(desc.nChannels);
    const size_t nStep = 1024;
    // The loop makes one extra pass with nCount 0. For 26460 frames it submits 25 blocks of 1024,
    // then 860, then 0.
    for (size_t nDone = 0;; nDone += nStep) {
        const size_t nCount = nDone < nFrames ? std::min(nStep, nFrames - nDone) : 0;
        if (nCount > 0) {
            // The encoder wants one float array per channel, so the interleaved samples are
            // separated and scaled into -1 to just below 1.
            float** ppBuffer = vorbis_analysis_buffer(&dsp, static_cast<int>(nCount));
            for (size_t i = 0; i < nCount; ++i)
                for (int c = 0; c < desc.nChannels; ++c)
                    ppBuffer[c][i] = samples[(nDone + i) * static_cast<size_t>(desc.nChannels) +
                                             static_cast<size_t>(c)] / 32768.0f;
        }
        // A count of 0 tells the encoder that the input has ended, which makes it release the
        // samples it still holds.
        vorbis_analysis_wrote(&dsp, static_cast<int>(nCount));
        // One write can yield no block or several, because the encoder buffers input until a block
        // is complete; hence the loops at each stage.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0)
                    append(page);
            }
        }
        // Tested only after the drain above, so the blocks released by the end mark still reach
        // the stream.
        if (nCount == 0)
            break;
    }
    while (ogg_stream_flush(&stream, &page) != 0)
        append(page);
    // The info goes last, because the dsp state refers to it.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

Bytes EncodeMp3(const SToneDescription& desc, int nKbps)
{
    std::vector<int16_t> samples = SynthesiseTone(desc);
    lame_t pLame = lame_init();
    lame_set_in_samplerate(pLame, desc.nSampleRate);
    // Left unset, LAME may pick a lower output rate for a low bit rate, and the decoded format
    // would no longer match the description.
    lame_set_out_samplerate(pLame, desc.nSampleRate);
    lame_set_num_channels(pLame, desc.nChannels);
    lame_set_mode(pLame, desc.nChannels == 1 ? MONO : JOINT_STEREO);
    lame_set_brate(pLame, nKbps);
    // Without this LAME would put an information frame ahead of the audio frames.
    lame_set_bWriteVbrTag(pLame, 0);
    lame_set_quality(pLame, 5);
    if (lame_init_params(pLame) < 0)
        throw std::runtime_error("lame_init_params failed");
    const int nFrames = static_cast<int>(samples.size() / static_cast<size_t>(desc.nChannels));
    // LAME's worst case is 1.25 bytes per sample frame plus 7200; the further 16384 leave room for
    // the flush. 26460 frames reserve 56659 bytes.
    Bytes out(static_cast<size_t>(nFrames) * 5 / 4 + 7200 + 16384);
    int nWritten = desc.nChannels == 1
                       ? lame_encode_buffer(pLame, samples.data(), samples.data(), nFrames, out.data(),
                                            static_cast<int>(out.size()))
                       : lame_encode_buffer_interleaved(pLame, samples.data(), nFrames, out.data(),
                                                        static_cast<int>(out.size()));
    if (nWritten < 0)
        throw std::runtime_error("lame_encode_buffer failed");
    // The flush writes the frames still buffered directly behind the encoded bytes. The error
    // check has to come first, since a negative count would put the pointer before the buffer.
    nWritten += lame_encode_flush(pLame, out.data() + nWritten, static_cast<int>(out.size()) - nWritten);
    lame_close(pLame);
    out.resize(static_cast<size_t>(nWritten));
    return out;
}

Bytes MakeId3v2Tag(uint32_t nBodySize, bool bFooter, uint32_t nDeclaredSize)
{
    // UINT32_MAX means that the header declares the real body size; another value lets a test
    // declare a size that the data does not have.
    const uint32_t nSize = nDeclaredSize == UINT32_MAX ? nBodySize : nDeclaredSize;
    // The size is stored in four bytes of 7 bits each, so 300 becomes 0, 0, 2, 44 (2 * 128 + 44).
    // It counts neither the header nor the footer: a 300-byte body with both makes a 320-byte tag.
    Bytes header = {'I', 'D', '3', 4, 0, static_cast<unsigned char>(bFooter ? 0x10 : 0),
                    static_cast<unsigned char>((nSize >> 21) & 0x7F), static_cast<unsigned char>((nSize >> 14) & 0x7F),
                    static_cast<unsigned char>((nSize >> 7) & 0x7F), static_cast<unsigned char>(nSize & 0x7F)};
    Bytes tag = header;
    tag.resize(tag.size() + nBodySize, 0);
    if (bFooter) {
        header[0] = '3';
        header[1] = 'D';
        header[2] = 'I';
        tag.insert(tag.end(), header.begin(), header.end());
    }
    return tag;
}

SDecoded DecodeMp3WithLibrary(const Bytes& mp3)
{
    mpg123_init();
    int nError = 0;
    mpg123_handle* pHandle = mpg123_new(nullptr, &nError);
    mpg123_param(pHandle, MPG123_FLAGS, MPG123_QUIET | MPG123_IGNORE_INFOFRAME, 0);
    // The accepted formats are cleared and then set to signed 16-bit in mono or stereo at each
    // supported rate, so that a stream keeps its own rate and channel count.
    mpg123_format_none(pHandle);
    const long* pRates = nullptr;
    size_t nRates = 0;
    mpg123_rates(&pRates, &nRates);
    for (size_t i = 0; i < nRates; ++i)
        mpg123_format(pHandle, pRates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    mpg123_open_feed(pHandle);
    // All data is fed at once. When it is used up, mpg123_read asks for more instead of returning
    // MPG123_OK, and that ends the loop below.
    mpg123_feed(pHandle, mp3.data(), mp3.size());
    SDecoded decoded;
    unsigned char buffer[16384];
    for (;;) {
        size_t nDone = 0;
        const int nResult = mpg123_read(pHandle, buffer, sizeof(buffer), &nDone);
        // Appended before the result is examined, because a call that does not return MPG123_OK
        // can still have delivered bytes.
        decoded.pcm.insert(decoded.pcm.end(), buffer, buffer + nDone);
        // A new format is a notice, not an error. If the format changes midway, the result keeps
        // the last one, while pcm holds the samples of both.
        if (nResult == MPG123_NEW_FORMAT) {
            long nRate = 0;
            int nEncoding = 0;
            mpg123_getformat(pHandle, &nRate, &decoded.nChannels, &nEncoding);
            decoded.nSampleRate = static_cast<int>(nRate);
            continue;
        }
        if (nResult != MPG123_OK)
            break;
    }
    mpg123_delete(pHandle);
    return decoded;
}

namespace {

// The bytes are borrowed and must outlive the reader. nPosition never passes their size, which
// keeps the subtraction in ReadMemory from wrapping.
struct SMemoryReader {
    const Bytes* pData;
    size_t nPosition = 0;
};

// Follows fread: the result counts items, not bytes, and 0 means the end. nSize must not be 0.
size_t ReadMemory(void* pOut, size_t nSize, size_t nCount, void* pSource)
{
    auto* pReader = static_cast<SMemoryReader*>(pSource);
    const size_t nBytes = std::min(nSize * nCount, pReader->pData->size() - pReader->nPosition);
    std::memcpy(pOut, pReader->pData->data() + pReader->nPosition, nBytes);
    pReader->nPosition += nBytes;
    return nBytes / nSize;
}

int SeekMemory(void* pSource, ogg_int64_t nOffset, int nWhence)
{
    auto* pReader = static_cast<SMemoryReader*>(pSource);
    const int64_t nBase = nWhence == SEEK_SET ? 0 : nWhence == SEEK_CUR ? static_cast<int64_t>(pReader->nPosition)
                                                                         : static_cast<int64_t>(pReader->pData->size());
    const int64_t nTarget = nBase + nOffset;
    // The position just past the last byte is allowed, since vorbisfile seeks to the end to learn
    // the length. A refused seek leaves the position unchanged.
    if (nTarget < 0 || nTarget > static_cast<int64_t>(pReader->pData->size()))
        return -1;
    pReader->nPosition = static_cast<size_t>(nTarget);
    return 0;
}

long TellMemory(void* pSource)
{
    return static_cast<long>(static_cast<SMemoryReader*>(pSource)->nPosition);
}

} // namespace

SDecoded DecodeOggWithLibrary(const Bytes& ogg)
{
    SMemoryReader reader{&ogg};
    OggVorbis_File file;
    // There is no close callback, because the caller owns the bytes.
    const ov_callbacks callbacks{&ReadMemory, &SeekMemory, nullptr, &TellMemory};
    SDecoded decoded;
    if (ov_open_callbacks(&reader, &file, nullptr, 0, callbacks) != 0)
        return decoded;
    decoded.nChannels = ov_info(&file, -1)->channels;
    decoded.nSampleRate = static_cast<int>(ov_info(&file, -1)->rate);
    char buffer[8192];
    int nSection = 0;
    for (;;) {
        // The arguments after the buffer size ask for little-endian, 2-byte, signed samples, to
        // compare directly with 16-bit provider output.
        const long nRead = ov_read(&file, buffer, sizeof(buffer), 0, 2, 1, &nSection);
        // A hole is a gap in the stream that decoding can continue after; 0 is the end, and other
        // negative results stop with the samples gathered so far.
        if (nRead == OV_HOLE)
            continue;
        if (nRead <= 0)
            break;
        decoded.pcm.insert(decoded.pcm.end(), buffer, buffer + nRead);
    }
    ov_clear(&file);
    return decoded;
}

Bytes Concat(const Bytes& a, const Bytes& b)
{
    Bytes out = a;
    out.insert(out.end(), b.begin(), b.end());
    return out;
}

std::string MakeTempFolder(const std::string& strTag)
{
    // The process id separates parallel test processes and the atomic counter separates calls
    // within one, so equal tags still get different folders.
    static std::atomic<int> s_nCounter{0};
    const char* pszBase = std::getenv("TMPDIR");
    std::filesystem::path folder = std::filesystem::path(pszBase && *pszBase ? pszBase : "/tmp") /
                                   ("ktv_sound_" + strTag + "_" + std::to_string(getpid()) + "_" +
                                    std::to_string(s_nCounter++));
    std::filesystem::create_directories(folder);
    return folder.string();
}

void WriteFile(const std::string& strPath, const Bytes& data)
{
    std::ofstream file(strPath, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}

// A file that cannot be opened gives an empty result, just like an empty file.
Bytes ReadFile(const std::string& strPath)
{
    std::ifstream file(strPath, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

} // namespace soundfixtures
