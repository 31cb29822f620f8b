#pragma once
// CKtvFile: a buffered file opened at construction through a scheme path ("cache:app:/x") and an access mode; when
// writing it creates missing parent folders of each candidate it tries; failures are false or 0, never thrown.

#include <cstdint>
#include <cstdio>

#include "shared/files/CKtvFileAccessMode.h"
#include "shared/text/TKtvString.h"

class CKtvFile
{
public:
    CKtvFile(TKtvString<char> const& strFileName, int nAccessMode);
    virtual ~CKtvFile();

    CKtvFile(CKtvFile const&) = delete;
    CKtvFile& operator=(CKtvFile const&) = delete;

    // Opens the file named at construction; true when it is (already) open.
    bool OpenFile();
    bool IsOpen() const { return m_pFile != nullptr; }

    // Reads up to nSize bytes; returns the count read (0 when closed). pBuffer must not be null.
    unsigned int Read(void* pBuffer, unsigned int nSize);
    // Writes nSize bytes and refreshes the size; returns the count written (0 when closed). pBuffer must not be null.
    unsigned int Write(void const* pBuffer, unsigned int nSize);

    // The size known from opening or from the last write.
    int64_t GetSize() const { return m_nFileSize; }
    // The current position; the file must be open.
    int64_t GetPos() const;
    // Moves from the start (bFromCurrent false) or from the current position; false when closed or on failure.
    bool Seek(long nOffset, bool bFromCurrent);
    // Closes the file if open and reopens it with the new mode.
    bool ChangeAccessMode(int nAccessMode);

    // MD5 of the whole file as 32 lower-case hex digits; false (digest untouched) when the file does not open.
    static bool GetFileMD5(TKtvString<char> const& strFileName, TKtvString<char>& strDigest);

private:
    void Close();
    bool OpenCandidate(TKtvString<char> const& strPath, bool bCanonicalName);
    void RefreshSize();

    FILE* m_pFile = nullptr;
    int64_t m_nFileSize = 0;
    TKtvString<char> m_strFileName;
    TKtvString<char> m_strFullFileName;
    CKtvFileAccessMode m_AccessMode;
};
