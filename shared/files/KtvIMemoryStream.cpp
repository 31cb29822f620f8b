// KtvMemoryBuffer::KtvIMemoryStream: an input stream reading its own memory buffer.

#include "shared/files/KtvIMemoryStream.h"

namespace KtvMemoryBuffer {

KtvIMemoryStream::KtvIMemoryStream(char const* pData, int nLength)
    : KtvMemoryBuffer(pData, nLength), std::istream(static_cast<std::streambuf*>(this))
{
}

KtvIMemoryStream::KtvIMemoryStream(unsigned char const* pData, int nLength)
    : KtvIMemoryStream(reinterpret_cast<char const*>(pData), nLength)
{
}

} // namespace KtvMemoryBuffer
