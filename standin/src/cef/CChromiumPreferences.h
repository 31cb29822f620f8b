#pragma once
// The profile preferences the chromium backend was asked to set: kept while the browser runs (it holds its
// preference file and writes it back at its end) and merged into the profile's file once it ended, so that every
// later start reads them.

#include <string>
#include <utility>
#include <vector>

#include <standin/cef.h>

namespace standin::cef::chromium {

class CChromiumPreferences {
public:
    // A dotted name ("search.suggest_enabled") and a boolean value; false for an empty name or another kind.
    bool Set(const std::string& strName, const CefValue& value);
    // Merges every preference set into <profile>/Default/Preferences (a JSON object); false when it cannot.
    bool WriteInto(const std::string& strProfile) const;
    bool IsEmpty() const { return m_vecValues.empty(); }

private:
    std::vector<std::pair<std::string, bool>> m_vecValues;
};

} // namespace standin::cef::chromium
