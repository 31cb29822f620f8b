#include "shared/files/CKtvAtomicFileWriter.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <string_view>
#include <vector>

#include "shared/files/CKtvPathResolver.h"
#include "shared/files/KtvPathFunctions.h"
#include "shared/text/KtvStringUtils.h"

namespace {

constexpr char kTempMark[] = ".tmp-";
// Names tried before giving up on a folder: a name left by an earlier process that had the same pid is skipped.
constexpr int kNameTries = 16;

// A name beside the target that no other writer (thread or process) uses at the same time.
TKtvString<char> TemporarySuffix()
{
    static std::atomic<unsigned> s_nCounter{0};
    return KtvFormatString("%s%ld-%u", kTempMark, static_cast<long>(getpid()), ++s_nCounter);
}

// The pid a temporary name beside strTargetName carries ("<target>.tmp-<pid>-<n>"), or 0 when the name is no such.
long TemporaryOwner(std::string_view name, std::string_view targetName)
{
    if (!name.starts_with(targetName))
        return 0;
    name.remove_prefix(targetName.size());
    if (!name.starts_with(kTempMark))
        return 0;
    name.remove_prefix(sizeof(kTempMark) - 1);
    long nPid = 0;
    auto const [pPid, pidError] = std::from_chars(name.data(), name.data() + name.size(), nPid);
    if (pidError != std::errc() || nPid <= 0 || pPid == name.data() + name.size() || *pPid != '-')
        return 0;
    unsigned nCounter = 0;
    auto const [pEnd, counterError] = std::from_chars(pPid + 1, name.data() + name.size(), nCounter);
    return counterError == std::errc() && pEnd == name.data() + name.size() ? nPid : 0;
}

// Removes the temporary files of strCandidate that writers which no longer run left behind (killed mid-write, or
// the machine lost power): only regular files, only of this target, only of processes that are gone.
void RemoveLeftovers(TKtvString<char> const& strCandidate)
{
    size_t const nSlash = strCandidate.rfind('/');
    if (nSlash == TKtvString<char>::npos)
        return;
    std::string const strFolder(strCandidate.substr(0, nSlash == 0 ? 1 : nSlash));
    std::string_view const targetName = std::string_view(strCandidate).substr(nSlash + 1);
    DIR* pDir = ::opendir(strFolder.c_str());
    if (!pDir)
        return;
    int const folderFd = ::dirfd(pDir);
    while (dirent const* pEntry = ::readdir(pDir)) {
        long const nPid = TemporaryOwner(pEntry->d_name, targetName);
        if (nPid <= 0 || nPid == static_cast<long>(getpid()))
            continue;
        if (::kill(static_cast<pid_t>(nPid), 0) == 0 || errno != ESRCH)
            continue;
        struct stat st;
        if (::fstatat(folderFd, pEntry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
            ::unlinkat(folderFd, pEntry->d_name, 0);
    }
    ::closedir(pDir);
}

// The mode of the temporary file: the user's alone, or the target's own where that is tighter still.
mode_t TemporaryMode(TKtvString<char> const& strCandidate)
{
    struct stat st;
    if (::stat(strCandidate.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        return st.st_mode & 0600;
    return 0600;
}

// The platform paths a scheme path may be written at, in the order they are tried.
std::vector<TKtvString<char>> WriteCandidates(TKtvString<char> const& strTarget)
{
    std::vector<TKtvString<char>> vecTokens;
    strTarget.Tokenize(vecTokens, KTV_TOKEN_DELIMITER);
    if (vecTokens.size() <= 1)
        return vecTokens;
    std::vector<TKtvString<char>> vecCandidates;
    CKtvPathResolver const& resolver = CKtvPathResolver::Instance();
    for (size_t i = 0; i + 1 < vecTokens.size(); ++i)
        if (TKtvString<char> const* pFolder = resolver.GetSchemeFolder(vecTokens[i], false))
            vecCandidates.push_back(*pFolder + vecTokens.back());
    return vecCandidates;
}

// Makes the rename itself durable; a folder that cannot be synced changes nothing about the outcome.
void SyncFolderOf(TKtvString<char> const& strPath)
{
    size_t const nSlash = strPath.rfind('/');
    TKtvString<char> const strFolder = nSlash == TKtvString<char>::npos ? TKtvString<char>(".")
                                       : nSlash == 0                    ? TKtvString<char>("/")
                                                                        : TKtvString<char>(strPath.substr(0, nSlash));
    int const fd = ::open(strFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        (void)::fsync(fd);
        ::close(fd);
    }
}

} // namespace

CKtvAtomicFileWriter::CKtvAtomicFileWriter(TKtvString<char> const& strTarget)
{
    if (strTarget.empty())
        return;
    for (TKtvString<char> const& strCandidate : WriteCandidates(strTarget)) {
        KtvCreateCandidateFolder(strCandidate);
        RemoveLeftovers(strCandidate);
        mode_t const mode = TemporaryMode(strCandidate);
        for (int nTry = 0; nTry < kNameTries; ++nTry) {
            TKtvString<char> const strTemp = strCandidate + TemporarySuffix();
            int const fd = ::open(strTemp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
            if (fd < 0 && errno == EEXIST)
                continue;
            if (fd < 0)
                break;
            m_fd = fd;
            m_strTargetPath = strCandidate;
            m_strTempPath = strTemp;
            return;
        }
    }
}

CKtvAtomicFileWriter::~CKtvAtomicFileWriter()
{
    Discard();
}

bool CKtvAtomicFileWriter::Write(void const* pData, size_t nSize)
{
    if (m_fd < 0 || m_bFailed)
        return false;
    auto const* p = static_cast<unsigned char const*>(pData);
    while (nSize > 0) {
        ssize_t const n = ::write(m_fd, p, nSize);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A full disk or a size limit: nothing of this file may take the old one's place.
            m_bFailed = true;
            return false;
        }
        p += n;
        nSize -= static_cast<size_t>(n);
    }
    return true;
}

bool CKtvAtomicFileWriter::Commit()
{
    if (m_fd < 0)
        return false;
    bool bOk = !m_bFailed && ::fsync(m_fd) == 0;
    bOk = ::close(m_fd) == 0 && bOk;
    m_fd = -1;
    if (bOk)
        bOk = std::rename(m_strTempPath.c_str(), m_strTargetPath.c_str()) == 0;
    if (!bOk) {
        KtvLogDebug("CKtvAtomicFileWriter: writing %s failed", m_strTargetPath.c_str());
        std::remove(m_strTempPath.c_str());
    } else {
        SyncFolderOf(m_strTargetPath);
    }
    m_strTempPath.clear();
    return bOk;
}

void CKtvAtomicFileWriter::Discard()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_strTempPath.empty()) {
        std::remove(m_strTempPath.c_str());
        m_strTempPath.clear();
    }
}
