#pragma once
// KtvMemoryBuffer::KtvIMemoryStream: a standard input stream over a caller's byte range (not copied). A read that
// reaches the end delivers what is left and fails the stream; every later read delivers nothing.

#include <istream>

#include "shared/files/KtvMemoryBuffer.h"

namespace KtvMemoryBuffer {

class KtvIMemoryStream : virtual public KtvMemoryBuffer, public std::istream
{
public:
    KtvIMemoryStream(char const* pData, int nLength);
    KtvIMemoryStream(unsigned char const* pData, int nLength);

    KtvIMemoryStream(KtvIMemoryStream const&) = delete;
    KtvIMemoryStream& operator=(KtvIMemoryStream const&) = delete;

    KtvMemoryBuffer& GetMemoryBuffer() { return *this; }
};

} // namespace KtvMemoryBuffer
