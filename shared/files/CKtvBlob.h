#pragma once
// CKtvBlob: a plain growable byte buffer (file contents, downloads, reader scratch space); it owns its bytes in a
// standard vector that other classes may take over by swapping (for example a memory-mapped file built from a blob).

#include <cstddef>
#include <vector>

class CKtvBlob
{
public:
    CKtvBlob() = default;
    // nSize zero bytes; a negative size gives an empty blob.
    explicit CKtvBlob(int nSize);
    explicit CKtvBlob(unsigned long nSize);
    CKtvBlob(CKtvBlob const&) = default;
    CKtvBlob(CKtvBlob&&) noexcept = default;
    CKtvBlob& operator=(CKtvBlob const&) = default;
    CKtvBlob& operator=(CKtvBlob&&) noexcept = default;
    virtual ~CKtvBlob() = default;

    unsigned char* GetData() { return m_vecData.data(); }
    unsigned char const* GetData() const { return m_vecData.data(); }
    size_t GetSize() const { return m_vecData.size(); }
    bool IsEmpty() const { return m_vecData.empty(); }
    // Changes the size; new bytes are zero.
    void Resize(size_t nSize) { m_vecData.resize(nSize); }
    void Clear() { m_vecData.clear(); }

    std::vector<unsigned char>& GetVector() { return m_vecData; }
    std::vector<unsigned char> const& GetVector() const { return m_vecData; }

    // Public so that owners of byte vectors can swap storage with the blob without a copy.
    std::vector<unsigned char> m_vecData;
};
