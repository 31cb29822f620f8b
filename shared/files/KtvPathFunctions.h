#pragma once
// Free path functions: scheme-path resolution ("cache:app:/x" tries each scheme's folder in turn) for existence,
// deletion, folder creation and real paths, plus plain path-string helpers. Failures are false or empty, never thrown.
//
// Note the overloads: a TKtvString argument is a scheme path, a char const* argument is a plain platform path.

#include <vector>

#include "shared/text/TKtvString.h"

// Separates scheme words from each other and from the path proper.
inline constexpr char KTV_TOKEN_DELIMITER[] = ":";

// Scheme paths; schemes known: "cache", "doc", "app" (KtvFileExists), plus "temp" for the others.
bool KtvFileExists(TKtvString<char> const& strPath);
bool KtvFolderExists(TKtvString<char> const& strPath);
bool KtvDeleteFile(TKtvString<char> const& strPath);
bool KtvCreateDirectory(TKtvString<char> const& strPath);

// Plain platform paths.
bool KtvFileExists(char const* pszPath);
bool KtvFolderExists(char const* pszPath);
// Removes a file or an empty folder.
bool KtvDeleteFile(char const* pszPath);
// Creates the folder and its missing parents, the user's alone (mode 0700); false when it already existed.
bool KtvCreateDirectory(char const* pszPath);

// Canonical absolute path of the first existing candidate of a scheme path, or the empty string.
TKtvString<char> KtvGetRealPath(TKtvString<char> const& strPath);
// Copies data, permissions and times; a folder target receives the source's file name. The flag has no effect.
bool KtvCopyFile(char const* pszSource, char const* pszTarget, bool bOverwrite);
bool KtvGetCurrenWorkingFolder(TKtvString<char>& strFolder);
// Append (without clearing) the folders not starting with '.', or the regular files, of a scheme path's folder.
bool KtvGetDirectoriesList(TKtvString<char> const& strPath, std::vector<TKtvString<char>>& vecOut);
bool KtvGetFilesList(TKtvString<char> const& strPath, std::vector<TKtvString<char>>& vecOut);

// For the file classes: creates the missing folder of a candidate path (the text before its last '/') unless the
// candidate itself exists, so that files can be opened under folders nobody created yet.
void KtvCreateCandidateFolder(TKtvString<char> const& strCandidate);

// Path-string helpers; each returns the whole text when the character ('/' or '.') does not occur.
TKtvString<char> KtvExtractPath(TKtvString<char> const& strPath);
TKtvString<char> KtvExtractFilename(TKtvString<char> const& strPath);
TKtvString<char> KtvExtractExtention(TKtvString<char> const& strPath);
TKtvString<char> KtvRemoveExtention(TKtvString<char> const& strPath);
// Appends '/' to a non-empty text that does not end with it.
void AddTrailngPathDelimiter(TKtvString<char>& strPath);
