// libFuzzer target: the variant binary reader on arbitrary bytes. Whatever it reads must write back and read
// again to an equal value, and reading into a value that already holds content must not crash either.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "shared/variant/CKtvVariant.h"
#include "shared/files/KtvIMemoryStream.h"
#include "shared/files/KtvOMemoryStream.h"

namespace {

bool ComparableKinds(CKtvVariant const& value)
{
    // Pointers, unknown kinds and non-finite numbers (NaN, and infinity, whose difference with itself is NaN)
    // compare unequal to everything, their own re-read copies included.
    switch (value.GetType()) {
    case CKtvVariant::Type::VARIANT_PTR:
        return false;
    case CKtvVariant::Type::FLOAT:
    case CKtvVariant::Type::DOUBLE:
        return std::isfinite(value.AsDouble());
    case CKtvVariant::Type::VECTOR:
        for (auto const& ptr : value.AsVector())
            if (!ComparableKinds(*ptr))
                return false;
        return true;
    case CKtvVariant::Type::MAP:
        for (auto const& [key, ptr] : value.AsMap())
            if (key.empty() || !ComparableKinds(*ptr))
                return false;
        return true;
    default:
        return static_cast<int>(value.GetType()) >= 0 && static_cast<int>(value.GetType()) <= 15;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t nSize)
{
    if (nSize > 1 << 20)
        return 0;
    int const nLength = static_cast<int>(nSize);

    CKtvVariant value;
    KtvMemoryBuffer::KtvIMemoryStream stream(pData, nLength);
    value.Deserialize(stream);
    bool const bOk = !stream.fail();

    // Reading into a value that already holds content merges or replaces it.
    CKtvVariant existing;
    existing.AddToMap("kept", 1);
    KtvMemoryBuffer::KtvIMemoryStream again(pData, nLength);
    existing.Deserialize(again);

    if (!bOk || !ComparableKinds(value))
        return 0;
    KtvMemoryBuffer::KtvOMemoryStream out;
    value.Serialize(out);
    CKtvVariant back;
    KtvMemoryBuffer::KtvIMemoryStream reread(out.GetData(), static_cast<int>(out.GetSize()));
    back.Deserialize(reread);
    if (reread.fail() || !(back == value))
        std::abort();
    return 0;
}
