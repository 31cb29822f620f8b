#pragma once
// CKtvPathResolver: the process-wide table of the application's folders behind the path schemes ("app", "cache",
// "doc", "temp"); each folder ends with '/'. Set the name on the main thread before other threads resolve paths.

#include "shared/text/TKtvString.h"

class CKtvPathResolver
{
public:
    static CKtvPathResolver& Instance();
    virtual ~CKtvPathResolver() {}

    CKtvPathResolver(CKtvPathResolver const&) = delete;
    CKtvPathResolver& operator=(CKtvPathResolver const&) = delete;

    // A new non-empty name recomputes all four folders; the same name again changes nothing (no write at all, so
    // readers on other threads stay safe); an empty name is only stored.
    void SetAppName(TKtvString<char> const& strName);
    TKtvString<char> const& GetAppName() const { return m_strAppName; }

    TKtvString<char> const& GetCacheFolder() const { return m_strCacheFolder; }
    TKtvString<char> const& GetAppFolder() const { return m_strAppFolder; }
    TKtvString<char> const& GetTempFolder() const { return m_strTempFolder; }
    TKtvString<char> const& GetDocFolder() const { return m_strDocFolder; }

    // The folder a scheme word names ("cache", "doc", "app", and "temp" when bWithTemp), or null for any other word.
    TKtvString<char> const* GetSchemeFolder(TKtvString<char> const& strScheme, bool bWithTemp) const;

    static char GetPathDelimiter() { return '/'; }

private:
    CKtvPathResolver() = default;

    TKtvString<char> m_strAppName;
    TKtvString<char> m_strCacheFolder;
    TKtvString<char> m_strAppFolder;
    TKtvString<char> m_strTempFolder;
    TKtvString<char> m_strDocFolder;
};
