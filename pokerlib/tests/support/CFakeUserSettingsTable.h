/*
 * Keeps the current values in one map and, beside it, the history of change sets passed to
 * UpdateSettings. Values a test seeds with Set and keys taken out with RemoveKey change the map
 * but not the history.
 */
#pragma once
// A user settings table in memory: values by key and the change sets handed to it, under one recursive lock.

#include <mutex>
#include <vector>

#include "pokerlib/db/tables/settings/IKtvCommonDBUserSettingsTable.h"

namespace ktvpokertest {

class CFakeUserSettingsTable : public ktvpokerlib::IKtvCommonDBUserSettingsTable {
public:
    bool GetValue(const TKtvString<char>& strKey, CKtvVariant& valueOut) override
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        // Existence is checked first, so a missing key ends in false with valueOut untouched.
        CKtvVariant* pValue = m_values.KeyExists(strKey) ? m_values.GetFromMap(strKey.c_str()) : nullptr;
        if (!pValue)
            return false;
        valueOut = *pValue;
        return true;
    }
    bool UpdateSettings(const CKtvVariant& changes, bool) override
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        // Anything but a map is refused before it is recorded, so Updates holds accepted sets
        // only.
        if (changes.GetType() != CKtvVariant::Type::MAP)
            return false;
        m_vecUpdates.push_back(changes);
        // Merges key by key: with a stored, a change set of b and c leaves a in place and adds one
        // history entry.
        for (const auto& [strKey, spValue] : changes.AsMap())
            m_values.AddToMap(strKey.c_str(), *spValue);
        return true;
    }
    bool RemoveKey(const TKtvString<char>& strKey) override
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        // The values are read as a map only once they are one; otherwise there is nothing to
        // remove.
        if (m_values.GetType() != CKtvVariant::Type::MAP)
            return false;
        return m_values.AsMap().erase(strKey) > 0;
    }

    void Set(const char* pszKey, const CKtvVariant& value)
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        m_values.AddToMap(pszKey, value);
    }
    std::vector<CKtvVariant> Updates()
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        return m_vecUpdates;
    }

private:
    std::recursive_mutex m_mutex;
    CKtvVariant m_values;
    std::vector<CKtvVariant> m_vecUpdates;
};

} // namespace ktvpokertest
