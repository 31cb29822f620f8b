#pragma once
// CKtvAtomicFileWriter: writes a new file, the user's alone, under a temporary name beside its target (a scheme path)
// and puts it in the target's place with one rename on Commit; until then, and after any failure, the old file stays.

#include <cstddef>

#include "shared/text/TKtvString.h"

class CKtvAtomicFileWriter
{
public:
    // Creates the temporary file in the first scheme folder where that succeeds (creating missing folders), mode
    // 0600 or the target's own where tighter; temporary files of this target that writers no longer running left
    // behind are removed first.
    explicit CKtvAtomicFileWriter(TKtvString<char> const& strTarget);
    // Removes the temporary file unless Commit succeeded.
    ~CKtvAtomicFileWriter();

    CKtvAtomicFileWriter(CKtvAtomicFileWriter const&) = delete;
    CKtvAtomicFileWriter& operator=(CKtvAtomicFileWriter const&) = delete;

    bool IsOpen() const { return m_fd >= 0; }
    // Writes every byte or fails; after a failure every later call fails too.
    bool Write(void const* pData, size_t nSize);
    // Flushes the bytes to the disk, closes and renames over the target; false (the target unchanged and the
    // temporary file removed) when any step fails or an earlier write did.
    bool Commit();
    // Drops what was written: the temporary file is removed and the target stays as it was.
    void Discard();
    // The platform path the file is going to replace (empty when no temporary file could be created).
    TKtvString<char> const& GetTargetPath() const { return m_strTargetPath; }

private:
    int m_fd = -1;
    bool m_bFailed = false;
    TKtvString<char> m_strTargetPath;
    TKtvString<char> m_strTempPath;
};
