#pragma once
// CKtvMemoryMappedFile: a whole file mapped read-only (through a scheme path) or the bytes taken over from a blob;
// the bytes stay valid until CloseFile or destruction. Instances are shared through shared pointers.

#include <cstddef>
#include <vector>

#include "shared/text/TKtvString.h"

class CKtvBlob;

class CKtvMemoryMappedFile
{
public:
    CKtvMemoryMappedFile() = default;
    virtual ~CKtvMemoryMappedFile();

    CKtvMemoryMappedFile(CKtvMemoryMappedFile const&) = delete;
    CKtvMemoryMappedFile& operator=(CKtvMemoryMappedFile const&) = delete;

    // Maps the named file; true when mapped. Mapping the name already held gives true, another name false.
    virtual bool OpenFile(TKtvString<char> const& strFileName);
    virtual bool IsOpen() const;
    // Releases the bytes and clears names and size; always true.
    virtual bool CloseFile();
    // Pointer to the first byte, null when closed.
    virtual unsigned char const* GetMemoryBuffer() const;
    virtual size_t GetSize() const;
    virtual TKtvString<char> const& GetFullFileName() const;
    // Takes over the blob's bytes (the blob is left empty); false when open already or the blob is empty.
    virtual bool CreateFromMemoryBuffer(CKtvBlob& blob);

private:
    bool MapDescriptor(int fd, size_t nSize);

    size_t m_nSize = 0;
    TKtvString<char> m_strFileName;
    TKtvString<char> m_strFullFileName;
    unsigned char const* m_pData = nullptr;
    std::vector<unsigned char> m_vecData;
};
