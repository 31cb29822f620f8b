#pragma once
// The in-memory user settings that also keep what SetValue stores, for views that save their choices.
// Reads and merges behave as the plain fake's.

#include "pokerlib/tests/support/CFakeUserSettingsTable.h"

namespace ktvpokertest {

// User settings that keep what the popup stores.
class CStoringUserSettingsTable : public CFakeUserSettingsTable {
public:
    void SetValue(const TKtvString<char>& strKey, const CKtvVariant& value) override { Set(strKey.c_str(), value); }
};

} // namespace ktvpokertest
