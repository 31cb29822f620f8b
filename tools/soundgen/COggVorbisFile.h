#pragma once
// Writes mono samples as an Ogg Vorbis file with fixed encoder settings and a fixed stream serial number, so that
// the same samples give the same bytes.

#include <string>
#include <vector>

class COggVorbisFile {
public:
    // False with the reason in strError when the encoder or the file fails.
    static bool Write(const std::vector<float>& vecSamples, int nSampleRate, const std::string& strPath,
                      std::string& strError);
};
