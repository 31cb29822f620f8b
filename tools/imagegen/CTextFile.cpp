/*
 * Writes the text to a ".tmp" neighbour and renames it over the target only once the write
 * succeeded.
 */
#include "tools/imagegen/CTextFile.h"

#include <filesystem>
#include <fstream>

bool CTextFile::Write(const std::string& strText, const std::string& strPath, std::string& strError)
{
    std::error_code ec;
    // A failure here is not reported itself; the write below then fails.
    std::filesystem::create_directories(std::filesystem::path(strPath).parent_path(), ec);
    const std::string strTemp = strPath + ".tmp";
    {
        // The block closes the stream before the rename.
        std::ofstream out(strTemp, std::ios::binary | std::ios::trunc);
        out << strText;
        if (!out.flush()) {
            strError = "cannot write " + strTemp;
            return false;
        }
    }
    std::filesystem::rename(strTemp, strPath, ec);
    if (ec) {
        strError = "cannot rename " + strTemp + ": " + ec.message();
        return false;
    }
    return true;
}
