#pragma once
// Sound fixtures made at run time: tones encoded to Ogg Vorbis (libvorbisenc) and MP3 (libmp3lame), ID3v2 tags,
// reference decodes with the bare libraries, and small file helpers. Shared by the tests and the benchmark.

#include <cstdint>
#include <string>
#include <vector>

namespace soundfixtures {

using Bytes = std::vector<unsigned char>;

struct SToneDescription {
    int nChannels = 2;
    int nSampleRate = 44100;
    double dSeconds = 0.5;
    double dFrequency = 440.0;
    double dAmplitude = 0.5;
};

// Interleaved signed 16-bit samples of a sine (the right channel a fifth above the left).
std::vector<int16_t> SynthesiseTone(const SToneDescription& desc);
Bytes EncodeOgg(const SToneDescription& desc);
// Constant bit rate, no info frame.
Bytes EncodeMp3(const SToneDescription& desc, int nKbps = 128);
// An ID3v2.4 tag with a body of nBodySize zero bytes (a declared size may differ), optionally with a footer.
Bytes MakeId3v2Tag(uint32_t nBodySize, bool bFooter, uint32_t nDeclaredSize = UINT32_MAX);

// The PCM (signed 16-bit little-endian bytes) of a whole stream decoded by the bare libraries, and its format.
struct SDecoded {
    Bytes pcm;
    int nChannels = 0;
    int nSampleRate = 0;
};
SDecoded DecodeMp3WithLibrary(const Bytes& mp3);
SDecoded DecodeOggWithLibrary(const Bytes& ogg);

Bytes Concat(const Bytes& a, const Bytes& b);
// A fresh folder under the test temp folder, and writing or reading a whole file.
std::string MakeTempFolder(const std::string& strTag);
void WriteFile(const std::string& strPath, const Bytes& data);
Bytes ReadFile(const std::string& strPath);

} // namespace soundfixtures
