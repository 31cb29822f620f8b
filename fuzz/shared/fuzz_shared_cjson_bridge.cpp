// Fuzzes the cJSON bridge: JSON text to a parameter object and back to text (both forms), which must parse again.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "shared/variant/CKtvObject.h"
#include "shared/json/KtvJsonFunctions.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t nSize)
{
    std::string const strText(reinterpret_cast<char const*>(pData), nSize);
    CKtvObject const object = KtvJsonParse(strText);
    TKtvString<char> const strCompact = KtvJsonStringify(object, false);
    TKtvString<char> const strFormatted = KtvJsonStringify(object, true);
    // What the bridge writes it must read back, with the same members (those whose names can be written).
    size_t nWritable = 0;
    for (auto const& [strName, pValue] : object.GetParameters())
        nWritable += KtvJsonIsValidUtf8(strName);
    CKtvObject const again = KtvJsonParse(strCompact);
    if (again.GetParameters().size() != nWritable)
        std::abort();
    if (KtvJsonParse(strFormatted).GetParameters().size() != nWritable)
        std::abort();
    return 0;
}
