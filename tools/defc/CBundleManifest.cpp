/*
 * Builds the JSON text by hand: each folder directly under "assets" becomes one entry that holds
 * its files and their digests. Folders and files are first gathered into vectors and sorted, so
 * the text does not depend on the order in which the file system lists them. The text is appended
 * to while files are still being read, so the caller may use it only when Build returns true.
 */
#include "tools/defc/CBundleManifest.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "shared/files/CKtvFile.h"

namespace fs = std::filesystem;

namespace {

std::string Quote(const std::string& s)
{
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

} // namespace

bool CBundleManifest::Build(const std::string& strBundleFolder, std::string& strJson, std::string& strError)
{
    const fs::path assets = fs::path(strBundleFolder) / "assets";
    std::error_code ec;
    // With an error code the test gives false for a missing path instead of throwing.
    if (!fs::is_directory(assets, ec)) {
        strError = assets.string() + " is not a folder";
        return false;
    }
    std::vector<fs::path> vecGroups;
    for (const fs::directory_entry& entry : fs::directory_iterator(assets, ec)) {
        // Files lying directly in "assets" belong to no group and are left out.
        if (entry.is_directory())
            vecGroups.push_back(entry.path());
    }
    std::sort(vecGroups.begin(), vecGroups.end());
    strJson = "{";
    bool bFirstGroup = true;
    for (const fs::path& group : vecGroups) {
        std::vector<fs::path> vecFiles;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(group, ec)) {
            if (entry.is_regular_file())
                vecFiles.push_back(entry.path());
        }
        std::sort(vecFiles.begin(), vecFiles.end());
        const std::string strName = group.filename().string();
        strJson += std::string(bFirstGroup ? "" : ",") + "\n  " + Quote(strName) + ": {\"folder\": " + Quote(strName) +
                   ", \"files\": [";
        bFirstGroup = false;
        for (size_t i = 0; i < vecFiles.size(); ++i) {
            TKtvString<char> strDigest;
            if (!CKtvFile::GetFileMD5(TKtvString<char>(vecFiles[i].string().c_str()), strDigest)) {
                strError = vecFiles[i].string() + " cannot be read";
                return false;
            }
            // The path is relative to the group and uses forward slashes on every platform:
            // assets/startup/language/en_US.txt is listed as language/en_US.txt.
            strJson += std::string(i ? "," : "") + "\n    {\"file\": " +
                       Quote(vecFiles[i].lexically_relative(group).generic_string()) +
                       ", \"csum\": " + Quote(strDigest.c_str()) + ", \"mandatory\": true}";
        }
        strJson += "\n  ]}";
    }
    strJson += "\n}\n";
    if (ec) {
        strError = ec.message();
        return false;
    }
    return true;
}
