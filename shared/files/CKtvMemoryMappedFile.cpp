/*
 * Gives read-only access to bytes that come either from a mapped file or from a blob's vector.
 * m_pData is non-null while something is held, and m_vecData is filled only in the blob case,
 * which is how CloseFile knows whether to unmap. An object holds one source at a time, so
 * CloseFile must come before switching to another.
 */
#include "shared/files/CKtvMemoryMappedFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "shared/files/CKtvBlob.h"
#include "shared/files/CKtvPathResolver.h"
#include "shared/files/KtvPathFunctions.h"

namespace {

int OpenReadOnly(TKtvString<char> const& strPath)
{
    return ::open(strPath.c_str(), O_RDONLY | O_CLOEXEC);
}

TKtvString<char> CanonicalPath(TKtvString<char> const& strPath)
{
    TKtvString<char> str;
    if (char* pszReal = ::realpath(strPath.c_str(), nullptr)) {
        str = pszReal;
        std::free(pszReal);
    }
    return str;
}

} // namespace

CKtvMemoryMappedFile::~CKtvMemoryMappedFile()
{
    CloseFile();
}

bool CKtvMemoryMappedFile::OpenFile(TKtvString<char> const& strFileName)
{
    if (strFileName.empty())
        return false;
    // Bytes taken from a blob have no file name, so OpenFile on them gives false.
    if (IsOpen())
        return strFileName == m_strFileName;

    std::vector<TKtvString<char>> vecTokens;
    strFileName.Tokenize(vecTokens, KTV_TOKEN_DELIMITER);
    int fd = -1;
    struct stat st;
    if (vecTokens.size() == 1) {
        fd = OpenReadOnly(vecTokens[0]);
        if (fd < 0)
            return false;
        if (::fstat(fd, &st) != 0) {
            ::close(fd);
            return false;
        }
        m_strFullFileName = CanonicalPath(vecTokens[0]);
    } else {
        CKtvPathResolver const& resolver = CKtvPathResolver::Instance();
        for (size_t i = 0; i + 1 < vecTokens.size() && fd < 0; ++i) {
            TKtvString<char> const* pFolder = resolver.GetSchemeFolder(vecTokens[i], false);
            if (!pFolder)
                continue;
            TKtvString<char> strCandidate = *pFolder + vecTokens.back();
            fd = OpenReadOnly(strCandidate);
            if (fd < 0)
                continue;
            if (::fstat(fd, &st) != 0) {
                ::close(fd);
                return false;
            }
            m_strFullFileName = strCandidate;
        }
        if (fd < 0)
            return false;
    }
    m_strFileName = strFileName;
    // MapDescriptor closes fd on success and failure alike, so it is not closed again here.
    // CloseFile clears the names already set.
    if (!MapDescriptor(fd, static_cast<size_t>(st.st_size))) {
        CloseFile();
        return false;
    }
    return true;
}

// A mapping outlives its descriptor, so fd can be closed at once. An empty file takes the
// MAP_FAILED path and makes OpenFile return false.
bool CKtvMemoryMappedFile::MapDescriptor(int fd, size_t nSize)
{
    // A zero-length mapping is invalid; only regular files have a size worth mapping.
    void* p = nSize == 0 ? MAP_FAILED : ::mmap(nullptr, nSize, PROT_READ, MAP_SHARED, fd, 0);
    ::close(fd);
    if (p == MAP_FAILED)
        return false;
    m_pData = static_cast<unsigned char const*>(p);
    m_nSize = nSize;
    return true;
}

bool CKtvMemoryMappedFile::IsOpen() const
{
    return m_pData != nullptr;
}

bool CKtvMemoryMappedFile::CloseFile()
{
    // This test must precede the swap, which empties m_vecData and would make a blob's bytes look
    // like a mapping. Swapping with a temporary frees the memory; clear() would keep the capacity.
    if (m_pData && m_vecData.empty())
        ::munmap(const_cast<unsigned char*>(m_pData), m_nSize);
    std::vector<unsigned char>().swap(m_vecData);
    m_pData = nullptr;
    m_nSize = 0;
    m_strFileName.clear();
    m_strFullFileName.clear();
    return true;
}

unsigned char const* CKtvMemoryMappedFile::GetMemoryBuffer() const
{
    return m_pData;
}

size_t CKtvMemoryMappedFile::GetSize() const
{
    return m_nSize;
}

TKtvString<char> const& CKtvMemoryMappedFile::GetFullFileName() const
{
    return m_strFullFileName;
}

bool CKtvMemoryMappedFile::CreateFromMemoryBuffer(CKtvBlob& blob)
{
    if (IsOpen() || blob.m_vecData.empty())
        return false;
    // m_pData is taken after the swap, from the vector's new owner. An empty blob is refused above
    // because CloseFile reads an empty m_vecData as a mapping.
    m_vecData.swap(blob.m_vecData);
    m_pData = m_vecData.data();
    m_nSize = m_vecData.size();
    return true;
}
