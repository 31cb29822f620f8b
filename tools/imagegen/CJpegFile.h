#pragma once
// CJpegFile: writes a canvas as a baseline JPEG of fixed quality (alpha dropped, no extra markers), so that the
// same pixels always give the same file.

#include <string>

class CCanvas;

class CJpegFile {
public:
    static constexpr int QUALITY = 88;

    // False with the reason in strError when the file cannot be written.
    static bool Write(const CCanvas& canvas, const std::string& strPath, std::string& strError);

    CJpegFile() = delete;
};
