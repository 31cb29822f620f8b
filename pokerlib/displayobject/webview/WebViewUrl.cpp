// Resolution of web view addresses and their origins.

#include "pokerlib/displayobject/webview/WebViewUrl.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

#include "shared/files/CKtvPathResolver.h"

namespace ktvpokerlib::webview {

namespace {

using Str = TKtvString<char>;
constexpr const char* BLANKS_AND_SLASHES = " \t\r\n/";

bool HasParentPart(std::string_view path)
{
    size_t nStart = 0;
    while (nStart <= path.size()) {
        const size_t nEnd = std::min(path.find('/', nStart), path.size());
        if (path.substr(nStart, nEnd - nStart) == "..")
            return true;
        nStart = nEnd + 1;
    }
    return false;
}

bool HasControlCharacter(std::string_view text)
{
    return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

// The full path of the file inside the folder, or empty when there is none or it would lie outside.
Str FileInside(Str strFolder, const Str& strPath)
{
    strFolder.TrimRight(BLANKS_AND_SLASHES);
    if (strFolder.empty() || strPath.empty() || HasParentPart(strPath) || HasControlCharacter(strPath))
        return Str();
    const Str strFull = strFolder + "/" + strPath;
    std::error_code error;
    const std::filesystem::path real = std::filesystem::canonical(std::string(strFull), error);
    if (error || !std::filesystem::is_regular_file(real, error))
        return Str();
    const std::filesystem::path root = std::filesystem::canonical(std::string(strFolder), error);
    if (error)
        return Str();
    const auto [itRoot, itReal] = std::mismatch(root.begin(), root.end(), real.begin(), real.end());
    if (itRoot != root.end())
        return Str();
    return strFull;
}

} // namespace

SUrlFolders DefaultUrlFolders()
{
    const CKtvPathResolver& resolver = CKtvPathResolver::Instance();
    return {resolver.GetCacheFolder(), resolver.GetAppFolder()};
}

Str ParseUrl(const Str& url, const Str& prefix, const SUrlFolders& folders)
{
    std::vector<Str> vecTokens;
    url.Tokenize(vecTokens, ":");
    if (vecTokens.empty())
        return Str();
    Str strPath = vecTokens.back();
    strPath.TrimLeft(BLANKS_AND_SLASHES);
    strPath.TrimRight(BLANKS_AND_SLASHES);
    for (size_t i = 0; i + 1 < vecTokens.size(); ++i) {
        const Str& strScheme = vecTokens[i];
        if (strScheme == "http" || strScheme == "https" || strScheme == "about")
            return url;
        if (strScheme != "cache" && strScheme != "app")
            break;
        const Str strFile = FileInside(strScheme == "cache" ? folders.strCache : folders.strApp, strPath);
        if (!strFile.empty())
            return prefix + strFile;
    }
    return Str();
}

Str ParseUrl(const Str& url, const Str& prefix)
{
    return ParseUrl(url, prefix, DefaultUrlFolders());
}

Str OriginOf(const Str& url)
{
    std::string lower(url.c_str(), url.size());
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const std::string_view view(lower);
    if (view.starts_with("file://"))
        return Str(std::string(url.c_str(), std::min(url.size(), url.find_first_of("?#"))).c_str());
    const size_t nSchemeEnd = view.find("://");
    if (nSchemeEnd == std::string_view::npos)
        return Str();
    const std::string_view scheme = view.substr(0, nSchemeEnd);
    if (scheme != "https" && scheme != "http")
        return Str();
    const size_t nHostStart = nSchemeEnd + 3;
    const size_t nHostEnd = std::min(view.find_first_of("/?#", nHostStart), view.size());
    const std::string_view host = view.substr(nHostStart, nHostEnd - nHostStart);
    if (host.empty() || host.front() == ':' || host.find('@') != std::string_view::npos || HasControlCharacter(host) ||
        host.find(' ') != std::string_view::npos)
        return Str();
    return Str(std::string(view.substr(0, nHostEnd)).c_str());
}

} // namespace ktvpokerlib::webview
