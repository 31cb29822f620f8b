#pragma once
// What the chat service's tests share: definition files written as the bundle compiler writes them (under the
// build folder), a database with the client configuration and a user settings table that keeps what is saved, and
// a service lookup that answers the tables manager (and the chat service, once registered).

#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "pokerlib/app/CKtvPokerLibApplicationFactory.h"
#include "pokerlib/db/tables/settings/IKtvCommonDBAppConfigTable.h"
#include "pokerlib/table/IKtvPokerTablesManager.h"
#include "pokerlib/table/chat/CKtvPokerTableChatService.h"
#include "pokerlib/tests/support/CBroadcastWitness.h"
#include "pokerlib/tests/support/CFakeUserSettingsTable.h"
#include "pokerlib/tests/support/CStubAppDatabase.h"
#include "shared/variant/CKtvVariantBinaryWriter.h"

namespace ktvpokertest {

// A user settings table that also keeps what SetValue stored, in order.
class CSavingUserSettingsTable : public CFakeUserSettingsTable {
public:
    void SetValue(const TKtvString<char>& strKey, const CKtvVariant& value) override
    {
        Set(strKey.c_str(), value);
        std::lock_guard<std::mutex> lock(m_mutexSaved);
        m_vecSaved.emplace_back(strKey, value);
    }
    std::vector<std::pair<TKtvString<char>, CKtvVariant>> Saved()
    {
        std::lock_guard<std::mutex> lock(m_mutexSaved);
        return m_vecSaved;
    }

private:
    std::mutex m_mutexSaved;
    std::vector<std::pair<TKtvString<char>, CKtvVariant>> m_vecSaved;
};

// The client configuration and the user settings; any other table comes from the database behind it, if any.
class CChatTestDatabase : public CStubAppDatabase, public ktvpokerlib::IKtvCommonDBAppConfigTable {
public:
    explicit CChatTestDatabase(std::shared_ptr<ktvpokerlib::IKtvPokerAppDB> spBehind = nullptr)
        : m_spBehind(std::move(spBehind))
    {
    }
    bool QueryAppDBTable(const char* pszIID, void** ppTable) override
    {
        if (m_bHasConfig && std::strcmp(pszIID, ktvpokerlib::IKtvCommonDBAppConfigTable::IID) == 0) {
            *ppTable = static_cast<ktvpokerlib::IKtvCommonDBAppConfigTable*>(this);
            return true;
        }
        if (std::strcmp(pszIID, ktvpokerlib::IKtvCommonDBUserSettingsTable::IID) == 0) {
            *ppTable = static_cast<ktvpokerlib::IKtvCommonDBUserSettingsTable*>(&m_settings);
            return true;
        }
        return m_spBehind && m_spBehind->QueryAppDBTable(pszIID, ppTable);
    }
    TKtvString<char> GetNextUniqueInstance(bool bSitAndGo) override
    {
        return m_spBehind ? m_spBehind->GetNextUniqueInstance(bSitAndGo) : TKtvString<char>();
    }
    bool GetValue(const TKtvString<char>& strKey, CKtvVariant& value) override
    {
        const auto it = m_mapConfig.find(strKey);
        if (it == m_mapConfig.end())
            return false;
        value = it->second;
        return true;
    }
    bool GetValueRaw(const TKtvString<char>& strKey, CKtvVariant*& pValue) override
    {
        const auto it = m_mapConfig.find(strKey);
        if (it == m_mapConfig.end())
            return false;
        pValue = &it->second;
        return true;
    }

    std::shared_ptr<ktvpokerlib::IKtvPokerAppDB> m_spBehind;
    bool m_bHasConfig = true;
    std::map<TKtvString<char>, CKtvVariant> m_mapConfig;
    CSavingUserSettingsTable m_settings;
};

// The bytes of a definition file: lead bytes 2 1, the parameter count, then each name and its binary value.
inline std::vector<unsigned char> DefinitionBytes(const CKtvVariant& parameters)
{
    std::vector<unsigned char> out{2, 1};
    auto appendInt32 = [&out](uint32_t n) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<unsigned char>(n >> (8 * i)));
    };
    appendInt32(static_cast<uint32_t>(parameters.AsMap().size()));
    for (const auto& [strName, spValue] : parameters.AsMap()) {
        appendInt32(static_cast<uint32_t>(strName.size()));
        out.insert(out.end(), strName.begin(), strName.end());
        CKtvVariantBinaryWriter writer(out);
        writer.WriteValue(*spValue);
        writer.Finish();
    }
    return out;
}

