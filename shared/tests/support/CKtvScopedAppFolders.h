#pragma once
// CKtvScopedAppFolders: for tests, points the path schemes at a fresh private folder tree (working folder, HOME,
// XDG_CACHE_HOME, XDG_DATA_HOME, TMPDIR) under a unique application name; everything is restored and removed on exit.

#include <map>
#include <optional>
#include <string>

#include "shared/text/TKtvString.h"

class CKtvScopedAppFolders
{
public:
    CKtvScopedAppFolders();
    virtual ~CKtvScopedAppFolders();

    CKtvScopedAppFolders(CKtvScopedAppFolders const&) = delete;
    CKtvScopedAppFolders& operator=(CKtvScopedAppFolders const&) = delete;

    // The private root; "app", "home", "cache", "data" and "tmp" below it are the base folders.
    std::string const& Root() const { return m_strRoot; }
    TKtvString<char> const& AppName() const { return m_strAppName; }
    // The folder each scheme resolves to, each ending with '/'.
    std::string AppFolder() const { return m_strRoot + "/app/"; }
    std::string CacheFolder() const { return m_strRoot + "/cache/" + m_strAppName + "/"; }
    std::string DocFolder() const { return m_strRoot + "/data/" + m_strAppName + "/"; }
    std::string TempFolder() const { return m_strRoot + "/tmp/" + m_strAppName + "/"; }

    // Writes a file (creating its folders) and returns its path.
    static std::string WriteFile(std::string const& strPath, std::string const& strContent);
    static std::string ReadFile(std::string const& strPath);

private:
    void SetEnv(char const* pszName, std::string const& strValue);

    std::string m_strRoot;
    TKtvString<char> m_strAppName;
    TKtvString<char> m_strPreviousAppName;
    std::string m_strPreviousCwd;
    std::map<std::string, std::optional<std::string>> m_mapSavedEnv;
};
