#pragma once
// CPngFile: writes a canvas as an 8-bit RGBA PNG with fixed settings (no time or text chunks), so that the same
// pixels always give the same file.

#include <string>

class CCanvas;

class CPngFile {
public:
    // False with the reason in strError when the file cannot be written.
    static bool Write(const CCanvas& canvas, const std::string& strPath, std::string& strError, int nLevel = 9);

    CPngFile() = delete;
};
