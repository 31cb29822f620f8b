/*
 * Keeps settings in one CKtvVariant map, with reads, writes and removals each taking the same
 * mutex, so popup code that expects a settings table works without a real one.
 */
#pragma once
// The computer's own settings in memory: values by key, read and written as the popups do.

#include <mutex>

#include "pokerlib/db/tables/settings/IKtvCommonDBUserLocalSettingsTable.h"

namespace ktvpokertest {

class CLocalSettingsTable : public ktvpokerlib::IKtvCommonDBUserLocalSettingsTable {
public:
    bool GetValue(const TKtvString<char>& strKey, CKtvVariant& valueOut) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A missing key leaves valueOut as the caller had it.
        if (!m_values.KeyExists(strKey))
            return false;
        valueOut = *m_values.GetFromMap(strKey.c_str());
        return true;
    }
    void SetValue(const TKtvString<char>& strKey, const CKtvVariant& value) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_values.AddToMap(strKey.c_str(), value);
    }
    bool RemoveKey(const TKtvString<char>& strKey) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_values.KeyExists(strKey))
            return false;
        // The map is rebuilt from the entries that stay, and replaced in one step once the copy is
        // complete.
        CKtvVariant kept;
        for (const auto& [strName, spValue] : m_values.AsMap())
            if (strName != strKey)
                kept.AddToMap(strName.c_str(), *spValue);
        m_values = kept;
        return true;
    }
    // Takes nothing in and reports so.
    bool UpdateSettings(const CKtvVariant&, bool) override { return false; }

private:
    std::mutex m_mutex;
    CKtvVariant m_values;
};

} // namespace ktvpokertest
