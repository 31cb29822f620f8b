/*
 * Opens a stdio stream on the first candidate of a scheme path that accepts it, then reads, writes
 * and hashes through that stream. m_pFile is the shared state: null means closed, and reading,
 * writing and seeking then report 0 or false. OpenFile splits the name, lets OpenCandidate try
 * each path and ends in RefreshSize, so the size is known before the first read.
 */
#include "shared/files/CKtvFile.h"

#include <openssl/evp.h>

#include <cassert>
#include <cstdlib>
#include <memory>
#include <vector>

#include "shared/files/CKtvPathResolver.h"
#include "shared/files/KtvPathFunctions.h"

CKtvFile::CKtvFile(TKtvString<char> const& strFileName, int nAccessMode)
    : m_strFileName(strFileName), m_AccessMode(nAccessMode)
{
    // The result is dropped here; IsOpen tells the caller whether the open worked.
    OpenFile();
}

CKtvFile::~CKtvFile()
{
    Close();
}

void CKtvFile::Close()
{
    if (m_pFile) {
        std::fclose(m_pFile);
        m_pFile = nullptr;
    }
}

bool CKtvFile::OpenCandidate(TKtvString<char> const& strPath, bool bCanonicalName)
{
    m_pFile = std::fopen(strPath.c_str(), m_AccessMode.AsString().c_str());
    if (!m_pFile)
        return false;
    if (bCanonicalName) {
        m_strFullFileName.clear();
        if (char* pszReal = ::realpath(strPath.c_str(), nullptr)) {
            m_strFullFileName = pszReal;
            std::free(pszReal);
        }
    } else {
        m_strFullFileName = strPath;
    }
    return true;
}

bool CKtvFile::OpenFile()
{
    if (m_pFile)
        return true;
    if (m_strFileName.empty())
        return false;
    std::vector<TKtvString<char>> vecTokens;
    m_strFileName.Tokenize(vecTokens, KTV_TOKEN_DELIMITER);
    if (vecTokens.size() == 1) {
        if (!OpenCandidate(vecTokens[0], true))
            return false;
    } else {
        CKtvPathResolver const& resolver = CKtvPathResolver::Instance();
        // In "cache:app:/x" the tokens before the last are schemes, tried left to right until
        // m_pFile is set. The form i + 1 < size() also holds for an empty list, where size() - 1
        // would wrap.
        for (size_t i = 0; i + 1 < vecTokens.size() && !m_pFile; ++i) {
            TKtvString<char> const* pFolder = resolver.GetSchemeFolder(vecTokens[i], false);
            if (!pFolder)
                continue;
            TKtvString<char> strCandidate = *pFolder + vecTokens.back();
            // Only a file that is written may need its folder; a read never creates anything.
            if (m_AccessMode.GetMode() & (CKtvFileAccessMode::WRITE | CKtvFileAccessMode::APPEND))
                KtvCreateCandidateFolder(strCandidate);
            OpenCandidate(strCandidate, false);
        }
        if (!m_pFile)
            return false;
    }
    RefreshSize();
    return true;
}

void CKtvFile::RefreshSize()
{
    // The position is saved and restored, so measuring does not move the caller's place. If the
    // seek to the end fails, as on a pipe, the old size stays.
    off_t pos = ftello(m_pFile);
    if (fseeko(m_pFile, 0, SEEK_END) == 0)
        m_nFileSize = ftello(m_pFile);
    fseeko(m_pFile, pos, SEEK_SET);
}

unsigned int CKtvFile::Read(void* pBuffer, unsigned int nSize)
{
    assert(pBuffer && "pBuffer");
    if (!m_pFile || !pBuffer)
        return 0;
    return static_cast<unsigned int>(std::fread(pBuffer, 1, nSize, m_pFile));
}

unsigned int CKtvFile::Write(void const* pBuffer, unsigned int nSize)
{
    assert(pBuffer && "pBuffer");
    if (!m_pFile || !pBuffer)
        return 0;
    unsigned int nWritten = static_cast<unsigned int>(std::fwrite(pBuffer, 1, nSize, m_pFile));
    // The seek inside also pushes stdio's buffer out to the file, so each Write costs a flush.
    RefreshSize();
    return nWritten;
}

int64_t CKtvFile::GetPos() const
{
    assert(m_pFile && "open file");
    return m_pFile ? static_cast<int64_t>(ftello(m_pFile)) : -1;
}

bool CKtvFile::Seek(long nOffset, bool bFromCurrent)
{
    return m_pFile && std::fseek(m_pFile, nOffset, bFromCurrent ? SEEK_CUR : SEEK_SET) == 0;
}

bool CKtvFile::ChangeAccessMode(int nAccessMode)
{
    // The mode is set first because OpenCandidate reads it, and Close must precede OpenFile, which
    // returns at once on an open stream. Reopening searches the schemes again, and mode "w"
    // empties the file.
    m_AccessMode.SetMode(nAccessMode);
    Close();
    return OpenFile();
}

bool CKtvFile::GetFileMD5(TKtvString<char> const& strFileName, TKtvString<char>& strDigest)
{
    CKtvFile file(strFileName, CKtvFileAccessMode::READ | CKtvFileAccessMode::BINARY);
    if (!file.IsOpen())
        return false;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) != 1)
        return false;
    unsigned char buffer[4096];
    // A file of 10000 bytes arrives as 4096, 4096 and 1808; then 0 ends the loop.
    while (unsigned int n = file.Read(buffer, sizeof(buffer))) {
        if (EVP_DigestUpdate(ctx.get(), buffer, n) != 1)
            return false;
    }
    // A read error also ends the loop; it must not pass for the digest of the whole file.
    if (std::ferror(file.m_pFile))
        return false;
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int nDigest = 0;
    if (EVP_DigestFinal_ex(ctx.get(), digest, &nDigest) != 1)
        return false;
    static char const s_hex[] = "0123456789abcdef";
    // strDigest is first touched here, after the last step that can fail, so a false result leaves
    // it as it was.
    strDigest.clear();
    for (unsigned int i = 0; i < nDigest; ++i) {
        strDigest.push_back(s_hex[digest[i] >> 4]);
        strDigest.push_back(s_hex[digest[i] & 0xF]);
    }
    return true;
}
