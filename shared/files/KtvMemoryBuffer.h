#pragma once
// KtvMemoryBuffer::KtvMemoryBuffer: a read-only stream buffer whose get area is a caller's byte range; it copies
// nothing, so the range must outlive it. The binary readers use Current/Remaining/Advance to parse in place.

#include <cstddef>
#include <streambuf>

namespace KtvMemoryBuffer {

class KtvMemoryBuffer : public std::streambuf
{
public:
    // A null pointer or a length below 1 gives an empty range.
    KtvMemoryBuffer(char const* pData, int nLength);

    // Bytes not yet read, from the current read position.
    char const* Current() const { return gptr(); }
    size_t Remaining() const { return static_cast<size_t>(egptr() - gptr()); }
    // Moves the read position on by nCount bytes (at most Remaining()).
    void Advance(size_t nCount);
};

} // namespace KtvMemoryBuffer
