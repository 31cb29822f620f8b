#pragma once
// MPEG audio frame decoding for the client's MP3 sources: a decoder is fed the encoded bytes from its current
// position and decodes exactly one frame per call into 16-bit PCM, reporting how many bytes it used. The ID3v2
// helper measures a tag at the start of some bytes. A decoder belongs to one thread at a time.

#include <cstddef>
#include <cstdint>

namespace standin::mp3 {

// The largest PCM output of one frame: 1152 samples of two 16-bit channels.
inline constexpr int kMaxFramePcmBytes = 4608;

struct FrameInfo {
    int sample_rate = 0;
    int channels = 0;
    // PCM bytes written for the decoded frame; 0 when no whole frame was found.
    int audio_bytes = 0;
};

struct Decoder;

// A new decoder at the start of a stream; null when it cannot be made.
Decoder* mp3_create();

// Decodes the first whole frame in the bytes. pcm has room for kMaxFramePcmBytes. The result is the count of bytes
// used: the junk skipped before the frame plus the frame. Without a whole frame every byte is used and
// info->audio_bytes is 0. A frame the decoder cannot make sense of still yields its length of silence, so a damaged
// frame keeps the timing of the stream. Only input that follows the previous call's used bytes gives continuous
// audio (later frames may borrow data from earlier ones).
int mp3_decode(Decoder* pDecoder, const uint8_t* pIn, int nBytes, int16_t* pPcm, FrameInfo* pInfo);

void mp3_done(Decoder* pDecoder);

// The full size of the ID3v2 tag at the start of the bytes (header, body and footer), or 0 when the bytes (at least
// 10 of them) do not start with a well-formed tag header. The size may reach past the given bytes.
size_t id3v2_tag_size(const uint8_t* pBytes, size_t nBytes);

} // namespace standin::mp3
