#pragma once
// CTextFile: writes a generated text file (an atlas description) through a temporary file and a rename, so a
// reader never sees half of it.

#include <string>

class CTextFile {
public:
    // False with the reason in strError when the file cannot be written.
    static bool Write(const std::string& strText, const std::string& strPath, std::string& strError);

    CTextFile() = delete;
};
