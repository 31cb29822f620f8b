/*
 * Notes a variable's value the first time its name is touched, so Set and Unset can be repeated
 * and Restore still returns to the state before the first change.
 */
#include "client/tests/support/CScopedEnvironment.h"

#include <cstdlib>

namespace ktvclienttest {

void CScopedEnvironment::Save(const char* pszName)
{
    for (const auto& [strName, value] : m_saved) {
        if (strName == pszName)
            return;
    }
    // Null means not set and is kept as nullopt, apart from a variable set to an empty string.
    const char* pszValue = std::getenv(pszName);
    m_saved.emplace_back(pszName, pszValue ? std::optional<std::string>(pszValue) : std::nullopt);
}

void CScopedEnvironment::Set(const char* pszName, const std::string& strValue)
{
    Save(pszName);
    setenv(pszName, strValue.c_str(), 1);
}

void CScopedEnvironment::Unset(const char* pszName)
{
    Save(pszName);
    unsetenv(pszName);
}

void CScopedEnvironment::Restore()
{
    for (const auto& [strName, value] : m_saved) {
        if (value)
            setenv(strName.c_str(), value->c_str(), 1);
        else
            unsetenv(strName.c_str());
    }
    m_saved.clear();
}

} // namespace ktvclienttest
