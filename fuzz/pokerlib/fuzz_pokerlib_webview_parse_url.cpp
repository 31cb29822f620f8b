// Web view addresses from layouts, server messages and deep links: ParseUrl on any text (at most 4 KiB) with a
// cache and an application folder holding a few files and a link that leads out of them. The result is the text
// itself (a web or blank page), empty, or "file://" and a path whose real location is inside one of the folders.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "pokerlib/displayobject/webview/WebViewUrl.h"

namespace {

namespace fs = std::filesystem;

const fs::path kRoot = fs::temp_directory_path() / "ktv-fuzz-webview-url";
ktvpokerlib::webview::SUrlFolders g_folders;

bool IsInside(const fs::path& folder, const std::string& strPath)
{
    std::error_code error;
    const fs::path real = fs::canonical(strPath, error);
    const fs::path root = fs::canonical(folder, error);
    if (error)
        return false;
    auto itReal = real.begin();
    for (auto itRoot = root.begin(); itRoot != root.end(); ++itRoot, ++itReal)
        if (itReal == real.end() || *itReal != *itRoot)
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    std::error_code error;
    fs::remove_all(kRoot, error);
    for (const char* pszFile : {"cache/page.html", "cache/sub/a.html", "app/page.html", "app/b.html", "secret"}) {
        fs::create_directories((kRoot / pszFile).parent_path(), error);
        std::ofstream(kRoot / pszFile) << "x";
    }
    fs::create_symlink(kRoot / "secret", kRoot / "cache" / "out.html", error);
    g_folders = {(kRoot / "cache").string().append("/").c_str(), (kRoot / "app").string().c_str()};
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize > 4096)
        return 0;
    const std::string strText(reinterpret_cast<const char*>(pData), nSize);
    const TKtvString<char> url(strText.c_str());
    const std::string strResult(ktvpokerlib::webview::ParseUrl(url, "file://", g_folders));
    if (strResult.empty() || strResult == std::string(url))
        return 0;
    if (strResult.rfind("file://", 0) != 0)
        __builtin_trap();
    const std::string strPath = strResult.substr(7);
    if (!IsInside(kRoot / "cache", strPath) && !IsInside(kRoot / "app", strPath))
        __builtin_trap();
    return 0;
}
