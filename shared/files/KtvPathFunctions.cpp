/*
 * Tests, creates, deletes, copies and lists files and folders by plain or scheme path, and cuts
 * path strings into parts. The string overloads split a scheme path in ResolveSchemePath, which
 * runs the matching plain-path overload on one candidate after another. Listing goes through
 * KtvGetRealPath instead, which has its own search. The scheme folders come from CKtvPathResolver,
 * so its name has to be set before scheme paths are used.
 */
#include "shared/files/KtvPathFunctions.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "shared/files/CKtvPathResolver.h"

namespace {

using PlainOp = bool (*)(char const*);

// Runs a plain-path operation on the candidates of a scheme path. A failure under "cache" always tries the next
// scheme (downloaded files shadow shipped ones); other schemes end the search unless bTryAll.
bool ResolveSchemePath(TKtvString<char> const& strPath, PlainOp op, bool bWithTemp, bool bTryAll)
{
    std::vector<TKtvString<char>> vecTokens;
    strPath.Tokenize(vecTokens, KTV_TOKEN_DELIMITER);
    if (vecTokens.empty())
        return false;
    // A single character before the delimiter may be a drive letter, so "C:/x" is put together
    // again and tried as a plain path before being read as a scheme.
    if (vecTokens.size() == 2 && vecTokens[0].size() == 1) {
        TKtvString<char> strDrivePath = vecTokens[0] + KTV_TOKEN_DELIMITER + vecTokens[1];
        if (op(strDrivePath.c_str()))
            return true;
    }
    if (vecTokens.size() == 1)
        return op(vecTokens[0].c_str());

    // Scheme folders end with '/', so one leading '/' is dropped: "cache:/a/b" becomes the cache
    // folder followed by "a/b".
    TKtvString<char> strProper = vecTokens.back();
    if (!strProper.empty() && strProper[0] == '/')
        strProper.erase(0, 1);
    CKtvPathResolver const& resolver = CKtvPathResolver::Instance();
    for (size_t i = 0; i + 1 < vecTokens.size(); ++i) {
        TKtvString<char> const* pFolder = resolver.GetSchemeFolder(vecTokens[i], bWithTemp);
        if (!pFolder)
            continue;
        TKtvString<char> strCandidate = *pFolder + strProper;
        if (op(strCandidate.c_str()))
            return true;
        // With "cache:app:/x" a miss under cache goes on to app; with "app:cache:/x" a miss under
        // app ends the search, unless bTryAll is set.
        if (!bTryAll && vecTokens[i] != "cache")
            return false;
    }
    return false;
}

TKtvString<char> CanonicalPath(char const* pszPath)
{
    // realpath resolves only what exists, so an empty result also means "not there". The buffer it
    // allocates must be released with free.
    char* pszReal = ::realpath(pszPath, nullptr);
    if (!pszReal)
        return {};
    TKtvString<char> str(pszReal);
    std::free(pszReal);
    return str;
}

// Lists a folder's entries that pass the filter; d_type is trusted when the file system reports it.
bool ListFolder(TKtvString<char> const& strPath, std::vector<TKtvString<char>>& vecOut, bool bFolders)
{
    TKtvString<char> strReal = KtvGetRealPath(strPath);
    if (strReal.empty())
        return false;
    DIR* pDir = ::opendir(strReal.c_str());
    if (!pDir)
        return false;
    // Names are appended in the order the file system gives them; vecOut is neither cleared nor
    // sorted.
    while (dirent const* pEntry = ::readdir(pDir)) {
        unsigned char type = pEntry->d_type;
        if (type == DT_UNKNOWN) {
            struct stat st;
            if (::fstatat(::dirfd(pDir), pEntry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISREG(st.st_mode) ? DT_REG : DT_UNKNOWN;
        }
        // Refusing a leading dot drops "." and ".." along with hidden folders, while hidden files
        // are still listed. Symbolic links pass neither filter, which is why the fstatat above
        // does not follow them.
        if (bFolders ? (type == DT_DIR && pEntry->d_name[0] != '.') : type == DT_REG)
            vecOut.emplace_back(pEntry->d_name);
    }
    ::closedir(pDir);
    return true;
}

} // namespace

bool KtvFileExists(TKtvString<char> const& strPath)
{
    // The lambda selects the plain-path overload. "temp" is not looked up here, whereas the
    // folder, delete and create calls below accept it.
    return ResolveSchemePath(strPath, [](char const* p) { return KtvFileExists(p); }, false, false);
}

bool KtvFolderExists(TKtvString<char> const& strPath)
{
    return ResolveSchemePath(strPath, [](char const* p) { return KtvFolderExists(p); }, true, false);
}

bool KtvDeleteFile(TKtvString<char> const& strPath)
{
    // The search stops at the first success, so one call removes at most one candidate: the cache
    // copy goes first and a shipped one stays.
    return ResolveSchemePath(strPath, [](char const* p) { return KtvDeleteFile(p); }, true, false);
}

bool KtvCreateDirectory(TKtvString<char> const& strPath)
{
    // The plain overload returns false for a folder that already exists, so the search then moves
    // on to the next scheme.
    return ResolveSchemePath(strPath, [](char const* p) { return KtvCreateDirectory(p); }, true, true);
}

bool KtvFileExists(char const* pszPath)
{
    // Folders count as well, since the type is not checked. stat follows links, so a link to
    // nothing gives false.
    struct stat st;
    return pszPath && ::stat(pszPath, &st) == 0;
}

bool KtvFolderExists(char const* pszPath)
{
    struct stat st;
    return pszPath && ::stat(pszPath, &st) == 0 && S_ISDIR(st.st_mode);
}

bool KtvDeleteFile(char const* pszPath)
{
    // remove also deletes an empty folder, not just a file.
    return pszPath && std::remove(pszPath) == 0;
}

bool KtvCreateDirectory(char const* pszPath)
{
    if (!pszPath || !*pszPath || KtvFolderExists(pszPath))
        return false;
    std::string_view path(pszPath);
    // This loop makes the parents, as mkdir creates one level at a time: for "/a/b/c" it makes
    // "/a" and "/a/b", and the last part follows below. EEXIST is accepted because parents are
    // often there already.
    for (size_t pos = path.find('/'); pos != std::string_view::npos; pos = path.find('/', pos + 1)) {
        // Skip empty parts: the root of an absolute path and doubled delimiters.
        if (pos == 0 || path[pos - 1] == '/')
            continue;
        std::string strPart(path.substr(0, pos));
        if (::mkdir(strPart.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    // The client's folders hold the user's settings, cache and downloads: the user's alone.
    ::mkdir(pszPath, 0700);
    // The folder itself decides the result, not mkdir's return value. For "/a/b/" the loop has
    // already made "/a/b", so the last mkdir fails, yet the answer is true.
    return KtvFolderExists(pszPath);
}

TKtvString<char> KtvGetRealPath(TKtvString<char> const& strPath)
{
    if (strPath.empty())
        return {};
    std::vector<TKtvString<char>> vecTokens;
    strPath.Tokenize(vecTokens, KTV_TOKEN_DELIMITER);
    if (vecTokens.empty())
        return {};
    if (vecTokens.size() == 1)
        return CanonicalPath(vecTokens[0].c_str());

    CKtvPathResolver const& resolver = CKtvPathResolver::Instance();
    TKtvString<char> strFolder;
    // Unlike ResolveSchemePath, a miss goes on to the next scheme whatever the current one is.
    for (size_t i = 0; i + 1 < vecTokens.size(); ++i) {
        if (TKtvString<char> const* pFolder = resolver.GetSchemeFolder(vecTokens[i], false))
            strFolder = *pFolder;
        TKtvString<char> strReal = CanonicalPath((strFolder + vecTokens.back()).c_str());
        if (!strReal.empty())
            return strReal;
    }
    return {};
}

bool KtvCopyFile(char const* pszSource, char const* pszTarget, bool /*bOverwrite*/)
{
    if (!pszSource || !pszTarget || !*pszSource || !*pszTarget)
        return false;
    TKtvString<char> strTarget(pszTarget);
    // A folder as target receives the file under its own name: "/a/x.txt" copied to "/b" becomes
    // "/b/x.txt".
    if (KtvFolderExists(pszTarget)) {
        AddTrailngPathDelimiter(strTarget);
        strTarget += KtvExtractFilename(pszSource);
    }
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::copy_file(pszSource, strTarget.c_str(), fs::copy_options::overwrite_existing, ec) || ec)
        return false;
    // copy_file carries the data and the permissions; the times follow here.
    struct stat st;
    // Setting the times is best effort; the copy counts as done even if this fails.
    if (::stat(pszSource, &st) == 0) {
        timespec const times[2] = {st.st_atim, st.st_mtim};
        ::utimensat(AT_FDCWD, strTarget.c_str(), times, 0);
    }
    return true;
}

void KtvCreateCandidateFolder(TKtvString<char> const& strCandidate)
{
    // Without a '/', or with only the leading one, there is no parent folder to make.
    size_t pos = strCandidate.rfind('/');
    if (pos == std::string::npos || pos == 0)
        return;
    std::string strFolder(strCandidate.substr(0, pos));
    if (!KtvFolderExists(strFolder.c_str()) && !KtvFileExists(strCandidate.c_str()))
        KtvCreateDirectory(strFolder.c_str());
}

bool KtvGetCurrenWorkingFolder(TKtvString<char>& strFolder)
{
    std::error_code ec;
    std::filesystem::path cwd = std::filesystem::current_path(ec);
    if (ec)
        return false;
    strFolder = cwd.string();
    return true;
}

bool KtvGetDirectoriesList(TKtvString<char> const& strPath, std::vector<TKtvString<char>>& vecOut)
{
    return ListFolder(strPath, vecOut, true);
}

bool KtvGetFilesList(TKtvString<char> const& strPath, std::vector<TKtvString<char>>& vecOut)
{
    return ListFolder(strPath, vecOut, false);
}

TKtvString<char> KtvExtractPath(TKtvString<char> const& strPath)
{
    // "/a/b.txt" gives "/a" and "/x" gives an empty string; a name without '/' comes back whole.
    size_t pos = strPath.rfind('/');
    return pos == std::string::npos ? strPath : TKtvString<char>(strPath.substr(0, pos));
}

TKtvString<char> KtvExtractFilename(TKtvString<char> const& strPath)
{
    size_t pos = strPath.rfind('/');
    return pos == std::string::npos ? strPath : TKtvString<char>(strPath.substr(pos + 1));
}

TKtvString<char> KtvExtractExtention(TKtvString<char> const& strPath)
{
    // The last dot counts and is left out: "a.tar.gz" gives "gz". A name without a dot comes back
    // whole, not empty.
    size_t pos = strPath.rfind('.');
    return pos == std::string::npos ? strPath : TKtvString<char>(strPath.substr(pos + 1));
}

TKtvString<char> KtvRemoveExtention(TKtvString<char> const& strPath)
{
    size_t pos = strPath.rfind('.');
    return pos == std::string::npos ? strPath : TKtvString<char>(strPath.substr(0, pos));
}

void AddTrailngPathDelimiter(TKtvString<char>& strPath)
{
    // An empty path stays empty, since adding '/' would turn it into the root folder.
    if (!strPath.empty() && strPath.back() != CKtvPathResolver::GetPathDelimiter())
        strPath.push_back(CKtvPathResolver::GetPathDelimiter());
}
