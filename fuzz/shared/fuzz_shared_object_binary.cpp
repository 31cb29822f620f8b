// libFuzzer target: the ".rdf.bin" object reader on arbitrary bytes, into an empty object and into one that
// already holds parameters (which a failed read must leave as they were).

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "shared/variant/CKtvObject.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t nSize)
{
    if (nSize > 1 << 20)
        return 0;
    auto const* pBytes = reinterpret_cast<char const*>(pData);
    int const nLength = static_cast<int>(nSize);

    CKtvObject obj;
    obj.DeserializeBuffer(pBytes, nLength);

    CKtvObject existing;
    existing.AddParameter("kept", 1);
    if (!existing.DeserializeBuffer(pBytes, nLength) && existing.GetParameters().size() != 1)
        std::abort();
    int n = 0;
    if (!existing.GetParameter("kept", n) || n != 1)
        std::abort();
    return 0;
}
