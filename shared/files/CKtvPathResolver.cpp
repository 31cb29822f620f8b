#include "shared/files/CKtvPathResolver.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "shared/files/KtvPathFunctions.h"

namespace {

// An environment folder that is set, non-empty and absolute (relative values are ignored, as the XDG rules say),
// without trailing delimiters; otherwise the empty string.
TKtvString<char> EnvFolder(char const* pszName)
{
    char const* pszValue = std::getenv(pszName);
    if (!pszValue || pszValue[0] != '/')
        return {};
    TKtvString<char> str(pszValue);
    str.TrimRight('/');
    return str.empty() ? TKtvString<char>("/") : str;
}

TKtvString<char> HomeFolder()
{
    TKtvString<char> str = EnvFolder("HOME");
    if (!str.empty())
        return str;
    if (passwd const* pw = getpwuid(getuid()); pw && pw->pw_dir)
        str = pw->pw_dir;
    str.TrimRight('/');
    return str;
}

// $VAR if set, else the home folder followed by the fallback; then the application name and a delimiter.
TKtvString<char> UserFolder(char const* pszVar, char const* pszHomeFallback, TKtvString<char> const& strAppName)
{
    TKtvString<char> base = EnvFolder(pszVar);
    if (base.empty())
        base = HomeFolder() + pszHomeFallback;
    if (base != "/")
        base += '/';
    return base + strAppName + "/";
}

} // namespace

CKtvPathResolver& CKtvPathResolver::Instance()
{
    static CKtvPathResolver s_instance;
    return s_instance;
}

void CKtvPathResolver::SetAppName(TKtvString<char> const& strName)
{
    // The same name again writes nothing, so a thread already resolving paths never races a repeated setting.
    if (!strName.empty() && strName == m_strAppName && !m_strDocFolder.empty())
        return;
    if (!strName.empty() && strName != m_strAppName) {
        m_strCacheFolder.clear();
        m_strAppFolder.clear();
        m_strTempFolder.clear();
        m_strDocFolder.clear();
    }
    m_strAppName = strName;
    if (strName.empty())
        return;
    if (m_strAppFolder.empty() && KtvGetCurrenWorkingFolder(m_strAppFolder))
        AddTrailngPathDelimiter(m_strAppFolder);
    if (m_strCacheFolder.empty())
        m_strCacheFolder = UserFolder("XDG_CACHE_HOME", "/.cache", strName);
    if (m_strDocFolder.empty())
        m_strDocFolder = UserFolder("XDG_DATA_HOME", "/.local/share", strName);
    if (m_strTempFolder.empty()) {
        TKtvString<char> tmp = EnvFolder("TMPDIR");
        if (tmp.empty())
            tmp = "/tmp";
        if (tmp != "/")
            tmp += '/';
        m_strTempFolder = tmp + strName + "/";
    }
}

TKtvString<char> const* CKtvPathResolver::GetSchemeFolder(TKtvString<char> const& strScheme, bool bWithTemp) const
{
    if (strScheme == "cache")
        return &m_strCacheFolder;
    if (strScheme == "doc")
        return &m_strDocFolder;
    if (strScheme == "app")
        return &m_strAppFolder;
    if (bWithTemp && strScheme == "temp")
        return &m_strTempFolder;
    return nullptr;
}
