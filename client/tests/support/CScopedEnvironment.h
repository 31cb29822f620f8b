#pragma once
// Environment variables saved for a test before it changes them and put back as they were (set, or not set) by
// Restore or at the end; only the first value seen of each name is kept.

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ktvclienttest {

class CScopedEnvironment {
public:
    CScopedEnvironment() = default;
    ~CScopedEnvironment() { Restore(); }
    CScopedEnvironment(const CScopedEnvironment&) = delete;
    CScopedEnvironment& operator=(const CScopedEnvironment&) = delete;

    void Save(const char* pszName);
    void Set(const char* pszName, const std::string& strValue);
    void Unset(const char* pszName);
    // Puts every saved variable back and forgets them.
    void Restore();

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

} // namespace ktvclienttest
