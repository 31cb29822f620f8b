#pragma once
// The downloaded client configuration as the library reads it: top-level keys to values. Any thread; the values
// stay owned by the table.

#include "shared/text/TKtvString.h"
#include "shared/variant/CKtvVariant.h"

namespace ktvpokerlib {

class IKtvCommonDBAppConfigTable {
public:
    static constexpr const char* IID = "dc21a8cd-8ec5-465e-9a6c-5bebb4cfee4e";

    virtual ~IKtvCommonDBAppConfigTable() = default;

    // True and a copy of the value when the configuration holds the key; false, out untouched, otherwise.
    virtual bool GetValue(const TKtvString<char>& strKey, CKtvVariant& value) = 0;
    // The same without copying: a pointer into the table's configuration.
    virtual bool GetValueRaw(const TKtvString<char>& strKey, CKtvVariant*& pValue) = 0;
};

} // namespace ktvpokerlib
