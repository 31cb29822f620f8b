// Profile preferences of the chromium backend, merged into the profile's preference file.

#include "cef/CChromiumPreferences.h"

#include <cJSON.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

namespace standin::cef::chromium {

// Collects boolean preferences by dotted name and merges them into a profile's JSON preference
// file. Set checks an entry and keeps it in memory; WriteInto reads the file, follows or creates
// the nested objects a name spells out, replaces the leaf and writes the whole text back. The
// entries stay after a write, so a later call merges them again.
bool CChromiumPreferences::Set(const std::string& strName, const CefValue& value)
{
    if (strName.empty() || strName.front() == '.' || strName.back() == '.' || value.GetType() != VTYPE_BOOL)
        return false;
    // A repeated name drops its older entry: the last value set wins.
    std::erase_if(m_vecValues, [&](const auto& entry) { return entry.first == strName; });
    m_vecValues.emplace_back(strName, value.GetBool());
    return true;
}

bool CChromiumPreferences::WriteInto(const std::string& strProfile) const
{
    if (m_vecValues.empty() || strProfile.empty())
        return true;
    const std::filesystem::path folder = std::filesystem::path(strProfile) / "Default";
    const std::filesystem::path file = folder / "Preferences";
    std::string strText;
    if (std::ifstream in(file, std::ios::binary); in)
        strText.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    std::unique_ptr<cJSON, void (*)(cJSON*)> spRoot(cJSON_ParseWithLength(strText.data(), strText.size()),
                                                    cJSON_Delete);
    // A missing or unparsable file, or a root that is no object, starts from an empty object.
    if (!cJSON_IsObject(spRoot.get()))
        spRoot.reset(cJSON_CreateObject());
    for (const auto& [strName, bValue] : m_vecValues) {
        cJSON* pObject = spRoot.get();
        size_t nStart = 0;
        // "search.suggest_enabled" passes once: the dot is at 6, nStart becomes 7 and the leaf is
        // "suggest_enabled".
        for (size_t nDot = strName.find('.'); nDot != std::string::npos; nDot = strName.find('.', nStart)) {
            const std::string strPart = strName.substr(nStart, nDot - nStart);
            cJSON* pChild = cJSON_GetObjectItemCaseSensitive(pObject, strPart.c_str());
            // A value of another kind in the path is removed first, since adding alone would leave
            // two members of one name.
            if (!cJSON_IsObject(pChild)) {
                cJSON_DeleteItemFromObjectCaseSensitive(pObject, strPart.c_str());
                pChild = cJSON_AddObjectToObject(pObject, strPart.c_str());
            }
            pObject = pChild;
            nStart = nDot + 1;
        }
        const std::string strLeaf = strName.substr(nStart);
        cJSON_DeleteItemFromObjectCaseSensitive(pObject, strLeaf.c_str());
        cJSON_AddBoolToObject(pObject, strLeaf.c_str(), bValue);
    }
    std::unique_ptr<char, void (*)(void*)> spText(cJSON_PrintUnformatted(spRoot.get()), cJSON_free);
    std::error_code ec;
    // With ec a failure does not throw; it shows when the file does not open.
    std::filesystem::create_directories(folder, ec);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    return spText && out && (out << spText.get()) && out.flush();
}

} // namespace standin::cef::chromium