// A folder of the build tree for one test's files (removed with the object).
class CScratchFolder {
public:
    CScratchFolder()
    {
        const ::testing::TestInfo* pInfo = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string strName = std::string(pInfo ? pInfo->test_suite_name() : "suite") + "-" +
                              (pInfo ? pInfo->name() : "test") + "-" + std::to_string(getpid());
        for (char& c : strName) {
            if (c == '/')
                c = '_';
        }
#if defined(KTV_SANDBOX_SCRATCH_DIR)
        const std::filesystem::path base(KTV_SANDBOX_SCRATCH_DIR);
#elif defined(KTV_POKERLIB_TZ_DB)
        const std::filesystem::path base = std::filesystem::path(KTV_POKERLIB_TZ_DB).parent_path();
#else
        const std::filesystem::path base = std::filesystem::current_path();
#endif
        m_path = base / "chat-scratch" / strName;
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~CScratchFolder()
    {
        std::error_code error;
        std::filesystem::remove_all(m_path, error);
    }
    std::string Write(const std::string& strName, const std::vector<unsigned char>& vecBytes) const
    {
        const std::filesystem::path file = m_path / strName;
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(vecBytes.data()), static_cast<std::streamsize>(vecBytes.size()));
        return file.string();
    }
    std::string Path(const std::string& strName) const { return (m_path / strName).string(); }

private:
    std::filesystem::path m_path;
};

// Answers the tables manager, and the chat service once it is set, to the library's lookups.
inline void OfferChatServices(ktvpokerlib::IKtvPokerTablesManager* pTables,
                              ktvpokerlib::IKtvPokerTableChatService* pChat = nullptr)
{
    CKtvPokerLibApplicationFactory::SetServiceQuery([pTables, pChat](const char* pszIID, void** ppService) {
        if (pTables && std::strcmp(pszIID, ktvpokerlib::IKtvPokerTablesManager::IID) == 0) {
            *ppService = pTables;
            return true;
        }
        if (pChat && std::strcmp(pszIID, ktvpokerlib::IKtvPokerTableChatService::IID) == 0) {
            *ppService = pChat;
            return true;
        }
        return false;
    });
}

// A catalogue: a recent group (id 1, at most 3), all assets (id 2), the new ones (id 3) and an assigned group (10).
inline const char* StandardDefinition()
{
    return R"({
        "defPokerTableChatGroups": [
            {"id": 1, "fillType": 2, "priority": 0, "maxItems": 3, "nameLangId": "table.chat.group.recent"},
            {"id": 2, "fillType": 1, "priority": 1},
            {"id": 3, "fillType": 3, "priority": 2, "notEmpty": true},
            {"id": 10, "priority": 3, "tableFilter": {"types": [0]}, "maxItems": [4, 2]}
        ],
        "defPokerTableChatAssets": [
            {"id": 1, "type": 2, "resourceId": "emote01", "category": 1},
            {"id": 2, "type": 2, "resourceId": "emote02", "category": 1, "new": true},
            {"id": 3, "type": 2, "resourceId": "emote03", "category": 2},
            {"id": 4, "type": 2, "resourceId": "emote04", "category": 2, "new": true},
            {"id": 5, "type": 2, "resourceId": "emote05", "category": 1},
            {"id": 6, "type": 2, "resourceId": "emote06", "category": 2},
            {"id": 7, "type": 2, "resourceId": "emote07", "category": 1},
            {"id": 8, "type": 2, "resourceId": "emote08", "category": 2}
        ],
        "defPokerTableChatAssetsAssignmentInGroups": {"10": [1, 2, 3, 5]}
    })";
}

// The configuration variant for a definition file written from the JSON text ("<folder>/tableChatDefinition.bin").
inline CKtvVariant ChatConfiguration(const CScratchFolder& folder, const char* pszDefinition,
                                     const char* pszExtraJson = nullptr)
{
    folder.Write("tableChatDefinition.bin", DefinitionBytes(Json(pszDefinition)));
    CKtvVariant block = pszExtraJson ? Json(pszExtraJson) : CKtvVariant();
    block.AddToMap("defFilename", TKtvString<char>(folder.Path("tableChatDefinition")));
    CKtvVariant config;
    config.AddToMap("pokerTableChatService", block);
    return config;
}

} // namespace ktvpokertest
