#pragma once
// The user's settings as the poker library reads and writes them: copies of values by key, and merges of changes
// that the table saves and announces. The table's lock is recursive, so its own callbacks may call it again.

#include "shared/variant/CKtvVariant.h"
#include "shared/text/TKtvString.h"

namespace ktvpokerlib {

class IKtvCommonDBUserSettingsTable {
public:
    static constexpr const char* IID = "b3a08b0f-6a21-42c8-8af7-af15d49d644a";

    virtual ~IKtvCommonDBUserSettingsTable() = default;

    // True and a copy of the stored value; false, the out value untouched, when the key is missing.
    virtual bool GetValue(const TKtvString<char>& strKey, CKtvVariant& valueOut) = 0;
    // Merges a MAP of changes (saved at once with the flag, else after the table's delay); true when anything
    // changed, false for no change or an argument that is not a map.
    virtual bool UpdateSettings(const CKtvVariant& changes, bool bImmediateSave) = 0;
};

} // namespace ktvpokerlib
