#include "shared/files/CKtvAtomicFileWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <vector>

#include "shared/files/CKtvPathResolver.h"
#include "shared/files/KtvPathFunctions.h"
#include "shared/text/KtvStringUtils.h"

namespace {

// A name beside the target that no other writer (thread or process) uses at the same time.
TKtvString<char> TemporarySuffix()
{
    static std::atomic<unsigned> s_nCounter{0};
    return KtvFormatString(".tmp-%ld-%u", static_cast<long>(getpid()), ++s_nCounter);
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
    TKtvString<char> const strSuffix = TemporarySuffix();
    for (TKtvString<char> const& strCandidate : WriteCandidates(strTarget)) {
        TKtvString<char> const strTemp = strCandidate + strSuffix;
        KtvCreateCandidateFolder(strTemp);
        int const fd = ::open(strTemp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0)
            continue;
        m_fd = fd;
        m_strTargetPath = strCandidate;
        m_strTempPath = strTemp;
        return;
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
