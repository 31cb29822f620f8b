// KtvMemoryBuffer::KtvMemoryBuffer: a get area over a caller's bytes.

#include "shared/files/KtvMemoryBuffer.h"

namespace KtvMemoryBuffer {

KtvMemoryBuffer::KtvMemoryBuffer(char const* pData, int nLength)
{
    if (!pData || nLength < 1)
        return;
    // The get area is read-only in practice: no put area is set and no operation writes back.
    char* p = const_cast<char*>(pData);
    setg(p, p, p + nLength);
}

void KtvMemoryBuffer::Advance(size_t nCount)
{
    if (nCount > Remaining())
        nCount = Remaining();
    setg(eback(), gptr() + nCount, egptr());
}

} // namespace KtvMemoryBuffer
